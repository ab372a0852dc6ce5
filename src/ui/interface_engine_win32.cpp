// The engine's interface steps: building the interface object, its rebuild
// and its layout.
#include "core/engine.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/renderer_interface_graphics.h"

namespace {

// One graphics object per process.
RendererInterfaceGraphics& InterfaceGraphics()
{
    static RendererInterfaceGraphics graphics;
    return graphics;
}

} // namespace

// The interface object with its fonts, bound to the graphics object. The
// root builder that fills it with the windows of the layout file is the
// keyboard-and-dialogs subsystem's; until then the interface starts empty.
bool YorvuEngine::BuildInterface(bool)
{
    if (renderer == nullptr)
        return false;
    if (renderer->ui == nullptr) {
        InterfaceGraphics().renderer = renderer;
        renderer->ui = new DXInterface(options.uiScale);
        renderer->ui->graphics = &InterfaceGraphics();
        renderer->ui->Init("Interface", ".png");
    }
    return true;
}

bool YorvuEngine::RebuildInterface(int32_t) { return BuildInterface(false); }

void YorvuEngine::SaveInterfaceLayout() {}

void YorvuEngine::RestoreOpenPanels() {}
