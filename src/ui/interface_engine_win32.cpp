// The engine's interface steps: building the interface object, its rebuild
// and its layout.
#include "core/engine.h"
#include "render/device/dx_tool.h"
#include "render/renderer.h"
#include "render/textures/texture_lookup.h"
#include "ui/interface.h"
#include "ui/interface_graphics.h"

namespace {

// The interface's view of the graphics object.
class RendererInterfaceGraphics : public DXInterfaceGraphics {
public:
    int32_t ScreenWidth() const override { return renderer != nullptr ? renderer->window.width : 0; }
    int32_t ScreenHeight() const override { return renderer != nullptr ? renderer->window.height : 0; }
    DXRectBuilder* RectBuilder() override { return renderer != nullptr ? renderer->tool : nullptr; }
    int32_t FindTexture(std::vector<DXTexturePack*>& list, const char* name, const char* folder,
                        const char* extension, bool report) override
    {
        if (renderer == nullptr || renderer->device == nullptr)
            return -1;
        return GetTextureIndexPack(renderer->device, list, name, folder, extension, false, report, 1, false);
    }
    IDirect3DDevice9* Device() override { return renderer != nullptr ? renderer->device : nullptr; }

    DXRenderer* renderer = nullptr;  // not owned
};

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
