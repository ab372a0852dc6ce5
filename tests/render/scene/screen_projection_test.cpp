/*
 * Checks how a world point turns into a screen position running from 0 to 1 on both axes, how
 * camera tilt turns it, how large a box appears in pixels, and which height offset a class id
 * gets. The point tests share a camera at the origin looking along +z and change only its tilt.
 * The box test builds one view-projection matrix and derives its frustum from that same matrix, so
 * culling and measuring agree.
 */
#include "render/scene/screen_projection.h"

#include <gtest/gtest.h>

#include "core/math/projection.h"

#include <cmath>
#include <string>

namespace {

// The field of view is pi / 2, whose half angle has a tangent of 1, so a point at depth z meets
// the screen edge where x or y equals z in size. Screen x is therefore 0.5 + x / (2z) and screen y
// is 0.5 - y / (2z).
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

// Screen y grows downward: (0, -5, 10) gives 0.5 + 5 / 20 = 0.75. A point exactly on an edge still
// counts as on screen, while 10.5 at depth 10 gives 1.025, which is written out although the point
// is refused.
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
    // Dividing by the negative depth gives x = 0.5 + 0.1 / -20 = 0.495, so a range test on x and y
    // alone would accept this point.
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
    // Untilted, the point lands at (0.75, 0.5). A quarter turn moves its 0.25 offset from x to y,
    // and the absolute value leaves the direction of the turn open.
    EXPECT_NEAR(std::fabs(y - 0.5f), 0.25f, 1e-5f);
}

// A camera at the origin looking along +z with a 90-degree view into a
// 640 x 480 window: a flat 2 x 2 box 10 units ahead spans 0.2 of the view
// each way, 64 pixels across and 48 up.
TEST(ScreenProjection, ProjectedSizeOfABoxInPixels)
{
    const YMatrix4 viewProjection =
        MatrixProduct(LookAtLH(YVector3(0, 0, 0), YVector3(0, 0, 1), YVector3(0, 1, 0)),
                      PerspectiveFovLH(1.5707964f, 1.0f, 0.1f, 1000.0f));
    YFrustum frustum;
    frustum.Build(viewProjection);
    const float inf = INFINITY;
    const struct {
        const char* what;
        YVector3 minimum, maximum, offset;
        float threshold;
        bool above;
        float size;
    } cases[] = {
        {"ahead", {-1, -1, 10}, {1, 1, 10}, {0, 0, 0}, 63.0f, true, 64.0f},
        {"at the threshold", {-1, -1, 10}, {1, 1, 10}, {0, 0, 0}, 64.0f, false, 64.0f},
        {"moved twice as far", {-1, -1, 10}, {1, 1, 10}, {0, 0, 10}, 31.0f, true, 32.0f},
        {"tall: the height wins", {-0.5f, -2, 10}, {0.5f, 2, 10}, {0, 0, 0}, 95.0f, true, 96.0f},
        {"moved behind the eye", {-1, -1, 10}, {1, 1, 10}, {0, 0, -20}, -1.0f, false, 0.0f},
        {"beside the view", {-1, -1, 10}, {1, 1, 10}, {40, 0, 0}, -1.0f, false, 0.0f},
        {"around the eye", {-1, -1, -1}, {1, 1, 1}, {0, 0, 0}, 1e9f, true, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        YBoundingVolume box;
        box.SetFromPoints(c.minimum, c.maximum);
        float size = -1.0f;
        // The half window sizes 320 and 240 scale the projected spans: the tall box covers 0.1 *
        // 320 = 32 by 0.4 * 240 = 96 pixels, and the larger counts. The threshold must be
        // exceeded, not just met. Boxes out of view report 0 and fail even against -1.
        EXPECT_EQ(ProjectedSizeAbove(box, c.offset, frustum, viewProjection, 320.0f, 240.0f, c.threshold, &size),
                  c.above);
        // The difference of two infinities is not a number, so the box around the eye gets its own
        // check instead of a tolerance.
        if (std::isinf(c.size))
            EXPECT_TRUE(std::isinf(size)) << size;
        else
            EXPECT_NEAR(size, c.size, 1e-3f);
    }
}

// The last two cases, 50018 and 0, expect no offset.
TEST(ScreenProjection, RiderSeatHeights)
{
    const struct {
        int32_t classId;
        float offset;
    } cases[] = {{50016, -0.18f}, {50017, -0.12f}, {50024, -0.05f}, {50025, -0.05f}, {50018, 0.0f}, {0, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GetEffectHeightOffset(c.classId), c.offset) << c.classId;
}
