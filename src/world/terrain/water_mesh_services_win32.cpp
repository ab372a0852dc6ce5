#include "world/terrain/water_mesh_services.h"

#include "core/error_reporter.h"
#include "core/process_locks.h"
#include "terrain/terrain_sector_mesh.h"
#include "world/world.h"

namespace {

// The patch's side in sector units; patches are 128 cells on a side.
float PatchSide(const YorvuWorld& world, int32_t patchSize)
{
    return static_cast<float>(patchSize) * static_cast<float>(world.cellSize);
}

} // namespace

void ConnectWaterMeshServices(YorvuWorld& world)
{
    // Runs under the world's read hold (the terrain-edit handler's).
    world.terrainEdit.waterMeshes = [&world] {
        std::vector<WaterMeshArea> meshes;
        meshes.reserve(world.patches.size());
        const float half = PatchSide(world, 128) * 0.5f;
        const float cellSize = static_cast<float>(world.cellSize);
        for (const TerrainSectorMesh* patch : world.patches) {
            WaterMeshArea area{};
            area.sectorIndex = patch->sectorIndex;
            area.minX = patch->volume.centre.x - half;
            area.minZ = patch->volume.centre.z - half;
            area.maxX = patch->volume.centre.x + half;
            area.maxZ = patch->volume.centre.z + half;
            area.slot = world.FindGridSlot(patch->sectorIndex);
            const int32_t cx = static_cast<int32_t>(area.minX / cellSize);
            const int32_t cz = static_cast<int32_t>(area.minZ / cellSize);
            area.firstCell = cx * world.cellsPerSector + cz;
            meshes.push_back(area);
        }
        return meshes;
    };
    // The world's water grid was just rebuilt for the mesh's first cell.
    world.terrainEdit.rebuildWaterMesh = [&world](size_t meshIndex, int32_t patchSize, bool hasWater) {
        if (meshIndex >= world.patches.size() || world.waterGrid.empty())
            return;
        TerrainSectorMesh& patch = *world.patches[meshIndex];
        // A sector outside the grid leaves the water grid as it was.
        if (world.FindGridSlot(patch.sectorIndex) < 0)
            return;
        const float side = PatchSide(world, patchSize);
        const float x = patch.volume.centre.x - side * 0.5f;
        const float z = patch.volume.centre.z - side * 0.5f;
        // A thread other than the main one: the device lock is bounded and
        // the rebuild waits for a later frame when it is not had in time.
        YBoundedLock hold(DeviceLock(), DeviceLockWait());
        if (!hold.IsHeld()) {
            LogText("Device lock busy: water mesh rebuild waits for a later frame");
            YScopedLock waiting(world.waterMeshesWaitingLock);
            world.waterMeshesWaiting.push_back(meshIndex);
            return;
        }
        const float* grid = world.waterGrid.data();
        patch.BuildVertices(patch.sectorIndex, x, z, side, grid, grid, hasWater);
    };
}

void RebuildWaitingWaterMeshes(YorvuWorld& world)
{
    std::vector<size_t> waiting;
    {
        YScopedLock hold(world.waterMeshesWaitingLock);
        waiting.swap(world.waterMeshesWaiting);
    }
    if (waiting.empty() || !world.terrainEdit.waterMeshes || !world.terrainEdit.rebuildWaterMesh)
        return;
    YReadHold hold(world.sectorsCS);
    const std::vector<WaterMeshArea> meshes = world.terrainEdit.waterMeshes();
    for (size_t m : waiting) {
        if (m >= meshes.size())
            continue;
        const WaterMeshArea& mesh = meshes[m];
        YorvuSector* sector = mesh.slot >= 0 && mesh.slot < GridSlotCount ? world.sectors[mesh.slot] : nullptr;
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, mesh.slot);
        world.terrainEdit.rebuildWaterMesh(m, 128, world.BuildWaterGrid(mesh.firstCell, mesh.slot));
    }
}
