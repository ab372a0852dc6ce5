// The per-frame calls the world makes on the water.
#pragma once

#include "core/math/vector3.h"
#include "environment/water_effects.h"
#include "world/position.h"

#include <cstdint>

class YorvuWorld;

inline void UpdateWater(YorvuWater& water, YorvuWorld& world, float elapsed, float wind)
{
    water.Update(world, elapsed, wind);
}
inline void SetWaterRain(YorvuWater& water, bool raining) { water.raining = raining; }

