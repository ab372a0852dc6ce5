/*
 * Multiplies a point by a full 4x4 matrix and keeps w, so that the caller can do the perspective
 * division.
 */
#include "core/math/projection.h"

YVector4 TransformHomogeneous(const YVector3& p, const YMatrix4& m)
{
    return YVector4{p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
                    p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
                    p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14],
                    p.x * m.m[3] + p.y * m.m[7] + p.z * m.m[11] + m.m[15]};
}
