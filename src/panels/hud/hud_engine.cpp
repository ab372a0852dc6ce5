// Per-frame steps of the HUD windows.
#include "core/engine.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/bound_windows.h"

bool YorvuEngine::InterfaceHasKeyboard() { return false; }

void YorvuEngine::UpdateGatherProgress() { statusRefresh = false; }

// The nearby-character and plant entries and the tooltip's place are the
// HUD's (not built yet: least bodies); windows bound to an object close out
// of its reach.
void YorvuEngine::UpdateHudPerFrame()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui != nullptr && world != nullptr)
        CloseWindowsOutOfReach(*ui, *world);
}

bool YorvuEngine::ReleaseDraggedItem() { return false; }

void YorvuEngine::UpdateChatOpacity() {}

void YorvuEngine::UpdatePartyBars() {}

void YorvuEngine::OnHoverChanged(void*, void*, void*, void*) {}
