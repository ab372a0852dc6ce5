// The frame's terrain records: index offset and count per level, sub-tiles,
// distance culling, the sort, the effect variant and the per-record values
// the drawing sets.
#include "terrain/patches/terrain_render_list.h"
#include "terrain/patches/terrain_sector_fixture.h"

#include "core/math/frustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// Checks how a sector's patches become draw records, how these are sorted and which values the
// drawing derives from them. The first two tests build a sector in host buffers, collect it from a
// camera at a set distance and read each record's level and index range. The sort and value tests
// use hand-made input, so they run without those buffers. At level L a whole patch has 6 * 4^L
// indices, 98304 at level 7.
class TerrainRenderListTest : public TerrainSectorFixture {
protected:
    // A camera on the x axis through the tile's centre, the given distance
    // from its circumscribed circle.
    static YVector3 CameraAt(float tileX, float tileZ, float size, float distance)
    {
        // Distance counts from the circle around the tile, of radius sqrt(2) * h, so the camera
        // stands that much further out. Size 128 and distance 50 give x = 64 + 50 + 90.51 =
        // 204.51.
        const float h = size / 2.0f;
        return YVector3(tileX + h + distance + std::sqrt(2.0f) * h, 0.0f, tileZ + h);
    }

    // Stays as constructed: the tests need it to reject nothing, so that distance alone culls.
    YFrustum everything;
};

}  // namespace

TEST_F(TerrainRenderListTest, ALeafOfOneSurfaceDrawsTheLevelItsDistancePicks)
{
    SKIP_WITHOUT_HOST_BUFFERS();
    GridCells cells(128);
    auto terrain = Build(cells);
    struct Case {
        float distance;
        int32_t level, firstIndex, count, variant;
    };
    // The coarser lists come first, so level L starts at 2 * (4^L - 1): 126 for level 3, 510 for
    // level 4. Variant 0 draws one surface with detail, variant 1 without.
    const Case cases[] = {
        {50.0f, 7, 32766, 98304, 0}, {600.0f, 4, 510, 1536, 1}, {800.0f, 3, 126, 384, 1}};
    for (const Case& c : cases) {
        TerrainRenderList list;
        CollectVisiblePatches(*terrain, everything, CameraAt(0, 0, 128, c.distance), 1000.0f, list);
        ASSERT_EQ(list.records.size(), 1u);
        const TerrainPatchRecord& r = list.records[0];
        EXPECT_EQ(r.level, c.level) << c.distance;
        EXPECT_EQ(r.firstIndex, c.firstIndex) << c.distance;
        EXPECT_EQ(r.indexCount, c.count) << c.distance;
        EXPECT_NEAR(r.distance, c.distance, 0.01f);
        EXPECT_EQ(TerrainRecordVariant(1, r), c.variant);
        EXPECT_EQ(TerrainRecordVariant(3, r), 1) << "other techniques: one surface, no detail";
    }
    TerrainRenderList far;
    CollectVisiblePatches(*terrain, everything, CameraAt(0, 0, 128, 800.0f), 700.0f, far);
    EXPECT_TRUE(far.records.empty()) << "beyond the terrain distance, whatever the frustum";
}

TEST_F(TerrainRenderListTest, ASubTileStartsAtItsQuarterOffsetsDividedPerCoarserLevel)
{
    SKIP_WITHOUT_HOST_BUFFERS();
    // Quarter 1 of the patch (64 at (64, 0)) is split by six surfaces in its
    // first 16 leaf; its quarter 3 (32 at (96, 32)) is one surface.
    GridCells cells(128, 1);
    for (int32_t k = 0; k < 6; ++k)
        cells.FillSurface(64 + 2 * k, 0, 2, static_cast<uint8_t>(20 + k));
    auto terrain = Build(cells);
    // Quarters count along x first, each with 6 * size * size indices at the finest level: 24576 +
    // 18432 = 43008.
    const int32_t offset = 1 * 6 * 64 * 64 + 3 * 6 * 32 * 32;
    const std::pair<float, int32_t> cases[] = {{50.0f, 7}, {400.0f, 5}};
    for (const auto& [distance, level] : cases) {
        TerrainRenderList list;
        CollectVisiblePatches(*terrain, everything, CameraAt(96, 32, 32, distance), 1000.0f, list);
        const TerrainPatchRecord* leaf = nullptr;
        for (const TerrainPatchRecord& r : list.records)
            if (r.x == 96 && r.z == 32)
                leaf = &r;
        ASSERT_NE(leaf, nullptr);
        // Each coarser level has a quarter of the indices, so level 5 divides by 4 * 4: the offset
        // becomes 2688 and the count 6144 / 16 = 384.
        const int32_t divisor = level == 7 ? 1 : 16;
        EXPECT_EQ(leaf->level, level);
        EXPECT_EQ(leaf->firstIndex, geometry.levelOffsets[level] + offset / divisor);
        EXPECT_EQ(leaf->indexCount, 6 * 32 * 32 / divisor);
    }
}

TEST_F(TerrainRenderListTest, SortsByKeyThenSectorPatchAndDistance)
{
    const std::array<uint8_t, 9> one{3, 255, 255, 255, 255, 255, 255, 255, 255};
    const std::array<uint8_t, 9> two{3, 4, 255, 255, 255, 255, 255, 255, 255};
    TerrainRenderList list;
    auto record = [](const std::array<uint8_t, 9>& s, float distance, int32_t patch) {
        TerrainPatchRecord r{};
        // The record holds a pointer, so both arrays must outlive the list.
        r.surfaces = &s;
        r.distance = distance;
        r.patch = patch;
        return r;
    };
    list.records = {record(two, 10.0f, 0), record(one, 10.0f, 1), record(one, 100.0f, 2), record(one, 90.0f, 2)};
    ComputeTerrainPatchSortKeys(list);
    std::vector<std::pair<int32_t, float>> order;
    for (const TerrainPatchRecord& r : list.records)
        order.push_back({r.sortKey, r.distance});
    // Computing the keys also reorders the list: the records at 100 and 90 went in last and now
    // lead, the nearer first within their equal key.
    EXPECT_EQ(order, (std::vector<std::pair<int32_t, float>>{{2, 90.0f}, {2, 100.0f}, {3, 10.0f}, {5, 10.0f}}));
    SortTerrainPatches(list);
    // The sort sets the first key back to 0, so the keys computed above no longer put patch 0
    // behind.
    EXPECT_EQ(list.records[0].patch, 0) << "keys 0: patch order";
    EXPECT_EQ(list.records[0].sortKey, 0);
}

TEST_F(TerrainRenderListTest, TechniquesWaterMasksAndBlendCoordinates)
{
    const std::pair<int32_t, const char*> names[] = {
        {0, "Wireframe"}, {1, "Textured"}, {2, "Geometry"}, {3, "Depth"}, {4, "ShadowGenerate"}, {5, "Snow"}};
    for (const auto& [index, name] : names)
        EXPECT_STREQ(TerrainTechniqueName(index), name);
    for (int32_t bad : {6, -1}) {
        try {
            TerrainTechniqueName(bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "invalid terrain technique");
        }
    }

    // Each array covers four positions: surface 100 at position 5 sets entry 5 - 4 = 1 of
    // surface1. At position 2 it sets entry 2 of surface0, and mask1 becomes all ones.
    const TerrainWaterMasks at5 = TerrainWaterSurfaceMasks({1, 2, 3, 4, 5, 100, 255, 255, 255});
    EXPECT_EQ(std::vector<float>(at5.surface1, at5.surface1 + 4), (std::vector<float>{0, 1, 0, 0}));
    EXPECT_EQ(std::vector<float>(at5.surface0, at5.surface0 + 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<float>(at5.mask1, at5.mask1 + 4), (std::vector<float>{0, 0, 0, 0}));
    const TerrainWaterMasks at2 = TerrainWaterSurfaceMasks({1, 2, 100, 255, 255, 255, 255, 255, 255});
    EXPECT_EQ(std::vector<float>(at2.surface0, at2.surface0 + 4), (std::vector<float>{0, 0, 1, 0}));
    EXPECT_EQ(std::vector<float>(at2.mask1, at2.mask1 + 4), (std::vector<float>{1, 1, 1, 1}));

    AtlasCell cell;
    cell.left = 34;
    cell.top = 17;
    float coords[4];
    // The tile lies 144 - 128 = 16 and 272 - 256 = 16 cells into patch (1, 2). Taking that off the
    // atlas corner lets patch-local positions address the cell; the half aims at the texel's
    // centre.
    TerrainBlendCoords(cell, 144, 272, 1, 2, 2048, coords);
    EXPECT_FLOAT_EQ(coords[0], (34.5f - 16.0f) / 2048.0f);
    EXPECT_FLOAT_EQ(coords[1], (17.5f - 16.0f) / 2048.0f);
}
