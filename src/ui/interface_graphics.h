// What the interface needs of the graphics object: the screen size, the
// quads of its pieces, texture sets by name, the device its fonts and
// render targets load on. The game's is the renderer's
// (interface_graphics_win32.cpp); tests give their own.
#pragma once

#include <cstdint>
#include <vector>

class DXRectBuilder;
class DXTexturePack;
struct IDirect3DDevice9;

class DXInterfaceGraphics {
public:
    virtual ~DXInterfaceGraphics() = default;
    virtual int32_t ScreenWidth() const = 0;
    virtual int32_t ScreenHeight() const = 0;
    virtual DXRectBuilder* RectBuilder() = 0;
    // The index of the set named name in list, loading and appending it
    // when absent; -1 when it cannot be loaded (reported when report is set).
    virtual int32_t FindTexture(std::vector<DXTexturePack*>& list, const char* name, const char* folder,
                                const char* extension, bool report) = 0;
    // Null where there is no device.
    virtual IDirect3DDevice9* Device() = 0;
};
