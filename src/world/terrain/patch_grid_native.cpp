// The native twin of the patch grid's device side: no device, so no index
// buffer, textures, declarations or grass; the patches keep their place
// and their water surface's bounds.
#include "world/world.h"

#include "terrain/terrain_sector_mesh.h"
#include "world/terrain/patch_grid.h"
#include "world/collision/quadtree.h"

void UploadPatchStrips(YorvuWorld&, const PatchStripTable&) {}

bool YorvuWorld::CreatePatchGrid()
{
    BuildPatchIndexBuffer();
    delete patchTree.tree;
    patchTree.tree = new PatchQuadtree();
    patchTree.tree->Build(static_cast<uint32_t>(viewCells));
    patchesPerSide = viewCells / 128;
    PlacePatchOrigin(*this);
    BuildPatches(*this, nullptr);
    return true;
}

// No device: the water surface keeps its bounds and fields only.
bool TerrainSectorMesh::Init(int32_t sector, float x, float z, float size, IDirect3DDevice9* device,
                             const float* heights, const float* secondHeights, bool water)
{
    m_device = device;
    return BuildVertices(sector, x, z, size, heights, secondHeights, water);
}

bool TerrainSectorMesh::BuildVertices(int32_t sector, float x, float z, float size, const float* heights,
                                      const float* secondHeights, bool water)
{
    Place(sector, x, z, size);
    hasWater = water;
    if (heights != nullptr)
        this->water.BuildVertices(sector, x, z, size, heights, secondHeights, water ? 1 : 0);
    return true;
}

void TerrainSectorMesh::ReleaseVertexBuffer()
{
    vertexBuffer = nullptr;
}
