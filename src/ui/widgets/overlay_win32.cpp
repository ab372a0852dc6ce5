// A piece's quad is a Direct3D vertex buffer.
#include "ui/widgets/overlay.h"

#include <d3d9.h>

void ReleaseVertexBuffer(IDirect3DVertexBuffer9*& buffer)
{
    if (buffer != nullptr)
        buffer->Release();
    buffer = nullptr;
}
