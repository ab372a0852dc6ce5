// The world's ambient sound set, weather sounds, fog map and wind. Least
// bodies of the world environment until it is built: it loads nothing,
// samples no fog and keeps the wind still.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

class YSoundManager;
class DXTerrainContext;

class WorldEnvironment {
public:
    WorldEnvironment(YSoundManager* sounds_, int32_t a, int32_t b, int32_t c, int32_t d)
        : sounds(sounds_), ambient{a, b, c, d}
    {
    }
    bool Load(int32_t, DXTerrainContext*, const char*) { return true; }
    // The fog at a point of a sector: colour 0..255, distance and weight;
    // false while no fog map is loaded, the outputs untouched.
    bool SampleMap(int32_t sector, const YVector3& position, float colour[3], float& distance, float& weight) const
    {
        return false;
    }

    YSoundManager* sounds;
    int32_t ambient[4];
    // The particle effects move with it; nothing changes it.
    YVector3 wind;
};
