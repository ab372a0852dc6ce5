// The ambient sound set's names and its text definition files (".sns"): per
// biome and time of day the one-shot timing and distances and the weighted
// one-shot sound names.
#pragma once

#include "core/text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class YFileReader;

constexpr int32_t BiomeCount = 8;
constexpr uint8_t BiomeTown = 7;
constexpr uint8_t BiomeNone = 255;

// One biome at one time of day.
struct AmbientSoundParams {
    int32_t factor = 0;      // a one-shot plays with a chance of 1 in factor
    float frequency = 0.0f;  // seconds between two considerations of a one-shot
    int32_t minimumDistance = 0;
    int32_t maximumDistance = 0;
};

// Longest pick list of one biome: a file's weights beyond it are cut.
constexpr size_t MaxAmbientPicks = 65536;

// The weighted one-shots of one biome at one time of day: picks index names,
// each name appearing as often as its weight.
struct AmbientOneShots {
    std::vector<YTextLong> names;
    std::vector<int32_t> picks;
};

// "forest" .. "town" for 0..7, empty for any other index.
YTextLong GetBiomeName(int32_t index);
// "_winter", "_spring", "_summer", "_fall" for 0..3, "_" for another value.
YTextLong SeasonSuffix(int32_t season);
// "ambient_" + biome + "_day" or "_night" + season suffix (the bed's sound
// name; its definitions are this + ".sns").
YTextLong AmbientSetName(int32_t biome, bool night, int32_t season);

// Reads key/value pairs until the first empty key: the four parameter keys
// (any case) set params, any other key is a sound name with an integer
// weight. The reader's own item rules apply (TAB or line end ends an item,
// "/" comments).
void ReadAmbientDefinitions(YFileReader& reader, AmbientSoundParams& params, AmbientOneShots& oneShots);
