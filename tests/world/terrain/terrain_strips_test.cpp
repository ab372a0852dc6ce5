// The 80 strips of a terrain patch: counts, layout, winding and the
// stitched edges toward coarser neighbours.
#include "world/terrain/terrain_strips.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

struct Vertex {
    int32_t x;
    int32_t z;
};

Vertex At(uint16_t index)
{
    return {index / PatchVertexSide, index % PatchVertexSide};
}

struct Triangle {
    uint16_t v[3];
};

// The triangles a strip draws, in order: position i is (i, i+1, i+2), odd
// positions swapped to (i+1, i, i+2); degenerate ones left out.
std::vector<Triangle> Drawn(const std::vector<uint16_t>& indices, uint32_t start, uint32_t primitives)
{
    std::vector<Triangle> out;
    for (uint32_t i = 0; i < primitives; ++i) {
        uint16_t a = indices[start + i], b = indices[start + i + 1], c = indices[start + i + 2];
        if (i % 2 != 0)
            std::swap(a, b);
        if (a == b || b == c || a == c)
            continue;
        out.push_back({{a, b, c}});
    }
    return out;
}

int32_t Cross(const Triangle& t)
{
    const Vertex a = At(t.v[0]), b = At(t.v[1]), c = At(t.v[2]);
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

class PatchStrips : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildPatchStripTable(table); }
    static PatchStripTable table;
};
PatchStripTable PatchStrips::table;

TEST_F(PatchStrips, PlainStripLengthsPerLevel)
{
    // 128/s bands of 2(128/s + 1) indices, two repeated indices between bands.
    const uint32_t lengths[PatchLevelCount] = {33278, 8446, 2174, 574, 158};
    for (int32_t k = 0; k < PatchLevelCount; ++k) {
        EXPECT_EQ(table.primitiveCounts[k], lengths[k] - 2) << "level " << k;
        EXPECT_EQ(table.startIndices[k], k == 0 ? 0u : table.startIndices[k - 1] + lengths[k - 1]);
    }
}

TEST_F(PatchStrips, EntriesFollowEachOtherInOneArray)
{
    EXPECT_EQ(table.startIndices[0], 0u);
    for (int32_t e = 1; e < PatchStripCount; ++e)
        EXPECT_EQ(table.startIndices[e], table.startIndices[e - 1] + table.primitiveCounts[e - 1] + 2)
            << "entry " << e;
    EXPECT_EQ(table.indices.size(), table.startIndices[79] + table.primitiveCounts[79] + 2);
}

TEST_F(PatchStrips, PlainLayoutOfLevelFour)
{
    // Band 0: pairs (x, 0), (x, 16) for x = 0, 16, ..., 128; then the
    // repeated (128, 16) and (0, 16) before band 1 starts at (0, 16), (0, 32).
    const uint32_t start = table.startIndices[4];
    for (int32_t i = 0; i <= 8; ++i) {
        EXPECT_EQ(table.indices[start + 2 * i], PatchVertex(16 * i, 0)) << i;
        EXPECT_EQ(table.indices[start + 2 * i + 1], PatchVertex(16 * i, 16)) << i;
    }
    EXPECT_EQ(table.indices[start + 18], PatchVertex(128, 16));
    EXPECT_EQ(table.indices[start + 19], PatchVertex(0, 16));
    EXPECT_EQ(table.indices[start + 20], PatchVertex(0, 16));
    EXPECT_EQ(table.indices[start + 21], PatchVertex(0, 32));
    EXPECT_EQ(table.indices[start + 157], PatchVertex(128, 128));
}

TEST_F(PatchStrips, FirstTriangleOfThePlainStrips)
{
    for (int32_t k = 0; k < PatchLevelCount; ++k) {
        const int32_t s = 1 << k;
        const uint32_t start = table.startIndices[k];
        EXPECT_EQ(table.indices[start], PatchVertex(0, 0));
        EXPECT_EQ(table.indices[start + 1], PatchVertex(0, s));
        EXPECT_EQ(table.indices[start + 2], PatchVertex(s, 0));
    }
}

// Every strip covers the patch once with clockwise triangles on its level's
// vertices, without a crack: inner edges are shared by two triangles in
// opposite directions, and each outer edge is cut into segments of s, or of
// 2s on a masked edge.
TEST_F(PatchStrips, EveryMaskAndLevelCoversThePatchWithoutCracks)
{
    for (int32_t m = 0; m < PatchEdgeMaskCount; ++m) {
        for (int32_t k = 0; k < PatchLevelCount; ++k) {
            SCOPED_TRACE("mask " + std::to_string(m) + " level " + std::to_string(k));
            const int32_t s = 1 << k;
            const int32_t entry = m * PatchLevelCount + k;
            const std::vector<Triangle> triangles =
                Drawn(table.indices, table.startIndices[entry], table.primitiveCounts[entry]);
            int64_t area = 0;
            std::map<std::pair<uint16_t, uint16_t>, int> directed;
            bool wound = true, onGrid = true;
            for (const Triangle& t : triangles) {
                wound = wound && Cross(t) < 0;
                area -= Cross(t);
                for (int e = 0; e < 3; ++e) {
                    const Vertex v = At(t.v[e]);
                    onGrid = onGrid && v.x % s == 0 && v.z % s == 0;
                    ++directed[{t.v[e], t.v[(e + 1) % 3]}];
                }
            }
            EXPECT_TRUE(wound);
            EXPECT_TRUE(onGrid);
            EXPECT_EQ(area, 2 * 128 * 128);

            // Outer segment lengths per side: z = 0, x = 0, z = 128, x = 128.
            const uint16_t bits[4] = {PatchEdgeZ0, PatchEdgeX0, PatchEdgeZ128, PatchEdgeX128};
            std::map<int, std::vector<int32_t>> outer;
            bool paired = true;
            for (const auto& [edge, count] : directed) {
                const bool back = directed.count({edge.second, edge.first}) != 0;
                if (count != 1) {
                    paired = false;
                    continue;
                }
                if (back)
                    continue;
                const Vertex a = At(edge.first), b = At(edge.second);
                int side = -1;
                if (a.z == 0 && b.z == 0)
                    side = 0;
                else if (a.x == 0 && b.x == 0)
                    side = 1;
                else if (a.z == 128 && b.z == 128)
                    side = 2;
                else if (a.x == 128 && b.x == 128)
                    side = 3;
                if (side < 0) {
                    paired = false;
                    continue;
                }
                outer[side].push_back(std::abs(a.x - b.x) + std::abs(a.z - b.z));
            }
            EXPECT_TRUE(paired) << "an inner edge is not shared by exactly two triangles";
            for (int side = 0; side < 4; ++side) {
                const int32_t length = (m & bits[side]) ? 2 * s : s;
                EXPECT_EQ(outer[side], std::vector<int32_t>(128 / length, length)) << "side " << side;
            }
        }
    }
}

}  // namespace
