/*
 * Angles are folded into a quarter turn either side of zero and put through two short polynomials,
 * and the quaternion builder feeds its half angles through the same path. Matrices are sixteen
 * floats used with row vectors, so the translation sits in elements 12 to 14 and the first factor
 * of a product acts first. Nothing is kept between calls. The inverse and the normal transform
 * gather what they need in locals before writing, because their output may be their input.
 */
#include "world/collision/transform_math.h"

#include "core/math/angles.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {
constexpr float kHalfPi = 1.57079633f;
constexpr double kTwoPiDouble = 6.283185307179586;

// One angle reduced to [-pi/2, pi/2]; sign is -1 when the cosine is to be
// negated after the fold.
float FoldAngle(float angle, float& cosineSign)
{
    // The reduction in double keeps large angles exact enough.
    float a = static_cast<float>(std::remainder(static_cast<double>(angle), kTwoPiDouble));
    cosineSign = 1.0f;
    // Mirroring about a quarter turn keeps the sine and negates the cosine, so only the cosine
    // needs a sign. For 2.5 the folded angle is 0.6416 with sign -1, giving sine 0.598 and cosine
    // -0.801. A NaN fails both comparisons and passes on unchanged.
    if (a > kHalfPi) {
        a = Pi - a;
        cosineSign = -1.0f;
    } else if (a < -kHalfPi) {
        a = -Pi - a;
        cosineSign = -1.0f;
    }
    return a;
}

// Minimax polynomials on [-pi/2, pi/2].
float SinPolynomial(float a)
{
    // Nested evaluation in the square, with one final factor a: the result is exactly odd, and a
    // zero angle gives a zero sine.
    const float a2 = a * a;
    return (((((-2.3889859e-08f * a2 + 2.7525562e-06f) * a2 - 0.00019840874f) * a2 + 0.0083333310f) * a2 -
             0.16666667f) * a2 + 1.0f) * a;
}

float CosPolynomial(float a)
{
    // Only even powers occur, so the sign of a has no effect and a zero angle gives exactly 1.
    const float a2 = a * a;
    return ((((-2.6051615e-07f * a2 + 2.4760495e-05f) * a2 - 0.0013888378f) * a2 + 0.041666638f) * a2 - 0.5f) *
               a2 + 1.0f;
}

} // namespace

void VectorSinCos(float sines[4], float cosines[4], const float angles[4])
{
    for (int i = 0; i < 4; ++i)
        ScalarSinCos(sines[i], cosines[i], angles[i]);
}

void ScalarSinCos(float& sine, float& cosine, float angle)
{
    float sign = 1.0f;
    const float a = FoldAngle(angle, sign);
    sine = SinPolynomial(a);
    cosine = sign * CosPolynomial(a);
}

void MatrixMultiply(YMatrix4& out, const YMatrix4& a, const YMatrix4& b)
{
    // YMatrix4::Multiply(out, other) gives other x this.
    b.Multiply(out, a);
}

void ScalingMatrix(YMatrix4& out, float sx, float sy, float sz)
{
    out.SetIdentity();
    out.m[0] = sx;
    out.m[5] = sy;
    out.m[10] = sz;
}

void TranslationMatrix(YMatrix4& out, float x, float y, float z)
{
    out.SetIdentity();
    out.m[12] = x;
    out.m[13] = y;
    out.m[14] = z;
}

YQuaternion QuaternionFromAngles(float pitch, float yaw, float roll)
{
    // A unit quaternion holds the sine and cosine of half the rotation angle. The fourth slot only
    // fills the array that VectorSinCos expects, and its results are not used. A yaw of pi/2 alone
    // gives sy = cy = 0.7071 and the quaternion (0, 0.7071, 0, 0.7071).
    const float halves[4] = {pitch * 0.5f, yaw * 0.5f, roll * 0.5f, 0.0f};
    float s[4];
    float c[4];
    VectorSinCos(s, c, halves);
    const float sp = s[0], cp = c[0];
    const float sy = s[1], cy = c[1];
    const float sr = s[2], cr = c[2];

    YQuaternion q;
    q.x = cy * sp * cr + sy * cp * sr;
    q.y = sy * cp * cr - cy * sp * sr;
    q.z = cy * cp * sr - sy * sp * cr;
    q.w = cy * cp * cr + sy * sp * sr;
    return q;
}

YQuaternion QuaternionFromMatrix(const YMatrix4& matrix)
{
    const float* m = matrix.m;
    const float m00 = m[0], m01 = m[1], m02 = m[2];
    const float m10 = m[4], m11 = m[5], m12 = m[6];
    const float m20 = m[8], m21 = m[9], m22 = m[10];
    YQuaternion q;
    const float trace = m00 + m11 + m22;
    // For a rotation matrix trace + 1 equals 4w^2, so s is 4w and dividing by it is sound only
    // while w is clearly above zero. The identity has trace 3, hence s = 4 and w = 1. Near a half
    // turn w vanishes and a branch below divides by the largest of x, y and z instead.
    if (trace + 1.0f > 1e-7f) {
        const float s = 2.0f * std::sqrt(trace + 1.0f);
        q.x = (m12 - m21) / s;
        q.y = (m20 - m02) / s;
        q.z = (m01 - m10) / s;
        q.w = 0.25f * s;
    } else if (m00 >= m11 && m00 >= m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
        q.w = (m12 - m21) / s;
    } else if (m11 >= m22) {
        // A half turn about y has the diagonal (-1, 1, -1): the trace is -1, this branch is taken,
        // s = 4 and the result is (0, 1, 0, 0).
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
        q.w = (m20 - m02) / s;
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
        q.w = (m01 - m10) / s;
    }
    // Rounding in the matrix elements can leave the length slightly off one, while
    // MatrixFromQuaternion relies on a unit quaternion.
    NormalizeQuaternion(q);
    return q;
}

bool MatrixInverse(YMatrix4& out, const YMatrix4& matrix)
{
    const float* m = matrix.m;
    // Collected apart from out, since out may be the input and every cofactor reads the original
    // elements.
    float inv[16];

    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    // Expansion along the first row: its cofactors are inv[0], inv[4], inv[8] and inv[12] because
    // inv already holds the transposed cofactors. Scaling by (2, 4, 5) gives inv[0] = 20 and a
    // determinant of 40, so the first element ends as 0.5. The test below is negated so that a NaN
    // determinant also fails.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // A zero, subnormal or non-finite determinant has no usable reciprocal.
    if (!(std::fabs(det) >= FLT_MIN) || !std::isfinite(det)) {
        out.SetIdentity();
        return false;
    }
    const float r = 1.0f / det;
    for (int i = 0; i < 16; ++i) {
        inv[i] *= r;
        // A product can still overflow after a usable determinant. out has not been written yet,
        // so the caller gets the identity and never a partly scaled matrix.
        if (!std::isfinite(inv[i])) {
            out.SetIdentity();
            return false;
        }
    }
    std::memcpy(out.m, inv, sizeof(inv));
    return true;
}

void TransformNormal(YVector3& out, const YVector3& v, const YMatrix4& matrix)
{
    const float* m = matrix.m;
    // Read before the first write, as out may be v. The result takes on any scale in the matrix
    // and is not brought back to unit length.
    const float x = v.x, y = v.y, z = v.z;
    out.x = x * m[0] + y * m[4] + z * m[8];
    out.y = x * m[1] + y * m[5] + z * m[9];
    out.z = x * m[2] + y * m[6] + z * m[10];
}

void MatrixCopy(YMatrix4& out, const YMatrix4& m)
{
    std::memcpy(out.m, m.m, sizeof(out.m));
}
