#include "world/terrain/water_mesh_services.h"

#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_sector.h"
#include "world/world.h"

namespace {

// The grid sector and patch of the list's entry, in the list's order: the
// occupied slots 0 to 8, each sector's patches in order.
YorvuSector* PatchOfEntry(YorvuWorld& world, size_t entry, int32_t& column, int32_t& row)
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
            return sector;
        }
        entry -= count;
    }
    return nullptr;
}

// Rebuilds the patch's water, or puts it on the world's waiting list when
// the device lock is not had in time (the rebuild logs that).
void RebuildOrWait(YorvuWorld& world, YorvuSector& sector, int32_t column, int32_t row)
{
    if (sector.terrain->RebuildPatchWater(column, row))
        return;
    YScopedLock waiting(world.waterMeshesWaitingLock);
    world.waterMeshesWaiting.push_back(YorvuWorld::WaterPatchWaiting{sector.sectorIndex, column, row});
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
    // A thread other than the main one: the device lock is bounded.
    world.terrainEdit.rebuildWaterMesh = [&world](size_t meshIndex) {
        int32_t column = 0, row = 0;
        if (YorvuSector* sector = PatchOfEntry(world, meshIndex, column, row))
            RebuildOrWait(world, *sector, column, row);
    };
}

void RebuildWaitingWaterMeshes(YorvuWorld& world)
{
    std::vector<YorvuWorld::WaterPatchWaiting> waiting;
    {
        YScopedLock hold(world.waterMeshesWaitingLock);
        waiting.swap(world.waterMeshesWaiting);
    }
    if (waiting.empty())
        return;
    YReadHold hold(world.sectorsCS);
    for (const YorvuWorld::WaterPatchWaiting& patch : waiting) {
        // A sector that left the grid rebuilds its patches when it loads again.
        const int32_t slot = world.FindGridSlot(patch.sectorIndex);
        YorvuSector* sector = slot >= 0 ? world.sectors[slot] : nullptr;
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, slot);
        RebuildOrWait(world, *sector, patch.column, patch.row);
    }
}
