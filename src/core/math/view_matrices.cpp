/*
 * Builds view, projection and simple placement matrices for row vectors, and multiplies them in
 * reading order.
 */
#include "core/math/view_matrices.h"

#include "core/math/float_math.h"

namespace {

float Dot(const YVector3& a, const YVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

YVector3 Normalised(const YVector3& v)
{
    const float length = v.Length();
    return length > 0.0f ? YVector3(v.x / length, v.y / length, v.z / length) : v;
}

YMatrix4 Zero()
{
    // The constructor sets the identity, whose element 15 would otherwise add 1 to w in the
    // perspective matrix.
    YMatrix4 m;
    for (float& e : m.m)
        e = 0.0f;
    return m;
}

} // namespace

YMatrix4 LookAtLH(const YVector3& eye, const YVector3& at, const YVector3& up)
{
    // The axes go into the columns, and the last row moves eye to the origin. If up is parallel to
    // the view direction, x and y become zero vectors.
    const YVector3 z = Normalised(YVector3(at.x - eye.x, at.y - eye.y, at.z - eye.z));
    const YVector3 x = Normalised(Vec3Cross(up, z));
    const YVector3 y = Vec3Cross(z, x);
    YMatrix4 m;
    m.m[0] = x.x;
    m.m[1] = y.x;
    m.m[2] = z.x;
    m.m[4] = x.y;
    m.m[5] = y.y;
    m.m[6] = z.y;
    m.m[8] = x.z;
    m.m[9] = y.z;
    m.m[10] = z.z;
    m.m[12] = -Dot(x, eye);
    m.m[13] = -Dot(y, eye);
    m.m[14] = -Dot(z, eye);
    return m;
}

YMatrix4 PerspectiveFovLH(float verticalFov, float aspect, float nearPlane, float farPlane)
{
    YMatrix4 m = Zero();
    const float yScale = 1.0f / TanFloat(verticalFov * 0.5f);
    m.m[0] = yScale / aspect;
    m.m[5] = yScale;
    // With near 1 and far 101, elements 10 and 14 are 1.01 and -1.01: z = 1 gives 0, and z = 101
    // gives 101, which divided by w = 101 is 1.
    m.m[10] = farPlane / (farPlane - nearPlane);
    m.m[11] = 1.0f;
    m.m[14] = -nearPlane * farPlane / (farPlane - nearPlane);
    return m;
}

YMatrix4 OrthoLH(float width, float height, float nearPlane, float farPlane)
{
    YMatrix4 m;
    m.m[0] = 2.0f / width;
    m.m[5] = 2.0f / height;
    m.m[10] = 1.0f / (farPlane - nearPlane);
    m.m[14] = nearPlane / (nearPlane - farPlane);
    return m;
}

YMatrix4 TranslationMatrix(const YVector3& offset)
{
    YMatrix4 m;
    m.m[12] = offset.x;
    m.m[13] = offset.y;
    m.m[14] = offset.z;
    return m;
}

YMatrix4 RotationZMatrix(float angle)
{
    YMatrix4 m;
    Matrix4x4SetRotationZ(m.m, angle);
    return m;
}

YMatrix4 MatrixProduct(const YMatrix4& a, const YMatrix4& b)
{
    YMatrix4 out;
    // Multiply puts its argument on the left, hence the swapped operands.
    b.Multiply(out, a);
    return out;
}
