// The camera: easing, the follow and free modes, the sector seam and the
// matrices of its set-up.
#include "render/camera.h"

#include "core/math/angles.h"
#include "core/math/view_matrices.h"
#include "world/world_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float kDegree = Pi / 180.0f;

void ExpectMatrix(const YMatrix4& a, const YMatrix4& b, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << what << " element " << i;
}

} // namespace

TEST(CameraEase, ValueTable)
{
    const struct {
        float current, target, factor, dt, expected;
    } cases[] = {
        {0.0f, 10.0f, 0.5f, 0.1f, 5.0f},      // half the way in 0.1 s
        {0.0f, 10.0f, 0.5f, 0.2f, 7.5f},      // a quarter left after 0.2 s
        {0.0f, 10.0f, 1.0f, 0.016f, 10.0f},   // factor 1 jumps
        {3.0f, 10.0f, 0.5f, 0.0f, 3.0f},      // no time, no move
        {10.0f, 0.0f, 0.9f, 0.1f, 1.0f},
        {4.0f, 4.0f, 0.5f, 0.1f, 4.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.current, c.target, c.factor, c.dt), c.expected, 1e-4f)
            << c.current << " -> " << c.target << " f " << c.factor << " dt " << c.dt;
    // A step that would move away from the target gives the target.
    EXPECT_FLOAT_EQ(EaseValue(0.0f, 10.0f, -1.0f, 0.1f), 10.0f);
}

TEST(CameraEase, AnglesTurnTheShortWayRound)
{
    // From 350 to 10 degrees through 0, not through 180.
    const float halfway = EaseAngle(350.0f * kDegree, 10.0f * kDegree, 0.5f, 0.1f);
    EXPECT_NEAR(std::remainder(halfway, 2.0f * Pi), 0.0f, 1e-4f);
    const float back = EaseAngle(10.0f * kDegree, 350.0f * kDegree, 0.5f, 0.1f);
    EXPECT_NEAR(back, 2.0f * Pi, 1e-4f);
    // Angles beyond a turn are reduced first.
    EXPECT_NEAR(EaseAngle(4.0f * Pi + 0.2f, 0.4f, 1.0f, 0.1f), 0.4f, 1e-5f);
}

TEST(Camera, FollowModeTrailsTheTargetAtItsDistance)
{
    DXCamera camera;
    camera.distance = 10.0f;
    camera.UpdatePosition(YVector3(5.0f, 2.0f, 5.0f), YVector3(0.0f, 0.0f, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ(camera.lookAt.x, 5.0f);
    EXPECT_FLOAT_EQ(camera.eye.z, -5.0f) << "behind the target along +z";
    EXPECT_FLOAT_EQ(camera.eye.y, 2.0f);
    EXPECT_FLOAT_EQ(camera.direction.z, 1.0f);
    EXPECT_EQ(camera.updated, 0);

    // dt 0 keeps everything; a positive dt eases by the factors.
    camera.angleEase = YVector3(0.5f, 0.5f, 0.5f);
    camera.positionEase = YVector3(0.5f, 0.5f, 0.5f);
    camera.UpdatePosition(YVector3(15.0f, 2.0f, 5.0f), YVector3(0.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(camera.lookAt.x, 5.0f);
    EXPECT_FLOAT_EQ(camera.angles.y, 0.0f);
    camera.UpdatePosition(YVector3(15.0f, 2.0f, 5.0f), YVector3(0.0f, 1.0f, 0.0f), 0.1f);
    EXPECT_NEAR(camera.lookAt.x, 10.0f, 1e-4f);
    EXPECT_NEAR(camera.angles.y, 0.5f, 1e-5f);
}

TEST(Camera, FreeModePutsTheEyeAtTheTarget)
{
    DXCamera camera;
    camera.mode = 0;
    camera.distance = 2.0f;
    camera.angleEase = YVector3(0.1f, 0.1f, 0.1f);
    camera.UpdatePosition(YVector3(1.0f, 2.0f, 3.0f), YVector3(0.0f, Pi / 2.0f, 0.0f), 0.1f);
    EXPECT_FLOAT_EQ(camera.eye.x, 1.0f);
    EXPECT_FLOAT_EQ(camera.angles.y, Pi / 2.0f) << "free mode copies the angles";
    EXPECT_NEAR(camera.lookAt.x, 3.0f, 1e-5f);
    EXPECT_NEAR(camera.lookAt.z, 3.0f, 1e-5f);
}

TEST(Camera, FollowCameraCrossingASeamDoesNotSweepTheSector)
{
    const float saved = SectorSize;
    SectorSize = 512.0f;
    const struct {
        const char* name;
        float from, to;  // look-at x and z before, then the target's
    } cases[] = {
        {"target crosses to the next sector", 510.0f, 2.0f},
        {"target crosses back", 2.0f, 510.0f},
    };
    for (const auto& c : cases) {
        DXCamera camera;
        camera.positionEase = YVector3(0.5f, 0.5f, 0.5f);
        camera.UpdatePosition(YVector3(c.from, 0.0f, c.from), YVector3(), -1.0f);
        camera.UpdatePosition(YVector3(c.to, 0.0f, c.to), YVector3(), 0.1f);
        // Moved by a sector first, then half-way from there.
        const float shifted = c.from + (c.to < c.from ? -512.0f : 512.0f);
        EXPECT_NEAR(camera.lookAt.x, (shifted + c.to) * 0.5f, 1e-3f) << c.name;
        EXPECT_NEAR(camera.lookAt.z, (shifted + c.to) * 0.5f, 1e-3f) << c.name;
    }
    SectorSize = saved;
}

TEST(Camera, FieldOfViewDerivesTheHorizontalOne)
{
    DXCamera camera;
    EXPECT_FLOAT_EQ(camera.verticalFov, 1.134464f);
    EXPECT_FLOAT_EQ(camera.aspect, 1.33f);
    camera.aspect = 2.0f;
    camera.SetFieldOfView(Pi / 2.0f);
    EXPECT_NEAR(camera.horizontalFov, 2.0f * std::atan(2.0f), 1e-6f);
}

TEST(Camera, MatricesOfTheSetUp)
{
    DXCamera camera;
    camera.eye = YVector3(0.0f, 0.0f, -10.0f);
    camera.lookAt = YVector3(0.0f, 0.0f, 0.0f);
    camera.aspect = 1.0f;
    camera.verticalFov = Pi / 2.0f;
    camera.SetMatrices(YVector3(100.0f, 0.0f, 50.0f), 1000.0f, 0.1f);

    // No roll: the view is the plain look-at, here a move by +10 along z.
    YMatrix4 expectedView;
    expectedView.m[14] = 10.0f;
    ExpectMatrix(camera.view, expectedView, "view");
    ExpectMatrix(camera.RolledView(), camera.view, "rolled view without roll");
    EXPECT_FLOAT_EQ(camera.projection.m[0], 1.0f);
    EXPECT_FLOAT_EQ(camera.projection.m[5], 1.0f);
    EXPECT_FLOAT_EQ(camera.projection.m[11], 1.0f);
    EXPECT_NEAR(camera.projection.m[10], 1000.0f / 999.9f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.nearPlane, 0.1f);
    EXPECT_FLOAT_EQ(camera.farPlane, 1000.0f);
    ExpectMatrix(camera.viewProjection, MatrixProduct(camera.view, camera.projection), "view x projection");
    ExpectMatrix(camera.viewProjectionCopy, camera.viewProjection, "copy");
    ExpectMatrix(camera.viewProjectionLocal,
                 MatrixProduct(TranslationMatrix(YVector3(100.0f, 0.0f, 50.0f)), camera.viewProjection),
                 "origin-relative");

    // A box in front is inside both frustums once its coordinates are taken
    // relative to the origin for the local one.
    YBoundingVolume box;
    box.minimum = YVector3(-1.0f, -1.0f, 4.0f);
    box.maximum = YVector3(1.0f, 1.0f, 6.0f);
    EXPECT_TRUE(camera.frustum.IntersectsBox(box));
    YBoundingVolume behind;
    behind.minimum = YVector3(-1.0f, -1.0f, -30.0f);
    behind.maximum = YVector3(1.0f, 1.0f, -20.0f);
    EXPECT_FALSE(camera.frustum.IntersectsBox(behind));
    YBoundingVolume local;
    local.minimum = YVector3(-101.0f, -1.0f, -46.0f);
    local.maximum = YVector3(-99.0f, 1.0f, -44.0f);
    EXPECT_TRUE(camera.frustumLocal.IntersectsBox(local));
    EXPECT_FALSE(camera.frustum.IntersectsBox(local));

    // A quarter turn of roll turns the view's x axis onto y.
    camera.roll = Pi / 2.0f;
    camera.SetMatrices(YVector3(), 1000.0f, 0.1f);
    YVector3 right;
    camera.RolledView().TransformPoint(right, YVector3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(right.x, 0.0f, 1e-5f);
    EXPECT_NEAR(right.y, 1.0f, 1e-5f);
}
