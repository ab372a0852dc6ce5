// The four slices of the view (near, 15, 35, 100, far), each cropped to a
// square light box snapped to whole texels and laid into its quadrant of
// the 2 x 2 atlas.
#include "render/shadows/shadow_splits.h"

#include "core/math/projection.h"
#include "core/math/view_matrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// point x matrix with the w division.
YVector3 Project(const YMatrix4& m, const YVector3& p)
{
    const YVector4 h = TransformHomogeneous(p, m);
    return YVector3(h.x / h.w, h.y / h.w, h.z / h.w);
}

YVector3 Unit(float x, float y, float z)
{
    YVector3 v(x, y, z);
    v.SetLength(1.0f);
    return v;
}

constexpr float Fov = 1.134464f;
constexpr float Aspect = 1.6f;
constexpr uint32_t MapSize = 2048;

} // namespace

TEST(ShadowSplits, SplitsRunFromTheProjectionsNearToItsFar)
{
    const YMatrix4 projection = PerspectiveFovLH(Fov, Aspect, 0.1f, 724.0f);
    float nearPlane = 0.0f, farPlane = 0.0f;
    ProjectionPlanes(projection, nearPlane, farPlane);
    EXPECT_NEAR(nearPlane, 0.1f, 1e-5f);
    EXPECT_NEAR(farPlane, 724.0f, 0.5f);
    const ShadowSplits s = ComputeShadowSplits(nearPlane, farPlane);
    const float expected[5] = {nearPlane, 15.0f, 35.0f, 100.0f, farPlane};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(s.distance[i], expected[i]) << "split " << i;
}

TEST(ShadowSplits, SliceCornersLieOnTheFrustumAtBothDistances)
{
    const YVector3 eye(5.0f, 2.0f, -3.0f);
    const ShadowSliceCorners c = ComputeSliceCorners(eye, YVector3(0.0f, 0.0f, 2.0f), Fov, Aspect, 15.0f, 35.0f);
    const float h0 = std::tan(Fov / 2) * 15.0f, h1 = std::tan(Fov / 2) * 35.0f;
    // Looking along +z, x = up x z is +x.
    const YVector3 expected[8] = {
        {eye.x - h0 * Aspect, eye.y - h0, eye.z + 15}, {eye.x - h0 * Aspect, eye.y + h0, eye.z + 15},
        {eye.x + h0 * Aspect, eye.y + h0, eye.z + 15}, {eye.x + h0 * Aspect, eye.y - h0, eye.z + 15},
        {eye.x - h1 * Aspect, eye.y - h1, eye.z + 35}, {eye.x - h1 * Aspect, eye.y + h1, eye.z + 35},
        {eye.x + h1 * Aspect, eye.y + h1, eye.z + 35}, {eye.x + h1 * Aspect, eye.y - h1, eye.z + 35},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(c.corner[i].x, expected[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(c.corner[i].y, expected[i].y, 1e-3f) << "corner " << i;
        EXPECT_NEAR(c.corner[i].z, expected[i].z, 1e-3f) << "corner " << i;
    }
}

// Each slice's corners fall inside its light box, a square of the slice's
// longest span + 1, snapped to whole texels, and deep enough back towards
// the light for casters outside the slice. The wide view (aspect 1.6) is
// wider across the far face than along its near-to-far diagonal.
TEST(ShadowSplits, CropHoldsTheSliceInASnappedSquare)
{
    struct Case {
        const char* name;
        YVector3 light;
    } cases[] = {
        {"slanted sun", Unit(0.4f, -0.8f, 0.3f)},
        {"low sun", Unit(-0.9f, -0.1f, 0.2f)},
        {"overhead sun uses z as up", Unit(0.01f, -1.0f, 0.0f)},
    };
    const float farDistance = 724.0f;
    const YVector3 eye(3.0f, 12.0f, -7.0f);
    const YVector3 direction = Unit(0.3f, -0.2f, 1.0f);
    const ShadowSplits s = ComputeShadowSplits(0.1f, farDistance);
    for (const Case& k : cases) {
        for (uint32_t i = 0; i < ShadowSplitCount; ++i) {
            SCOPED_TRACE(std::string(k.name) + ", slice " + std::to_string(i));
            const ShadowSliceCorners c = ComputeSliceCorners(eye, direction, Fov, Aspect, s.distance[i], s.distance[i + 1]);
            const ShadowSliceLight l = ComputeSliceLight(c, k.light, farDistance, MapSize);
            const YMatrix4 both = MatrixProduct(l.view, l.projection);
            for (const YVector3& corner : c.corner) {
                const YVector3 p = Project(both, corner);
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
                // Snapping moves the box by less than a texel.
                const float slack = 2.0f * l.texel / (l.maxX - l.minX) * 2.0f;
                EXPECT_LE(std::fabs(p.x), 1.0f + slack);
                EXPECT_LE(std::fabs(p.y), 1.0f + slack);
                EXPECT_GE(p.z, 0.0f);
                EXPECT_LE(p.z, 1.0f + 1e-4f);
            }
            // The longer of the near-to-far and the far face's diagonals.
            auto span = [&c](int a, int b) {
                const YVector3 d(c.corner[a].x - c.corner[b].x, c.corner[a].y - c.corner[b].y,
                                 c.corner[a].z - c.corner[b].z);
                return d.Length();
            };
            const float diameter = std::max(span(0, 6), span(4, 6)) + 1.0f;
            EXPECT_NEAR(l.texel, diameter / (MapSize / 2), 1e-5f);
            EXPECT_NEAR(l.maxX - l.minX, diameter, l.texel * 1.01f);
            EXPECT_NEAR(l.maxY - l.minY, diameter, l.texel * 1.01f);
            for (float edge : {l.minX, l.minY, l.maxX, l.maxY}) {
                const float steps = edge / l.texel;
                EXPECT_NEAR(steps, std::round(steps), 1e-2f) << "edge " << edge << " not on a texel";
            }
            // A caster half the far distance towards the light from the
            // slice's middle still lands in the map's depth range.
            const YVector3 mid((c.corner[0].x + c.corner[6].x) / 2, (c.corner[0].y + c.corner[6].y) / 2,
                               (c.corner[0].z + c.corner[6].z) / 2);
            const YVector3 caster(mid.x - k.light.x * farDistance / 2, mid.y - k.light.y * farDistance / 2,
                                  mid.z - k.light.z * farDistance / 2);
            const float depth = Project(both, caster).z;
            EXPECT_GT(depth, 0.0f);
            EXPECT_LT(depth, 1.0f);
        }
    }
}

// Moving the camera sideways keeps the box's size and moves its edges by
// whole texels only, so the shadow edges do not crawl.
TEST(ShadowSplits, CameraMovesShiftTheBoxByWholeTexels)
{
    const YVector3 light = Unit(0.4f, -0.8f, 0.3f);
    const YVector3 direction = Unit(0.0f, -0.1f, 1.0f);
    const ShadowSliceLight a =
        ComputeSliceLight(ComputeSliceCorners(YVector3(0, 5, 0), direction, Fov, Aspect, 15, 35), light, 724, MapSize);
    for (float dx : {0.013f, 0.21f, 1.7f}) {
        const ShadowSliceLight b = ComputeSliceLight(
            ComputeSliceCorners(YVector3(dx, 5, 0), direction, Fov, Aspect, 15, 35), light, 724, MapSize);
        EXPECT_FLOAT_EQ(a.texel, b.texel);
        const float shift = (b.minX - a.minX) / a.texel;
        EXPECT_NEAR(shift, std::round(shift), 1e-2f) << "dx " << dx;
        EXPECT_NEAR((b.maxX - b.minX) - (a.maxX - a.minX), 0.0f, a.texel * 1.01f) << "dx " << dx;
    }
}

// The texture matrix of each slice reads the quadrant its viewport drew:
// the light box's corners in clip space land on the quadrant's texels.
TEST(ShadowSplits, EachSliceReadsTheQuadrantItsViewportDrew)
{
    const struct {
        uint32_t x, y;
    } quadrants[4] = {{0, 1024}, {0, 0}, {1024, 1024}, {1024, 0}};
    const ShadowSliceCorners c = ComputeSliceCorners(YVector3(0, 5, 0), YVector3(0, 0, 1), Fov, Aspect, 15, 35);
    const ShadowSliceLight l = ComputeSliceLight(c, Unit(0.4f, -0.8f, 0.3f), 724, MapSize);
    YMatrix4 toClip = MatrixProduct(l.view, l.projection);
    YMatrix4 fromClip = toClip;
    fromClip.Invert();
    for (uint32_t i = 0; i < ShadowSplitCount; ++i) {
        SCOPED_TRACE("slice " + std::to_string(i));
        const ShadowQuadrant q = SliceQuadrant(i, MapSize);
        EXPECT_EQ(q.x, quadrants[i].x);
        EXPECT_EQ(q.y, quadrants[i].y);
        EXPECT_EQ(q.width, 1024u);
        EXPECT_EQ(q.height, 1024u);
        const YMatrix4 texture = SliceTextureMatrix(l, i, MapSize);
        // Clip (-1, 1) is the viewport's top-left pixel corner, (1, -1) its
        // bottom-right; texture coordinates are half a texel in.
        const YVector3 topLeft = Project(texture, Project(fromClip, YVector3(-1, 1, 0.5f)));
        const YVector3 bottomRight = Project(texture, Project(fromClip, YVector3(1, -1, 0.5f)));
        const float half = 0.5f / MapSize;
        EXPECT_NEAR(topLeft.x, static_cast<float>(q.x) / MapSize + half, 1e-3f);
        EXPECT_NEAR(topLeft.y, static_cast<float>(q.y) / MapSize + half, 1e-3f);
        EXPECT_NEAR(bottomRight.x, static_cast<float>(q.x + q.width) / MapSize + half, 1e-3f);
        EXPECT_NEAR(bottomRight.y, static_cast<float>(q.y + q.height) / MapSize + half, 1e-3f);
    }
}
