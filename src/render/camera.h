// The game camera.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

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

    // The follow camera's values the player's camera step reads and writes.
    static constexpr int32_t FollowMode = 1;
    int32_t mode = FollowMode;
    uint8_t eyeUnderWater = 0;
    float distance = 3.0f;
    float horizontalFov = 0.0f;
    float verticalFov = 1.134464f;
    float roll = 0.0f;
    // The standing-still flag, and the option that enables it.
    uint8_t controllerFlags[2] = {};
    float moveSpeed = 1.0f;
    float rotateSpeed = 0.5f;
    YVector3 angles;  // pitch, yaw, roll of the view direction
    YVector3 lookAt;
};
