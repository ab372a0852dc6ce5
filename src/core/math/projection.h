// Left-handed view and projection matrices in the device's row-vector form,
// and the homogeneous transform of a point: what the camera and the
// world-to-screen projection compute without the device.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"

struct YVector4 {
    float x, y, z, w;
};

// The view looking from eye at `at` with the up direction.
YMatrix4 LookAtLH(const YVector3& eye, const YVector3& at, const YVector3& up);
// Vertical field of view in radians; depth 0 at zn, 1 at zf.
YMatrix4 PerspectiveFovLH(float fieldOfViewY, float aspect, float zn, float zf);
// (p, 1) x m.
YVector4 TransformHomogeneous(const YVector3& p, const YMatrix4& m);
// a x b.
YMatrix4 MatrixProduct(const YMatrix4& a, const YMatrix4& b);
