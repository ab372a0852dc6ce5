// The camera record of every view the client renders: the main world
// camera, the character-window portrait, the sun, shadow and precipitation
// views. It eases its eye and look-at point toward a target (across sector
// seams) and keeps the matrices and frustums of its last set-up.
//
// Platform-free: the device half of the set-up is DXRenderer::SetCamera.
// Each camera belongs to one thread: the main thread's frame, or its owner.
#pragma once

#include "core/math/frustum.h"
#include "core/math/matrix4.h"
#include "core/math/vector3.h"

#include <cstdint>

class alignas(16) DXCamera {
public:
    static constexpr int32_t FollowMode = 1;

    DXCamera();
    ~DXCamera() = default;

    // Stores the vertical field of view (radians) and derives the horizontal
    // one from it and the aspect.
    void SetFieldOfView(float verticalFov);
    // Eases the angles and the look-at point toward the target over dt
    // seconds (follow mode), or puts the eye at the target (free mode). A
    // negative dt snaps to the target; dt 0 keeps the camera where it is.
    void UpdatePosition(const YVector3& target, const YVector3& targetAngles, float dt);
    // The matrices and both frustums for the given render origin and clip
    // distances (the device half is DXRenderer::SetCamera).
    void SetMatrices(const YVector3& origin, float farDistance, float nearDistance);
    // The device's view transform: view x rollMatrix.
    YMatrix4 RolledView() const;

    int32_t mode = FollowMode;
    uint8_t updated = 0;
    uint8_t eyeUnderWater = 0;
    float scale = 1.0f;
    float distance = 3.0f;
    float horizontalFov = 0.0f;
    float verticalFov = 1.134464f;  // 65 degrees
    float aspect = 1.33f;
    float roll = 0.0f;
    float reserved = 0.0f;
    uint8_t controllerFlags[2] = {};
    float moveSpeed = 1.0f;
    float rotateSpeed = 0.5f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    YVector3 angles;      // pitch, yaw, roll of the view direction
    YVector3 eye;
    YVector3 direction;   // unit direction of angles
    YVector3 lookAt;
    YVector3 angleEase{1.0f, 1.0f, 1.0f};
    YVector3 positionEase{1.0f, 1.0f, 1.0f};
    YFrustum frustumLocal;
    YFrustum frustum;
    YMatrix4 viewProjectionLocal;
    YMatrix4 viewProjection;
    YMatrix4 view;
    YMatrix4 projection;
    YMatrix4 viewProjectionCopy;
    YMatrix4 rollMatrix;
};

// current + the share of the way to target that factor leaves after dt:
// the remaining distance shrinks to (1 - factor) every 0.1 s. A step that
// would move away from the target gives the target.
float EaseValue(float current, float target, float factor, float dt);
// EaseValue on angles reduced by 2 pi, turning the short way round.
float EaseAngle(float current, float target, float factor, float dt);
