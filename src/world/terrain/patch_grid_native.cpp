// The native twin of the patch grid's device side: no device, so no index
// buffer, textures, declarations or grass; the patches keep their place.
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
    vertexBuffer = nullptr;
}
