// A local light remembered with a drawn object, so that later frames replay
// it without choosing again: the light's sector, its position in that
// sector's frame, radius, colour and the fade it was chosen with.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

struct RecordedLight {
    int32_t sector = 0;
    YVector3 position;
    float radius = 0.0f;
    float colour[4] = {};
    float fade = 0.0f;
};

// The most lights one object is drawn with.
constexpr int32_t LocalLightSlots = 4;
