/*
 * Works out with plain arithmetic where the light looks for each slice of the view and where that
 * slice lands in the shadow atlas. The projection yields near and far, these yield the split
 * distances, and two neighbouring distances yield eight world-space corners. ComputeSliceLight
 * fits a light-space box round the corners, and SliceTextureMatrix joins that box to the slice's
 * quadrant. The viewport and the texture matrix must be given the same slice and map size, or
 * lookups land in another slice's part of the atlas.
 */
#include "render/shadows/shadow_splits.h"

#include "core/math/view_matrices.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float SplitAt[3] = {15.0f, 35.0f, 100.0f};

YVector3 Normalise(const YVector3& v)
{
    YVector3 out = v;
    out.SetLength(1.0f);
    return out;
}

YVector3 Plus(const YVector3& a, const YVector3& b, float s) { return YVector3(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s); }

float SnapDown(float value, float texel) { return std::floor(value / texel) * texel; }

} // namespace

void ProjectionPlanes(const YMatrix4& projection, float& nearPlane, float& farPlane)
{
    const float m33 = projection.m[10];
    const float m43 = projection.m[14];
    // For near 1 and far 101 the projection holds m33 = 1.01 and m43 = -1.01, so near comes back
    // as 1 and far as 1 x 1.01 / 0.01 = 101.
    nearPlane = -m43 / m33;
    farPlane = nearPlane * m33 / (m33 - 1.0f);
}

ShadowSplits ComputeShadowSplits(float nearPlane, float farPlane)
{
    ShadowSplits s;
    s.distance[0] = nearPlane;
    for (uint32_t i = 0; i < 3; ++i)
        s.distance[i + 1] = SplitAt[i];
    // The three inner distances are fixed, so the slices ascend only with near below 15 and far
    // above 100.
    s.distance[ShadowSplitCount] = farPlane;
    return s;
}

ShadowSliceCorners ComputeSliceCorners(const YVector3& eye, const YVector3& direction, float verticalFov,
                                       float aspect, float d0, float d1)
{
    const YVector3 z = Normalise(direction);
    // The direction must not point straight up or down: the cross product with (0, 1, 0) would be
    // zero and leave no sideways axis.
    const YVector3 x = Normalise(Vec3Cross(YVector3(0.0f, 1.0f, 0.0f), z));
    const YVector3 y = Vec3Cross(z, x);
    ShadowSliceCorners out;
    const float tanHalf = std::tan(verticalFov / 2.0f);
    for (int i = 0; i < 2; ++i) {
        const float d = i == 0 ? d0 : d1;
        const float h = tanHalf * d;
        const float w = h * aspect;
        const YVector3 c = Plus(eye, z, d);
        // The near face fills corners 0 to 3 and the far face 4 to 7 in the same order, which
        // makes corner 6 the opposite of corner 0.
        YVector3* k = &out.corner[i * 4];
        k[0] = Plus(Plus(c, x, -w), y, -h);
        k[1] = Plus(Plus(c, x, -w), y, h);
        k[2] = Plus(Plus(c, x, w), y, h);
        k[3] = Plus(Plus(c, x, w), y, -h);
    }
    return out;
}

YMatrix4 OrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf)
{
    // Only entries that differ from the identity are written, so this and the matrix builders
    // below need a new YMatrix4 to start as the identity.
    YMatrix4 m;
    m.m[0] = 2.0f / (r - l);
    m.m[5] = 2.0f / (t - b);
    m.m[10] = 1.0f / (zf - zn);
    m.m[12] = (l + r) / (l - r);
    m.m[13] = (t + b) / (b - t);
    m.m[14] = zn / (zn - zf);
    return m;
}

ShadowSliceLight ComputeSliceLight(const ShadowSliceCorners& corners, const YVector3& lightDirection,
                                   float farDistance, uint32_t mapSize)
{
    ShadowSliceLight out;
    // Looking along Y with Y as up would leave the view without a sideways axis, so an almost
    // vertical light takes Z instead.
    const YVector3 up = std::fabs(lightDirection.y) > 0.99f ? YVector3(0.0f, 0.0f, 1.0f) : YVector3(0.0f, 1.0f, 0.0f);
    const YVector3 from(-lightDirection.x * farDistance, -lightDirection.y * farDistance,
                        -lightDirection.z * farDistance);
    // The view depends on the light's direction and farDistance but not on the eye. Its texel grid
    // therefore stays fixed in the world while the camera moves, which the snapping below relies
    // on.
    out.view = LookAtLH(from, YVector3(0.0f, 0.0f, 0.0f), up);

    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    YVector3 boxMin(FLT_MAX, FLT_MAX, FLT_MAX), boxMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const YVector3& c : corners.corner) {
        YVector3 p;
        out.view.TransformPoint(p, c);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        boxMin = YVector3(std::min(boxMin.x, c.x), std::min(boxMin.y, c.y), std::min(boxMin.z, c.z));
        boxMax = YVector3(std::max(boxMax.x, c.x), std::max(boxMax.y, c.y), std::max(boxMax.z, c.z));
    }

    // A square as wide as the slice's longest span keeps its size while the
    // camera turns, and whole texels keep the edges still while it moves.
    // The near-to-far diagonal (corner 0 to corner 6) is that span for a
    // narrow view; a wide one is wider across its far face, which would
    // otherwise fall outside the box.
    float span = 0.0f;
    for (int i = 0; i < 8; ++i) {
        for (int j = i + 1; j < 8; ++j) {
            const YVector3 d(corners.corner[i].x - corners.corner[j].x, corners.corner[i].y - corners.corner[j].y,
                             corners.corner[i].z - corners.corner[j].z);
            span = std::max(span, d.Length());
        }
    }
    // The view only turns and moves points, so no projected extent exceeds the span. The extra 1
    // thus leaves at least half a unit of padding on each side and keeps the size above zero.
    const float diameter = span + 1.0f;
    const float padX = (diameter - (maxX - minX)) / 2.0f;
    const float padY = (diameter - (maxY - minY)) / 2.0f;
    minX -= padX;
    maxX += padX;
    minY -= padY;
    maxY += padY;
    // One slice gets half the atlas in each direction: a diameter of 128 in a 2048 map gives 128 /
    // 1024 = 0.125 units per texel. The box is a whole number of texels wide, so snapping both
    // edges down keeps its width.
    out.texel = diameter / (static_cast<float>(mapSize) / 2.0f);
    out.minX = SnapDown(minX, out.texel);
    out.minY = SnapDown(minY, out.texel);
    out.maxX = SnapDown(maxX, out.texel);
    out.maxY = SnapDown(maxY, out.texel);

    float minZ = FLT_MAX, maxZ = -FLT_MAX;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick min or max per axis, giving the corners of the world-aligned box
        // round the slice. That box contains the slice, so its light depths bound the slice's
        // depths.
        const YVector3 c((i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y, (i & 4) ? boxMax.z : boxMin.z);
        YVector3 p;
        out.view.TransformPoint(p, c);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    out.minZ = minZ - farDistance;
    out.maxZ = maxZ;
    out.projection = OrthoOffCenterLH(out.minX, out.maxX, out.minY, out.maxY, out.minZ, out.maxZ);
    return out;
}

ShadowQuadrant SliceQuadrant(uint32_t slice, uint32_t mapSize)
{
    const uint32_t half = mapSize / 2;
    // Viewport y grows downwards, so even slices take the lower half. In a 2048 map slice 2 gets x
    // 1024, y 1024 and slice 3 gets x 1024, y 0.
    return ShadowQuadrant{(slice / 2) * half, (1 - slice % 2) * half, half, half};
}

YMatrix4 QuadrantMatrix(uint32_t slice)
{
    YMatrix4 q;
    q.m[0] = 0.5f;
    q.m[5] = 0.5f;
    // The integer division picks the column and the remainder the row. Slice 2 moves by (0.5,
    // -0.5), so clip x runs from 0 to 1 and y from -1 to 0, the lower right quarter that
    // SliceQuadrant names.
    q.m[12] = static_cast<float>(slice / 2) - 0.5f;
    q.m[13] = static_cast<float>(slice % 2) - 0.5f;
    return q;
}

YMatrix4 ClipToTextureMatrix(float offsetX, float offsetY)
{
    YMatrix4 t;
    t.m[0] = 0.5f;
    t.m[5] = -0.5f;
    t.m[12] = 0.5f + offsetX;
    t.m[13] = 0.5f + offsetY;
    return t;
}

YMatrix4 SliceTextureMatrix(const ShadowSliceLight& light, uint32_t slice, uint32_t mapSize)
{
    const YMatrix4 cropped = MatrixProduct(light.projection, QuadrantMatrix(slice));
    // Direct3D 9 puts pixel centres on whole coordinates and texel centres on halves, hence half a
    // texel of the whole atlas, not of one quadrant.
    const float halfTexel = 0.5f / static_cast<float>(mapSize);
    const YMatrix4 toTexture = ClipToTextureMatrix(halfTexel, halfTexel);
    return MatrixProduct(MatrixProduct(light.view, cropped), toTexture);
}
