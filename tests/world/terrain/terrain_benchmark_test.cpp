// Height queries per second on the synthetic zone's data. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*Benchmark*'.
#include "support/writers/zone_writer.h"
#include "world/position.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

// Times the world's height and water queries over nine loaded sectors. The loader fills the
// world's grid, then each query runs over the same set of random points and its rate is printed.
// The DISABLED prefix keeps it out of ordinary test runs.
constexpr int32_t kCentre = 3281;

// Nine sectors around 3281, each decoded from the synthetic zone's bitmap at
// its place in its own zone.
void LoadSyntheticGrid(YorvuWorld& world)
{
    // One bitmap serves all nine sectors; each decodes the part at its own location in its zone.
    const ZoneBitmap bitmap = SyntheticZone::Ground().Bitmap();
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        auto* sector = new YorvuSector(512, (k % 3 - 1) * 512, (k / 3 - 1) * 512, kCentre);
        sector->gridSlot = k;
        const ZoneLocation at = world.LocateSector(sector->sectorIndex);
        ASSERT_TRUE(DecodeGroundLevels(bitmap, at.x0, at.z0, 1.0f, *sector));
        world.sectors[k] = sector;
    }
}

template <class Query>
void Measure(const char* name, int32_t count, Query query)
{
    // The fixed seed gives each query the same points, so the rates can be compared.
    std::mt19937 random(12345);
    // The range runs about 256 cells past each side of the sector, so many queries have to resolve
    // a neighbour.
    std::uniform_real_distribution<float> local(-256.0f, 767.0f);
    std::vector<YPosition> points(4096);
    for (YPosition& p : points) {
        p.sector = kCentre;
        p.x = local(random);
        p.z = local(random);
    }
    // Volatile writes keep the compiler from dropping queries whose results are otherwise unused.
    volatile float sink = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    // Masking with 4095 wraps the index over the 4096 points, which works because that size is a
    // power of two.
    for (int32_t i = 0; i < count; ++i)
        sink = sink + query(points[static_cast<size_t>(i) & 4095]);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-28s %10.0f queries/s (%d in %.3f s)\n", name, count / seconds, count, seconds);
}

} // namespace

TEST(DISABLED_TerrainBenchmark, HeightQueriesPerSecond)
{
    YorvuWorld world;
    LoadSyntheticGrid(world);
    const int32_t count = 4000000;
    Measure("GetTerrainHeight", count, [&](YPosition p) { return world.GetTerrainHeight(p); });
    Measure("GetTerrainHeight + normal", count, [&](YPosition p) {
        YVector3 normal;
        uint8_t surface;
        return world.GetTerrainHeight(p, &surface, &normal);
    });
    Measure("GetGroundHeight", count, [&](YPosition p) {
        // Points are folded into the centre sector for this query: -200 becomes 200, and 600
        // becomes 3.
        p.x = std::fabs(p.x) < 511.0f ? std::fabs(p.x) : 3.0f;
        p.z = std::fabs(p.z) < 511.0f ? std::fabs(p.z) : 3.0f;
        return world.GetGroundHeight(p);
    });
    Measure("GetWaterLevel", count,
            [&](YPosition p) { return world.GetWaterLevel(p.sector, p.x, p.z); });
    Measure("GetHeightLocked", count / 4, [&](YPosition p) {
        p.x = std::fabs(p.x) < 511.0f ? std::fabs(p.x) : 3.0f;
        p.z = std::fabs(p.z) < 511.0f ? std::fabs(p.z) : 3.0f;
        return world.GetHeightLocked(p);
    });
}
