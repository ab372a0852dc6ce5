/*
 * Implements the arithmetic of three-float vectors; results are built as a temporary before out is
 * assigned, so out may be an operand.
 */
#include "core/math/vector3.h"

#include "core/math/float_math.h"

YVector3 YVector3::Negated() const
{
    // Negating 0 would give -0, so zero components are replaced by +0.
    return YVector3(x != 0.0f ? -x : 0.0f,
                    y != 0.0f ? -y : 0.0f,
                    z != 0.0f ? -z : 0.0f);
}

void YVector3::Add(YVector3& out, const YVector3& other) const
{
    out = YVector3(x + other.x, y + other.y, z + other.z);
}

void YVector3::Subtract(YVector3& out, const YVector3& other) const
{
    out = YVector3(x - other.x, y - other.y, z - other.z);
}

void YVector3::Scale(YVector3& out, float s) const
{
    out = YVector3(x * s, y * s, z * s);
}

void YVector3::Divide(YVector3& out, float s) const
{
    // s is not checked: a zero s makes the factor infinite.
    Scale(out, 1.0f / s);
}

void YVector3::SetLength(float length)
{
    const float current = Length();
    // Avoids dividing by zero; there is no direction to scale.
    if (current == 0.0f)
        return;
    Scale(*this, length / current);
}

void YVector3::Cross(YVector3& out, const YVector3& other) const
{
    out = Vec3Cross(*this, other);
}

float YVector3::Length() const
{
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return 0.0f;
    return SqrtF(x * x + y * y + z * z);
}

YVector3 Vec3Cross(const YVector3& a, const YVector3& b)
{
    // The x axis crossed with the y axis gives (0, 0, 1).
    return YVector3(a.y * b.z - a.z * b.y,
                    a.z * b.x - a.x * b.z,
                    a.x * b.y - a.y * b.x);
}
