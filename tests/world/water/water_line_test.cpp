// The line where the water surface crosses the camera's near plane.
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWaterCentre = 3281;  // row 41, column 1
constexpr float kNear = 0.1f;
constexpr float kFov = 1.5707963f;  // half height of the near rectangle 0.1
constexpr float kAspect = 1.5f;

class WaterLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlaceGridAround(world, kWaterCentre);
        world.placementPlayer.position.sector = kWaterCentre;
    }

    void SetWaterEverywhere(int16_t tenths)
    {
        for (YorvuSector* sector : world.sectors)
            sector->waterLevels.assign(sector->waterLevels.size(), tenths);
    }

    // The view matrix of a camera at (x, y, z) of the centre sector.
    static YMatrix4 View(float x, float y, float z, float pitch, float yaw)
    {
        YMatrix4 camera;
        camera.SetTransform(YVector3(x, y, z), YVector3(pitch, yaw, 0.0f));
        camera.Invert();
        return camera;
    }

    YorvuWorld world;
};

} // namespace

TEST_F(WaterLine, WhollyUnderOrAboveWater)
{
    const YMatrix4 view = View(256.05f, 100.02f, 256.05f, 0.0f, 0.0f);
    std::vector<YVector3> line = {YVector3(5, 5, 5)};

    SetWaterEverywhere(2000);  // 200.0
    world.ComputeWaterLine(view, kNear, kFov, kAspect, line);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].x, 0.0f);
    EXPECT_EQ(line[0].y, 1.0f);
    EXPECT_EQ(line[1].x, 1.0f);
    EXPECT_EQ(line[1].y, 1.0f);

    SetWaterEverywhere(0);
    world.ComputeWaterLine(view, kNear, kFov, kAspect, line);
    EXPECT_TRUE(line.empty());

    // A degenerate rectangle draws nothing, even under water.
    SetWaterEverywhere(2000);
    line.assign(1, YVector3(5, 5, 5));
    world.ComputeWaterLine(view, kNear, 0.0f, kAspect, line);
    EXPECT_TRUE(line.empty());
}

TEST_F(WaterLine, FlatWaterGivesAHorizontalLineAcrossTheWholeWidth)
{
    // Water at 100.0 and a camera 0.02 above it: the near rectangle reaches
    // from 100.02 - 0.1 to 100.02 + 0.1 when level, so the line lies at
    // v = 0.4; pitched down by 0.3 its centre drops by 0.1 sin 0.3 and
    // its half height shrinks to 0.1 cos 0.3.
    SetWaterEverywhere(1000);
    const float pitchedV = ((0.1f * std::sin(0.3f) - 0.02f) / (0.1f * std::cos(0.3f)) + 1.0f) / 2.0f;
    const struct {
        const char* name;
        float x, z, pitch, yaw;
        float v;
    } cases[] = {
        {"looking along z over a cell border", 256.05f, 256.05f, 0.0f, 0.0f, 0.4f},
        {"looking along x", 256.05f, 256.05f, 0.0f, 1.5707963f, 0.4f},
        {"looking down", 300.3f, 300.6f, 0.3f, 0.0f, pitchedV},
        {"across the border into the x neighbour", 511.95f, 100.5f, 0.0f, 0.0f, 0.4f},
        {"across the border into the z neighbour", 100.5f, 511.95f, 0.0f, 1.5707963f, 0.4f},
    };
    for (const auto& c : cases) {
        std::vector<YVector3> line;
        world.ComputeWaterLine(View(c.x, 100.02f, c.z, c.pitch, c.yaw), kNear, kFov, kAspect, line);
        ASSERT_GE(line.size(), 4u) << c.name;
        EXPECT_EQ(line.front().x, 0.0f) << c.name;
        EXPECT_EQ(line.back().x, 1.0f) << c.name;
        for (const YVector3& p : line) {
            EXPECT_NEAR(p.y, c.v, 1e-3f) << c.name;
            EXPECT_EQ(p.z, 0.0f) << c.name;
        }
        // The points found span the whole width: none of the cells under the
        // rectangle was missed, wherever its sector lies.
        EXPECT_NEAR(line[1].x, 0.0f, 1e-3f) << c.name;
        EXPECT_NEAR(line[line.size() - 2].x, 1.0f, 1e-3f) << c.name;
        // Sorted by u; the ends shared by neighbouring triangles appear once.
        for (size_t i = 2; i + 1 < line.size(); ++i) {
            EXPECT_LE(line[i - 1].x, line[i].x) << c.name;
            const float du = line[i].x - line[i - 1].x, dv = line[i].y - line[i - 1].y;
            EXPECT_GE(du * du + dv * dv, 0.00001f) << c.name << " point " << i;
        }
    }
}

TEST_F(WaterLine, ShoreLineEndsWhereTheWaterEnds)
{
    // Water at 100.0 only for x below 256 (corners up to 255); beyond, the
    // water corners drop to 0 so the surface dives under the rectangle
    // within cell 255.
    for (int32_t x = 0; x < 256; ++x)
        for (int32_t z = 0; z < 512; ++z)
            world.sectors[4]->waterLevels[static_cast<size_t>(x) * 512 + z] = 1000;
    std::vector<YVector3> line;
    world.ComputeWaterLine(View(255.0f, 100.02f, 200.5f, 0.0f, 0.0f), kNear, kFov, kAspect, line);
    ASSERT_GE(line.size(), 4u);
    // The left part (x 254.85 to 255.0) lies on the flat water at v = 0.4;
    // from x = 255 the surface falls steeply and leaves the rectangle
    // through its bottom edge just past it.
    EXPECT_NEAR(line[1].x, 0.0f, 1e-3f);
    EXPECT_NEAR(line[1].y, 0.4f, 1e-3f);
    EXPECT_NEAR(line[line.size() - 2].y, 0.0f, 1e-3f);
    EXPECT_LT(line[line.size() - 2].x, 0.55f);
    EXPECT_GT(line[line.size() - 2].x, 0.5f);
    EXPECT_EQ(line.back().y, line[line.size() - 2].y);
}
