/*
 * Keeps the height stream and the indices in Direct3D 9 buffers: one vertex buffer in which each
 * patch has a slice, and one index buffer a patch. A pointer from a lock method is valid until the
 * matching unlock, which is due only when the lock gave one. The height slices are computed from
 * levels, so that must be set before the first height lock.
 */
#include "terrain/patches/terrain_sector.h"

#include <d3d9.h>

namespace {

size_t PatchVertexCount(int32_t levels)
{
    const size_t side = (static_cast<size_t>(1) << levels) + 1;
    return side * side;
}

}  // namespace

bool DXTerrainSector::CreateHeightStorage(IDirect3DDevice9* device, size_t vertexCount)
{
    if (device == nullptr)
        return false;
    // In the managed pool the runtime keeps a system memory copy, so the contents outlive a device
    // reset. The buffer is not write-only, because the heights are read back through the lock.
    return SUCCEEDED(device->CreateVertexBuffer(static_cast<UINT>(vertexCount * sizeof(TerrainHeightVertex)), 0, 0,
                                                D3DPOOL_MANAGED, &heightBuffer, nullptr));
}

bool DXTerrainSector::CreateIndexStorage(IDirect3DDevice9* device, TerrainPatch& patch, size_t indexCount)
{
    if (device == nullptr)
        return false;
    return SUCCEEDED(device->CreateIndexBuffer(static_cast<UINT>(indexCount * 2), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                               &patch.indexBuffer, nullptr));
}

TerrainHeightVertex* DXTerrainSector::LockPatchHeights(int32_t patch)
{
    if (heightBuffer == nullptr)
        return nullptr;
    const size_t count = PatchVertexCount(levels);
    void* data = nullptr;
    // Offset and size are in bytes: at 7 levels patch 2 starts at 2 * 16641 * 12 = 399384.
    if (FAILED(heightBuffer->Lock(static_cast<UINT>(patch * count * sizeof(TerrainHeightVertex)),
                                  static_cast<UINT>(count * sizeof(TerrainHeightVertex)), &data, 0)) ||
        data == nullptr)
        return nullptr;
    return static_cast<TerrainHeightVertex*>(data);
}

void DXTerrainSector::UnlockPatchHeights()
{
    if (heightBuffer != nullptr)
        heightBuffer->Unlock();
}

uint16_t* DXTerrainSector::LockPatchIndices(int32_t patch)
{
    IDirect3DIndexBuffer9* buffer = patches[static_cast<size_t>(patch)].indexBuffer;
    void* data = nullptr;
    // Offset and size 0 lock the entire index buffer.
    if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, 0)) || data == nullptr)
        return nullptr;
    return static_cast<uint16_t*>(data);
}

void DXTerrainSector::UnlockPatchIndices(int32_t patch)
{
    if (IDirect3DIndexBuffer9* buffer = patches[static_cast<size_t>(patch)].indexBuffer)
        buffer->Unlock();
}

void DXTerrainSector::ReleaseDeviceResources()
{
    for (TerrainPatch& patch : patches) {
        if (patch.indexBuffer != nullptr)
            patch.indexBuffer->Release();
        // CreateHeightVertexBuffer skips a patch whose pointer is set, so it must be null for a
        // new buffer to be made.
        patch.indexBuffer = nullptr;
    }
    if (heightBuffer != nullptr)
        heightBuffer->Release();
    heightBuffer = nullptr;
}
