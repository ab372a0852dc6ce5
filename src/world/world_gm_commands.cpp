// A game master's "*" lines: the words the client runs itself.
#include "core/game_options.h"
#include "core/text.h"
#include "environment/sky/celestial_body.h"
#include "environment/sky/sky_dome.h"
#include "world/world.h"

#include <cstdlib>

namespace {

enum class SkyField { Longitude, Latitude };

// Writes one angle to the options, the sky dome, the sun and the moon, so that they agree. Any
// that do not exist are skipped. FinishEnteringWorld reads the options when it has to build a
// default sky.
void SetSkyField(YorvuWorld& world, SkyField field, float degrees)
{
    if (world.options != nullptr)
        (field == SkyField::Longitude ? world.options->longitude : world.options->latitude) = degrees;
    if (world.skyDome != nullptr)
        (field == SkyField::Longitude ? world.skyDome->longitude : world.skyDome->latitude) = degrees;
    YorvuCelestialBody* const bodies[2] = {world.sun, world.moon};
    for (YorvuCelestialBody* body : bodies) {
        if (body != nullptr)
            (field == SkyField::Longitude ? body->longitude : body->latitude) = degrees;
    }
}

} // namespace

// Least body: the game-master server commands are not built yet.
bool YorvuWorld::RunGMServerCommand(YTextLong /*line*/)
{
    return false;
}

// Offers the line to the server commands first, then compares its first word, in any letter case,
// with the words below. A word that matches none is ignored.
void YorvuWorld::RunGMCommand(YTextLong line)
{
    if (RunGMServerCommand(line))
        return;
    YTextLong word = line;
    YTextLong rest;
    line.Split(' ', word, rest);
    word.ToLower();
    // atof gives 0 for text that is no number: "*setlat 45.5" sets 45.5, while "*setlat north"
    // sets 0.
    const float number = static_cast<float>(std::atof(rest.c_str()));
    // The game-master commands' other words are not built yet.
    if (TextEqualsNoCase(word.c_str(), "*setlong")) {
        SetSkyField(*this, SkyField::Longitude, number);
    } else if (TextEqualsNoCase(word.c_str(), "*setlat")) {
        SetSkyField(*this, SkyField::Latitude, number);
    } else if (TextEqualsNoCase(word.c_str(), "*rs")) {
        ReloadEffects();
    } else if (TextEqualsNoCase(word.c_str(), "*bloomscale")) {
        postProcessSettings.bloomScale = number;
    } else if (TextEqualsNoCase(word.c_str(), "*bloomluminance")) {
        postProcessSettings.luminance = number;
    } else if (TextEqualsNoCase(word.c_str(), "*dofdistance")) {
        // The frame's depth-of-field plane derives from the option.
        if (options != nullptr)
            options->dofDistance = number;
    } else if (TextEqualsNoCase(word.c_str(), "*nightvision")) {
        YTextLong state = rest;
        YTextLong after;
        // Only the first word after the command counts. "on" in any letter case switches night
        // vision on; anything else switches it off.
        rest.Split(' ', state, after);
        postProcessSettings.nightVision = TextEqualsNoCase(state.c_str(), "on") ? 1 : 0;
    }
}
