// The water surfaces of a sector's patches: built from the cells' water
// levels with each rewrite of a patch, and listed where the camera sees them.
#include "terrain/patches/terrain_sector.h"

#include "core/error_reporter.h"
#include "core/math/frustum.h"
#include "core/process_locks.h"
#include "terrain/patches/terrain_cells.h"
#include "terrain/patches/terrain_geometry.h"

#include <vector>

void DXTerrainSector::UpdatePatchWater(int32_t column, int32_t row)
{
    const int32_t p = TerrainPatchCells;
    const int32_t side = WaterSectorMesh::GridSide;
    const int32_t bx = p * column, bz = p * row;
    // Entry u x 129 + v: cell (bx + u, bz + v). Only the patch's own cells
    // decide whether it has water: the last row and column belong to the
    // next patch, or to a sector that may not be loaded (read as level 0
    // over ground 0).
    std::vector<float> levels(static_cast<size_t>(side) * side);
    bool wet = false;
    for (int32_t u = 0; u < side; ++u)
        for (int32_t v = 0; v < side; ++v) {
            const float level = sector->CellWaterLevel(bx + u, bz + v);
            levels[static_cast<size_t>(u) * side + v] = level;
            if (u < p && v < p)
                wet = wet || sector->CellHeight(bx + u, bz + v) <= level;
        }
    TerrainPatch& patch = Patch(column, row);
    if (!wet) {
        patch.water.reset();
        return;
    }
    const float x = static_cast<float>(bx), z = static_cast<float>(bz), extent = static_cast<float>(p);
    const int32_t index = sector->SectorIndex();
    // A surface whose buffer could not be made gets a new one.
    if (patch.water != nullptr && patch.water->vertexBuffer != nullptr) {
        patch.water->Rebuild(index, x, z, extent, levels.data(), levels.data(), device, 1);
        return;
    }
    if (patch.water == nullptr)
        patch.water = std::make_unique<WaterSectorMesh>();
    patch.water->Init(index, x, z, extent, levels.data(), levels.data(), device, 1);
}

bool DXTerrainSector::RebuildPatchWater(int32_t column, int32_t row)
{
    YBoundedLock hold(DeviceLock(), DeviceLockWait());
    if (!hold.IsHeld()) {
        LogText("Device lock busy: water surface not rebuilt in time");
        return false;
    }
    UpdatePatchWater(column, row);
    return true;
}

void DXTerrainSector::CollectVisibleWater(const YFrustum& frustum, std::vector<WaterSectorMesh*>& out) const
{
    for (const TerrainPatch& patch : patches) {
        if (patch.water == nullptr)
            continue;
        YBoundingVolume box = patch.water->bounds;
        box.Translate(origin);
        if (frustum.IntersectsBox(box))
            out.push_back(patch.water.get());
    }
}
