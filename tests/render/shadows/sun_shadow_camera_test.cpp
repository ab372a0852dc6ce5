// The sun's shadow camera looks at the view's eye from 3000 units back along
// the light, over a 2000 x 2000 box from depth 100 to 3000; the caster pass
// culls with the light's frustums.
#include "render/shadows/sun_shadow_camera.h"

#include "core/math/projection.h"
#include "core/math/view_matrices.h"
#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// point x matrix with the w division.
YVector3 ProjectPoint(const YMatrix4& m, const YVector3& p)
{
    const YVector4 h = TransformHomogeneous(p, m);
    return YVector3(h.x / h.w, h.y / h.w, h.z / h.w);
}

void ExpectNear(const YVector3& a, const YVector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

} // namespace

TEST(SunShadowCamera, LightLooksAtTheEyeFromThreeThousandUnitsBack)
{
    const YVector3 eye(10.0f, 20.0f, 30.0f);
    const YMatrix4 view = LookAtLH(eye, YVector3(40.0f, 15.0f, 70.0f), YVector3(0.0f, 1.0f, 0.0f));
    const float s = 1.0f / std::sqrt(3.0f);
    const YVector3 d(s, -s, s);
    const SunShadowMatrices m = ComputeSunShadowMatrices(view, d);
    ExpectNear(m.eye, eye, "eye from the inverse view");

    // In light space the eye is 3000 units ahead, on the axis.
    ExpectNear(ProjectPoint(m.lightView, eye), YVector3(0.0f, 0.0f, 3000.0f), "eye in light space");
    const YVector3 from(eye.x - 3000.0f * d.x, eye.y - 3000.0f * d.y, eye.z - 3000.0f * d.z);
    ExpectNear(ProjectPoint(m.lightView, from), YVector3(0.0f, 0.0f, 0.0f), "light position");

    // Orthographic: x and y over half of 2000, depth (z - 100) / 2900.
    const YMatrix4 both = MatrixProduct(m.lightView, m.lightProjection);
    ExpectNear(ProjectPoint(both, eye), YVector3(0.0f, 0.0f, 1.0f), "eye at the far plane");
    const YVector3 halfway(from.x + 1550.0f * d.x, from.y + 1550.0f * d.y, from.z + 1550.0f * d.z);
    ExpectNear(ProjectPoint(both, halfway), YVector3(0.0f, 0.0f, 0.5f), "depth halfway");
    // 500 units across the light (perpendicular to d) lands at 0.5 of the box.
    const YVector3 across(1.0f / std::sqrt(2.0f), 0.0f, -1.0f / std::sqrt(2.0f));
    const YVector3 side(eye.x + 500.0f * across.x, eye.y, eye.z + 500.0f * across.z);
    const YVector3 p = ProjectPoint(both, side);
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 0.5f, 1e-3f);
    EXPECT_NEAR(p.z, 1.0f, 1e-3f);
}

TEST(SunShadowCamera, CasterFrustumsComeFromTheLightWithFivePlanes)
{
    const YMatrix4 view = LookAtLH(YVector3(0.0f, 0.0f, 0.0f), YVector3(0.0f, 0.0f, 1.0f), YVector3(0.0f, 1.0f, 0.0f));
    const SunShadowMatrices m = ComputeSunShadowMatrices(view, YVector3(0.6f, -0.8f, 0.0f));
    DXCamera camera;
    const YVector3 origin(1024.0f, 0.0f, 512.0f);
    AimCameraAtLight(camera, m.lightView, m.lightProjection, origin);
    EXPECT_EQ(camera.frustum.planeCount, 5);
    EXPECT_EQ(camera.frustumLocal.planeCount, 5);
    const YMatrix4 both = MatrixProduct(m.lightView, m.lightProjection);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(camera.viewProjection.m[i], both.m[i]) << i;
    // The world frustum is the render one moved by the origin.
    ExpectNear(ProjectPoint(camera.viewProjectionLocal, YVector3(-1024.0f, 0.0f, -512.0f)), ProjectPoint(both, YVector3()),
               "origin shift");

    // A box at the eye is inside the light's frustum; one 1500 units to the
    // side of the light's box is not.
    YBoundingVolume atEye, aside;
    atEye.SetFromPoints(YVector3(-1.0f, -1.0f, -1.0f), YVector3(1.0f, 1.0f, 1.0f));
    aside.SetFromPoints(YVector3(-1.0f, -1.0f, 1499.0f), YVector3(1.0f, 1.0f, 1501.0f));
    EXPECT_TRUE(camera.frustum.IntersectsBox(atEye));
    EXPECT_FALSE(camera.frustum.IntersectsBox(aside));

    RestoreCameraPlanes(camera);
    EXPECT_EQ(camera.frustum.planeCount, 6);
    EXPECT_EQ(camera.frustumLocal.planeCount, 6);
}
