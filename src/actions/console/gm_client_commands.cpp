// A game master's "*" words that act inside the client: selection, drawing
// switches, time of day, sky, weather and post-processing values, local
// removal of characters, particle effects and lights, and the three words
// that still send a request ("*cropsgrow", "*die", "*revive").
#include "actions/console/command_arguments.h"
#include "actions/console/console_output.h"
#include "actions/console/gm_words.h"
#include "core/client_state.h"
#include "core/critical_section.h"
#include "core/game_options.h"
#include "core/time/game_clock.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "entities/player/player_reports.h"
#include "environment/ambient/world_environment.h"
#include "environment/selection/selection.h"
#include "environment/sky/celestial_body.h"
#include "environment/sky/sky_dome.h"
#include "environment/weather/precipitation.h"
#include "render/water/water.h"
#include "world/world.h"
#include "world/world_object.h"

#include <cstdlib>
#include <vector>

namespace {

// Sub-code of the game-master request that "*cropsgrow" sends for each plant.
constexpr uint32_t CropStateCode = 3;
constexpr int32_t PlantKind = 10;
constexpr float CropScale = 0.8f;
// The distance that "*shadowdist off" sets.
constexpr float DefaultShadowDistance = 100.0f;
// Real seconds from game seconds: the game runs 9 game seconds a second.
constexpr uint32_t GameSecondsPerSecond = 9;
// Real time that "*settime 0" and "*setmin 0" set; converted seconds are added to it.
constexpr uint32_t ClockEpoch = 1166745600u;
// The precipitation's server weather codes.
constexpr int32_t WeatherNone = 0;
constexpr int32_t WeatherRain = 1;
constexpr int32_t WeatherSnow = 2;

bool WordIs(const char* word, const char* known) { return TextEqualsNoCase(word, known); }

// Text that is no number reads as 0, so "*speed" without a value sets the speed to 0.
float RestFloat(const YTextLong& rest) { return static_cast<float>(std::atof(rest.c_str())); }

// A negative number wraps: "-1" gives 4294967295. Text that is no number gives 0.
uint32_t RestUnsigned(const YTextLong& rest) { return static_cast<uint32_t>(std::atoi(rest.c_str())); }

enum class SkyField { Longitude, Latitude };

// Writes the angle to the options, the sky dome, the sun and the moon, each where present, so that
// the copies agree.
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

// The creature with the id, else the object, else nothing (the caller
// holds the frame/input lock).
void SelectWordHeld(YorvuWorld& world, YorvuSelection* selection, const YTextLong& rest)
{
    // Clearing comes first, so "*select" without an id only deselects, and an id found nowhere
    // leaves nothing selected.
    selection->Clear();
    if (!rest.IsEmpty()) {
        const uint32_t id = RestUnsigned(rest);
        // Free entries of the list keep no creature.
        if (YorvuCreature* creature = world.GetCharacterById(id)) {
            selection->SelectCreature(creature);
        } else {
            // Each sector's own objects are searched before its item objects. The visitor returns
            // true to go on to the next sector and false once the object is selected.
            world.ForEachGridSector([&](YorvuSector& sector, int32_t slot) {
                YObject* const* found = world.slotObjects[slot].sectorObjects.Find(static_cast<int32_t>(id));
                if (found == nullptr)
                    found = world.slotObjects[slot].itemObjects.Find(static_cast<int32_t>(id));
                if (found == nullptr || *found == nullptr)
                    return true;
                selection->SelectObject(*found, sector.sectorIndex);
                return false;
            });
        }
    }
}

void SelectWord(YorvuWorld& world, const YTextLong& rest)
{
    if (world.selection == nullptr)
        return;
    if (world.frameInputLock == nullptr) {
        SelectWordHeld(world, world.selection, rest);
        return;
    }
    // Lock order: the frame/input lock, then the world's read hold, then one
    // sector lock at a time.
    YScopedLock hold(world.frameInputLock);
    SelectWordHeld(world, world.selection, rest);
}

// Every plant object of the nine sectors, under the world's read hold.
template <typename Visit>
void ForEachPlantObject(YorvuWorld& world, Visit visit)
{
    // Walks both object tables of each sector and skips null entries. The visitor runs inside the
    // walk, so it should only read or change the plant and leave the tables alone.
    world.ForEachGridSector([&](YorvuSector&, int32_t slot) {
        for (YObjectTable* table : {&world.slotObjects[slot].sectorObjects, &world.slotObjects[slot].itemObjects}) {
            YIdTablePosition at;
            table->First(at);
            YObject** object = nullptr;
            while (table->Next(at, object)) {
                if (*object != nullptr && (*object)->kind == PlantKind)
                    visit(**object);
            }
        }
        return true;
    });
}

void CropsGrowWord(YorvuWorld& world)
{
    // The ids are gathered first and sent after the walk, so nothing is sent while the world's
    // read hold is kept.
    std::vector<uint32_t> ids;
    ForEachPlantObject(world, [&](YObject& plant) { ids.push_back(plant.id); });
    for (uint32_t id : ids) {
        GMRequest request = MakeGmRequest(CropStateCode);
        request.valueA = id;
        request.valueB = static_cast<uint32_t>(PlantKind);
        SendGMRequest(world, request);
    }
}

// The clock's real time for a game time in seconds since the epoch's start.
void SetClockWord(YorvuWorld& world, uint32_t realSeconds)
{
    if (world.gameClock != nullptr)
        world.gameClock->SetTime(static_cast<int64_t>(realSeconds));
}

// Moves the clock within the current game day: back to game midnight, then forward by the minutes,
// both in real seconds rounded down. At 01:30:00, "*setmincur 720" goes back 5400 / 9 = 600 and
// forward 43200 / 9 = 4800, so the clock ends 4200 real seconds later, at 12:00.
void SetMinuteOfDayWord(YorvuWorld& world, uint32_t minutes)
{
    YGameClock* clock = world.gameClock;
    if (clock == nullptr)
        return;
    const uint32_t now = static_cast<uint32_t>(clock->realTime);
    const uint32_t sinceMidnight = 3600u * static_cast<uint32_t>(clock->gameHour) +
                                   60u * static_cast<uint32_t>(clock->gameMinute) +
                                   static_cast<uint32_t>(clock->gameSecond);
    SetClockWord(world, now - sinceMidnight / GameSecondsPerSecond + minutes * 60u / GameSecondsPerSecond);
}

// Rain sets the weather and its sound, snow sets the weather alone, and a word outside the four,
// or none, clears both. The water's raining flag is written whichever word came: true for rain,
// sleet and hail, false otherwise.
void PrecipitationWord(YorvuWorld& world, const YTextLong& rest)
{
    const bool rain = TextEqualsNoCase(rest.c_str(), "rain");
    const bool sleetOrHail = TextEqualsNoCase(rest.c_str(), "sleet") || TextEqualsNoCase(rest.c_str(), "hail");
    if (rain) {
        if (world.precipitation != nullptr)
            world.precipitation->SetWeather(WeatherRain);
        if (world.environment != nullptr)
            world.environment->SetWeatherSound(WeatherRain);
    } else if (TextEqualsNoCase(rest.c_str(), "snow")) {
        if (world.precipitation != nullptr)
            world.precipitation->SetWeather(WeatherSnow);
    } else if (!sleetOrHail) {
        if (world.environment != nullptr)
            world.environment->SetWeatherSound(WeatherNone);
        if (world.precipitation != nullptr)
            world.precipitation->SetWeather(WeatherNone);
    }
    if (world.water != nullptr)
        world.water->raining = rain || sleetOrHail;
}

void SnowWord(YorvuWorld& world, const YTextLong& rest)
{
    // Stored before the clock check, so the amount is kept even when there is no clock to apply it
    // with.
    world.snowAmount = RestFloat(rest);
    if (world.gameClock == nullptr)
        return;
    const uint64_t now = static_cast<uint64_t>(world.gameClock->realTime);
    // The real time goes in as its low and high 32 bits. Wind and cloud values are the world's
    // current ones, so only the snow amount is new.
    world.SetEnvironment(static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32), *world.gameClock,
                         world.windStrength, world.windRate, 0, world.cloudCover, world.cloudRate, 0,
                         world.snowAmount, world.snowRate, 0);
}

void ReviveWord(YorvuWorld& world)
{
    YorvuPlayer* player = world.player;
    if (player == nullptr || player->unconscious == 0)
        return;
    if (world.clientState != nullptr && world.clientState->HasEnteredWorld()) {
        const ReviveRequest request = MakeReviveRequest(player->id);
        SendConsoleRequest(world, &request);
    } else {
        // Before the world is entered no request goes out; the player is revived directly through
        // the local world.
        world.ServerCharacterRevive(player->id);
    }
}

void EffectWord(YorvuWorld& world, const YTextLong& rest)
{
    const GMTarget target = ClientTarget(world);
    if (!target.Found())
        return;
    const uint8_t character = target.IsCharacter() ? 1 : 0;
    // This call comes first whatever follows the word: "*effect" alone ends with it, while
    // "*effect 12" goes on to a second call with 12.
    world.SetCharacterEffect(target.id, 0, character, 0);
    if (!rest.IsEmpty())
        world.SetCharacterEffect(target.id, std::atoi(rest.c_str()), character, 1);
}

void LightWord(YorvuWorld& world, const YTextLong& rest)
{
    float red = 0.0f, green = 0.0f, blue = 0.0f, range = -1.0f, flicker = 0.0f;
    YCommandArgument<float> redArgument(&red), greenArgument(&green), blueArgument(&blue),
        rangeArgument(&range), flickerArgument(&flicker);
    // Flicker may be left out: "*light 1 0.5 0 20" gives range 20 and flicker 1.
    flickerArgument.optional = true;
    flickerArgument.defaultValue = 1.0f;
    if (!ParseCommandArguments(rest.c_str(), redArgument, greenArgument, blueArgument, rangeArgument,
                               flickerArgument)) {
        // A bare "*light" fails at the first argument, which leaves the starting values: black and
        // range -1, with flicker set to 1 here. Incomplete text such as "*light 1 0" is dropped
        // before a target is chosen.
        if (!rest.IsEmpty())
            return;
        flicker = 1.0f;
    }
    const GMTarget target = ClientTarget(world);
    if (!target.Found())
        return;
    const float colour[4] = {red, green, blue, 0.0f};
    world.SetEntityLight(target.id, target.IsCharacter() ? 1 : 0, colour, range, flicker);
}

// Returns false and leaves value alone for text other than "on" or "off", so a mistyped word keeps
// the caller's setting.
bool ReadOnOrOff(const YTextLong& rest, bool& value)
{
    if (TextEqualsNoCase(rest.c_str(), "on"))
        value = true;
    else if (TextEqualsNoCase(rest.c_str(), "off"))
        value = false;
    else
        return false;
    return true;
}

} // namespace

// Runs one console line: RunGMServerCommand gets it first, and only a line it does not take is
// split at a space and matched here against the client's words. Matching ignores case but needs
// the whole word, so "*setmin" and "*setmincur" stay apart; a word that matches nothing has no
// effect.
void YorvuWorld::RunGMCommand(YTextLong line)
{
    if (RunGMServerCommand(line))
        return;
    YTextLong word = line;
    YTextLong rest;
    line.Split(' ', word, rest);
    word.ToLower();
    const char* w = word.c_str();
    if (WordIs(w, "*playeroff") && options != nullptr)
        options->showPlayer = false;
    if (WordIs(w, "*playeron") && options != nullptr)
        options->showPlayer = true;

    if (WordIs(w, "*select")) {
        SelectWord(*this, rest);
    } else if (WordIs(w, "*camtext")) {
        if (options != nullptr)
            ReadOnOrOff(rest, options->cameraText);
    } else if (WordIs(w, "*cropsgrow")) {
        CropsGrowWord(*this);
    } else if (WordIs(w, "*cropsscale")) {
        // Changes the scale of the local objects only; no request is sent.
        ForEachPlantObject(*this, [](YObject& plant) { plant.scale = CropScale; });
    } else if (WordIs(w, "*delete")) {
        // With a selected object the target is no character, so nothing is removed even if a
        // creature is selected too. With nothing selected the target is the local player.
        const GMTarget target = ClientTarget(*this);
        if (target.IsCharacter())
            RemoveCharacter(target.id);
    } else if (WordIs(w, "*speed")) {
        if (options != nullptr)
            options->speed = RestFloat(rest);
    } else if (WordIs(w, "*settime")) {
        // "*settime 5400" adds 5400 / 9 = 600 real seconds to the epoch; "*setmin 90" below
        // reaches the same time.
        SetClockWord(*this, RestUnsigned(rest) / GameSecondsPerSecond + ClockEpoch);
    } else if (WordIs(w, "*setmin")) {
        SetClockWord(*this, RestUnsigned(rest) * 60u / GameSecondsPerSecond + ClockEpoch);
    } else if (WordIs(w, "*setmincur")) {
        SetMinuteOfDayWord(*this, RestUnsigned(rest));
    } else if (WordIs(w, "*setlong")) {
        SetSkyField(*this, SkyField::Longitude, RestFloat(rest));
    } else if (WordIs(w, "*setlat")) {
        SetSkyField(*this, SkyField::Latitude, RestFloat(rest));
    } else if (WordIs(w, "*shadowdist")) {
        if (options != nullptr) {
            const float distance = TextEqualsNoCase(rest.c_str(), "off") ? DefaultShadowDistance : RestFloat(rest);
            options->shadowDistanceNear = distance;
            // The far value is the square of the near one: "*shadowdist 50" gives 50 and 2500,
            // "off" gives 100 and 10000.
            options->shadowDistanceFar = distance * distance;
        }
    } else if (WordIs(w, "*serverweather")) {
        bool on = serverWeather != 0;
        if (ReadOnOrOff(rest, on))
            serverWeather = on ? 1 : 0;
    } else if (WordIs(w, "*clouddensity")) {
        cloudCover = RestFloat(rest);
    } else if (WordIs(w, "*setwind")) {
        windStrength = RestFloat(rest);
    } else if (WordIs(w, "*precipitation")) {
        PrecipitationWord(*this, rest);
    } else if (WordIs(w, "*snow")) {
        SnowWord(*this, rest);
    } else if (WordIs(w, "*bloomluminance")) {
        postProcessSettings.luminance = RestFloat(rest);
    } else if (WordIs(w, "*bloomscale")) {
        postProcessSettings.bloomScale = RestFloat(rest);
    } else if (WordIs(w, "*dofdistance")) {
        // The frame's depth-of-field plane derives from the option.
        if (options != nullptr)
            options->dofDistance = RestFloat(rest);
    } else if (WordIs(w, "*nightvision")) {
        YTextLong state = rest;
        YTextLong after;
        rest.Split(' ', state, after);
        // Only the first word after the command counts, and whatever is not "on" switches night
        // vision off.
        postProcessSettings.nightVision = TextEqualsNoCase(state.c_str(), "on") ? 1 : 0;
    } else if (WordIs(w, "*die")) {
        SendDieRequest();
    } else if (WordIs(w, "*revive")) {
        ReviveWord(*this);
    } else if (WordIs(w, "*effect")) {
        EffectWord(*this, rest);
    } else if (WordIs(w, "*light")) {
        LightWord(*this, rest);
    }
}
