// The engine's interface steps: building the interface object, its rebuild
// and its layout.
#include "core/engine.h"
#include "render/renderer.h"
#include "ui/interface.h"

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
