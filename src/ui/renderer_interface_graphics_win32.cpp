/*
 * Answers the interface's questions about window size, rectangle builder, device and textures by
 * reading the renderer at each call, so a changed renderer pointer takes effect at once; without a
 * renderer the answers are 0, null or -1.
 */
#include "ui/renderer_interface_graphics.h"

#include "render/device/dx_tool.h"
#include "render/renderer.h"
#include "render/textures/texture_lookup.h"

int32_t RendererInterfaceGraphics::ScreenWidth() const { return renderer != nullptr ? renderer->window.width : 0; }

int32_t RendererInterfaceGraphics::ScreenHeight() const
{
    return renderer != nullptr ? renderer->window.height : 0;
}

DXRectBuilder* RendererInterfaceGraphics::RectBuilder() { return renderer != nullptr ? renderer->tool : nullptr; }

int32_t RendererInterfaceGraphics::FindTexture(std::vector<DXTexturePack*>& list, const char* name,
                                               const char* folder, const char* extension, bool report)
{
    // Texture lookup needs the device too, not just the renderer.
    if (renderer == nullptr || renderer->device == nullptr)
        return -1;
    return GetTextureIndexPack(renderer->device, list, name, folder, extension, false, report, 1, false);
}

IDirect3DDevice9* RendererInterfaceGraphics::Device() { return renderer != nullptr ? renderer->device : nullptr; }
