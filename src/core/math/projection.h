// The homogeneous transform of a point, beside the view and projection
// matrices it is used with.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "core/math/view_matrices.h"

struct YVector4 {
    float x, y, z, w;
};

// (p, 1) x m, without the division by w.
YVector4 TransformHomogeneous(const YVector3& p, const YMatrix4& m);
