#include "core/math/projection.h"

#include <cmath>

namespace {

YVector3 Normalised(const YVector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? YVector3(v.x / length, v.y / length, v.z / length) : v;
}

YVector3 Cross(const YVector3& a, const YVector3& b)
{
    return YVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const YVector3& a, const YVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

YMatrix4 LookAtLH(const YVector3& eye, const YVector3& at, const YVector3& up)
{
    const YVector3 zaxis = Normalised(YVector3(at.x - eye.x, at.y - eye.y, at.z - eye.z));
    const YVector3 xaxis = Normalised(Cross(up, zaxis));
    const YVector3 yaxis = Cross(zaxis, xaxis);
    YMatrix4 m;
    m.m[0] = xaxis.x; m.m[1] = yaxis.x; m.m[2] = zaxis.x; m.m[3] = 0.0f;
    m.m[4] = xaxis.y; m.m[5] = yaxis.y; m.m[6] = zaxis.y; m.m[7] = 0.0f;
    m.m[8] = xaxis.z; m.m[9] = yaxis.z; m.m[10] = zaxis.z; m.m[11] = 0.0f;
    m.m[12] = -Dot(xaxis, eye);
    m.m[13] = -Dot(yaxis, eye);
    m.m[14] = -Dot(zaxis, eye);
    m.m[15] = 1.0f;
    return m;
}

YMatrix4 PerspectiveFovLH(float fieldOfViewY, float aspect, float zn, float zf)
{
    const float yScale = 1.0f / std::tan(fieldOfViewY / 2.0f);
    const float xScale = yScale / aspect;
    YMatrix4 m;
    for (float& v : m.m)
        v = 0.0f;
    m.m[0] = xScale;
    m.m[5] = yScale;
    m.m[10] = zf / (zf - zn);
    m.m[11] = 1.0f;
    m.m[14] = -zn * zf / (zf - zn);
    return m;
}

YVector4 TransformHomogeneous(const YVector3& p, const YMatrix4& m)
{
    return YVector4{p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
                    p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
                    p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14],
                    p.x * m.m[3] + p.y * m.m[7] + p.z * m.m[11] + m.m[15]};
}

YMatrix4 MatrixProduct(const YMatrix4& a, const YMatrix4& b)
{
    YMatrix4 out;
    b.Multiply(out, a);
    return out;
}
