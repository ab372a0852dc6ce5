#pragma once

// 4x4 matrix of 16 floats stored row by row, used with row vectors
// (point x matrix); the translation is the last row (elements 12, 13, 14).
// The layout is the one the device and its helper library take unchanged.
// Left-handed; angles in radians.

#include "core/math/vector3.h"

struct YMatrix4 {
    float m[16];

    // Identity.
    YMatrix4();

    void SetIdentity();

    // out = point x this, w taken as 1 and no division.
    void TransformPoint(YVector3& out, const YVector3& point) const;

    // out = other x this. out may be this or other.
    void Multiply(YMatrix4& out, const YMatrix4& other) const;

    // In place. A singular matrix becomes the identity.
    void Invert();

    // Set to a rotation about Y (elements 0, 2, 8, 10 = cos, -sin, sin, cos).
    void SetRotationY(float angle);
    // Set to a rotation about X (elements 5, 6, 9, 10 = cos, sin, -sin, cos).
    void SetRotationX(float angle);

    // this = other x this.
    void PreMultiply(const YMatrix4& other) { Multiply(*this, other); }

    // this = rotation x this: the rotation is applied before the existing
    // transform, about the local axis.
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);

    // Rotation Z x X x Y x translation: roll (angles.z), then pitch
    // (angles.x), then yaw (angles.y), then the move to position.
    void SetTransform(const YVector3& position, const YVector3& angles);
};

static_assert(sizeof(YMatrix4) == 64, "YMatrix4 is 16 floats");

// Forms for bare arrays of 16 floats in the same layout.
void Matrix4x4SetIdentity(float* matrix);
void Matrix4x4TransformPoint(YVector3& out, const float* matrix, const YVector3& point);
// Set to a rotation about Z (elements 0, 1, 4, 5 = cos, sin, -sin, cos).
void Matrix4x4SetRotationZ(float* matrix, float angle);
