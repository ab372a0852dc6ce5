// The interface's view of the graphics object (the game's
// DXInterfaceGraphics): the window's size, the renderer's rectangle
// builder, its device and the texture lookup of the interface pack.
#pragma once

#include "ui/interface_graphics.h"

class DXRenderer;

class RendererInterfaceGraphics : public DXInterfaceGraphics {
public:
    int32_t ScreenWidth() const override;
    int32_t ScreenHeight() const override;
    DXRectBuilder* RectBuilder() override;
    int32_t FindTexture(std::vector<DXTexturePack*>& list, const char* name, const char* folder,
                        const char* extension, bool report) override;
    IDirect3DDevice9* Device() override;

    DXRenderer* renderer = nullptr;  // not owned
};
