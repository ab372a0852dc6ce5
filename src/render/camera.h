// The game camera.
#pragma once

#include "core/math/vector3.h"

class DXCamera {
public:
    // Eases the camera toward the target and eye; a negative time step jumps.
    void UpdatePosition(const YVector3& target, const YVector3& eye, float timeStep);

    float nearSetting = 1.0f;
    float secondSetting = 3.0f;
    float fieldOfViewY = 0.7853982f;
    float aspect = 1.0f;
    float fieldOfViewX = 0.7853982f;
    YVector3 target{};
    YVector3 eye{};
};
