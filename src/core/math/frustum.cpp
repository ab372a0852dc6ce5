#include "core/math/frustum.h"

#include "core/math/float_math.h"

YFrustum::YFrustum() : planeCount(kPlaneCount)
{
    for (int i = 0; i < kPlaneCount; ++i) {
        ZeroFill16(&planes[i]);
        signMasks[i] = 0;
    }
}

// Plane i is (a, b, c, d) = column combination of M, where column j is
// M[0][j], M[1][j], M[2][j], M[3][j].
void YFrustum::Build(const YMatrix4& viewProjection)
{
    const float* m = viewProjection.m;
    // Factors of columns 0..3 for each plane.
    static const float kColumns[kPlaneCount][4] = {
        {1.0f, 0.0f, 0.0f, 1.0f},  // left:   column 0 + column 3
        {-1.0f, 0.0f, 0.0f, 1.0f}, // right:  column 3 - column 0
        {0.0f, -1.0f, 0.0f, 1.0f}, // top:    column 3 - column 1
        {0.0f, 1.0f, 0.0f, 1.0f},  // bottom: column 1 + column 3
        {0.0f, 0.0f, -1.0f, 1.0f}, // far:    column 3 - column 2
        {0.0f, 0.0f, 1.0f, 0.0f},  // near:   column 2
    };

    planeCount = kPlaneCount;
    for (int i = 0; i < kPlaneCount; ++i) {
        float v[4];
        for (int row = 0; row < 4; ++row) {
            const float* r = m + row * 4;
            v[row] = kColumns[i][0] * r[0] + kColumns[i][1] * r[1] +
                     kColumns[i][2] * r[2] + kColumns[i][3] * r[3];
        }
        YPlane& p = planes[i];
        p.n = YVector3(v[0], v[1], v[2]);
        p.d = v[3];
        // A degenerate matrix can give a zero normal; the plane then stays
        // as computed, which keeps the sign of its (constant) value.
        const float length = p.n.Length();
        if (length > 0.0f) {
            p.n = YVector3(v[0] / length, v[1] / length, v[2] / length);
            p.d = v[3] / length;
        }
        signMasks[i] = static_cast<uint8_t>((p.n.x < 0.0f ? 1 : 0) |
                                            (p.n.y < 0.0f ? 2 : 0) |
                                            (p.n.z < 0.0f ? 4 : 0));
    }
}

bool YFrustum::IntersectsBox(const YBoundingVolume& volume) const
{
    for (int i = 0; i < kPlaneCount; ++i) {
        const uint8_t mask = signMasks[i];
        const YVector3 corner((mask & 1) ? volume.minimum.x : volume.maximum.x,
                              (mask & 2) ? volume.minimum.y : volume.maximum.y,
                              (mask & 4) ? volume.minimum.z : volume.maximum.z);
        if (planes[i].Evaluate(corner) < 0.0f)
            return false;
    }
    return true;
}

int32_t YFrustum::ClassifyBox(const YBoundingVolume& volume) const
{
    int32_t result = 1;
    for (int i = 0; i < kPlaneCount; ++i) {
        const uint8_t mask = signMasks[i];
        const YVector3 farCorner((mask & 1) ? volume.minimum.x : volume.maximum.x,
                           (mask & 2) ? volume.minimum.y : volume.maximum.y,
                           (mask & 4) ? volume.minimum.z : volume.maximum.z);
        if (planes[i].Evaluate(farCorner) < 0.0f)
            return -1;
        const YVector3 nearCorner((mask & 1) ? volume.maximum.x : volume.minimum.x,
                            (mask & 2) ? volume.maximum.y : volume.minimum.y,
                            (mask & 4) ? volume.maximum.z : volume.minimum.z);
        if (planes[i].Evaluate(nearCorner) < 0.0f)
            result = 2;
    }
    return result;
}
