// The terrain patch ring: half width, scrolling and edge flags.
#include "terrain/terrain_sector_mesh.h"
#include "world/terrain/terrain_strips.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kSector = 3281;  // row 41, column 1

TEST(PatchHalfWidth, ByViewCells)
{
    const struct {
        int32_t viewCells;
        int32_t half;
    } rows[] = {{512, 256}, {752, 312}, {768, 384}, {1024, 512}, {640, 256}, {256, 128}};
    for (const auto& row : rows)
        EXPECT_EQ(YorvuWorld::PatchHalfWidth(row.viewCells), row.half) << row.viewCells;
}

// A 4 x 4 ring (viewCells 512) with its origin at (256, 256) of kSector;
// patches placed as creation places them.
class PatchRing : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.viewCells = 512;
        world.patchesPerSide = 4;
        world.patchOrigin.x = 256.0f;
        world.patchOrigin.z = 256.0f;
        world.patchOrigin.sector = kSector;
        for (int32_t j = 0; j < 4; ++j) {
            for (int32_t i = 0; i < 4; ++i) {
                auto* patch = new TerrainSectorMesh();
                patch->Place(kSector, 128.0f * i, 128.0f * j, 128.0f);
                world.patches.push_back(patch);
            }
        }
    }
    void TearDown() override { world.ReleasePatchGrid(); }

    // Centre of the patch at grid row j, column i (through the ring).
    const TerrainSectorMesh& Grid(int32_t j, int32_t i) const
    {
        const int32_t r = (world.patchRow + j) % 4, c = (world.patchCol + i) % 4;
        return *world.patches[r * 4 + c];
    }
    void ExpectGridCentre(int32_t j, int32_t i, int32_t sector, float x, float z)
    {
        const TerrainSectorMesh& p = Grid(j, i);
        EXPECT_EQ(p.sectorIndex, sector) << "grid " << j << "," << i;
        EXPECT_FLOAT_EQ(p.volume.centre.x, x) << "grid " << j << "," << i;
        EXPECT_FLOAT_EQ(p.volume.centre.z, z) << "grid " << j << "," << i;
    }

    ReportCapture reports;
    YorvuWorld world;
};

TEST_F(PatchRing, EastScrollRebuildsTheWesternColumnAtTheFront)
{
    world.patchAccX = 44;  // the player at x = 300.7
    world.ScrollPatches(0, 83);
    EXPECT_EQ(world.patchAccX, 127);
    EXPECT_EQ(world.patchCol, 0);
    world.ScrollPatches(0, 1);
    EXPECT_EQ(world.patchAccX, 0);
    EXPECT_EQ(world.patchCol, 1);
    EXPECT_FLOAT_EQ(world.patchOrigin.x, 384.0f);
    // The new eastern column starts at x 512: cell 0 of the next sector.
    for (int32_t j = 0; j < 4; ++j)
        ExpectGridCentre(j, 3, kSector + 1, 64.0f, 64.0f + 128.0f * j);
    for (int32_t j = 0; j < 4; ++j)
        ExpectGridCentre(j, 0, kSector, 192.0f, 64.0f + 128.0f * j);
}

TEST_F(PatchRing, NorthScrollOfThreeHundredCellsAddsTwoRows)
{
    world.ScrollPatches(300, 0);
    EXPECT_EQ(world.patchAccZ, 44);
    EXPECT_EQ(world.patchRow, 2);
    EXPECT_FLOAT_EQ(world.patchOrigin.z, 0.0f);
    EXPECT_EQ(world.patchOrigin.sector, kSector + 80);
    // Grid rows 2 and 3 are new (z 512 and 640 of the old frame).
    for (int32_t i = 0; i < 4; ++i) {
        ExpectGridCentre(2, i, kSector + 80, 64.0f + 128.0f * i, 64.0f);
        ExpectGridCentre(3, i, kSector + 80, 64.0f + 128.0f * i, 192.0f);
        ExpectGridCentre(0, i, kSector, 64.0f + 128.0f * i, 320.0f);
    }
}

TEST_F(PatchRing, SouthAndWestStepTheRingBack)
{
    world.patchOrigin.x = 0.0f;
    world.patchOrigin.z = 128.0f;
    world.ScrollPatches(-128, -130);
    EXPECT_EQ(world.patchAccZ, 0);
    EXPECT_EQ(world.patchAccX, -2);
    EXPECT_EQ(world.patchRow, 3);
    EXPECT_EQ(world.patchCol, 3);
    EXPECT_FLOAT_EQ(world.patchOrigin.z, 0.0f);
    EXPECT_FLOAT_EQ(world.patchOrigin.x, 384.0f);
    EXPECT_EQ(world.patchOrigin.sector, kSector - 1);
    // The new southern row at z -256 of the old frame, the new western
    // column at x 128 of the western sector.
    ExpectGridCentre(0, 1, kSector - 80 - 1, 320.0f, 320.0f);
    for (int32_t j = 0; j < 4; ++j)
        ExpectGridCentre(j, 0, j < 2 ? kSector - 80 - 1 : kSector - 1, 192.0f,
                         64.0f + 128.0f * ((j + 2) % 4));
}

TEST_F(PatchRing, ColumnScrollWalksTheRingFromTheCurrentRow)
{
    world.patchRow = 2;
    world.ScrollPatches(0, 128);
    // Grid row i of the rebuilt column is ring row (2 + i) mod 4.
    for (int32_t i = 0; i < 4; ++i) {
        const TerrainSectorMesh& p = *world.patches[((2 + i) % 4) * 4 + 0];
        EXPECT_FLOAT_EQ(p.volume.centre.z, 64.0f + 128.0f * i);
        EXPECT_FLOAT_EQ(p.volume.centre.x, 64.0f);
        EXPECT_EQ(p.sectorIndex, kSector + 1);
    }
}

TEST_F(PatchRing, CellOutsideTheGridIsReportedWithItsDirection)
{
    world.patchOrigin.x = 2048.0f;  // three sectors east: two carries do not bring it home
    world.ScrollPatches(0, -128);
    const std::vector<std::string> texts = reports.Take();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Invalid Cell Number On World Move West: -1");
    EXPECT_FALSE(world.patches[3]->hasWater);
}

// Levels set for the frame; flags follow from them.
class PatchEdges : public PatchRing {
protected:
    void SetLevels(const int32_t (&levels)[4][4])  // [grid row][grid column]
    {
        for (int32_t j = 0; j < 4; ++j) {
            for (int32_t i = 0; i < 4; ++i) {
                TerrainSectorMesh& p = const_cast<TerrainSectorMesh&>(Grid(j, i));
                p.levelValid = 1;
                p.level = levels[j][i];
                p.edgeFlagsValid = 0;
            }
        }
    }
    uint16_t Flags(int32_t j, int32_t i)
    {
        const int32_t r = (world.patchRow + j) % 4, c = (world.patchCol + i) % 4;
        return world.GetPatchEdgeFlags(r * 4 + c);
    }
};

TEST_F(PatchEdges, CoarserEasternNeighbourGivesBitEight)
{
    SetLevels({{1, 2, 2, 2}, {1, 2, 2, 2}, {1, 2, 2, 2}, {1, 2, 2, 2}});
    EXPECT_EQ(Flags(1, 0), PatchEdgeX128);
    EXPECT_EQ(Flags(1, 0) * PatchLevelCount + 1, 41);
    EXPECT_EQ(Flags(1, 1), 0);
}

TEST_F(PatchEdges, EachSideByItsNeighbour)
{
    SetLevels({{3, 3, 3, 3}, {3, 2, 0, 3}, {3, 1, 3, 3}, {3, 3, 3, 3}});
    // Grid (1, 1) of level 2: south 3, west 3, north 1, east 0.
    EXPECT_EQ(Flags(1, 1), PatchEdgeZ0 | PatchEdgeX0);
    // Grid (1, 2) of level 0: every neighbour coarser.
    EXPECT_EQ(Flags(1, 2), PatchEdgeZ0 | PatchEdgeX0 | PatchEdgeZ128 | PatchEdgeX128);
}

TEST_F(PatchEdges, OuterEdgeNeverLooksAcrossTheRingSeam)
{
    world.patchRow = 1;
    world.patchCol = 3;
    SetLevels({{0, 1, 1, 4}, {0, 1, 1, 4}, {0, 1, 1, 4}, {0, 1, 1, 4}});
    // The western column's ring neighbour across the seam is the eastern
    // column (level 4); the grid has no western neighbour.
    EXPECT_EQ(Flags(1, 0), PatchEdgeX128);
    EXPECT_EQ(Flags(0, 0), PatchEdgeX128);
}

TEST_F(PatchEdges, OuterEdgeBitsDoNotSurviveAScroll)
{
    SetLevels({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {2, 2, 2, 2}});
    EXPECT_EQ(Flags(2, 1), PatchEdgeZ128);
    // One row south: that patch's row becomes the grid's northern edge.
    world.ScrollPatches(-128, 0);
    SetLevels({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    EXPECT_EQ(Flags(3, 1), 0);
}

TEST_F(PatchEdges, FlagsAreMemoisedForTheFrame)
{
    SetLevels({{1, 2, 2, 2}, {1, 2, 2, 2}, {1, 2, 2, 2}, {1, 2, 2, 2}});
    EXPECT_EQ(Flags(0, 0), PatchEdgeX128);
    const_cast<TerrainSectorMesh&>(Grid(0, 1)).level = 0;
    EXPECT_EQ(Flags(0, 0), PatchEdgeX128);
}

}  // namespace
