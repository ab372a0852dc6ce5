#pragma once

#include "core/math/vector3.h"

// Plane n.p + d = 0, stored as the distance term followed by the normal
// (16 bytes; an empty plane is all zero).
struct YPlane {
    float d = 0.0f;
    YVector3 n;

    // Signed value n.p + d.
    float Evaluate(const YVector3& p) const { return n.x * p.x + n.y * p.y + n.z * p.z + d; }
};

static_assert(sizeof(YPlane) == 16, "YPlane is four floats");
