/*
 * Handles the cursor's Direct3D resources: loading its image and releasing its vertex buffer.
 */
#include "core/engine.h"
#include "render/renderer.h"

#include <d3d9.h>

#include "render/cursor.h"

DXCursor::~DXCursor()
{
    YScopedLock hold(UiLock());
    if (vertexBuffer != nullptr)
        vertexBuffer->Release();
    vertexBuffer = nullptr;
}

bool DXCursor::LoadImage(const char* imageName)
{
    name = imageName;
    // Without a renderer, the load is attempted with a null device.
    IDirect3DDevice9* device = renderer != nullptr ? renderer->device : nullptr;
    return texture.LoadFromFile(name, "", ".tga", device);
}
