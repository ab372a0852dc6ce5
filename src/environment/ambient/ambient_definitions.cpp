/*
 * Builds the names of ambient sound sets and turns their key/value definition text into timing
 * parameters and a weighted pick list. AmbientSetName joins the biome, time of day and season
 * pieces, so biome 0 at night in season 1 gives "ambient_forest_night_spring".
 * ReadAmbientDefinitions fills the two records that its caller passes in.
 */
#include "environment/ambient/ambient_definitions.h"

#include "core/files/file_reader.h"

#include <cstdlib>

namespace {

const char* const BiomeNames[BiomeCount] = {"forest", "meadow", "mountain", "river",
                                            "lake",   "desert", "wasteland", "town"};
const char* const SeasonNames[4] = {"winter", "spring", "summer", "fall"};

bool SameKey(const YTextLong& key, const char* name) { return TextEqualsNoCase(key.c_str(), name); }

} // namespace

YTextLong GetBiomeName(int32_t index)
{
    if (index < 0 || index >= BiomeCount)
        return YTextLong();
    return YTextLong(BiomeNames[index]);
}

YTextLong SeasonSuffix(int32_t season)
{
    YTextLong suffix("_");
    if (season >= 0 && season < 4)
        suffix.Append(SeasonNames[season]);
    return suffix;
}

YTextLong AmbientSetName(int32_t biome, bool night, int32_t season)
{
    YTextLong name("ambient_");
    name.Append(GetBiomeName(biome).c_str());
    name.Append(night ? "_night" : "_day");
    name.Append(SeasonSuffix(season).c_str());
    return name;
}

// Overwrites only the parameters whose keys occur, so the caller's defaults survive for the rest.
// Sounds are appended to whatever oneShots already holds.
void ReadAmbientDefinitions(YFileReader& reader, AmbientSoundParams& params, AmbientOneShots& oneShots)
{
    for (;;) {
        YTextLong pair[2];
        if (!reader.ReadLines(2, pair) || pair[0].Length() == 0)
            return;
        const YTextLong& key = pair[0];
        const char* value = pair[1].c_str();
        if (SameKey(key, "AmbientFrequency")) {
            params.frequency = static_cast<float>(std::atof(value));
        } else if (SameKey(key, "AmbientFactor")) {
            params.factor = std::atoi(value);
        } else if (SameKey(key, "MinAmbientDist")) {
            params.minimumDistance = std::atoi(value);
        } else if (SameKey(key, "MaxAmbientDist")) {
            params.maximumDistance = std::atoi(value);
        } else {
            // The name's position is taken before the push, so picks can refer to it.
            const int32_t index = static_cast<int32_t>(oneShots.names.size());
            oneShots.names.push_back(key);
            const int32_t weight = std::atoi(value);
            // Weights 3 and 1 give picks 0, 0, 0, 1, a 3 in 4 chance for the first name. A weight
            // of 0 or less keeps the name but adds no pick.
            for (int32_t i = 0; i < weight && oneShots.picks.size() < MaxAmbientPicks; ++i)
                oneShots.picks.push_back(index);
        }
    }
}
