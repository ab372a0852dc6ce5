#include "world/terrain/water_mesh_services.h"

#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_sector.h"
#include "world/world.h"

namespace {

// The grid sector and patch of the list's entry, in the list's order: the
// occupied slots 0 to 8, each sector's patches in order.
DXTerrainSector* PatchOfEntry(YorvuWorld& world, size_t entry, int32_t& column, int32_t& row)
{
    for (YorvuSector* sector : world.sectors) {
        if (sector == nullptr)
            continue;
        DXTerrainSector& terrain = *sector->terrain;
        const size_t count = terrain.patches.size();
        if (entry < count) {
            const int32_t n = terrain.PatchesPerSide();
            column = static_cast<int32_t>(entry) % n;
            row = static_cast<int32_t>(entry) / n;
            return &terrain;
        }
        entry -= count;
    }
    return nullptr;
}

} // namespace

void ConnectWaterMeshServices(YorvuWorld& world)
{
    // Both run under the world's read hold (the terrain-edit handler's),
    // which keeps the grid as it is between the two.
    world.terrainEdit.waterMeshes = [&world] {
        std::vector<WaterMeshArea> meshes;
        const float p = static_cast<float>(TerrainPatchCells * world.cellSize);
        for (const YorvuSector* sector : world.sectors) {
            if (sector == nullptr)
                continue;
            const int32_t n = sector->terrain->PatchesPerSide();
            for (int32_t i = 0; i < n * n; ++i) {
                const float x = p * static_cast<float>(i % n), z = p * static_cast<float>(i / n);
                meshes.push_back(WaterMeshArea{sector->sectorIndex, x, z, x + p, z + p});
            }
        }
        return meshes;
    };
    world.terrainEdit.rebuildWaterMesh = [&world](size_t meshIndex) {
        int32_t column = 0, row = 0;
        if (DXTerrainSector* terrain = PatchOfEntry(world, meshIndex, column, row))
            terrain->RebuildPatchWater(column, row);
    };
}
