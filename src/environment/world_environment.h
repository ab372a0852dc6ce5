// The world's ambient sound set and weather sounds.
#pragma once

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

    YSoundManager* sounds;
    int32_t ambient[4];
};
