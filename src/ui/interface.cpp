#include "ui/interface.h"

#include "core/engine.h"
#include "render/renderer.h"
#include "ui/windows/panel.h"

void DXInterface::FocusTextInput(int32_t, bool) {}

int32_t DXInterface::HandleInput(const DXMouseState&, bool, int32_t, int32_t) { return -1; }

DXPanel* DXInterface::FindPanel(int32_t id)
{
    for (DXPanel* panel : panels) {
        if (panel != nullptr && panel->id == id)
            return panel;
    }
    return nullptr;
}

bool DXInterface::OpenPanel(int32_t id) { return FindPanel(id) != nullptr; }

bool YorvuEngine::BuildInterface(bool)
{
    if (renderer == nullptr)
        return false;
    if (renderer->ui == nullptr)
        renderer->ui = new DXInterface();
    return true;
}

bool YorvuEngine::RebuildInterface(int32_t) { return BuildInterface(false); }

void YorvuEngine::SaveInterfaceLayout() {}

void YorvuEngine::RestoreOpenPanels() {}

void YorvuEngine::UpdateKeyStates() {}

void YorvuEngine::OnKeyMessage(uintptr_t wParam, intptr_t, bool up)
{
    if (wParam < 256)
        keyStates[wParam] = up ? 0 : 1;
}
