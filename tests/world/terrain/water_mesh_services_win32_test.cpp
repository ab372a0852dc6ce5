// A water-level edit in a world entered through the engine rebuilds the
// water surface of the terrain patch it falls in, through the hooks the
// engine binds; the patches it does not touch keep theirs. An edit that
// finds the device lock taken is rebuilt by a later frame.
#include "core/engine.h"
#include "entities/player.h"
#include "terrain/terrain_sector_mesh.h"
#include "world/offline_entry_fixture.h"
#include "world/terrain/terrain_editing.h"
#include "world/world.h"
#include "world/world_test_support.h"
#include "world/zones/zone_test_files.h"
#include "support/device_lock_holder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The flooded cells' level, far above the ground.
constexpr float FloodLevel = 250.0f;

// A patch of the player's sector, its corner inside the sector.
TerrainSectorMesh* PatchInsideTheSector(YorvuWorld& world)
{
    for (TerrainSectorMesh* p : world.patches) {
        const float x = p->volume.centre.x - 64.0f, z = p->volume.centre.z - 64.0f;
        if (p->sectorIndex == 3281 && x >= 0.0f && z >= 0.0f && x + 64.0f < 512.0f && z + 64.0f < 512.0f)
            return p;
    }
    return nullptr;
}

// The server's message flooding a 3 x 3 square of the patch's cells.
std::vector<uint8_t> FloodMessage(const TerrainSectorMesh& patch)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &FloodLevel, sizeof bits);
    std::vector<uint32_t> triples;
    const uint32_t cx = static_cast<uint32_t>(patch.volume.centre.x - 64.0f);
    const uint32_t cz = static_cast<uint32_t>(patch.volume.centre.z - 64.0f);
    for (uint32_t x = cx + 9; x < cx + 12; ++x)
        for (uint32_t z = cz + 19; z < cz + 22; ++z)
            triples.insert(triples.end(), {x, z, bits});
    return BuildTerrainChangeMessage(MsgTerrainHeights, 3281, triples.data(), triples.size() / 3, 1);
}

} // namespace

using WaterMeshServices = OfflineEntry;

TEST_F(WaterMeshServices, AWaterLevelEditRebuildsTheWaterOfThePatchItFallsIn)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(LoadThroughFrames());
    ASSERT_NE(e.world, nullptr);
    YorvuWorld& world = *e.world;
    ASSERT_FALSE(world.patches.empty());

    TerrainSectorMesh* edited = PatchInsideTheSector(world);
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(edited->water.vertexBuffer, nullptr) << "made on the engine's device";
    std::vector<float> untouched;
    for (const TerrainSectorMesh* p : world.patches)
        if (p != edited)
            untouched.push_back(p->water.bounds.maximum.y);

    const std::vector<uint8_t> message = FloodMessage(*edited);
    ASSERT_TRUE(world.HandleTerrainEditMessage(message.data(), message.size()));

    EXPECT_FLOAT_EQ(edited->water.bounds.maximum.y, FloodLevel) << "the flooded cells in the rebuilt surface";
    EXPECT_TRUE(edited->hasWater);
    std::vector<float> after;
    for (const TerrainSectorMesh* p : world.patches)
        if (p != edited)
            after.push_back(p->water.bounds.maximum.y);
    EXPECT_EQ(after, untouched);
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
    TerrainSectorMesh* edited = PatchInsideTheSector(world);
    ASSERT_NE(edited, nullptr);
    const std::vector<uint8_t> message = FloodMessage(*edited);
    {
        DeviceLockHolder holder;
        ASSERT_TRUE(world.HandleTerrainEditMessage(message.data(), message.size()));
        EXPECT_LT(edited->water.bounds.maximum.y, FloodLevel) << "not rebuilt without the lock";
        EXPECT_EQ(world.waterMeshesWaiting.size(), 1u);
    }
    e.Frame();
    EXPECT_TRUE(world.waterMeshesWaiting.empty());
    EXPECT_FLOAT_EQ(edited->water.bounds.maximum.y, FloodLevel);
    EXPECT_TRUE(edited->hasWater);
}
