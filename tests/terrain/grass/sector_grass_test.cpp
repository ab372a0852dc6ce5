// The world's grass grid: filled in the first frame, sliding with the
// player one regenerated cell a frame, all dirty after a teleport; cells
// regrown from their seeds byte for byte, and after a surface edit through
// the world's terrain-edit hook; ground past a sector's edge and sectors
// that are not loaded.
#include "terrain/grass/grass_world_fixture.h"

#include "world/terrain/grass_services.h"

#include <algorithm>

TEST_F(GrassWorld, TheFirstUpdateGrowsTheWholeGridThenWalkingRegrowsOneCellAFrame)
{
    grass.SetViewDistance(100.0f);
    grass.UpdatePlayerSector();
    EXPECT_EQ(DirtyCells(), 0);
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            const YorvuArborGrassSector& cell = grass.Cell(c, r);
            EXPECT_EQ(cell.sector, GrassCentreSector);
            EXPECT_EQ(cell.bounds.minimum.x, 128.0f * static_cast<float>(c));
            EXPECT_EQ(cell.bounds.minimum.z, 128.0f * static_cast<float>(r));
            EXPECT_GT(cell.bladeCount, 10000) << "grass everywhere";
            EXPECT_GE(cell.bounds.minimum.y, 10.0f);
            EXPECT_LE(cell.bounds.maximum.y, 10.0f + 64.0f / 10.0f + 1.0f + 1.5f);
        }
    }

    struct Step {
        int32_t sector;
        float x, z;
        int32_t newColumn;  // the column that came in (-1: none)
        int32_t newSector;  // its cells' sector
        float newMinimumX;  // its cells' box
    };
    // One cell east, then one more, whose east neighbour is cell 0 of the
    // next sector.
    const Step steps[] = {{GrassCentreSector, 330.0f, 200.0f, 2, GrassCentreSector, 384.0f},
                          {GrassCentreSector, 400.0f, 200.0f, 2, GrassCentreSector + 1, 0.0f}};
    for (const Step& step : steps) {
        std::vector<YorvuArborGrassSector*> before = grass.grid;
        Stand(step.sector, step.x, step.z);
        grass.UpdatePlayerSector();
        // The kept cells moved one column west with their blades.
        for (int32_t r = 0; r < 3; ++r) {
            EXPECT_EQ(grass.grid[r * 3 + 0], before[r * 3 + 1]);
            EXPECT_EQ(grass.grid[r * 3 + 1], before[r * 3 + 2]);
        }
        EXPECT_EQ(DirtyCells(), 2) << "one of the three new cells grew this frame";
        grass.UpdatePlayerSector();
        EXPECT_EQ(DirtyCells(), 1);
        grass.UpdatePlayerSector();
        EXPECT_EQ(DirtyCells(), 0);
        for (int32_t r = 0; r < 3; ++r) {
            const YorvuArborGrassSector& cell = grass.Cell(step.newColumn, r);
            EXPECT_EQ(cell.sector, step.newSector);
            EXPECT_EQ(cell.bounds.minimum.x, step.newMinimumX);
            EXPECT_GT(cell.bladeCount, 0);
        }
    }
    // The offsets of the cells against the player's sector now.
    Stand(GrassCentreSector + 1, 8.0f, 200.0f);
    float x = 0.0f, z = 0.0f;
    grass.GetSectorOffset(0, x, z);
    EXPECT_EQ(x, -512.0f) << "column 0 still lies in the sector to the west";
    EXPECT_EQ(z, 0.0f);
    grass.GetSectorOffset(2, x, z);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(GrassWorld, ATeleportFartherThanTheGridMarksEveryCellDirty)
{
    grass.SetViewDistance(100.0f);
    grass.UpdatePlayerSector();
    Stand(GrassCentreSector + 80, 200.0f, 200.0f);
    grass.UpdatePlayerSector();
    EXPECT_EQ(DirtyCells(), 8) << "all dirty, one regrown in the frame";
    for (int32_t frame = 0; frame < 8; ++frame)
        grass.UpdatePlayerSector();
    EXPECT_EQ(DirtyCells(), 0);
    for (const YorvuArborGrassSector* cell : grass.grid)
        EXPECT_EQ(cell->sector, GrassCentreSector + 80);
}

TEST_F(GrassWorld, RegeneratingACellOverUnchangedGroundGivesTheSameBytes)
{
    grass.SetViewDistance(100.0f);
    grass.UpdatePlayerSector();
    YorvuArborGrassSector& cell = grass.Cell(1, 1);
    const std::vector<uint8_t> generated = BladeBytes(cell);
    const int32_t seed = cell.seed;
    const YBoundingVolume box = cell.bounds;
    // Other users of the shared generator move it on.
    for (int i = 0; i < 17; ++i)
        std::rand();
    cell.Regenerate();
    EXPECT_EQ(cell.seed, seed);
    EXPECT_FALSE(cell.dirty);
    EXPECT_EQ(BladeBytes(cell), generated);
    EXPECT_EQ(cell.bounds.minimum.y, box.minimum.y);
    EXPECT_EQ(cell.bounds.maximum.y, box.maximum.y);
    // A different seed gives different blades.
    cell.Generate(0, 0);
    EXPECT_NE(cell.seed, seed);
    EXPECT_NE(BladeBytes(cell), generated);
}

TEST_F(GrassWorld, ASurfaceEditRegrowsTheCellsItTouchesThroughTheWorldsHook)
{
    ConnectGrassServices(world);
    grass.SetViewDistance(100.0f);
    world.grass = &grass;
    grass.UpdatePlayerSector();
    std::vector<std::vector<uint8_t>> before;
    for (const YorvuArborGrassSector* cell : grass.grid)
        before.push_back(BladeBytes(*cell));

    // Bare ground (surface 0) over cells 150..179 x 10..59: part of grid
    // cell (1, 0) only. The box starts west of the cell and north of its
    // corner, which a corner-only test would miss.
    YorvuSector& centre = *world.sectors[4];
    for (int32_t x = 150; x < 180; ++x)
        for (int32_t z = 10; z < 60; ++z)
            centre.surfaces[static_cast<size_t>(x * 512 + z)] = 0;
    world.terrainEdit.invalidateGrass(GrassCentreSector, 100, 10, 80, 50);
    for (size_t i = 0; i < grass.grid.size(); ++i) {
        if (i == 1 || i == 0)
            continue;
        EXPECT_EQ(BladeBytes(*grass.grid[i]), before[i]) << "cell " << i << " untouched";
    }
    const YorvuArborGrassSector& edited = *grass.grid[1];
    EXPECT_LT(edited.bladeCount * GrassVerticesPerBlade * static_cast<int32_t>(sizeof(GrassVertex)),
              static_cast<int32_t>(before[1].size()));
    EXPECT_GT(edited.bladeCount, 10000);
    // Cell (0, 0) ends at x 128, before the bare cells: regrown, unchanged.
    EXPECT_EQ(BladeBytes(*grass.grid[0]), before[0]);
    world.grass = nullptr;
}

TEST_F(GrassWorld, GroundWithoutGrassAndSectorsNotLoadedGrowNothing)
{
    // The sector to the east is bare and the one east of the south-east
    // corner is gone.
    SetSurfaces(*world.sectors[5], 0);
    delete world.sectors[2];
    world.sectors[2] = nullptr;
    Stand(GrassCentreSector, 500.0f, 10.0f);
    grass.SetViewDistance(100.0f);
    grass.UpdatePlayerSector();
    EXPECT_EQ(DirtyCells(), 0);
    for (int32_t r = 0; r < 3; ++r) {
        EXPECT_GT(grass.Cell(1, r).bladeCount, 0) << "the player's column has grass";
        EXPECT_EQ(grass.Cell(2, r).bladeCount, 0) << "east of the edge: bare or not loaded";
    }
    EXPECT_EQ(grass.Cell(2, 0).sector, GrassCentreSector - 80 + 1);

    // The ground at a sector's east edge is the east neighbour's; from the
    // grid's east column there is none.
    SetSurfaces(*world.sectors[5], 42);
    GrassGround ground;
    ASSERT_TRUE(FindGrassGround(world, GrassCentreSector, 4, 512.0f, 100.0f, ground));
    EXPECT_EQ(ground.surface, 42);
    SetSurfaces(*world.sectors[7], 43);
    ASSERT_TRUE(FindGrassGround(world, GrassCentreSector, 4, 100.0f, 512.0f, ground));
    EXPECT_EQ(ground.surface, 43);
    EXPECT_FALSE(FindGrassGround(world, GrassCentreSector + 1, 5, 512.0f, 100.0f, ground));
    EXPECT_FALSE(FindGrassGround(world, GrassCentreSector + 80, 7, 100.0f, 512.0f, ground));
}
