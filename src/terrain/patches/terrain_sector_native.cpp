// Natively the height stream and the index buffers are blocks in memory.
#include "terrain/patches/terrain_sector.h"

namespace {

// The slice length of one patch, matching the layout CreateHeightVertexBuffer allocates: 3 levels
// give 9 x 9 = 81 vertices.
size_t PatchVertexCount(int32_t levels)
{
    const size_t side = (static_cast<size_t>(1) << levels) + 1;
    return side * side;
}

}  // namespace

bool DXTerrainSector::CreateHeightStorage(IDirect3DDevice9*, size_t vertexCount)
{
    hostHeights.assign(vertexCount, TerrainHeightVertex{});
    return true;
}

bool DXTerrainSector::CreateIndexStorage(IDirect3DDevice9*, TerrainPatch& patch, size_t indexCount)
{
    patch.hostIndices.assign(indexCount, 0);
    return true;
}

TerrainHeightVertex* DXTerrainSector::LockPatchHeights(int32_t patch)
{
    if (hostHeights.empty())
        return nullptr;
    // The slice is found from the current levels, so the block must have been made for that same
    // count.
    return hostHeights.data() + static_cast<size_t>(patch) * PatchVertexCount(levels);
}

void DXTerrainSector::UnlockPatchHeights() {}

uint16_t* DXTerrainSector::LockPatchIndices(int32_t patch)
{
    std::vector<uint16_t>& indices = patches[static_cast<size_t>(patch)].hostIndices;
    return indices.empty() ? nullptr : indices.data();
}

void DXTerrainSector::UnlockPatchIndices(int32_t) {}

void DXTerrainSector::ReleaseDeviceResources()
{
    // Empty blocks are what tells CreateHeightVertexBuffer to build again, and what makes both
    // lock methods return null.
    for (TerrainPatch& patch : patches)
        patch.hostIndices.clear();
    hostHeights.clear();
}
