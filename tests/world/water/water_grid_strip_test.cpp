// The water surfaces' strip: its length, layout and first triangle, and that
// it covers the 128 x 128 cells once with clockwise triangles and no crack.
#include "world/water/water_grid_strip.h"
#include "world/water/water_sector_mesh.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

struct Vertex {
    int32_t u;
    int32_t v;
};

Vertex At(uint16_t index)
{
    return {index / 129, index % 129};
}

struct Triangle {
    uint16_t v[3];
};

// The triangles a strip draws, in order: position i is (i, i+1, i+2), odd
// positions swapped to (i+1, i, i+2); degenerate ones left out.
std::vector<Triangle> Drawn(const std::vector<uint16_t>& indices)
{
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < indices.size(); ++i) {
        uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (i % 2 != 0)
            std::swap(a, b);
        if (a == b || b == c || a == c)
            continue;
        out.push_back({{a, b, c}});
    }
    return out;
}

// Positive counter-clockwise seen from +y with x right and z away.
int32_t Cross(const Triangle& t)
{
    const Vertex a = At(t.v[0]), b = At(t.v[1]), c = At(t.v[2]);
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

} // namespace

TEST(WaterGridStrip, LengthLayoutAndFirstTriangle)
{
    const std::vector<uint16_t> strip = BuildWaterGridStrip();
    // 128 bands of 258 indices, two repeated ones between bands: the
    // surface's triangle count and two.
    ASSERT_EQ(strip.size(), 33278u);
    EXPECT_EQ(strip.size(), static_cast<size_t>(WaterSectorMesh::GridIndexCount) + 2);
    EXPECT_EQ(strip[0], WaterGridIndex(0, 0));
    EXPECT_EQ(strip[1], WaterGridIndex(0, 1));
    EXPECT_EQ(strip[2], WaterGridIndex(1, 0));
    // Band 0 ends at (128, 1); the join repeats it and the first of band 1.
    EXPECT_EQ(strip[257], WaterGridIndex(128, 1));
    EXPECT_EQ(strip[258], WaterGridIndex(128, 1));
    EXPECT_EQ(strip[259], WaterGridIndex(0, 1));
    EXPECT_EQ(strip[260], WaterGridIndex(0, 1));
    EXPECT_EQ(strip[261], WaterGridIndex(0, 2));
    EXPECT_EQ(strip.back(), WaterGridIndex(128, 128));
}

TEST(WaterGridStrip, CoversTheSquareOnceClockwiseWithoutACrack)
{
    const std::vector<Triangle> triangles = Drawn(BuildWaterGridStrip());
    EXPECT_EQ(triangles.size(), 2u * 128u * 128u);
    int64_t area = 0;
    bool wound = true;
    std::map<std::pair<uint16_t, uint16_t>, int> directed;
    for (const Triangle& t : triangles) {
        wound = wound && Cross(t) < 0;
        area -= Cross(t);
        for (int e = 0; e < 3; ++e)
            ++directed[{t.v[e], t.v[(e + 1) % 3]}];
    }
    EXPECT_TRUE(wound);
    EXPECT_EQ(area, 2 * 128 * 128);
    // Inner edges are shared by two triangles in opposite directions; the
    // outer ones are the 4 x 128 unit segments of the square's sides.
    int32_t outer = 0;
    bool paired = true;
    for (const auto& [edge, count] : directed) {
        paired = paired && count == 1;
        if (directed.count({edge.second, edge.first}) != 0)
            continue;
        const Vertex a = At(edge.first), b = At(edge.second);
        const bool onSide = (a.u == b.u && (a.u == 0 || a.u == 128)) || (a.v == b.v && (a.v == 0 || a.v == 128));
        paired = paired && onSide && std::abs(a.u - b.u) + std::abs(a.v - b.v) == 1;
        ++outer;
    }
    EXPECT_TRUE(paired);
    EXPECT_EQ(outer, 4 * 128);
}
