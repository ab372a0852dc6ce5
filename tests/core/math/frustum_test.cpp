/*
 * Checks that YFrustum extracts six planes from a matrix and uses them to tell whether a box is
 * visible. Build is given the identity, a camera with a perspective projection, and an all-zero
 * matrix; tables of named boxes then go through ExpectVisibility to IntersectsBox. The camera test
 * also looks at the planes themselves: unit normals, sign masks and the positions of the near and
 * far planes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/frustum.h"

namespace {

YBoundingVolume BoxBetween(const YVector3& lo, const YVector3& hi)
{
    YBoundingVolume v;
    v.SetFromPoints(lo, hi);
    return v;
}

// Left-handed perspective, depth 0..w.
YMatrix4 Perspective(float fovY, float aspect, float zn, float zf)
{
    YMatrix4 p;
    const float yScale = 1.0f / std::tan(fovY / 2);
    p.m[0] = yScale / aspect;
    p.m[5] = yScale;
    // With w equal to z, these two terms give depth 0 at zn and depth w at zf. For near 1 and far
    // 100, z = 100 gives 100 * 100/99 - 100/99 = 100, the same as w.
    p.m[10] = zf / (zf - zn);
    p.m[11] = 1.0f;
    p.m[14] = -zn * zf / (zf - zn);
    // Clears the 1 left by the identity, so w is z alone.
    p.m[15] = 0.0f;
    return p;
}

struct BoxCase {
    const char* name;
    YVector3 lo, hi;
    bool visible;
};

void ExpectVisibility(const YFrustum& f, const BoxCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].visible, f.IntersectsBox(BoxBetween(cases[i].lo, cases[i].hi)));
    }
}

TEST(YFrustumTest, ConstructedWithSixEmptyPlanes)
{
    const YFrustum f;
    EXPECT_EQ(6, f.planeCount);
    for (const YPlane& p : f.planes) {
        EXPECT_EQ(0.0f, p.d);
        EXPECT_EQ(0.0f, p.n.x);
        EXPECT_EQ(0.0f, p.n.y);
        EXPECT_EQ(0.0f, p.n.z);
    }
}

// The identity leaves the clip volume itself: x and y from -1 to 1, z from 0 to 1. A box that only
// touches a side counts as visible.
TEST(YFrustumTest, FromIdentityHoldsTheClipBox)
{
    YFrustum f;
    f.Build(YMatrix4());
    const BoxCase cases[] = {
        {"inside", {-0.5f, -0.5f, 0.1f}, {0.5f, 0.5f, 0.9f}, true},
        {"off to the side", {2, 2, 0.1f}, {3, 3, 0.9f}, false},
        {"left", {-3, 0, 0.1f}, {-1.1f, 0.5f, 0.9f}, false},
        {"right", {1.1f, 0, 0.1f}, {3, 0.5f, 0.9f}, false},
        {"above", {0, 1.1f, 0.1f}, {0.5f, 3, 0.9f}, false},
        {"below", {0, -3, 0.1f}, {0.5f, -1.1f, 0.9f}, false},
        {"before near", {0, 0, -2}, {0.5f, 0.5f, -0.1f}, false},
        {"beyond far", {0, 0, 1.1f}, {0.5f, 0.5f, 2}, false},
        {"crossing a side", {0.5f, -0.5f, 0.1f}, {3, 0.5f, 0.9f}, true},
        {"crossing near and far", {-0.5f, -0.5f, -5}, {0.5f, 0.5f, 5}, true},
        {"touching a side", {1, 0, 0.1f}, {2, 0.5f, 0.9f}, true},
        {"around the whole frustum", {-9, -9, -9}, {9, 9, 9}, true},
    };
    ExpectVisibility(f, cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(YFrustumTest, FromCameraAndPerspective)
{
    // Camera at (0, 0, -10) looking along +z; 90 degrees, square, near 1, far 100.
    YMatrix4 view;
    // Shifting the world by +10 in z is the same as standing at z = -10.
    view.m[14] = 10.0f;
    YMatrix4 viewProjection;
    // The argument is applied first, so points go through the view and then the projection.
    Perspective(3.14159265f / 2, 1.0f, 1.0f, 100.0f).Multiply(viewProjection, view);

    YFrustum f;
    f.Build(viewProjection);
    for (int i = 0; i < 6; ++i) {
        const YPlane& p = f.planes[i];
        EXPECT_NEAR(1.0f, p.n.Length(), 1e-5f) << "plane " << i;
        // One bit per negative component of the normal: 1 for x, 2 for y, 4 for z. A normal
        // pointing to -x and -z gives 5.
        const int mask = (p.n.x < 0 ? 1 : 0) | (p.n.y < 0 ? 2 : 0) | (p.n.z < 0 ? 4 : 0);
        EXPECT_EQ(mask, f.signMasks[i]) << "plane " << i;
    }
    // Near plane: z >= -9 in the world; far plane: z <= 90.
    EXPECT_NEAR(0.0f, f.planes[5].Evaluate(YVector3(3, 2, -9)), 1e-3f);
    EXPECT_NEAR(0.0f, f.planes[4].Evaluate(YVector3(-5, 1, 90)), 1e-2f);

    // At 90 degrees the half-width equals the distance from the camera. Around z = 0 it is about
    // 10, so x from -12 to -8 crosses the side while -30 to -25 is outside.
    const BoxCase cases[] = {
        {"around the origin", {-1, -1, -1}, {1, 1, 1}, true},
        {"behind the camera", {-1, -1, -20}, {1, 1, -15}, false},
        {"between camera and near plane", {-0.1f, -0.1f, -9.8f}, {0.1f, 0.1f, -9.5f}, false},
        {"beyond far", {-1, -1, 95}, {1, 1, 120}, false},
        {"far left", {-30, -1, -1}, {-25, 1, 1}, false},
        {"far up", {-1, 25, -1}, {1, 30, 1}, false},
        {"crossing the left side", {-12, -1, -1}, {-8, 1, 1}, true},
        {"large and far out", {200, -1, 50}, {300, 1, 60}, false},
    };
    ExpectVisibility(f, cases, sizeof(cases) / sizeof(cases[0]));
}

// Zero-length normals must not be divided into NaN or infinity, and a frustum without usable
// planes reports the box as visible.
TEST(YFrustumTest, DegenerateMatrixGivesFinitePlanes)
{
    YMatrix4 zero;
    for (float& e : zero.m)
        e = 0.0f;
    YFrustum f;
    f.Build(zero);
    for (const YPlane& p : f.planes) {
        EXPECT_TRUE(std::isfinite(p.d));
        EXPECT_TRUE(std::isfinite(p.n.x));
        EXPECT_TRUE(std::isfinite(p.n.y));
        EXPECT_TRUE(std::isfinite(p.n.z));
    }
    EXPECT_TRUE(f.IntersectsBox(BoxBetween({-1, -1, -1}, {1, 1, 1})));
}

} // namespace
