// The small wandering wind that drifts the snow flakes near the camera: a
// horizontal heading that blends towards a target picked now and then, and
// a strength that blends from 0 towards a random target. Uses the C
// runtime's rand.
#pragma once

#include "core/math/vector3.h"

struct PrecipitationWind {
    YVector3 wind;
    YVector3 heading{0.0f, 0.0f, 1.0f};
    float startStrength = 0.0f;
    float targetStrength = 0.0f;
    float strengthBlend = 0.0f;
    float strengthRate = 0.05f;
    float maximumStrength = 2.0f;
    float headingSpread = 1.0f;
    float headingAngle = 0.0f;
    float committedHeading = 0.0f;
    float targetHeading = 0.0f;
    float headingBlend = 0.0f;
    float headingRate = 0.2f;

    // Target strength u x the maximum, then a first target heading.
    void Start();
    // The heading blended so far becomes the committed one; the new target
    // lies within half the spread either way.
    void PickHeading();
    void Update(float dt);
};
