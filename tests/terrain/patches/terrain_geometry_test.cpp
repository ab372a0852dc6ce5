// The shared patch grid: prefix vertex numbering, the eight index lists and
// their offsets, the quarter layout the drawing relies on, and the morph
// distances with the level choice.
#include "terrain/patches/terrain_geometry.h"

#include "world/terrain/half_float.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Geometry {
    // Builds only the tables in memory; these tests need no device.
    Geometry() { terrain.BuildTables(); }
    DXTerrain terrain;
};

}  // namespace

TEST(TerrainGeometry, NumbersTheCornersFirstAndEachLevelAsAPrefix)
{
    Geometry g;
    const DXTerrain& t = g.terrain;
    EXPECT_EQ(t.VertexAt(0, 0), 0);
    EXPECT_EQ(t.VertexAt(128, 0), 1);
    EXPECT_EQ(t.VertexAt(0, 128), 2);
    EXPECT_EQ(t.VertexAt(128, 128), 3);
    EXPECT_EQ(t.VertexAt(64, 0), 4) << "the step-64 points follow, row by row";
    for (int32_t level = 0; level < TerrainLevelCount; ++level) {
        // Level 2 has step 32 and 5 x 5 = 25 points, so its highest number must be 24. As the
        // numbers are distinct, which the sorted check below proves, a highest number of count - 1
        // means the level fills 0 to count - 1 without gaps, and a coarser level can use the front
        // of the same vertex buffer.
        const int32_t step = 128 >> level;
        int32_t highest = 0, points = 0;
        for (int32_t z = 0; z <= 128; z += step)
            for (int32_t x = 0; x <= 128; x += step) {
                highest = std::max<int32_t>(highest, t.VertexAt(x, z));
                ++points;
            }
        EXPECT_EQ(points, TerrainLevelVertexCount(level));
        EXPECT_EQ(highest, TerrainLevelVertexCount(level) - 1) << "level " << level;
    }
    std::vector<uint16_t> sorted = t.vertexMap;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        ASSERT_EQ(sorted[i], i) << "every number once";
}

TEST(TerrainGeometry, EightIndexListsWithTheirOffsetsAndQuarterLayout)
{
    Geometry g;
    const DXTerrain& t = g.terrain;
    TerrainIndexLists lists;
    // One call on the whole 128 square fills all eight lists. Level l has 4^l squares of 6
    // indices, so level 7 has 16384 x 6 = 98304.
    t.AddQuadIndices(lists, 0, 0, 0, 128);
    ASSERT_EQ(lists.size(), 8u);
    EXPECT_EQ(lists[0], (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(lists[7].size(), 98304u);
    // Each offset is the sum of the list sizes before it: 6, then 6 + 24 = 30, then 30 + 96 = 126.
    // The last offset plus 98304 gives the total of 131070.
    EXPECT_EQ(t.levelOffsets, (std::vector<int32_t>{0, 6, 30, 126, 510, 2046, 8190, 32766}));
    EXPECT_EQ(t.totalIndexCount, 131070);

    // Quarter q of a square of side 2h starts q x 6 x h^2 after the square in
    // the finest list: the 32-cell square at (96, 32) (quarter 3 of the 64
    // square that is quarter 1 of the patch) starts at 6 x 64^2 + 3 x 6 x 32^2.
    const size_t start = 6 * 64 * 64 + 3 * 6 * 32 * 32;
    const std::vector<uint16_t>& finest = lists[7];
    // The inverse of the vertex numbering, to turn indices back into grid points.
    std::vector<std::pair<int32_t, int32_t>> point(TerrainGridVertexCount);
    for (int32_t z = 0; z <= 128; ++z)
        for (int32_t x = 0; x <= 128; ++x)
            point[t.VertexAt(x, z)] = {x, z};
    // The minima start at the largest coordinate and the maxima at the smallest, so the first
    // point replaces both.
    int32_t minX = 128, minZ = 128, maxX = 0, maxZ = 0;
    // The 6144 indices from 43008 on must span exactly the square from (96, 32) to (128, 64). A
    // change in quarter order would move this box, and drawing a quarter as one index range would
    // pick the wrong ground.
    for (size_t i = start; i < start + 6 * 32 * 32; ++i) {
        const auto [x, z] = point[finest[i]];
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    }
    EXPECT_EQ(minX, 96);
    EXPECT_EQ(maxX, 128);
    EXPECT_EQ(minZ, 32);
    EXPECT_EQ(maxZ, 64);
}

TEST(TerrainGeometry, MorphDistancesPerLevelAndTheLevelADistancePicks)
{
    Geometry g;
    const DXTerrain& t = g.terrain;
    ASSERT_EQ(t.morphDistances.size(), 8u);
    const float expected[8][2] = {{10000, 10001}, {10000, 10001}, {10000, 10001}, {10000, 10001},
                                  {686.06f, 691.06f}, {500.04f, 505.04f}, {314.02f, 319.02f}, {128, 133}};
    for (int32_t l = 0; l < 8; ++l) {
        EXPECT_NEAR(t.morphDistances[l].start, expected[l][0], 0.01f) << "level " << l;
        EXPECT_NEAR(t.morphDistances[l].end, expected[l][1], 0.01f) << "level " << l;
    }
    // The values are stored as half floats, yet exact comparison works: 1, 5 and 128 are
    // representable, and so is 10000, a multiple of the half step of 8 at that size.
    auto morph = [&](int32_t x, int32_t z) {
        const TerrainGridVertex& v = t.gridVertices[t.VertexAt(x, z)];
        return std::make_pair(HalfToFloat(v.morphStart), HalfToFloat(v.morphRange));
    };
    // A point belongs to the coarsest level whose step divides both coordinates: (16, 48) needs
    // step 16, which is 128 >> 3, so level 3.
    EXPECT_EQ(morph(0, 0), std::make_pair(10000.0f, 1.0f));
    EXPECT_EQ(morph(64, 64), std::make_pair(10000.0f, 1.0f)) << "introduced at level 1";
    EXPECT_EQ(morph(16, 48), std::make_pair(10000.0f, 1.0f)) << "introduced at level 3";
    EXPECT_EQ(morph(1, 0), std::make_pair(128.0f, 5.0f)) << "introduced at level 7";
    EXPECT_EQ(HalfToFloat(t.gridVertices[t.VertexAt(3, 5)].x), 3.0f);
    EXPECT_EQ(HalfToFloat(t.gridVertices[t.VertexAt(3, 5)].z), 5.0f);

    // A level holds up to its morph end, which is exclusive: 132.9 still picks 7, while 133.0
    // picks 6. 319.0 stays at 6 because that end is 319.02. Past 691.06 the answer is level 3,
    // even at 20000, beyond that level's own end.
    const std::pair<float, int32_t> levels[] = {
        {0.0f, 7}, {132.9f, 7}, {133.0f, 6}, {319.0f, 6}, {319.1f, 5}, {505.1f, 4}, {691.1f, 3}, {20000.0f, 3}};
    for (const auto& [distance, level] : levels)
        EXPECT_EQ(t.GetLodLevel(distance), level) << "distance " << distance;
}
