// The camera record of one forest for one pass: position and level-of-detail
// reference point, the matrices, the angles, the frustum with its corners,
// and the camera-facing matrix of the leaf cards. Matrices row by row.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

struct TreeCameraState {
    TreeCameraState();

    // Recomputes everything but the reference point from the camera; false
    // (nothing recomputed) when every input equals the stored one.
    bool Update(const YVector3& position, const float projection[16], const float view[16], float nearDistance,
                float farDistance);
    // The reference point when its flag is set, else the position.
    const YVector3& LodReference() const { return useReference ? reference : position; }
    // Sphere against the six planes: 0 inside, 1 intersecting, 2 outside.
    int32_t TestSphere(const YVector3& centre, float radius) const;

    YVector3 position;
    YVector3 reference;
    bool useReference = false;
    float projection[16];
    float view[16];
    float nearDistance = 1.0f;
    float farDistance = 100.0f;
    YVector3 direction;
    float viewProjection[16];
    float azimuth = 0.0f;
    float pitch = 0.0f;
    // {a, b, c, d}: a x + b y + c z + d >= 0 inside.
    float planes[6][4] = {};
    YVector3 corners[8];
    YVector3 cornerMinimum;
    YVector3 cornerMaximum;
    float facing[16];
};
