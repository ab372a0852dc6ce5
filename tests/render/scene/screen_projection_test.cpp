#include "render/scene/screen_projection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ScreenProjectionCamera NorthCamera()
{
    ScreenProjectionCamera camera;
    camera.eye = YVector3(0.0f, 0.0f, 0.0f);
    camera.lookAt = YVector3(0.0f, 0.0f, 10.0f);
    camera.fieldOfViewY = 1.5707964f;
    camera.aspect = 1.0f;
    return camera;
}

} // namespace

TEST(ScreenProjection, CentreEdgesAndCorners)
{
    const ScreenProjectionCamera camera = NorthCamera();
    struct Case {
        YVector3 p;
        float x, y;
        bool onScreen;
    } cases[] = {
        {{0, 0, 10}, 0.5f, 0.5f, true},
        // With a 90-degree field of view the edges lie at 45 degrees.
        {{10, 0, 10}, 1.0f, 0.5f, true},
        {{-10, 0, 10}, 0.0f, 0.5f, true},
        {{0, 10, 10}, 0.5f, 0.0f, true},
        {{0, -5, 10}, 0.5f, 0.75f, true},
        {{10.5f, 0, 10}, 1.025f, 0.5f, false},
    };
    for (const Case& c : cases) {
        float x = -1.0f, y = -1.0f;
        EXPECT_EQ(ProjectToScreen(c.p, camera, x, y), c.onScreen) << c.p.x << " " << c.p.y;
        EXPECT_NEAR(x, c.x, 1e-5f) << c.p.x << " " << c.p.y;
        EXPECT_NEAR(y, c.y, 1e-5f) << c.p.x << " " << c.p.y;
    }
}

TEST(ScreenProjection, PointsBehindTheCameraAreNotOnScreen)
{
    const ScreenProjectionCamera camera = NorthCamera();
    float x = -1.0f, y = -1.0f;
    // Behind: x and y land inside 0..1 after the division, yet the point is
    // refused.
    EXPECT_FALSE(ProjectToScreen(YVector3(0.1f, 0.1f, -10.0f), camera, x, y));
    EXPECT_GE(x, 0.0f);
    EXPECT_LE(x, 1.0f);
    // Exactly at the eye's plane: w is 0, nothing is written.
    x = y = -7.0f;
    EXPECT_FALSE(ProjectToScreen(YVector3(3.0f, 0.0f, 0.0f), camera, x, y));
    EXPECT_FLOAT_EQ(x, -7.0f);
}

TEST(ScreenProjection, TiltTurnsTheScreenAboutItsCentre)
{
    ScreenProjectionCamera camera = NorthCamera();
    camera.tilt = 1.5707964f;
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(ProjectToScreen(YVector3(5.0f, 0.0f, 10.0f), camera, x, y));
    EXPECT_NEAR(x, 0.5f, 1e-5f);
    EXPECT_NEAR(std::fabs(y - 0.5f), 0.25f, 1e-5f);
}

TEST(ScreenProjection, RiderSeatHeights)
{
    const struct {
        int32_t classId;
        float offset;
    } cases[] = {{50016, -0.18f}, {50017, -0.12f}, {50024, -0.05f}, {50025, -0.05f}, {50018, 0.0f}, {0, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GetEffectHeightOffset(c.classId), c.offset) << c.classId;
}
