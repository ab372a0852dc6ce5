#include "environment/sky/clouds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(Clouds, CoverAndSpeedStayInRange)
{
    DXRegistered<DXClouds> clouds;
    EXPECT_EQ(clouds.cover, 0.4f);
    EXPECT_EQ(clouds.speed, 0.001f);
    clouds.coverChanged = 0;
    struct Case {
        float cover;
        float kept;
        bool changed;
    };
    const Case cases[] = {{0.0f, 0.00001f, true}, {0.00001f, 0.00001f, false}, {2.0f, 1.0f, true},
                          {1.0f, 1.0f, false},    {0.5f, 0.5f, true}};
    for (const Case& c : cases) {
        clouds.coverChanged = 0;
        clouds.SetCover(c.cover);
        EXPECT_EQ(clouds.cover, c.kept) << c.cover;
        EXPECT_EQ(clouds.coverChanged != 0, c.changed) << c.cover;
    }
    for (const auto& wind : {std::pair<float, float>{1.0f, 0.001f}, {0.5f, 0.0005f}, {3.0f, 0.001f}, {-1.0f, 0.0f}}) {
        clouds.SetSpeed(wind.first);
        EXPECT_FLOAT_EQ(clouds.speed, wind.second) << wind.first;
    }
}

TEST(Clouds, AnyMovedComponentOfTheSunRelightsThem)
{
    DXRegistered<DXClouds> clouds;
    const float white[3] = {255.0f, 255.0f, 255.0f};
    const float grey[3] = {20.0f, 20.0f, 20.0f};
    clouds.SetLighting(YVector3(0.0f, -1.0f, 0.0f), white, grey);
    struct Case {
        YVector3 direction;
        bool relit;
    };
    const Case cases[] = {
        {YVector3(0.0f, -1.0f, 0.0f), false},
        {YVector3(0.0f, -3.0f, 0.0f), false}, // normalised first
        {YVector3(0.6f, -0.8f, 0.0f), true},  // x and y moved
        {YVector3(0.0f, -0.8f, 0.6f), true},  // x and z moved, y kept
        {YVector3(0.0f, -0.6f, 0.8f), true},  // y and z moved
    };
    for (const Case& c : cases) {
        clouds.lightingChanged = 0;
        clouds.SetLighting(c.direction, white, grey);
        EXPECT_EQ(clouds.lightingChanged != 0, c.relit) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    }
    EXPECT_FLOAT_EQ(clouds.sunDirection.Length(), 1.0f);
    EXPECT_EQ(clouds.ambientColour[1], 20.0f);
}

TEST(Clouds, PassesRunWhenAWholeTexelHasScrolled)
{
    DXRegistered<DXClouds> clouds;
    clouds.SetSpeed(1.0f);
    CloudPassPlan plan = clouds.TakePasses();
    EXPECT_TRUE(plan.density && plan.light) << "a new layer makes both maps";
    plan = clouds.TakePasses();
    EXPECT_FALSE(plan.density || plan.light);

    // At 0.001 a second the cloud map moves a texel of 2048 after about
    // 0.49 s, the light map one of 512 after about 1.95 s.
    struct Step {
        float seconds;
        bool density;
        bool light;
    };
    const Step steps[] = {{0.48f, false, false}, {0.01f, true, false}, {1.45f, true, false}, {0.02f, true, true}};
    for (const Step& s : steps) {
        clouds.Scroll(s.seconds);
        plan = clouds.TakePasses();
        EXPECT_EQ(plan.density, s.density) << s.seconds;
        EXPECT_EQ(plan.light, s.light) << s.seconds;
    }
    // The whole texels (1, 2 and 1 of the cloud map, 1 of the light map)
    // went into the passes' offsets; the scrolls keep the rest, so the
    // drawn layer still moves smoothly.
    const float scrolled = 0.001f * 1.96f;
    EXPECT_FLOAT_EQ(clouds.densityOffset[1], -4.0f / 2048.0f);
    EXPECT_FLOAT_EQ(clouds.heightDensityOffset[1], -1.0f / 512.0f);
    EXPECT_NEAR(clouds.offset[1] - clouds.densityOffset[1], scrolled, 1e-8f);
    EXPECT_NEAR(clouds.lightMapOffset[1] - clouds.heightDensityOffset[1], scrolled, 1e-8f);
    EXPECT_LT(clouds.offset[1], 1.0f / 2048.0f);
    EXPECT_EQ(clouds.offset[0], 0.0f);

    // A changed cover or light brings its passes back.
    clouds.SetCover(0.9f);
    plan = clouds.TakePasses();
    EXPECT_TRUE(plan.density && plan.light);
    const float white[3] = {255.0f, 255.0f, 255.0f};
    clouds.SetLighting(YVector3(0.3f, -0.9f, 0.1f), white, white);
    plan = clouds.TakePasses();
    EXPECT_FALSE(plan.density);
    EXPECT_TRUE(plan.light);
}

TEST(Clouds, RayTowardTheSun)
{
    // A sun straight overhead (light pointing down): the ray climbs.
    const CloudRay up = CloudRaySetup(YVector3(0.0f, -1.0f, 0.0f), 0.3f, 20);
    EXPECT_EQ(up.target[0], 256);
    EXPECT_EQ(up.target[1], 512);
    EXPECT_EQ(up.target[2], 256);
    EXPECT_NEAR(up.rtDy, 0.1f, 1e-6f);
    EXPECT_EQ(up.heightScale, 200.0f);

    struct Case {
        float cover;
        int32_t steps;
        float scale;
    };
    const Case cases[] = {{0.5f, 20, 200.0f}, {1.0f, 20, 50.0f}, {1.0f, 10, 20.0f}, {0.2f, 9, 20.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(CloudRaySetup(YVector3(0.2f, -0.5f, 0.3f), c.cover, c.steps).heightScale, c.scale, 1e-3f)
            << c.cover << " " << c.steps;

    // Low sun along +x: the height is stretched tenfold before normalising.
    const CloudRay low = CloudRaySetup(YVector3(-1.0f, -0.01f, 0.0f), 0.3f, 20);
    EXPECT_NEAR(low.v.x, 1.0f / std::sqrt(1.01f), 1e-5f);
    EXPECT_EQ(low.target[0], static_cast<int32_t>(512.0f * low.v.x + 256.0f));
}

TEST(Clouds, RayOffsetsFollowAnIntegerLine)
{
    float out[8][4];
    // Along x: (256,0,256) to (260,2,256); y steps whenever its error term
    // is not negative, starting at 2 x 2 - 4 = 0.
    ASSERT_EQ(BuildRayOffsets(260, 2, 256, out, 8, 512.0f, 20.0f), 5);
    const float expected[5][3] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 2, 0}, {4, 2, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(out[i][0], expected[i][0] / 512.0f) << i;
        EXPECT_FLOAT_EQ(out[i][1], expected[i][1] / 20.0f) << i;
        EXPECT_FLOAT_EQ(out[i][2], expected[i][2] / 512.0f) << i;
        EXPECT_EQ(out[i][3], 0.0f);
    }
    // Stops at the count.
    EXPECT_EQ(BuildRayOffsets(256, 500, 250, out, 3, 512.0f, 200.0f), 3);
    EXPECT_FLOAT_EQ(out[2][1], 2.0f / 200.0f);
    // A target on the start gives the one offset.
    EXPECT_EQ(BuildRayOffsets(256, 0, 256, out, 8, 512.0f, 200.0f), 1);
    EXPECT_EQ(out[0][0] + out[0][1] + out[0][2], 0.0f);
}

TEST(Clouds, SheetAndShade)
{
    const std::vector<float> sheet = CloudSheetVertices(20);
    ASSERT_EQ(sheet.size() * sizeof(float), 8820u);
    // The centre vertex (row 10, column 10) is the cap 0.1 above the eye;
    // the corner falls to 0.1 - 0.3 sqrt(2).
    const float* centre = &sheet[(10 * 21 + 10) * 5];
    EXPECT_NEAR(centre[1], 0.1f, 1e-6f);
    EXPECT_NEAR(centre[3], 0.5f, 1e-6f);
    EXPECT_NEAR(sheet[1], 0.1f - 0.3f * std::sqrt(2.0f), 1e-6f);
    EXPECT_FLOAT_EQ(sheet[0], -0.9f);
    const std::vector<uint16_t> indices = CloudSheetIndices(20);
    ASSERT_EQ(indices.size() * sizeof(uint16_t), 20u * 20u * 12u);
    const std::vector<uint16_t> firstCell(indices.begin(), indices.begin() + 6);
    EXPECT_EQ(firstCell, (std::vector<uint16_t>{0, 1, 21, 21, 1, 22}));

    for (const auto& c : {std::pair<float, float>{0.2f, 1.0f}, {0.5f, 1.0f}, {1.0f, 3.2f}, {0.75f, 2.1f}})
        EXPECT_NEAR(CloudShadePower(c.first), c.second, 1e-5f) << c.first;
}
