// The world environment's data: the ambient map (biome and river loudness)
// and the fog map for "Environment", and for "Sound" the river, waterfall
// and weather loops, a bed of every biome, time of day and season with its
// definitions, and the one-shots the definitions name.
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"
#include "formats/ogg_writer.h"
#include "formats/sns_writer.h"

#include <cmath>

namespace {

constexpr float WorldUnits = 80.0f * 512.0f;

// A texel's distance from the lake, in texels of a map of that size.
float TexelsFromLake(uint32_t x, uint32_t y, uint32_t size)
{
    const float last = static_cast<float>(size - 1);
    const float lakeU = static_cast<float>(SampleLakeX) / WorldUnits * last;
    const float lakeV = last - static_cast<float>(SampleLakeZ) / WorldUnits * last;
    return std::hypot(static_cast<float>(x) - lakeU, static_cast<float>(y) - lakeV);
}

std::vector<uint8_t> Ogg(const std::vector<OggNote>& notes)
{
    OggPcm pcm;
    pcm.channels = 1;
    pcm.rate = 11025;
    AppendNotes(pcm, notes);
    return EncodeOggVorbis(pcm);
}

const char* const Biomes[8] = {"forest", "meadow", "mountain", "river", "lake", "desert", "wasteland", "town"};
const char* const Seasons[4] = {"winter", "spring", "summer", "fall"};

} // namespace

std::vector<PackFixtureFile> SampleAmbientMaps()
{
    // Forest everywhere but the lake's few texels; the river loudness falls
    // from full at the lake to nothing four texels away.
    const uint32_t size = SampleAmbientMapSize;
    ImageFixture ambient(size, size);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float d = TexelsFromLake(x, y, size);
            const uint32_t biome = d < 1.5f ? 4u : 0u;
            const uint32_t river = d < 4.0f ? static_cast<uint32_t>(255.0f * (1.0f - d / 4.0f)) : 0u;
            ambient.Set(x, y, 0xFF000000u | river << 16 | biome);
        }
    // A light fog of kind 0 everywhere (distance 2000, weight one half) and
    // a green fog patch in the far north-west.
    ImageFixture fog(64, 64, 0xFF006480u);
    fog.Fill(2, 2, 10, 10, 0xFF01C8C0u);
    return {{"ambient_map_2048.png", ambient.Png()}, {"fog_map.png", fog.Png()}};
}

std::vector<PackFixtureFile> SampleAmbientSounds()
{
    std::vector<PackFixtureFile> files;
    const std::vector<uint8_t> rush = Ogg({{70.0f, 1.0f, 0.3f}});
    for (const char* loop : {"river_01", "waterfall_01", "wind_01", "rain_01", "hail_01", "sleet_01", "snow_01"})
        files.push_back({std::string(loop) + ".ogg", rush});
    files.push_back({"bird_call.ogg", Ogg({{1800.0f, 0.08f, 0.4f}, {2200.0f, 0.1f, 0.4f}})});
    files.push_back({"branch_creak.ogg", Ogg({{150.0f, 0.2f, 0.3f}})});
    files.push_back({"owl_call.ogg", Ogg({{400.0f, 0.3f, 0.4f}, {0.0f, 0.1f, 0.0f}, {380.0f, 0.4f, 0.4f}})});

    SnsFile day;
    day.sounds = {{"bird_call", 3}, {"branch_creak", 1}};
    SnsFile night;
    night.frequency = "6";
    night.sounds = {{"owl_call", 1}};
    for (int32_t biome = 0; biome < 8; ++biome) {
        // A hum a biome of its own pitch, lower at night.
        const float pitch = 110.0f + 20.0f * static_cast<float>(biome);
        const std::vector<uint8_t> dayBed = Ogg({{pitch, 1.0f, 0.2f}});
        const std::vector<uint8_t> nightBed = Ogg({{pitch / 2.0f, 1.0f, 0.2f}});
        for (const char* season : Seasons) {
            const std::string stem = std::string("ambient_") + Biomes[biome];
            const std::string suffix = std::string("_") + season;
            files.push_back({stem + "_day" + suffix + ".ogg", dayBed});
            files.push_back({stem + "_night" + suffix + ".ogg", nightBed});
            files.push_back({stem + "_day" + suffix + ".sns", SnsBytes(day)});
            files.push_back({stem + "_night" + suffix + ".sns", SnsBytes(night)});
        }
    }
    return files;
}
