#include "terrain/terrain_sector_mesh.h"

#include <d3d9.h>

// The vertex data belongs to the terrain draw; these keep the patch's place.
bool TerrainSectorMesh::Init(int32_t sector, float x, float z, float size, IDirect3DDevice9*,
                             const float*, const float*, bool water)
{
    Place(sector, x, z, size);
    hasWater = water;
    return true;
}

bool TerrainSectorMesh::BuildVertices(int32_t sector, float x, float z, float size, const float*,
                                      const float*, bool water)
{
    Place(sector, x, z, size);
    hasWater = water;
    return true;
}

void TerrainSectorMesh::ReleaseVertexBuffer()
{
    if (vertexBuffer != nullptr)
        vertexBuffer->Release();
    vertexBuffer = nullptr;
}
