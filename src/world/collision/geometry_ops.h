// Small vector helpers of the collision code and the player's probes.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/float_math.h"
#include "core/math/vector3.h"

namespace geometry {

inline YVector3 Add(const YVector3& a, const YVector3& b) { return YVector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline YVector3 Sub(const YVector3& a, const YVector3& b) { return YVector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline YVector3 Mul(const YVector3& a, float s) { return YVector3(a.x * s, a.y * s, a.z * s); }
inline float Dot(const YVector3& a, const YVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float LengthSquared(const YVector3& a) { return Dot(a, a); }
inline float DistanceSquared(const YVector3& a, const YVector3& b) { return LengthSquared(Sub(a, b)); }

// Unit vector along a; false (a unchanged in out) when a has no usable
// length.
inline bool Normalised(YVector3& out, const YVector3& a)
{
    const float length = SqrtF(LengthSquared(a));
    if (!(length > 0.0f) || !(length < 3.0e38f)) {
        out = a;
        return false;
    }
    out = Mul(a, 1.0f / length);
    return true;
}

inline float Component(const YVector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Corner i of a box: bit 0 picks maximum x, bit 1 maximum y, bit 2 maximum z.
inline YVector3 BoxCorner(const YBoundingVolume& box, int i)
{
    return YVector3((i & 1) ? box.maximum.x : box.minimum.x, (i & 2) ? box.maximum.y : box.minimum.y,
                    (i & 4) ? box.maximum.z : box.minimum.z);
}

} // namespace geometry

namespace geometry {

// The box as twelve triangles, two per face, each face with its outward
// axis. Corner numbering of BoxFaceCorners:
//   K0 (minX, minY, minZ)  K1 (minX, maxY, minZ)  K2 (maxX, maxY, minZ)
//   K3 (maxX, minY, minZ)  K4 (minX, minY, maxZ)  K5 (minX, maxY, maxZ)
//   K6 (maxX, maxY, maxZ)  K7 (maxX, minY, maxZ)
// The triangles are wound so that (P1 - P0) x (P2 - P0) points outward.
constexpr int BoxTriangles[12][3] = {{0, 1, 2}, {2, 3, 0}, {0, 4, 5}, {5, 1, 0}, {4, 7, 6}, {6, 5, 4},
                                     {2, 6, 7}, {7, 3, 2}, {1, 5, 6}, {6, 2, 1}, {0, 3, 7}, {7, 4, 0}};
// Outward axis of triangle t's face: BoxFaceNormals[t / 2].
constexpr float BoxFaceNormals[6][3] = {{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};

inline void BoxFaceCorners(const YBoundingVolume& box, YVector3 k[8])
{
    const YVector3& lo = box.minimum;
    const YVector3& hi = box.maximum;
    k[0] = YVector3(lo.x, lo.y, lo.z);
    k[1] = YVector3(lo.x, hi.y, lo.z);
    k[2] = YVector3(hi.x, hi.y, lo.z);
    k[3] = YVector3(hi.x, lo.y, lo.z);
    k[4] = YVector3(lo.x, lo.y, hi.z);
    k[5] = YVector3(lo.x, hi.y, hi.z);
    k[6] = YVector3(hi.x, hi.y, hi.z);
    k[7] = YVector3(hi.x, lo.y, hi.z);
}

inline YVector3 BoxFaceNormal(int triangle)
{
    const float* n = BoxFaceNormals[triangle / 2];
    return YVector3(n[0], n[1], n[2]);
}

} // namespace geometry
