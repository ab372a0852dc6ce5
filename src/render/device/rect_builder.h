// What the interface's pieces need of the graphics object for their quads:
// the screen's half sizes and the rectangle vertex buffers (DXTool is the
// game's). Platform-free, so the pieces' rules build natively.
#pragma once

#include "render/device/screen_rect.h"

struct IDirect3DVertexBuffer9;

class DXRectBuilder {
public:
    virtual ~DXRectBuilder() = default;
    virtual ScreenHalves Halves() const = 0;
    // A new four-vertex buffer for the rectangle, or null after a report.
    virtual IDirect3DVertexBuffer9* CreateRectVB(float textureSize, bool sizeRelative, float top, float left,
                                                 float bottom, float right) = 0;
    virtual IDirect3DVertexBuffer9* CreateRectVBOffset(float offsetX, float offsetY, float textureSize, float top,
                                                       float left, float bottom, float right) = 0;
    // Rewrites a buffer made here for a new rectangle, the texture stretched
    // over it; false after a report when it cannot be locked.
    virtual bool ResetRectVB(IDirect3DVertexBuffer9* buffer, float top, float left, float bottom, float right) = 0;
};
