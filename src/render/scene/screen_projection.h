// World-to-screen projection for the interface's labels and markers, the
// size of a box on screen, and the seat heights of riders by mount class.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/frustum.h"
#include "core/math/matrix4.h"
#include "core/math/vector3.h"

#include <cstdint>

// The camera as the projection reads it: eye and look-at point (in the
// player's sector frame), tilt about the view axis, vertical field of view
// and aspect.
struct ScreenProjectionCamera {
    YVector3 eye{0.0f, 0.0f, 0.0f};
    YVector3 lookAt{0.0f, 0.0f, 1.0f};
    float tilt = 0.0f;
    float fieldOfViewY = 0.7853982f;
    float aspect = 1.0f;
};

// Projects p (in the player's sector frame) with the camera's view, a turn
// about z by its tilt, and a projection of near 1 and far 1000; x and y are
// screen fractions (0, 0 top left). False when |w| < 0.0001 (nothing
// written), or when the point is off screen or behind the camera (edges
// count as on screen); x and y are written in both cases.
bool ProjectToScreen(const YVector3& p, const ScreenProjectionCamera& camera, float& x, float& y);

// The box moved by offset, seen through viewProjection: false when it lies
// outside the frustum; else its 8 corners divided by w give the extents in
// x and y, and the size in pixels is the larger of (x extent x halfWidth)
// and (y extent x halfHeight). True when that size is above threshold. A
// box reaching the eye's plane (w at or below 0 at a corner) is as large as
// the screen allows: true, size unbounded. size, when given, receives it
// (0 outside the frustum).
bool ProjectedSizeAbove(const YBoundingVolume& box, const YVector3& offset, const YFrustum& frustum,
                        const YMatrix4& viewProjection, float halfWidth, float halfHeight, float threshold,
                        float* size = nullptr);

// The height of a rider's seat above the seat bone by the mount's class:
// 50016 -0.18, 50017 -0.12, 50024 and 50025 -0.05, any other 0.
float GetEffectHeightOffset(int32_t mountClassId);
