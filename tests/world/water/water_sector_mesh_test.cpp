// The water grid's vertex bytes, its bounds, mean height and empty flag, and
// the buffer it fills and refills.
#include "world/water/water_sector_mesh.h"
#include "world/water/water_vertex_buffer.h"

#include "support/recorders/report_capture.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises WaterSectorMesh on a grid of 129 by 129 vertices, which makes 128 cells a side. Three
// tests call BuildVertices, which returns the packed vertex bytes and leaves the bounds, mean
// height and empty flag in the mesh, with no device needed. The last test goes through Init and
// Rebuild with a device, reads the buffer back and compares it with what BuildVertices gives for
// the same input. Vertices run row by row, so a vertex's number is row * Side + column.
constexpr int32_t Side = 129;

// A fresh grid has its water at -1 under ground at 0, so a test raises just the vertices it wants
// to count.
struct Grid {
    std::vector<float> heights = std::vector<float>(Side * Side, -1.0f);
    std::vector<float> terrain = std::vector<float>(Side * Side, 0.0f);
    float& At(int32_t row, int32_t column) { return heights[static_cast<size_t>(row * Side + column)]; }
};

// The stride must match how the bytes were built: 16 with a terrain array, 12 without. Row 64,
// column 32 at stride 16 starts at (64 * 129 + 32) * 16 = 132608.
std::vector<uint8_t> VertexBytes(const std::vector<uint8_t>& all, int32_t row, int32_t column, uint32_t stride)
{
    const size_t at = static_cast<size_t>(row * Side + column) * stride;
    return std::vector<uint8_t>(all.begin() + static_cast<std::ptrdiff_t>(at),
                                all.begin() + static_cast<std::ptrdiff_t>(at + stride));
}

} // namespace

TEST(WaterSectorMesh, VertexBytesWithATerrainArray)
{
    Grid g;
    g.At(0, 0) = 0.0f;
    g.At(64, 32) = 2.5f;
    g.At(1, 128) = -0.5f;
    WaterSectorMesh mesh;
    const std::vector<uint8_t> bytes =
        mesh.BuildVertices(3362, 0.0f, 512.0f, 512.0f, g.heights.data(), g.terrain.data(), 1);
    // 16641 vertices of 16 bytes. The check is fatal because VertexBytes slices without a range
    // check of its own.
    ASSERT_EQ(bytes.size(), 266256u);

    // Fractions, height, two zero halves, height - terrain, above zero.
    const struct {
        // The fractions are column / 128, then row / 128, as little-endian half floats: column 32
        // gives 0.25 (0x3400) and row 64 gives 0.5 (0x3800). The last half is 1.0 only strictly
        // above zero, so the 0.0 height in the first case gets 0.
        int32_t row, column;
        std::vector<uint8_t> expected;
    } cases[] = {
        {0, 0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x00}},
        {64, 32, {0x00, 0x34, 0x00, 0x38, 0x00, 0x00, 0x20, 0x40, 0, 0, 0, 0, 0x00, 0x41, 0x00, 0x3C}},
        {1, 128, {0x00, 0x3C, 0x00, 0x20, 0x00, 0x00, 0x00, 0xBF, 0, 0, 0, 0, 0x00, 0xB8, 0x00, 0x00}},
        {128, 1, {0x00, 0x20, 0x00, 0x3C, 0x00, 0x00, 0x80, 0xBF, 0, 0, 0, 0, 0x00, 0xBC, 0x00, 0x00}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VertexBytes(bytes, c.row, c.column, 16), c.expected) << c.row << ", " << c.column;

    // Only vertices at or above the terrain count: 0.0 and 2.5.
    EXPECT_EQ(mesh.sectorIndex, 3362);
    EXPECT_FLOAT_EQ(mesh.meanHeight, 1.25f);
    EXPECT_EQ(mesh.empty, 0);
    EXPECT_FLOAT_EQ(mesh.bounds.minimum.x, 0.0f);
    EXPECT_FLOAT_EQ(mesh.bounds.minimum.y, 0.0f);
    // The z range starts at the 512 passed as origin and adds the sector size of 512.
    EXPECT_FLOAT_EQ(mesh.bounds.minimum.z, 512.0f);
    EXPECT_FLOAT_EQ(mesh.bounds.maximum.x, 512.0f);
    EXPECT_FLOAT_EQ(mesh.bounds.maximum.y, 2.5f);
    EXPECT_FLOAT_EQ(mesh.bounds.maximum.z, 1024.0f);
    EXPECT_EQ(mesh.vertexCount, 16641);
    EXPECT_EQ(mesh.indexCount, 33276);
}

TEST(WaterSectorMesh, ShortVerticesWithoutATerrainArray)
{
    Grid g;
    g.At(64, 32) = 2.5f;
    WaterSectorMesh mesh;
    const std::vector<uint8_t> bytes = mesh.BuildVertices(7, 0.0f, 0.0f, 512.0f, g.heights.data(), nullptr, 1);
    ASSERT_EQ(bytes.size(), 199692u);
    EXPECT_EQ(VertexBytes(bytes, 64, 32, 12),
              (std::vector<uint8_t>{0x00, 0x34, 0x00, 0x38, 0x00, 0x00, 0x20, 0x40, 0, 0, 0, 0}));
    EXPECT_EQ(VertexBytes(bytes, 64, 33, 12),
              (std::vector<uint8_t>{0x20, 0x34, 0x00, 0x38, 0x00, 0x00, 0x80, 0xBF, 0, 0, 0, 0}));
    // Every vertex counts for the bounds; none is summed.
    EXPECT_FLOAT_EQ(mesh.bounds.minimum.y, -1.0f);
    EXPECT_FLOAT_EQ(mesh.bounds.maximum.y, 2.5f);
    // Without terrain there is nothing to compare a height with, so the mean stays 0 although the
    // bounds are filled.
    EXPECT_FLOAT_EQ(mesh.meanHeight, 0.0f);
    EXPECT_EQ(mesh.empty, 0);
}

TEST(WaterSectorMesh, EmptyOnlyWhenWetAndNothingAboveZero)
{
    const struct {
        float top;
        uint8_t wet;
        uint8_t empty;
    } cases[] = {{0.0f, 1, 1}, {0.0f, 0, 0}, {0.01f, 1, 0}, {-3.0f, 1, 1}};
    for (const auto& c : cases) {
        Grid g;
        // Water at -4 over ground at -5 counts everywhere, which leaves the one raised vertex and
        // the wet flag to decide the result.
        for (float& h : g.heights)
            h = -4.0f;
        for (float& t : g.terrain)
            t = -5.0f;
        g.At(10, 10) = c.top;
        WaterSectorMesh mesh;
        mesh.BuildVertices(1, 0.0f, 0.0f, 512.0f, g.heights.data(), g.terrain.data(), c.wet);
        EXPECT_EQ(mesh.empty, c.empty) << c.top << " wet " << int(c.wet);
    }
}

TEST(WaterSectorMesh, RebuildRefillsTheBufferOrKeepsItAndReports)
{
    ReportCapture reports;
    Grid g;
    WaterSectorMesh mesh;
    // With neither a device nor an existing buffer the rebuild has to fail and leave one report.
    ASSERT_TRUE(mesh.Rebuild(1, 0.0f, 0.0f, 512.0f, g.heights.data(), nullptr, nullptr, 0) == false);
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"Error Creating Terrain Verts"});

    IDirect3DDevice9* device = SharedTestDevice();
    EXPECT_TRUE(mesh.Init(1, 0.0f, 0.0f, 512.0f, g.heights.data(), nullptr, device, 0));
    ASSERT_NE(mesh.vertexBuffer, nullptr);
    // Changed after Init, so the refilled buffer has to differ from the one Init made.
    g.At(5, 6) = 9.0f;
    std::vector<uint8_t> before;
    {
        ASSERT_TRUE(mesh.Rebuild(1, 0.0f, 0.0f, 512.0f, g.heights.data(), nullptr, device, 0));
        std::vector<uint8_t> stored;
        ASSERT_TRUE(ReadWaterVertexBuffer(mesh.vertexBuffer, stored));
        EXPECT_EQ(stored, mesh.BuildVertices(1, 0.0f, 0.0f, 512.0f, g.heights.data(), nullptr, 0));
        before = stored;

        // A refill larger than the buffer keeps the old contents.
        EXPECT_FALSE(mesh.Rebuild(1, 0.0f, 0.0f, 512.0f, g.heights.data(), g.terrain.data(), device, 0));
        // With terrain the vertices need 266256 bytes, but the buffer was made for 199692.
        EXPECT_EQ(reports.Take(), std::vector<std::string>{"Error Creating Terrain Verts"});
        ASSERT_TRUE(ReadWaterVertexBuffer(mesh.vertexBuffer, stored));
        EXPECT_EQ(stored, before);
    }
}
