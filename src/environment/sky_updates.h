// The per-frame calls the world makes on the water and the ambient sound;
// least bodies until those exist.
#pragma once

#include "core/math/vector3.h"
#include "environment/water_effects.h"
#include "environment/world_environment.h"
#include "world/position.h"

#include <cstdint>

class YorvuWorld;

inline void UpdateWater(YorvuWater& water, YorvuWorld& world, float elapsed, float wind)
{
    water.Update(world, elapsed, wind);
}
inline void SetWaterRain(YorvuWater& water, bool raining) { water.raining = raining; }

// Ambient sounds around the player; night when the sun is 5 degrees or more
// below the horizon.
inline void UpdateAmbientSounds(WorldEnvironment&, const YPosition&, float, const YVector3[3], bool) {}
// Weather sound by precipitation: 0 stops it at once, 1 loops rain, 2 snow.
inline void SetWeatherSound(WorldEnvironment&, int32_t) {}
