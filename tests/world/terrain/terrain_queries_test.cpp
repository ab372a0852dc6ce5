// Ground height, water level and cell queries over a 3x3 grid of sectors.
#include "support/writers/zone_writer.h"
#include "world/position.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks a world's terrain queries against ground, water and surface values that each test writes
// straight into the sector arrays. The fixture loads a grid around one sector. A test then sets a
// few cells, calls the query and compares the result with numbers worked out by hand. Sector
// numbers step by 1 along x and by 80 along z, while grid slots step by 1 and 3, so sector 3281 is
// slot 4, its x neighbour slot 5 and its z neighbour slot 7. Several tests use positions that
// cross those borders or leave the grid.
constexpr int32_t kQueriesCentre = 3281;  // row 41, column 1

// Stores the values unchanged, so a test can pass an x or z outside 0 to 512 and see how a query
// carries it.
YPosition At(int32_t sector, float x, float y, float z)
{
    YPosition p;
    p.sector = sector;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

// Nine sectors of 512 cells around sector 3281. Every cell's ground and
// water start at 0; tests set the cells they use.
class TerrainQueries : public ::testing::Test {
protected:
    // Runs before each test, so the sectors exist by the time the setters below index them.
    void SetUp() override
    {
        PlaceGridAround(world, kQueriesCentre);
    }

    // Takes tenths of a unit: 25 reads back as 2.5. Cells are stored with z running fastest, and
    // nothing is range-checked, so z = 512 would land on the next column's first cell.
    void SetGround(int32_t slot, int32_t x, int32_t z, int16_t tenths)
    {
        world.sectors[slot]->groundLevels[x * 512 + z] = tenths;
    }
    void SetWater(int32_t slot, int32_t x, int32_t z, int16_t tenths)
    {
        world.sectors[slot]->waterLevels[x * 512 + z] = tenths;
    }
    // Corners in tenths: h00, h01, h10, h11 of cell (cx, cz) of slot 4.
    void SetCell(int32_t cx, int32_t cz, int16_t h00, int16_t h01, int16_t h10, int16_t h11)
    {
        SetGround(4, cx, cz, h00);
        SetGround(4, cx, cz + 1, h01);
        SetGround(4, cx + 1, cz, h10);
        SetGround(4, cx + 1, cz + 1, h11);
    }

    // GoogleTest builds a new fixture object for each test, so a test may delete a sector without
    // affecting the others.
    YorvuWorld world;
};

void ExpectVector(const YVector3& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-6f) << what;
    EXPECT_NEAR(v.y, y, 1e-6f) << what;
    EXPECT_NEAR(v.z, z, 1e-6f) << what;
}

} // namespace

// The diagonal runs from (1, 0) to (0, 1). Where fx + fz is below 1 the height is h00 + 2fx + 1fz,
// so (0.5, 0.25) gives 2.25. Beyond it the plane hangs from h11: (0.75, 0.5) gives 10 - 8 * 0.25 -
// 7 * 0.5 = 4.5.
TEST_F(TerrainQueries, TwoTrianglesSplitEachCellAlongItsDiagonal)
{
    // h00 1.0, h01 2.0, h10 3.0, h11 10.0: the two triangles are not one plane.
    SetCell(10, 20, 10, 20, 30, 100);
    const struct {
        float fx, fz, height;
    } cases[] = {
        {0.0f, 0.0f, 1.0f},  {1.0f, 0.0f, 3.0f},   {0.0f, 1.0f, 2.0f},  {1.0f, 1.0f, 10.0f},
        {0.5f, 0.25f, 2.25f}, {0.5f, 0.5f, 2.5f},  {0.75f, 0.5f, 4.5f}, {0.25f, 0.25f, 1.75f},
        {0.9f, 0.9f, 8.5f},
    };
    for (const auto& c : cases) {
        // The query takes positions local to the sector, not fractions of the cell, hence the
        // added 10 and 20.
        const float h = world.GetSectorTerrainHeight(4, 10, 20, 10.0f + c.fx, 20.0f + c.fz);
        EXPECT_NEAR(h, c.height, 1e-5f) << c.fx << ", " << c.fz;
        // Compared exactly, not within a tolerance: both calls must give the identical float.
        EXPECT_EQ(world.GetCellGroundHeight(4, 10, 20, 10.0f + c.fx, 20.0f + c.fz), h);
    }
}

TEST_F(TerrainQueries, NormalIsThatOfTheTriangleThePointLiesIn)
{
    SetCell(10, 20, 10, 20, 30, 100);
    // Lengths of the unnormalised normals (-slope x, 1, -slope z). The first triangle slopes by 2
    // and 1, giving 4 + 1 + 1 = 6; the second by 10 - 2 = 8 and 10 - 3 = 7, giving 64 + 1 + 49 =
    // 114.
    const float first = std::sqrt(6.0f), second = std::sqrt(114.0f);
    const struct {
        float fx, fz;
        float nx, ny, nz;
    } cases[] = {
        {0.5f, 0.25f, -2.0f / first, 1.0f / first, -1.0f / first},
        {0.5f, 0.5f, -8.0f / second, 1.0f / second, -7.0f / second},  // on the diagonal: second
        {0.0f, 0.0f, -2.0f / first, 1.0f / first, -1.0f / first},
    };
    for (const auto& c : cases) {
        YVector3 normal;
        world.GetSectorTerrainHeight(4, 10, 20, 10.0f + c.fx, 20.0f + c.fz, nullptr, &normal);
        ExpectVector(normal, c.nx, c.ny, c.nz, "normal");
    }
    YVector3 flat;
    world.GetSectorTerrainHeight(4, 100, 100, 100.5f, 100.5f, nullptr, &flat);
    ExpectVector(flat, 0.0f, 1.0f, 0.0f, "flat ground");
}

// Each axis rounds on its own, and an exact half stays with the lower corner, so (0.5, 0.5) reads
// surface 1. Past x = 511 the nearest corner is in the neighbour sector; at the grid's outer edge
// the cell's own surface is used.
TEST_F(TerrainQueries, SurfaceIsThatOfTheNearestCorner)
{
    YorvuSector& centre = *world.sectors[4];
    centre.surfaces[10 * 512 + 20] = 1;
    centre.surfaces[10 * 512 + 21] = 2;
    centre.surfaces[11 * 512 + 20] = 3;
    centre.surfaces[11 * 512 + 21] = 4;
    world.sectors[5]->surfaces[0 * 512 + 300] = 40;   // x neighbour's first column
    world.sectors[8]->surfaces[511 * 512 + 511] = 60; // the grid's far corner cell
    const struct {
        int32_t slot, cx, cz;
        float fx, fz;
        uint8_t surface;
    } cases[] = {
        {4, 10, 20, 0.2f, 0.2f, 1}, {4, 10, 20, 0.2f, 0.7f, 2}, {4, 10, 20, 0.7f, 0.2f, 3},
        {4, 10, 20, 0.7f, 0.7f, 4}, {4, 10, 20, 0.5f, 0.5f, 1}, {4, 511, 300, 0.9f, 0.1f, 40},
        {8, 511, 511, 0.9f, 0.9f, 60},
    };
    for (const auto& c : cases) {
        // Preset to a value no case expects, so a query that leaves it unwritten fails.
        uint8_t surface = 255;
        world.GetSectorTerrainHeight(c.slot, c.cx, c.cz, c.cx + c.fx, c.cz + c.fz, &surface);
        EXPECT_EQ(surface, c.surface) << "slot " << c.slot << " " << c.fx << ", " << c.fz;
    }
}

// Corners come back as h00, h01, h10, h11, so h[1] is one step along z, h[2] one along x and h[3]
// both. A cell at 511 on both axes therefore reads from four different sectors.
TEST_F(TerrainQueries, FarCornersComeFromTheGridNeighbours)
{
    SetGround(4, 511, 100, 10);
    SetGround(5, 0, 100, 50);    // x neighbour
    SetGround(4, 511, 101, 10);
    SetGround(5, 0, 101, 50);
    SetGround(4, 200, 511, 10);
    SetGround(7, 200, 0, 30);    // z neighbour
    SetGround(4, 201, 511, 10);
    SetGround(7, 201, 0, 30);
    SetGround(4, 511, 511, 10);
    SetGround(5, 0, 511, 10);
    SetGround(7, 511, 0, 10);
    SetGround(8, 0, 0, 90);      // diagonal neighbour
    float h[4];
    world.GetGroundCorners(h, 511 * 512 + 100, 4);
    EXPECT_EQ(h[0], 1.0f);
    EXPECT_EQ(h[1], 1.0f);
    EXPECT_EQ(h[2], 5.0f);
    EXPECT_EQ(h[3], 5.0f);
    world.GetGroundCorners(h, 200 * 512 + 511, 4);
    EXPECT_EQ(h[1], 3.0f);
    EXPECT_EQ(h[3], 3.0f);
    world.GetGroundCorners(h, 511 * 512 + 511, 4);
    EXPECT_EQ(h[3], 9.0f);
    // Interpolates across the border: 1.0 + (5.0 - 1.0) * 0.5 = 3.0, with no slope along z.
    EXPECT_FLOAT_EQ(world.GetSectorTerrainHeight(4, 511, 100, 511.5f, 100.25f), 3.0f);

    // At the grid's outer edge the sector's last cell stands in.
    SetGround(8, 511, 300, 70);
    // No sector lies beyond slot 8 on either axis, so the three far corners of this cell repeat
    // its own 4.0.
    SetGround(8, 511, 511, 40);
    SetGround(8, 300, 511, 20);
    world.GetGroundCorners(h, 511 * 512 + 511, 8);
    EXPECT_EQ(h[1], 4.0f);
    EXPECT_EQ(h[2], 4.0f);
    EXPECT_EQ(h[3], 4.0f);
    world.GetGroundCorners(h, 511 * 512 + 300, 8);
    EXPECT_EQ(h[2], 7.0f);
    world.GetGroundCorners(h, 300 * 512 + 511, 8);
    EXPECT_EQ(h[1], 2.0f);
    EXPECT_FLOAT_EQ(world.GetSectorTerrainHeight(8, 300, 511, 300.0f, 511.9f), 2.0f);

    // A missing neighbour gives 0.0.
    delete world.sectors[5];
    // The slot must be cleared after the delete: the null pointer is what marks the sector as
    // missing, and the old one would dangle.
    world.sectors[5] = nullptr;
    world.GetGroundCorners(h, 511 * 512 + 100, 4);
    EXPECT_EQ(h[2], 0.0f);
}

// The position is passed by reference and comes back normalised, even when its sector is outside
// the grid and the height is 0.0. Example: x = -0.5 becomes 511.5 in the sector before, halfway
// between 2.5 there and 3.5 in slot 4, so 3.0.
TEST_F(TerrainQueries, TerrainHeightNormalisesThePositionFirst)
{
    SetCell(100, 200, 10, 10, 30, 30);
    SetGround(3, 511, 7, 25);
    SetGround(3, 511, 8, 25);
    SetGround(4, 0, 7, 35);
    SetGround(4, 0, 8, 35);
    const struct {
        YPosition in;
        int32_t sector;
        float x, z, height;
    } cases[] = {
        {At(kQueriesCentre, 100.5f, 0, 200.5f), kQueriesCentre, 100.5f, 200.5f, 2.0f},
        {At(kQueriesCentre, -0.5f, 0, 7.0f), kQueriesCentre - 1, 511.5f, 7.0f, 3.0f},
        {At(kQueriesCentre - 1, 612.5f, 0, 200.5f), kQueriesCentre, 100.5f, 200.5f, 2.0f},
        {At(kQueriesCentre - 80 * 3, 5.0f, 0, 5.0f), kQueriesCentre - 240, 5.0f, 5.0f, 0.0f},  // not in the grid
        {At(100, -0.5f, 0, 3.0f), 99, 511.5f, 3.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // A copy, because the call rewrites it and the untouched input is needed again for
        // GetTerrainHeightXZ.
        YPosition p = c.in;
        EXPECT_FLOAT_EQ(world.GetTerrainHeight(p), c.height) << c.in.sector << " " << c.in.x;
        EXPECT_EQ(p.sector, c.sector);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.z, c.z);
        EXPECT_FLOAT_EQ(world.GetTerrainHeightXZ(c.in.sector, c.in.x, c.in.z), c.height);
    }
    // GetGroundHeight takes the position as it is.
    EXPECT_FLOAT_EQ(world.GetGroundHeight(At(kQueriesCentre, 100.5f, 0, 200.5f)), 2.0f);
    EXPECT_EQ(world.GetGroundHeight(At(kQueriesCentre + 1000, 100.5f, 0, 200.5f)), 0.0f);
}

TEST_F(TerrainQueries, NaNPositionsGiveZero)
{
    YPosition p = At(kQueriesCentre, std::nanf(""), 0, 3.0f);
    EXPECT_EQ(world.GetTerrainHeight(p), 0.0f);
    EXPECT_EQ(world.GetGroundHeight(At(kQueriesCentre, 3.0f, 0, std::nanf(""))), 0.0f);
    EXPECT_EQ(world.GetWaterLevel(kQueriesCentre, std::nanf(""), 1.0f), 0.0f);
}

// Covers a bad x, a bad z and both at once; 512.0 already counts as outside. The last case is
// inside, so it must read its own ground of 0.0 and not the fallback cell's 4.0.
TEST_F(TerrainQueries, FallbackReplacesCoordinatesOutsideTheSector)
{
    SetCell(100, 200, 40, 40, 40, 40);
    const struct {
        float x, z, height;
    } cases[] = {{-3.0f, 200.5f, 4.0f}, {100.5f, 512.0f, 4.0f}, {600.0f, -1.0f, 4.0f}, {5.0f, 5.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(world.GetGroundHeightOrFallback(kQueriesCentre, c.x, c.z, 100.5f, 200.5f), c.height)
            << c.x << ", " << c.z;
}

TEST_F(TerrainQueries, WaterLevelCarriesOnceAndUsesTheWaterCorners)
{
    // Gives corners of 10.0, 11.0 one step along x and 12.0 one step along z, so (0.5, 0.25) reads
    // 10 + 0.5 + 0.5 = 11.0. The cases that start in sectors -1 and -81 carry to that same point.
    for (int32_t x = 0; x <= 1; ++x)
        for (int32_t z = 0; z <= 1; ++z)
            SetWater(4, x, z, static_cast<int16_t>(100 + 10 * x + 20 * z));
    const struct {
        int32_t sector;
        float x, z, level;
    } cases[] = {
        {kQueriesCentre, 0.0f, 0.0f, 10.0f},
        {kQueriesCentre, 0.5f, 0.25f, 11.0f},
        {kQueriesCentre - 1, 512.5f, 0.25f, 11.0f},
        {kQueriesCentre - 81, 512.5f, 512.25f, 11.0f},
        {kQueriesCentre + 500, 0.5f, 0.5f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(world.GetWaterLevel(c.sector, c.x, c.z), c.level) << c.sector << " " << c.x;

    // Filled with a marker value to tell a corner that was written from one that was skipped. The
    // ground query differs here: it gives 0.0 for a missing neighbour.
    float corners[4] = {-7.0f, -7.0f, -7.0f, -7.0f};
    delete world.sectors[5];
    world.sectors[5] = nullptr;
    world.GetWaterCorners(corners, 511 * 512 + 3, 4);
    EXPECT_EQ(corners[0], 0.0f);
    EXPECT_EQ(corners[2], -7.0f) << "a corner in a missing sector is left as it was";
    EXPECT_EQ(corners[3], -7.0f);
}

// One carry moves a coordinate by 512 at most, so the result may still be out of range: 1030
// becomes 518, and -600 becomes -88. Both axes carry independently, so stepping back in x and
// forward in z changes the sector by -1 + 80 = 79.
TEST_F(TerrainQueries, NormalizeLocalStepsOncePerAxis)
{
    const struct {
        int32_t sector;
        float x, z;
        int32_t sectorOut;
        float xOut, zOut;
    } cases[] = {
        {kQueriesCentre, -1.0f, 3.0f, kQueriesCentre - 1, 511.0f, 3.0f},
        {kQueriesCentre, 512.0f, 3.0f, kQueriesCentre + 1, 0.0f, 3.0f},
        {kQueriesCentre, 3.0f, -0.5f, kQueriesCentre - 80, 3.0f, 511.5f},
        {kQueriesCentre, 3.0f, 1030.0f, kQueriesCentre + 80, 3.0f, 518.0f},
        {kQueriesCentre, -600.0f, 600.0f, kQueriesCentre + 79, -88.0f, 88.0f},
        {kQueriesCentre, 511.5f, 0.0f, kQueriesCentre, 511.5f, 0.0f},
    };
    for (const auto& c : cases) {
        int32_t sector = c.sector;
        float x = c.x, z = c.z;
        world.NormalizeLocal(sector, x, z);
        EXPECT_EQ(sector, c.sectorOut) << c.x << ", " << c.z;
        EXPECT_EQ(x, c.xOut) << c.x << ", " << c.z;
        EXPECT_EQ(z, c.zOut) << c.x << ", " << c.z;
    }
}

// GetCellNumber gives -1 for a sector outside the grid. GetCellNumberWorld still returns the cell
// there and reports the missing sector through slot = -1. Its own -1 means that a coordinate was
// still out of range after one carry: 1024.5 becomes 512.5, slot is already 5, and the warning
// shows the whole part, 512.
TEST_F(TerrainQueries, CellNumbers)
{
    EXPECT_EQ(world.GetCellNumber(At(kQueriesCentre, 3.7f, 0, 5.2f)), 3 * 512 + 5);
    EXPECT_EQ(world.GetCellNumber(At(kQueriesCentre, -0.5f, 0, 5.2f)), 511 * 512 + 5);
    EXPECT_EQ(world.GetCellNumber(At(kQueriesCentre + 500, 3.0f, 0, 5.0f)), -1);

    ReportCapture reports;
    const struct {
        float x, z;
        int32_t sector;
        int32_t cell, slot;
        const char* warning;
    } cases[] = {
        {512.0f, 7.5f, kQueriesCentre, 7, 5, nullptr},
        {-0.5f, 7.5f, kQueriesCentre, 511 * 512 + 7, 3, nullptr},
        {3.0f, -1.0f, kQueriesCentre, 3 * 512 + 511, 1, nullptr},
        {3.0f, 512.5f, kQueriesCentre, 3 * 512, 7, nullptr},
        {1024.5f, 7.5f, kQueriesCentre, -1, 5, "GetCellNumberWorld Out Of Range: x:512 z:7"},
        {3.0f, -600.0f, kQueriesCentre, -1, 1, "GetCellNumberWorld Out Of Range: x:3 z:-88"},
        {3.0f, 4.0f, kQueriesCentre + 500, 3 * 512 + 4, -1, nullptr},
    };
    for (const auto& c : cases) {
        int32_t slot = 99;
        EXPECT_EQ(world.GetCellNumberWorld(c.x, c.z, c.sector, slot), c.cell) << c.x << ", " << c.z;
        EXPECT_EQ(slot, c.slot) << c.x << ", " << c.z;
        // Taken once per case, so a warning from one case is not counted against the next.
        const std::vector<std::string> reported = reports.Take();
        if (c.warning == nullptr)
            EXPECT_TRUE(reported.empty()) << c.x << ", " << c.z;
        else
            EXPECT_EQ(reported, std::vector<std::string>{c.warning});
    }
}

TEST_F(TerrainQueries, GroundRisingAheadLooksHalfAUnitAheadAndToTheSides)
{
    // Ground rises from 0.0 at x = 100 to 2.0 at x = 101 and stays there.
    for (int32_t x = 101; x < 110; ++x)
        for (int32_t z = 190; z < 210; ++z)
            SetGround(4, x, z, 20);
    // Standing 0.1 above the slope at x = 100.8.
    const YPosition p = At(kQueriesCentre, 100.8f, 1.7f, 200.0f);
    // Half a unit ahead, at x = 101.3, the ground is 2.0 and above y = 1.7. Toward -x it only
    // falls, so the next check is false.
    EXPECT_TRUE(world.IsGroundRisingAhead(p, 1.0f, 0.0f));
    EXPECT_FALSE(world.IsGroundRisingAhead(p, -1.0f, 0.0f));
    // Along +z the 45-degree probe toward +x meets the rise.
    EXPECT_TRUE(world.IsGroundRisingAhead(p, 0.0f, 1.0f));
    // The diagonal probe reaches about 100.2 + 0.35 = 100.55, where the ground is 1.1 and still
    // below 1.7.
    EXPECT_FALSE(world.IsGroundRisingAhead(At(kQueriesCentre, 100.2f, 1.7f, 200.0f), 0.0f, 1.0f));
    // At y = 3.0 the position is above the highest ground, 2.0, so nothing ahead counts as rising.
    EXPECT_FALSE(world.IsGroundRisingAhead(At(kQueriesCentre, 100.8f, 3.0f, 200.0f), 1.0f, 0.0f));
}

// Another thread holds slot 0's lock while a query for a point in slot 4 runs. The query must not
// finish until that lock is released, and must leave no sector locked afterwards.
TEST_F(TerrainQueries, LockedHeightWaitsForTheSectorLocks)
{
    SetCell(100, 200, 40, 40, 40, 40);
    EXPECT_FLOAT_EQ(world.GetHeightLocked(At(kQueriesCentre, 100.5f, 0, 200.5f)), 4.0f);
    EXPECT_EQ(world.GetHeightLocked(At(kQueriesCentre + 500, 100.5f, 0, 200.5f)), 0.0f);

    HoldingThread holder([&] { world.sectors[0]->AccessBegin(0); },
                         [&] { world.sectors[0]->AccessEnd(0); });
    // Must come before the query thread starts: without the lock held the query could finish at
    // once, and a failed assertion returns while there is no thread left to join.
    ASSERT_TRUE(holder.EventuallyHolding());
    // Atomic because the query thread writes it while this one reads it. The ground is never
    // negative here, so -1 means no result yet.
    std::atomic<float> height{-1.0f};
    std::thread query([&] { height = world.GetHeightLocked(At(kQueriesCentre, 100.5f, 0, 200.5f)); });
    WaitForOtherThreads();
    EXPECT_EQ(height, -1.0f) << "slot 0's lock is taken before the centre is found";
    holder.Release();
    // The join makes the result final before it is checked, and keeps the thread from outliving
    // the locals it captured by reference.
    query.join();
    EXPECT_FLOAT_EQ(height, 4.0f);
    for (int32_t k = 0; k < GridSlotCount; ++k)
        EXPECT_FALSE(world.sectors[k]->IsLocked());
}

// The ground climbs from 0 at x = 3 to 10 at x = 4 in slot 5, so a level path at height 5 must
// meet it between those two.
TEST_F(TerrainQueries, ProjectileGroundTraceStopsWhereTheGroundRisesAboveIt)
{
    for (int32_t x = 0; x < 512; ++x)
        for (int32_t z = 0; z < 20; ++z)
            SetGround(5, x, z, x >= 4 ? 100 : 0);
    YPosition hit;
    float distance = -1.0f;
    // From slot 4 across the border into slot 5, where a wall 10 units high
    // begins at x = 4.
    ASSERT_TRUE(world.TraceProjectileGround(At(kQueriesCentre, 500.0f, 5.0f, 10.0f),
                                            At(kQueriesCentre + 1, 20.0f, 5.0f, 10.0f), hit, distance));
    EXPECT_EQ(hit.sector, kQueriesCentre + 1);
    EXPECT_GT(hit.x, 3.0f);
    EXPECT_LE(hit.x, 4.0f);
    // The path is level and runs along x, so its length is the 512 - 500 = 12 units left in slot 4
    // plus hit.x in slot 5.
    EXPECT_NEAR(distance, 12.0f + hit.x, 1e-3f);

    // Slot 4 is flat at 0 and the path stays at 5 or higher, so there is no hit.
    EXPECT_FALSE(world.TraceProjectileGround(At(kQueriesCentre, 10.0f, 5.0f, 10.0f),
                                             At(kQueriesCentre, 40.0f, 6.0f, 10.0f), hit, distance));
    // Equal ends: nothing to march, and no division by zero.
    EXPECT_FALSE(world.TraceProjectileGround(At(kQueriesCentre + 1, 30.0f, 5.0f, 10.0f),
                                             At(kQueriesCentre + 1, 30.0f, 5.0f, 10.0f), hit, distance));
}
