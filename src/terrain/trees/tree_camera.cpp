/*
 * Derives what tree culling and leaf cards need from a camera's position and its two matrices.
 * Update stores the inputs, multiplies view by projection, takes the view angles and the facing
 * matrix from the direction, then reads the frustum planes out of the product, normalises them and
 * intersects them into corners and a bounding box. Later steps read earlier results, so their
 * order matters. TestSphere reads the planes alone and so answers for the latest Update that
 * returned true.
 */
#include "terrain/trees/tree_camera.h"

#include "terrain/trees/coordinate_system.h"

#include <cmath>
#include <cstring>

namespace {

void Identity(float* m)
{
    for (int32_t i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// Row-by-column product a x b. out is written while a and b are still being read, so it must not
// overlap either of them.
void MultiplyInto(const float* a, const float* b, float* out)
{
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int32_t k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
    }
}

YVector3 Cross(const YVector3& a, const YVector3& b)
{
    return YVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float DotProduct(const YVector3& a, const YVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The point on all three planes; false (out untouched) when they are
// nearly parallel.
bool Intersect(const float* p1, const float* p2, const float* p3, YVector3& out)
{
    const YVector3 n1(p1[0], p1[1], p1[2]), n2(p2[0], p2[1], p2[2]), n3(p3[0], p3[1], p3[2]);
    const YVector3 c23 = Cross(n2, n3), c31 = Cross(n3, n1), c12 = Cross(n1, n2);
    const float det = DotProduct(n1, c23);
    if (std::fabs(det) < 1e-7f)
        return false;
    // For the planes x = 1, y = 2 and z = 3, stored as {1, 0, 0, -1}, {0, 1, 0, -2} and {0, 0, 1,
    // -3}, det is 1 and the result is (1, 2, 3).
    out = YVector3(-(p1[3] * c23.x + p2[3] * c31.x + p3[3] * c12.x) / det,
                   -(p1[3] * c23.y + p2[3] * c31.y + p3[3] * c12.y) / det,
                   -(p1[3] * c23.z + p2[3] * c31.z + p3[3] * c12.z) / det);
    return true;
}

} // namespace

TreeCameraState::TreeCameraState()
{
    Identity(projection);
    Identity(view);
    Identity(viewProjection);
    Identity(facing);
    // Minimum above maximum stands for an empty box until Update fills it.
    cornerMinimum = YVector3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
    cornerMaximum = YVector3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
}

bool TreeCameraState::Update(const YVector3& eye, const float proj[16], const float v[16], float nearD, float farD)
{
    // The matrices are compared bit by bit, so 0.0 against -0.0 counts as a change and costs one
    // recomputation.
    if (eye.x == position.x && eye.y == position.y && eye.z == position.z &&
        std::memcmp(proj, projection, sizeof(projection)) == 0 && std::memcmp(v, view, sizeof(view)) == 0 &&
        nearD == nearDistance && farD == farDistance)
        return false;
    position = eye;
    std::memcpy(projection, proj, sizeof(projection));
    std::memcpy(view, v, sizeof(view));
    nearDistance = nearD;
    farDistance = farD;

    // Points are row vectors, hence view on the left.
    MultiplyInto(view, projection, viewProjection);
    direction = YVector3(-view[2], -view[6], -view[10]);

    const Arbor::CCoordSysBase& cs = Arbor::CoordSys();
    // Measured from the right axis towards forward: looking right gives 0, looking forward pi / 2,
    // before the left-handed sign change below.
    azimuth = std::atan2(cs.ForwardComponent(direction.x, direction.y, direction.z),
                         cs.RightComponent(direction.x, direction.y, direction.z));
    float up = cs.UpComponent(direction.x, direction.y, direction.z);
    // Rounding can leave a value such as 1.0000001, for which asin returns NaN.
    up = up > 1.0f ? 1.0f : (up < -1.0f ? -1.0f : up);
    pitch = std::asin(up);
    if (cs.IsLeftHanded()) {
        azimuth = -azimuth;
        if (cs.IsYAxisUp())
            pitch = -pitch;
    }
    Identity(facing);
    cs.RotateMatrixAboutUp(facing, azimuth);
    const bool rightYUp = !cs.IsLeftHanded() && cs.IsYAxisUp();
    // With Y up the rotation receives asin(up) in either handedness, because the left-handed
    // branch has already negated pitch; otherwise it receives -asin(up).
    cs.RotateMatrixAboutForward(facing, rightYUp ? pitch : -pitch);

    // Column k of the view-projection: (m1k, m2k, m3k, m4k).
    const float* m = viewProjection;
    auto column = [m](int32_t k, float out[4]) {
        for (int32_t r = 0; r < 4; ++r)
            out[r] = m[r * 4 + k];
    };
    float c1[4], c2[4], c3[4], c4[4];
    column(0, c1);
    column(1, c2);
    column(2, c3);
    column(3, c4);
    // A point times columns 1 to 4 gives clip x, y, z and w, so c4 - c1 >= 0 means x <= w. The
    // order is near, far, right, left, bottom, top, with near taken as z >= -w.
    for (int32_t i = 0; i < 4; ++i) {
        planes[0][i] = c4[i] + c3[i];
        planes[1][i] = c4[i] - c3[i];
        planes[2][i] = c4[i] - c1[i];
        planes[3][i] = c4[i] + c1[i];
        planes[4][i] = c4[i] + c2[i];
        planes[5][i] = c4[i] - c2[i];
    }
    // With unit normals a plane's value is a true distance, which TestSphere can compare with a
    // radius.
    for (float* p : planes) {
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (length > 0.0f) {
            for (int32_t i = 0; i < 4; ++i)
                p[i] /= length;
        }
    }
    // Near and far planes (from column 3) against each pair of adjacent side
    // planes.
    static const int32_t kSides[4][2] = {{2, 4}, {2, 5}, {3, 4}, {3, 5}};
    int32_t k = 0;
    // Corners 0 to 3 are near and 4 to 7 far, each in the order of kSides; corner 0 is near,
    // right, bottom.
    for (int32_t depth = 0; depth < 2; ++depth) {
        for (const auto& side : kSides)
            Intersect(planes[depth], planes[side[0]], planes[side[1]], corners[k++]);
    }
    cornerMinimum = corners[0];
    cornerMaximum = corners[0];
    for (const YVector3& c : corners) {
        cornerMinimum = YVector3(std::fmin(cornerMinimum.x, c.x), std::fmin(cornerMinimum.y, c.y),
                                 std::fmin(cornerMinimum.z, c.z));
        cornerMaximum = YVector3(std::fmax(cornerMaximum.x, c.x), std::fmax(cornerMaximum.y, c.y),
                                 std::fmax(cornerMaximum.z, c.z));
    }
    return true;
}

int32_t TreeCameraState::TestSphere(const YVector3& centre, float radius) const
{
    int32_t result = 0;
    // An intersecting plane cannot end the loop, since a later one may still reject: with radius
    // 2, distances 5, 1 and -3 give 0, then 1, then 2.
    for (const float* p : planes) {
        const float d = p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3];
        if (d < -radius)
            return 2;
        if (d < radius)
            result = 1;
    }
    return result;
}
