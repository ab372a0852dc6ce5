// Matrix, quaternion and sine-cosine operations of the entity transform and
// the collision code. Matrices are YMatrix4: row-major, row vectors (p x M),
// translation in the last row.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"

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

// Rotation matrix of a unit quaternion; last row (0, 0, 0, 1).
void MatrixFromQuaternion(YMatrix4& out, const YQuaternion& q);

// To unit length; a zero quaternion becomes the identity.
void NormalizeQuaternion(YQuaternion& q);

// The rotation of the upper 3 x 3 of m, normalised: from the trace when
// trace + 1 is above 1e-7, else from the largest diagonal element.
YQuaternion QuaternionFromMatrix(const YMatrix4& m);

// Spherical blend from a (t = 0) to b (t = 1) along the shorter arc, the
// angle taken as arccos(0.999 x |a . b|) so that nearly equal rotations keep
// a usable sine; an angle of exactly 0 gives a. Not normalised.
YQuaternion QuaternionSlerp(const YQuaternion& a, const YQuaternion& b, float t);

// General inverse by cofactors. When the determinant is zero, too small
// to divide by or not finite, out becomes the identity and the result is
// false. out may be m.
bool MatrixInverse(YMatrix4& out, const YMatrix4& m);

// out = v x the upper 3 x 3 of m (no translation). out may be v.
void TransformNormal(YVector3& out, const YVector3& v, const YMatrix4& m);

void MatrixCopy(YMatrix4& out, const YMatrix4& m);
