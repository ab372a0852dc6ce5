// The interface's pieces as the renderer draws them and hands them the
// mouse: the textured rectangle every piece is (DXOverlay), the button
// (DXButton), the four-state selector (DXSelector), the text list and its
// rows (DXTextList, TextListEntry) and the drop-down list (DXDropDown).
// The window framework owns them and fills their fields; the input logic
// here is platform-free, the vertex buffers are made on the device
// (*_win32.cpp).
//
// Main thread. A piece's vertex buffer is (re)made under the UI lock.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

struct IDirect3DVertexBuffer9;
class DXTool;

// Top, left, bottom, right in pixels from the window's top-left corner.
struct DXRect {
    float top = 0.0f;
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;

    // left <= x < right and top <= y < bottom.
    bool Contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class DXOverlay {
public:
    DXOverlay() = default;
    // Releases the vertex buffer.
    virtual ~DXOverlay();
    DXOverlay(const DXOverlay&) = delete;
    DXOverlay& operator=(const DXOverlay&) = delete;

    // (Re)creates the rectangle's vertex buffer through the tool, with the
    // offset when one is set; under the UI lock. Nothing without a tool.
    void BuildVertexBuffer();
    // The point the piece turns about.
    YVector3 GetPivot() const { return pivot; }

    DXRect rect;
    DXRect hitRect;
    DXTool* tool = nullptr;                          // not owned
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;  // one reference
    int32_t textureIndex = -1;                       // into the interface's texture sets
    float angle = 0.0f;                              // radians, in the screen plane
    YVector3 pivot{0.0f, 0.0f, 0.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t state = 0;
    uint8_t visible = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool hasOffset = false;
};
