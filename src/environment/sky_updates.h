// The per-frame calls the world makes on the sky, water and ambient sound;
// least bodies until those exist.
#pragma once

#include "core/math/vector3.h"
#include "environment/sky_objects.h"
#include "environment/water_effects.h"
#include "environment/world_environment.h"
#include "world/position.h"

#include <cstdint>

class YGameClock;
class YorvuWorld;

// Sun and moon position, brightness and elevation from the game date and time.
inline void UpdateSun(YorvuSun&, const YGameClock&) {}
// The moon also takes the sun's brightness and elevation.
inline void UpdateMoon(YorvuMoon&, const YGameClock&, const YorvuSun&) {}
// The sun's elevation above the horizon in degrees.
inline float SunElevationDegrees(const YorvuSun&) { return 45.0f; }
inline void UpdateSkyDome(DXSkyDome&, const YGameClock&, const YorvuSun&) {}
// Lighting of the clouds from the sun's direction and colour and an ambient
// grey of the sun's brightness.
inline void UpdateClouds(DXClouds&, const YorvuSun&) {}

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
