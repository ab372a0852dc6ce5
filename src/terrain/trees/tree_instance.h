// One placed tree of a forest: base position (in the runtime coordinate
// system), scale, rotation about the up axis and the bounding sphere the
// forest computes from its model.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

namespace Arbor {

class CInstance {
public:
    // Stores the angle, a negative one as fmod(angle, 2 pi) + 2 pi, and its
    // sine and cosine.
    void SetRotation(float angle);

    // Position x, y, z, then scale, then rotation, each by "less than".
    bool operator<(const CInstance& other) const;
    // Position, scale and rotation all equal.
    bool SamePlacement(const CInstance& other) const;

    YVector3 position;
    float scale = 1.0f;
    float rotation = 0.0f;
    YVector3 sphereCentre;
    float sphereRadius = 0.0f;
    // sin, cos, -sin of the stored rotation.
    float rotationTrig[3] = {0.0f, 1.0f, -0.0f};
    int32_t species = 0;
    int32_t id = 0;
    // Non-zero: left out of the tree pick query.
    uint8_t flag = 0;
};

} // namespace Arbor
