// A water-level edit in a world entered through the engine rebuilds the
// water surface of the terrain patch it falls in, through the hooks the
// engine binds; the patches it does not touch keep theirs. An edit that
// finds the device lock taken is rebuilt by a later frame.
#include "core/engine.h"
#include "entities/player.h"
#include "terrain/patches/terrain_sector.h"
#include "world/offline_entry_fixture.h"
#include "world/sectors/sector.h"
#include "world/terrain/terrain_editing.h"
#include "world/world.h"
#include "world/world_test_support.h"
#include "world/zones/zone_test_files.h"
#include "support/device_lock_holder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using WaterMeshServices = OfflineEntry;

namespace {

// The flooded cells' level, far above the ground.
constexpr float FloodLevel = 250.0f;

// Each grid patch's water height, or a value below every level where the
// patch has no surface.
std::vector<float> WaterTops(const YorvuWorld& world, const TerrainPatch* skipped)
{
    std::vector<float> tops;
    for (const YorvuSector* sector : world.sectors) {
        if (sector == nullptr)
            continue;
        for (const TerrainPatch& patch : sector->terrain->patches)
            if (&patch != skipped)
                tops.push_back(patch.water != nullptr ? patch.water->bounds.maximum.y : -1.0e9f);
    }
    return tops;
}

// The server's message flooding a 3 x 3 square of the cells of patch
// (1, 1) of the player's sector, its cells from (128, 128).
std::vector<uint8_t> FloodMessage()
{
    uint32_t bits = 0;
    std::memcpy(&bits, &FloodLevel, sizeof bits);
    std::vector<uint32_t> triples;
    for (uint32_t x = 128 + 9; x < 128 + 12; ++x)
        for (uint32_t z = 128 + 19; z < 128 + 22; ++z)
            triples.insert(triples.end(), {x, z, bits});
    return BuildTerrainChangeMessage(MsgTerrainHeights, 3281, triples.data(), triples.size() / 3, 1);
}

} // namespace

TEST_F(WaterMeshServices, AWaterLevelEditRebuildsTheWaterOfThePatchItFallsIn)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(LoadThroughFrames());
    ASSERT_NE(e.world, nullptr);
    YorvuWorld& world = *e.world;
    DXTerrainSector* terrain = world.GridTerrain(3281);
    ASSERT_NE(terrain, nullptr);

    const TerrainPatch& edited = terrain->Patch(1, 1);
    const std::vector<float> untouched = WaterTops(world, &edited);

    const std::vector<uint8_t> message = FloodMessage();
    ASSERT_TRUE(world.HandleTerrainEditMessage(message.data(), message.size()));

    ASSERT_NE(edited.water, nullptr) << "the flooded patch has a surface";
    EXPECT_NE(edited.water->vertexBuffer, nullptr) << "made on the engine's device";
    EXPECT_FLOAT_EQ(edited.water->bounds.maximum.y, FloodLevel) << "the flooded cells in the rebuilt surface";
    EXPECT_EQ(edited.water->sectorIndex, 3281);
    EXPECT_FLOAT_EQ(edited.water->bounds.minimum.x, 128.0f);
    EXPECT_FLOAT_EQ(edited.water->bounds.minimum.z, 128.0f);
    EXPECT_EQ(WaterTops(world, &edited), untouched);
    for (const std::string& text : reports.Take())
        EXPECT_EQ(text.find("Error Creating Terrain Verts"), std::string::npos) << text;
}

// While another thread keeps the device lock past the bound (as the main
// thread does through a device loss) the edit leaves the patch's water as
// it was and waits; the engine's first frame once the lock is free
// rebuilds it.
TEST_F(WaterMeshServices, AnEditThatFindsTheDeviceLockTakenIsRebuiltByALaterFrame)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(LoadThroughFrames());
    YorvuWorld& world = *e.world;
    DXTerrainSector* terrain = world.GridTerrain(3281);
    ASSERT_NE(terrain, nullptr);
    const TerrainPatch& edited = terrain->Patch(1, 1);
    const std::vector<uint8_t> message = FloodMessage();
    {
        DeviceLockHolder holder;
        ASSERT_TRUE(world.HandleTerrainEditMessage(message.data(), message.size()));
        EXPECT_TRUE(edited.water == nullptr || edited.water->bounds.maximum.y < FloodLevel)
            << "not rebuilt without the lock";
        ASSERT_EQ(world.waterMeshesWaiting.size(), 1u);
        EXPECT_EQ(world.waterMeshesWaiting[0].sectorIndex, 3281);
        EXPECT_EQ(world.waterMeshesWaiting[0].column, 1);
        EXPECT_EQ(world.waterMeshesWaiting[0].row, 1);
    }
    e.Frame();
    EXPECT_TRUE(world.waterMeshesWaiting.empty());
    ASSERT_NE(edited.water, nullptr);
    EXPECT_NE(edited.water->vertexBuffer, nullptr);
    EXPECT_FLOAT_EQ(edited.water->bounds.maximum.y, FloodLevel);
}
