/*
 * Builds and combines 4x4 float matrices: identity, rotations about the axes, product, inverse and
 * point transform. The helpers in the anonymous namespace each return a fresh rotation, and the
 * Rotate methods hand it to Multiply, which puts it in front of the current matrix. SetTransform
 * relies on that order: it writes the translation first and then multiplies the rotations in front
 * of it.
 */
#include "core/math/matrix4.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/math/float_math.h"

namespace {

// The constructor gives the identity, so four elements suffice. A quarter turn sends (0, 1, 0) to
// (0, 0, 1) through elements 5 and 6.
YMatrix4 RotationX(float angle)
{
    YMatrix4 r;
    const float c = CosF(angle);
    const float s = SinF(angle);
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

YMatrix4 RotationZ(float angle)
{
    YMatrix4 r;
    Matrix4x4SetRotationZ(r.m, angle);
    return r;
}

YMatrix4 RotationY(float angle)
{
    YMatrix4 r;
    r.SetRotationY(angle);
    return r;
}

} // namespace

YMatrix4::YMatrix4()
{
    Matrix4x4SetIdentity(m);
}

void YMatrix4::SetIdentity()
{
    Matrix4x4SetIdentity(m);
}

void YMatrix4::TransformPoint(YVector3& out, const YVector3& point) const
{
    Matrix4x4TransformPoint(out, m, point);
}

void YMatrix4::Multiply(YMatrix4& out, const YMatrix4& other) const
{
    // Gathered in a separate array because out may be one of the operands, whose elements are read
    // until the last sum is done.
    float product[16];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += other.m[row * 4 + k] * m[k * 4 + col];
            product[row * 4 + col] = sum;
        }
    }
    std::memcpy(out.m, product, sizeof(product));
}

// Gauss-Jordan elimination with partial pivoting on a copy A, applied alike
// to an identity B that ends as the inverse. A pivot that is zero, below the
// normal float range or not finite (NaN or infinity in the column) means the
// matrix has no usable inverse; it then becomes the identity.
void YMatrix4::Invert()
{
    float a[4][4];
    float b[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            a[row][col] = m[row * 4 + col];
            b[row][col] = row == col ? 1.0f : 0.0f;
        }
    }

    for (int c = 0; c < 4; ++c) {
        int pivotRow = c;
        float best = AbsF(a[c][c]);
        // A NaN loses the > comparison below and would go unnoticed in the pivot search, so
        // finiteness is tracked separately.
        bool finite = std::isfinite(best);
        for (int r = c + 1; r < 4; ++r) {
            const float v = AbsF(a[r][c]);
            if (!std::isfinite(v))
                finite = false;
            if (v > best) {
                best = v;
                pivotRow = r;
            }
        }
        if (!finite || !(best >= FLT_MIN)) {
            SetIdentity();
            return;
        }

        if (pivotRow != c) {
            for (int col = 0; col < 4; ++col) {
                float t = a[c][col];
                a[c][col] = a[pivotRow][col];
                a[pivotRow][col] = t;
                t = b[c][col];
                b[c][col] = b[pivotRow][col];
                b[pivotRow][col] = t;
            }
        }

        // Kept in a local: a[c][c] itself becomes 1 during the loop, while b and the later columns
        // still need the original divisor.
        const float pivot = a[c][c];
        for (int col = 0; col < 4; ++col) {
            a[c][col] /= pivot;
            b[c][col] /= pivot;
        }

        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            // Read before the inner loop, which overwrites a[r][c] when col reaches c.
            const float f = a[r][c];
            for (int col = 0; col < 4; ++col) {
                a[r][col] -= f * a[c][col];
                b[r][col] -= f * b[c][col];
            }
        }
    }

    // m is replaced after all four pivots have passed; until then the work stays in a and b.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            m[row * 4 + col] = b[row][col];
}

void YMatrix4::SetRotationY(float angle)
{
    SetIdentity();
    const float c = CosF(angle);
    const float s = SinF(angle);
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void YMatrix4::SetRotationX(float angle)
{
    *this = RotationX(angle);
}

void YMatrix4::RotateX(float angle)
{
    Multiply(*this, RotationX(angle));
}

void YMatrix4::RotateY(float angle)
{
    Multiply(*this, RotationY(angle));
}

void YMatrix4::RotateZ(float angle)
{
    Multiply(*this, RotationZ(angle));
}

// Each Rotate call multiplies from the left, so the call made last acts first on a point. The
// rotations have 0, 0, 0, 1 as their last row, which leaves elements 12 to 14 as set here.
void YMatrix4::SetTransform(const YVector3& position, const YVector3& angles)
{
    SetIdentity();
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    RotateY(angles.y);
    RotateX(angles.x);
    RotateZ(angles.z);
}

void Matrix4x4SetIdentity(float* matrix)
{
    // The multiples of 5 (0, 5, 10, 15) are the diagonal.
    for (int i = 0; i < 16; ++i)
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Matrix4x4TransformPoint(YVector3& out, const float* matrix, const YVector3& point)
{
    // Copied first, since out may be the same object as point.
    const float x = point.x;
    const float y = point.y;
    const float z = point.z;
    out.x = x * matrix[0] + y * matrix[4] + z * matrix[8] + matrix[12];
    out.y = x * matrix[1] + y * matrix[5] + z * matrix[9] + matrix[13];
    out.z = x * matrix[2] + y * matrix[6] + z * matrix[10] + matrix[14];
}

void Matrix4x4SetRotationZ(float* matrix, float angle)
{
    Matrix4x4SetIdentity(matrix);
    const float c = CosF(angle);
    const float s = SinF(angle);
    matrix[0] = c;
    matrix[1] = s;
    matrix[4] = -s;
    matrix[5] = c;
}
