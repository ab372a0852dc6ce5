#pragma once

// View and projection matrices of a left-handed camera, in the device's
// layout (row vectors, translation in the last row), with the same values
// the device's helper library gives.

#include "core/math/matrix4.h"
#include "core/math/vector3.h"

// Looks from eye toward at with the given up direction.
YMatrix4 LookAtLH(const YVector3& eye, const YVector3& at, const YVector3& up);
// Perspective with a vertical field of view (radians); depth 0 at the near
// plane, 1 at the far plane.
YMatrix4 PerspectiveFovLH(float verticalFov, float aspect, float nearPlane, float farPlane);
// Orthographic projection of a width x height view centred on the origin.
YMatrix4 OrthoLH(float width, float height, float nearPlane, float farPlane);
// Translation by the vector.
YMatrix4 TranslationMatrix(const YVector3& offset);
// Rotation about z by angle (rows (cos, sin), (-sin, cos)).
YMatrix4 RotationZMatrix(float angle);
// a x b.
YMatrix4 MatrixProduct(const YMatrix4& a, const YMatrix4& b);
