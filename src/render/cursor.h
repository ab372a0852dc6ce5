// The graphics object's software cursor: its image as a texture set and the
// rectangle it is drawn with.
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

    // Loads name + ".tga" as a plain file from the working folder.
    bool LoadImage(const char* imageName);

    YTextShort name;
    float rectangle[4] = {0.0f, 0.0f, 32.0f, 32.0f}; // x, y, width, height
    int32_t screenX = 0; // written every frame
    int32_t screenY = 0;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr; // one reference
    DXTexturePack texture;
    DXRenderer* renderer = nullptr;
};
