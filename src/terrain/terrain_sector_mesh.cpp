#include "terrain/terrain_sector_mesh.h"

#include <d3d9.h>

// The terrain's vertex data belongs to the terrain draw; these keep the
// patch's place and build its water surface.
bool TerrainSectorMesh::Init(int32_t sector, float x, float z, float size, IDirect3DDevice9* device,
                             const float* heights, const float* secondHeights, bool water)
{
    Place(sector, x, z, size);
    hasWater = water;
    m_device = device;
    if (heights == nullptr)
        return true;
    // Without a device only the surface's bounds and fields are kept.
    if (device == nullptr)
        this->water.BuildVertices(sector, x, z, size, heights, secondHeights, water ? 1 : 0);
    else
        this->water.Init(sector, x, z, size, heights, secondHeights, device, water ? 1 : 0);
    return true;
}

bool TerrainSectorMesh::BuildVertices(int32_t sector, float x, float z, float size, const float* heights,
                                      const float* secondHeights, bool water)
{
    Place(sector, x, z, size);
    hasWater = water;
    if (heights == nullptr)
        return true;
    if (m_device == nullptr) {
        this->water.BuildVertices(sector, x, z, size, heights, secondHeights, water ? 1 : 0);
        return true;
    }
    if (this->water.vertexBuffer == nullptr)
        return this->water.Init(sector, x, z, size, heights, secondHeights, m_device, water ? 1 : 0);
    return this->water.Rebuild(sector, x, z, size, heights, secondHeights, m_device, water ? 1 : 0);
}

void TerrainSectorMesh::ReleaseVertexBuffer()
{
    if (vertexBuffer != nullptr)
        vertexBuffer->Release();
    vertexBuffer = nullptr;
}
