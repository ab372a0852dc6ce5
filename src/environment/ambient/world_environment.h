// The world's surroundings that are not terrain: the biome and river map
// under the player, the fog map, and the sounds that go with them (the
// biomes' day and night beds, the river, weighted one-shots, three
// waterfalls and the weather loops).
//
// Threads: constructed and loaded on the world loader thread before the
// world reaches the frame; updated, sampled and its weather sound set on the
// main thread under the engine lock. No lock of its own.
#pragma once

#include "core/math/vector3.h"
#include "environment/ambient/ambient_definitions.h"
#include "world/position.h"

#include <cstdint>
#include <vector>

class YPacker;
class YSoundManager;
struct IDirect3DDevice9;

class WorldEnvironment {
public:
    static constexpr int32_t BedFadeMs = 10000;
    // Squared distance under which a waterfall emitter stays where it is.
    static constexpr float WaterfallKeepDistanceSq = 10000.0f;
    static constexpr float FogDistanceScale = 5100.0f;

    // All sixteen parameter records take these values.
    WorldEnvironment(YSoundManager* soundManager, int32_t frequency, int32_t factor, int32_t minimumDistance,
                     int32_t maximumDistance);
    // Silences the beds and the river (they keep playing at volume 0) and
    // releases the waterfalls, which follow its emitters; the weather
    // sounds are left alone.
    ~WorldEnvironment();
    WorldEnvironment(const WorldEnvironment&) = delete;
    WorldEnvironment& operator=(const WorldEnvironment&) = delete;

    // The maps from the "Environment" pack, the river, waterfall and weather
    // sounds, then the season's ambient set; false (after a warning) on a
    // missing map or weather sound, false without a device.
    bool Load(int32_t season, IDirect3DDevice9* device);
    // The river, waterfall and weather sounds; false after a warning when one
    // cannot be made (the river fails silently).
    bool LoadWeatherSounds();
    // Every biome's day and night bed and definitions from the "Sound" pack;
    // a missing definition file is a warning only.
    void LoadAmbientSet(int32_t season);

    // Maps from locked A8R8G8B8 texels (pitch in bytes): red becomes the
    // river map and blue the biome map; the fog map keeps the texels.
    void SetAmbientMap(const uint8_t* texels, int32_t width, int32_t height, int32_t pitch);
    void SetFogMap(const uint8_t* texels, int32_t width, int32_t height, int32_t pitch);

    // Per frame while a player exists: beds, one-shots and river, then the
    // waterfalls moved to the three candidate points.
    void UpdateAmbientSounds(const YPosition& listener, float elapsed, const YVector3 candidates[3],
                             uint8_t townFlag, bool night);
    void UpdateAmbientBeds(const YPosition& listener, float elapsed, uint8_t townFlag, bool night);
    // True when a one-shot was started.
    bool TriggerAmbientOneShot(float elapsed, uint8_t biome, bool night);
    // Precipitation 1 (rain) loops the first rain sound; 0 (none) stops the
    // current precipitation sound; other values leave it.
    void SetWeatherSound(int32_t precipitationType);

    // The fog at a local point of a sector: colour 0..255, distance in world
    // units and weight 0..1; false, the outputs untouched, without a fog map.
    bool SampleMap(int32_t sector, const YVector3& position, float colour[3], float& distance,
                   float& weight) const;
    // The biome or river map's value 0..255 at a position; 1.0 without a map.
    float SampleByteMap(const YPosition& position, const std::vector<uint8_t>& map, bool bilinear) const;

    // The soundManager's lists (1 plain, 4 positional) that the indices
    // below address; not owned.
    YSoundManager* sounds;
    AmbientSoundParams dayParams[BiomeCount];
    AmbientSoundParams nightParams[BiomeCount];
    float oneShotTimer = 0.0f;
    // The particle effects move with it; nothing changes it.
    YVector3 wind;
    std::vector<uint8_t> biomeMap; // row-major, row 0 first; empty until loaded
    std::vector<uint8_t> riverMap;
    int32_t ambientWidth = 0;
    int32_t ambientHeight = 0;
    int32_t dayBeds[BiomeCount] = {};
    int32_t nightBeds[BiomeCount] = {};
    AmbientOneShots dayOneShots[BiomeCount];
    AmbientOneShots nightOneShots[BiomeCount];
    int32_t rainSounds[3] = {};
    int32_t windSounds[3] = {};
    int32_t snowSound = 0;
    int32_t sleetSound = 0;
    int32_t hailSound = 0;
    int32_t precipitationSound = 0;
    uint8_t precipitationPlaying = 0;
    int32_t riverSound = 0;
    // -1 until loaded: the destructor releases only what this object loaded.
    int32_t waterfallSounds[3] = {-1, -1, -1};
    // The waterfall sounds follow these: fixed addresses for the object's life.
    YVector3 waterfallEmitters[3];
    YVector3 zeroVelocity;
    std::vector<uint32_t> fogMap; // A8R8G8B8, row-major; empty until loaded
    int32_t fogWidth = 0;
    int32_t fogHeight = 0;

private:
    // Fades a bed in over 10 s unless it plays and is not fading out; logs
    // the start.
    void StartBed(int32_t index);
    // Decodes the pack's image into A8R8G8B8 texels on the device and hands
    // them to set; false after its warnings.
    bool LoadMap(YPacker& pack, IDirect3DDevice9* device, bool fog);
    // The listener's place on a map of that size: integer corner and
    // fractions, both clamped to the map.
    void MapPoint(int32_t sector, float x, float z, int32_t width, int32_t height, int32_t& iu, int32_t& iv,
                  float& fx, float& fz) const;
};
