// Patch levels by distance to the player, and the grid's placement at
// creation.
#include "entities/player.h"
#include "terrain/terrain_sector_mesh.h"
#include "world/terrain/patch_grid.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

namespace {

// Checks how a patch's detail level follows from its distance to the player, and where the patch
// grid lands when it is built. The level cases move a single patch about and ask for its level
// again; the placement cases go from player position to patch origin, and from origin to the
// finished patches.
constexpr int32_t kGridSector = 3281;

class PatchLevels : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.player = &player;
        player.position.sector = kGridSector;
        player.position.x = 256.0f;
        player.position.z = 256.0f;
        world.patchesPerSide = 1;
        // Four squared bounds separate five levels, 0 to 4; a patch at or beyond the last one gets
        // level 4.
        const float lod[4] = {128.0f * 128.0f, 256.0f * 256.0f, 512.0f * 512.0f, 1024.0f * 1024.0f};
        for (int i = 0; i < 4; ++i)
            world.lodDistanceSq[i] = lod[i];
        world.patches.push_back(new TerrainSectorMesh());
    }
    void TearDown() override
    {
        world.ReleasePatchGrid();
        world.player = nullptr;
    }
    int32_t LevelAt(int32_t sector, float centreX, float centreZ)
    {
        TerrainSectorMesh& p = *world.patches[0];
        // Place takes the patch's corner, so half its 128 side is taken off the wanted centre.
        p.Place(sector, centreX - 64.0f, centreZ - 64.0f, 128.0f);
        // The same patch serves every row, and a level still marked valid would be returned
        // without being worked out again.
        p.levelValid = 0;
        return world.GetPatchLevel(0);
    }

    YorvuPlayer player{1};
    YorvuWorld world;
};

TEST_F(PatchLevels, ByDistance)
{
    // Distances run across sectors: one sector east at x 256 is exactly 512 away and gives 3,
    // while x 255 is 511 away and gives 2.
    const struct {
        int32_t sector;
        float x, z;
        int32_t level;
    } rows[] = {
        {kGridSector, 256.0f, 256.0f, 0},      {kGridSector, 383.0f, 256.0f, 0},
        {kGridSector, 456.0f, 256.0f, 1},      {kGridSector, 256.0f, 600.0f, 2},
        // Exactly on a bound belongs to the coarser level.
        {kGridSector + 1, 256.0f, 256.0f, 3},  {kGridSector + 80, 256.0f, 256.0f, 3},
        {kGridSector + 1, 255.0f, 256.0f, 2},  {kGridSector + 2, 256.0f, 256.0f, 4},
        {kGridSector + 2, 255.0f, 256.0f, 3},  {kGridSector + 3, 720.0f, 256.0f, 4},
        {kGridSector - 81, 256.0f, 256.0f, 3},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LevelAt(row.sector, row.x, row.z), row.level)
            << row.sector << " " << row.x << " " << row.z;
}

TEST_F(PatchLevels, CellSizeScalesTheBounds)
{
    world.cellSize = 2;
    // The squared bound doubles to 32768, so 170 squared, 28900, stays inside and 190 squared,
    // 36100, does not.
    EXPECT_EQ(LevelAt(kGridSector, 256.0f + 170.0f, 256.0f), 0);  // 170^2 < 2 x 128^2
    EXPECT_EQ(LevelAt(kGridSector, 256.0f + 190.0f, 256.0f), 1);
}

TEST(PatchOrigin, RoundsThePlayerDownToAPatch)
{
    YorvuPlayer player(1);
    YorvuWorld world;
    world.player = &player;
    // The origin drops to a multiple of 128 and the rest is kept in whole cells: 300.7 gives 256
    // and 44.
    const struct {
        float x, z;
        float originX, originZ;
        int32_t accX, accZ;
    } rows[] = {{300.7f, 10.2f, 256.0f, 0.0f, 44, 10}, {128.0f, 511.9f, 128.0f, 384.0f, 0, 127}};
    for (const auto& row : rows) {
        player.position.x = row.x;
        player.position.z = row.z;
        PlacePatchOrigin(world);
        EXPECT_FLOAT_EQ(world.patchOrigin.x, row.originX);
        EXPECT_FLOAT_EQ(world.patchOrigin.z, row.originZ);
        EXPECT_EQ(world.patchAccX, row.accX);
        EXPECT_EQ(world.patchAccZ, row.accZ);
    }
    world.player = nullptr;
}

TEST(PatchGridBuild, PlacesRowByRowAroundTheOrigin)
{
    YorvuPlayer player(1);
    YorvuWorld world;
    world.player = &player;
    player.position.sector = kGridSector;
    world.viewCells = 752;  // n = 5, h = 312
    world.patchesPerSide = 5;
    world.patchOrigin.x = 256.0f;
    world.patchOrigin.z = 0.0f;
    BuildPatches(world, nullptr);
    ASSERT_EQ(world.patches.size(), 25u);
    // Grid row 0 lies at z -312 (the southern sector), column 0 at x -56
    // (the western one); row 4, column 4 at z 200, x 456.
    const TerrainSectorMesh& first = *world.patches[0];
    // The start is 256 - 312 = -56 in x, which is 456 of the western sector. The corner decides
    // the sector, so the centre at 520 may lie past its edge.
    EXPECT_EQ(first.sectorIndex, kGridSector - 80 - 1);
    EXPECT_FLOAT_EQ(first.volume.centre.x, 512.0f - 56.0f + 64.0f);
    EXPECT_FLOAT_EQ(first.volume.centre.z, 512.0f - 312.0f + 64.0f);
    const TerrainSectorMesh& last = *world.patches[24];
    EXPECT_EQ(last.sectorIndex, kGridSector);
    EXPECT_FLOAT_EQ(last.volume.centre.x, 456.0f + 64.0f);
    EXPECT_FLOAT_EQ(last.volume.centre.z, 200.0f + 64.0f);
    // Patches are stored row by row. Row 1, column 1 starts at z -184 and x 72, so only the row
    // lies in another sector.
    EXPECT_EQ(world.patches[1 * 5 + 1]->sectorIndex, kGridSector - 80);
    world.ReleasePatchGrid();
    world.player = nullptr;
}

}  // namespace
