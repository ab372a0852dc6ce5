// The graphics object's pointer record: where the pointer was in the last
// frame, for the pieces placed at it (the use menu, the dragged icon), and
// the software cursor's image as a texture set with the rectangle it is
// drawn with.
#pragma once

#include "core/text.h"
#include "render/textures/texture_pack.h"

#include <cstdint>

// <windows.h> makes LoadImage a macro; include this header after it so that
// the cursor's operation keeps its name.
#ifdef LoadImage
#undef LoadImage
#endif

class DXRenderer;
struct IDirect3DVertexBuffer9;

class DXCursor {
public:
    DXCursor() = default;
    // Releases the rectangle's vertex buffer under the interface lock, then
    // the texture set.
    ~DXCursor();
    DXCursor(const DXCursor&) = delete;
    DXCursor& operator=(const DXCursor&) = delete;

    // The name (at most 63 characters) and the 32 x 32 rectangle at (0, 0).
    void Init(const char* recordName);
    // Loads name + ".tga" as a plain file from the working folder.
    bool LoadImage(const char* imageName);

    YTextShort name;
    float rectangle[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // x, y, width, height
    // The mouse position of the last frame, y stored negated: a reader takes
    // (pointerX, -pointerY). Written by the frame's screen-mode step.
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr; // one reference
    DXTexturePack texture;
    DXRenderer* renderer = nullptr;
};
