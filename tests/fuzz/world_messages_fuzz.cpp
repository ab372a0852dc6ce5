// A whole server message (header included) as the world's readers get it:
// the zone load and relocation readers, then the terrain edit handler over
// a 3x3 grid of small sectors with every editing hook set.
#include "core/critical_section.h"
#include "data/game_data.h"
#include "world/terrain/terrain_editing.h"
#include "world/world.h"
#include "world/world_constants.h"
#include "world/world_messages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Gives the same bytes to the zone load reader, the relocation reader and the terrain edit
// handler, whatever the first two return. Each run builds a new world, whose sectors and editing
// hooks SetUpWorld fills in. The global sector size and world width are set once in the
// initializer from the same constants as the world's own fields, and the two must agree.
constexpr int32_t Side = 16;      // cells per sector side
constexpr int32_t Centre = 3281;  // row 41, column 1 of an 80-sector row
constexpr int32_t Width = 80;

void SetUpWorld(YorvuWorld& world, YCriticalSection& forestLock)
{
    world.cellsPerSector = Side;
    world.worldWidth = Width;
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        // Slot 0 lies at (-16, -16), slot 4 at (0, 0) and slot 8 at (16, 16).
        world.sectors[k] = new YorvuSector(Side, (k % 3 - 1) * Side, (k / 3 - 1) * Side, Centre);
        world.sectors[k]->gridSlot = k;
        // Gives uneven ground from 0 to 299: index 42 gets 294, index 43 wraps to 1.
        for (size_t i = 0; i < world.sectors[k]->groundLevels.size(); ++i)
            world.sectors[k]->groundLevels[i] = static_cast<int16_t>(i * 7 % 300);
    }
    TerrainEditServices& s = world.terrainEdit;
    s.queueHeightChange = [](int32_t, int32_t, int32_t, int32_t, int32_t) {};
    s.queueSurfaceChange = [](int32_t, int32_t, int32_t, int32_t, int32_t) {};
    s.invalidateGrass = [](int32_t, int32_t, int32_t, int32_t, int32_t) {};
    // One area is in the centre sector, the others in sectors 3280 and 3201.
    s.waterMeshes = [] {
        return std::vector<WaterMeshArea>{
            {Centre, 2.0f, 2.0f, 6.0f, 6.0f},
            {Centre - 1, 8.0f, 0.0f, 16.0f, 16.0f},
            {Centre - Width, 0.0f, 8.0f, 16.0f, 16.0f},
        };
    };
    s.rebuildWaterMesh = [](size_t) {};
    s.forestLock = &forestLock;
    // Relies on the species table the initializer builds.
    s.treeSpecies = [](int32_t species) { return GameData().GetTreeSpecies(species); };
    s.forestHasTreeModels = [](int32_t) { return true; };
    s.addTreeInstance = [](int32_t, uint32_t, const TreeSpecies&, const YVector3&, float, float) {};
    s.buildForestRenderData = [](int32_t) {};
    s.deleteTreesNear = [](int32_t, float, float, float) {};
    s.send = [](const std::vector<uint8_t>&) {};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SectorSize = static_cast<float>(Side);
    SectorUnits = Side;
    WorldWidth = Width;
    GameData().BuildTreeSpecies();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZoneLoadMessage zone;
    ReadZoneLoad(data, size, zone);
    RelocateMessage relocate;
    ReadRelocate(data, size, relocate);

    // Declared before the world, which holds a pointer to it, so it is destroyed after the world.
    YCriticalSection forestLock;
    YorvuWorld world;
    SetUpWorld(world, forestLock);
    world.HandleTerrainEditMessage(data, size);
    return 0;
}
