// Matrix, quaternion and sine-cosine operations of the entity transform and
// the collision code. Matrices are YMatrix4: row-major, row vectors (p x M),
// translation in the last row.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"

#include <cmath>

// Unit quaternion (x, y, z) + w.
struct YQuaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// Sine and cosine of four angles at once. Each angle is reduced to
// [-pi, pi] by the nearest multiple of 2 pi, folded into [-pi/2, pi/2] and
// evaluated with odd (degree 11) and even (degree 10) polynomials. A NaN or
// infinite angle gives NaN.
void VectorSinCos(float sines[4], float cosines[4], const float angles[4]);
void ScalarSinCos(float& sine, float& cosine, float angle);

// out = a x b (a applied first, then b). out may be a or b.
void MatrixMultiply(YMatrix4& out, const YMatrix4& a, const YMatrix4& b);

// Diagonal (sx, sy, sz, 1).
void ScalingMatrix(YMatrix4& out, float sx, float sy, float sz);

// Identity with (x, y, z) in the translation row.
void TranslationMatrix(YMatrix4& out, float x, float y, float z);

// The rotation that applies roll about z, then pitch about x, then yaw
// about y: the same rotation as YMatrix4::SetTransform of the angles.
YQuaternion QuaternionFromAngles(float pitch, float yaw, float roll);

// Rotation matrix of a unit quaternion; last row (0, 0, 0, 1). Inline:
// the pose takes it for every bone of every frame.
inline void MatrixFromQuaternion(YMatrix4& out, const YQuaternion& q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float* m = out.m;
    m[0] = 1.0f - 2.0f * (yy + zz);
    m[1] = 2.0f * (xy + wz);
    m[2] = 2.0f * (xz - wy);
    m[3] = 0.0f;
    m[4] = 2.0f * (xy - wz);
    m[5] = 1.0f - 2.0f * (xx + zz);
    m[6] = 2.0f * (yz + wx);
    m[7] = 0.0f;
    m[8] = 2.0f * (xz + wy);
    m[9] = 2.0f * (yz - wx);
    m[10] = 1.0f - 2.0f * (xx + yy);
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

// To unit length; a zero quaternion becomes the identity.
inline void NormalizeQuaternion(YQuaternion& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 0.0f)) {
        q = YQuaternion();
        return;
    }
    const float inverse = 1.0f / length;
    q.x *= inverse;
    q.y *= inverse;
    q.z *= inverse;
    q.w *= inverse;
}

// The rotation of the upper 3 x 3 of m, normalised: from the trace when
// trace + 1 is above 1e-7, else from the largest diagonal element.
YQuaternion QuaternionFromMatrix(const YMatrix4& m);

// sin(x) where sin(angle) is known: the same value without a second call
// for x equal to angle, and x itself for a zero x (sin(+-0) is +-0).
inline float SineBeside(float x, float angle, float sineOfAngle)
{
    if (x == angle)
        return sineOfAngle;
    if (x == 0.0f)
        return x;
    return std::sin(x);
}

// Spherical blend from a (t = 0) to b (t = 1) along the shorter arc, the
// angle taken as arccos(0.999 x |a . b|) so that nearly equal rotations keep
// a usable sine; an angle of exactly 0 gives a. Not normalised.
// sin(angle) is taken once and shared with the end whose angle equals it.
inline YQuaternion QuaternionSlerp(const YQuaternion& a, const YQuaternion& b, float t)
{
    YQuaternion to = b;
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0.0f) {
        to.x = -to.x;
        to.y = -to.y;
        to.z = -to.z;
        to.w = -to.w;
        d = -d;
    }
    const float angle = std::acos(0.999f * d);
    if (angle == 0.0f)
        return a;
    const float sine = std::sin(angle);
    const float inverseSine = 1.0f / sine;
    const float fa = SineBeside((1.0f - t) * angle, angle, sine) * inverseSine;
    const float fb = SineBeside(t * angle, angle, sine) * inverseSine;
    YQuaternion out;
    out.x = fa * a.x + fb * to.x;
    out.y = fa * a.y + fb * to.y;
    out.z = fa * a.z + fb * to.z;
    out.w = fa * a.w + fb * to.w;
    return out;
}


// General inverse by cofactors. When the determinant is zero, too small
// to divide by or not finite, out becomes the identity and the result is
// false. out may be m.
bool MatrixInverse(YMatrix4& out, const YMatrix4& m);

// out = v x the upper 3 x 3 of m (no translation). out may be v.
void TransformNormal(YVector3& out, const YVector3& v, const YMatrix4& m);

void MatrixCopy(YMatrix4& out, const YMatrix4& m);
