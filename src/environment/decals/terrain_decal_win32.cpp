/*
 * Makes and frees the decal's dynamic vertex buffer, which is in the default pool and so must be
 * released before a device reset.
 */
#include "environment/decals/terrain_decal.h"

#include "core/process_locks.h"
#include "core/critical_section.h"

#include <d3d9.h>

void YorvuTerrainDecal::CreateVertexBuffer()
{
    // A buffer that already exists is kept, so calling this twice leaks nothing.
    if (device == nullptr || vertexBuffer != nullptr)
        return;
    YScopedLock lock(&DeviceLock());
    if (FAILED(device->CreateVertexBuffer(VertexBufferBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, DecalVertexFvf,
                                          D3DPOOL_DEFAULT, &vertexBuffer, nullptr)))
        vertexBuffer = nullptr;
}

void YorvuTerrainDecal::ReleaseVertexBuffer()
{
    if (vertexBuffer != nullptr)
        vertexBuffer->Release();
    vertexBuffer = nullptr;
}
