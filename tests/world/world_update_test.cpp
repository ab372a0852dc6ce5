// The world's per-frame weather and the environment it applies, from the
// update thread and from another thread, and the game-master words that
// change them.
#include "audio/sound_manager.h"
#include "core/time/game_clock.h"
#include "core/game_options.h"
#include "environment/sky/celestial_body.h"
#include "environment/sky/clouds.h"
#include "environment/sky/sky_dome.h"
#include "environment/water_effects.h"
#include "environment/ambient/world_environment.h"
#include "environment/weather/precipitation.h"
#include "render/water/water.h"
#include "support/recorders/recording_socket.h"
#include "support/recorders/sound_device_stand_in.h"
#include "support/sound_fixture.h"
#include "terrain/trees/forest_manager.h"
#include "terrain/trees/sector_forest.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

// Runs a world frame by frame and checks what its weather, sky, clock and typed command lines do
// to the objects it holds. An environment set on the thread that has already run Update takes
// effect within the call; one set on another thread is held until the next Update or
// ApplyPendingEnvironments. The tests therefore run a frame of zero seconds first, which moves no
// weather, and then set the environment. The fixture supplies the environment, sun, snow and
// forest; a test that needs a moon, water, precipitation or a socket adds it and sees to its end.
class WorldUpdate : public ::testing::Test {
protected:
    // The world gets the address of the fixture's options, so a command that changes an option
    // through the world can be checked in options directly. The sky dome and clouds are left out
    // on purpose: the world makes them when it first applies an environment, and several tests
    // read their absence as a sign that nothing was applied yet.
    void SetUp() override
    {
        world.options = &options;
        world.environment = new WorldEnvironment(nullptr, 0, 0, 0, 0);
        world.sun = new DXRegistered<YorvuSun>(options.latitude, options.longitude);
        world.snow = new SnowCover(nullptr);
        world.forest = new DXArborForest();
    }
    // Runs while the world member still exists, so its pointers can be followed here. A test that
    // deletes one of these objects itself must set the world's pointer to null, or it would be
    // deleted twice.
    void TearDown() override
    {
#ifndef _WIN32
        // Natively the world releases none of these itself.
        delete world.environment;
        delete world.sun;
        delete world.snow;
        delete world.forest;
        // The world's destructor takes the forest's lock.
        world.forest = nullptr;
        // Both stay null in a test where no environment was applied, and deleting null does
        // nothing.
        delete world.skyDome;
        delete world.clouds;
#endif
    }
    // Frames of 0.1 s for the given seconds.
    void Run(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest whole frame, so a product just under a
        // whole number loses none: 4 s gives 40 frames and 0.1 s gives one.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i)
            world.Update(0.1f, clock);
    }
    // Sets an environment on whichever thread calls it, so inside a reader thread's lambda it
    // counts as that thread's. The fixed values are ones the tests look for later: weather value
    // 3, precipitation 0 and snow 0.25. True means the environment was accepted, which on another
    // thread is not yet applied.
    bool SetFromThisThread(float wind, float cover, float cloudRate)
    {
        return world.SetEnvironment(0, 0, clock, wind, 0.0f, 3, cover, cloudRate, 0, 0.25f, 0.0f, 1);
    }

    // Declared before the world, so the options and the clock are destroyed after it and the
    // world's pointer to the options stays valid to its end.
    GameOptions options;
    YGameClock clock{0, 0};
    YorvuWorld world;
};

} // namespace

TEST_F(WorldUpdate, CloudCoverRunsAtItsRateAndStaysInRange)
{
    world.Update(0.0f, clock);
    // Cover starts at 0.5 and rises by 0.1 a second.
    ASSERT_TRUE(SetFromThisThread(0.0f, 0.5f, 0.1f));
    Run(4.0f);
    // 0.5 + 4 x 0.1 = 0.9, with a tolerance because forty float steps add up rounding errors.
    EXPECT_NEAR(world.cloudCover, 0.9f, 1e-4f);
    Run(6.0f);
    // Six more seconds would reach 1.5, so the cover is held at exactly 1.
    EXPECT_EQ(world.cloudCover, 1.0f);
    world.cloudRate = -0.5f;
    Run(3.0f);
    // 1 - 3 x 0.5 would be -0.5, so the cover is held at 0. The clouds object gets its own small
    // floor instead of that 0.
    EXPECT_EQ(world.cloudCover, 0.0f);
    ASSERT_NE(world.clouds, nullptr);
    EXPECT_EQ(world.clouds->cover, 0.00001f) << "the clouds never get a cover of 0";
}

TEST_F(WorldUpdate, ServerWindReachesCloudsAndTreesEveryFrame)
{
    world.Update(0.0f, clock);
    ASSERT_TRUE(SetFromThisThread(1.0f, 0.5f, 0.0f));
    Run(0.5f);
    ASSERT_NE(world.clouds, nullptr);
    // A wind of 1 becomes a cloud speed of 0.001, while the forest takes the wind unscaled. The
    // snow's 0.25 is the fixed amount in SetFromThisThread.
    EXPECT_EQ(world.clouds->speed, 0.001f);
    EXPECT_EQ(world.forestWind, 1.0f);
    EXPECT_EQ(world.snow->coverage, 0.25f);
}

TEST_F(WorldUpdate, TreesFollowTheEnvironmentsWindFromFrameToFrame)
{
    // A forest sector of the world's forest, listed as a grid load lists it.
    DXArborForestSector* trees = new DXArborForestSector();
    // The sector is both attached to the forest and added to its list, so that wind given to the
    // forest can reach it.
    trees->AttachToForest(world.forest);
    world.forest->AddSector(trees);
    world.Update(0.0f, clock);
    ASSERT_TRUE(SetFromThisThread(0.8f, 0.5f, 0.0f));
    // Checked before another frame runs: the call itself sets the target, and only the strength
    // needs frames to follow.
    EXPECT_FLOAT_EQ(trees->wind.strengthTarget, 0.8f);
    Run(3.0f);
    EXPECT_FLOAT_EQ(trees->wind.strengthTarget, 0.8f) << "the frames keep the server's wind";
    // The strength nears its target gradually: above 0.6 after three seconds and within 0.01 of
    // 0.8 after six.
    EXPECT_GT(trees->wind.strength, 0.6f) << "the transition ran on";
    Run(3.0f);
    EXPECT_NEAR(trees->wind.strength, 0.8f, 0.01f);
    // The sector goes while the forest it is attached to still exists; TearDown deletes the forest
    // only later.
    delete trees;
}

TEST_F(WorldUpdate, ServerWeatherOffStoresNothing)
{
    // With the switch off SetEnvironment returns false and neither stores nor applies the values,
    // so wind and cover stay at 0 and no clouds are made.
    world.serverWeather = 0;
    world.Update(0.0f, clock);
    EXPECT_FALSE(SetFromThisThread(0.7f, 0.7f, 0.0f));
    EXPECT_EQ(world.windStrength, 0.0f);
    EXPECT_EQ(world.cloudCover, 0.0f);
    EXPECT_EQ(world.clouds, nullptr);
}

TEST_F(WorldUpdate, ReaderThreadEnvironmentIsAppliedByTheNextUpdate)
{
    world.Update(0.0f, clock);
    bool result = false;
    // The join makes the plain bool and the world's fields readable here without a lock, and it
    // proves the call had finished before the checks that nothing was applied.
    std::thread reader([&] { result = SetFromThisThread(0.6f, 0.3f, 0.0f); });
    reader.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(world.clouds, nullptr) << "no device object made on the reader thread";
    EXPECT_EQ(world.windStrength, 0.0f);
    // A frame of zero seconds applies the held environment without moving it on, so the wind can
    // be compared exactly.
    world.Update(0.0f, clock);
    EXPECT_NE(world.clouds, nullptr);
    EXPECT_NE(world.skyDome, nullptr);
    EXPECT_EQ(world.windStrength, 0.6f);
    EXPECT_EQ(world.weatherValue, 3);
}

TEST_F(WorldUpdate, WeatherSetWhileLoadingIsAppliedOnceBeforeTheFirstUpdate)
{
    // No Update has run yet: world entry applies what came meanwhile.
    std::thread reader([&] { SetFromThisThread(0.6f, 0.3f, 0.0f); });
    // The environment is complete by now but still waiting, which the null sky dome shows.
    reader.join();
    ASSERT_EQ(world.skyDome, nullptr);
    world.ApplyPendingEnvironments(clock);
    EXPECT_NE(world.skyDome, nullptr);
    EXPECT_NE(world.clouds, nullptr);
    EXPECT_EQ(world.cloudCover, 0.3f);
    EXPECT_EQ(world.windStrength, 0.6f);
    // A marker value: if the second ApplyPendingEnvironments or the Update applied the recorded
    // weather again, the cover would fall back to 0.3.
    world.cloudCover = 0.9f;
    world.ApplyPendingEnvironments(clock);
    world.Update(0.0f, clock);
    EXPECT_EQ(world.cloudCover, 0.9f) << "the recorded weather is applied only once";
}

TEST_F(WorldUpdate, OnlyTheFirstEnvironmentSetsTheClock)
{
    world.Update(0.0f, clock);
    // The first environment uses up the one chance to set the clock, even with a time of 0.
    SetFromThisThread(0.0f, 0.0f, 0.0f);
    const int64_t first = clock.realTime;
    // One day after the epoch, a time clearly different from the first, so a second setting of the
    // clock would show.
    const uint32_t later = static_cast<uint32_t>(YGameClock::Epoch + 86400);
    world.SetEnvironment(later, 0, clock, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0);
    EXPECT_EQ(clock.realTime, first);
}

TEST_F(WorldUpdate, TheSkyFollowsTheClockAndTheMoonLightsTheNight)
{
    // SetUp makes no moon, and the night cases need one to become the current body.
    world.moon = new DXRegistered<YorvuMoon>(options.latitude, options.longitude);
    world.moon->phase = 1.0f;
    world.Update(0.0f, clock);
    ASSERT_TRUE(SetFromThisThread(0.0f, 0.5f, 0.0f));
    struct Case {
        int32_t hour; // UTC of the game clock
        bool night;
    };
    // The hours alternate between day and night, so the current body has to change over in both
    // directions and not just keep its first value.
    for (const Case& c : {Case{12, false}, Case{0, true}, Case{8, false}, Case{22, true}}) {
        // Game time runs 9 times as fast from the epoch: a real time whose
        // game time falls on that hour of 21 June.
        const int64_t gameTime = (165 * 86400 + c.hour * 3600) + 86400 * 365 * 10;
        // The division leaves no remainder, since a day is 86400 / 9 = 9600 real seconds and an
        // hour 3600 / 9 = 400. Noon therefore adds 4800 real seconds to the day's start and lands
        // exactly on 12:00 game time.
        clock.SetTime(YGameClock::Epoch + gameTime / YGameClock::Multiplier, 0);
        world.Update(0.0f, clock);
        EXPECT_EQ(world.night, c.night) << c.hour;
        EXPECT_EQ(world.currentBody == world.moon, c.night) << c.hour;
        // The moon takes over the sun's elevation and brightness unchanged, so both are compared
        // for exact equality.
        EXPECT_EQ(world.moon->sunElevation, world.sun->elevation);
        EXPECT_EQ(world.moon->sunBrightness, world.sun->brightness);
        // The clouds take the sun's light, the ambient grey 0.3 x 255 x b^2.
        const float b = world.sun->brightness;
        // The brightness counts squared: at b = 1 the grey is 76.5, at b = 0.5 only 19.125.
        EXPECT_FLOAT_EQ(world.clouds->ambientColour[0], 0.3f * 255.0f * b * b) << c.hour;
        EXPECT_EQ(world.clouds->sunColour[0], world.sun->colour[0]);
        EXPECT_FLOAT_EQ(world.skyDome->timeOfDay, SkyTimeOfDay(world.sun->direction));
    }
    // The test made the moon, so it deletes it and clears the pointer before the world is
    // destroyed.
    delete world.moon;
    world.moon = nullptr;
}

TEST_F(WorldUpdate, PlayerSlashCommandsAreKnownByTheirFirstWord)
{
    // The first word must match as a whole, slash included, and its case does not matter. So
    // "/UnStuck" is a command and "/unstuckx" is not, while text after the word, as in "/ignore
    // Bob", changes nothing in the answer.
    const struct {
        const char* line;
        bool command;
    } cases[] = {
        {"/unstuck", true},        {"/UnStuck", true},     {"/ignore Bob", true}, {"/unignore Bob", true},
        {"/invite Ann", true},     {"/tinvite Ann", true}, {"/unstuckx", false},  {"/wave", false},
        {"unstuck", false},        {"", false},
    };
    // With a connection: "/invite" and "/tinvite" are refused without one.
    RecordingSocket socket;
    world.socket = &socket;
    for (const auto& c : cases)
        EXPECT_EQ(c.command, world.RunPlayerCommand(c.line)) << c.line;
    // The socket lives on this test's stack and ends before the world does, so the pointer is
    // cleared first.
    world.socket = nullptr;
}

TEST_F(WorldUpdate, SkyGameMasterWordsMoveEveryBodyPresent)
{
    // Before the environment there is no sky dome and no moon.
    world.RunGMCommand("*setlat 5");
    // The word has to work with no dome or moon present: it still changes the option and the sun.
    EXPECT_EQ(options.latitude, 5.0f);
    EXPECT_EQ(world.sun->latitude, 5.0f);

    world.moon = new DXRegistered<YorvuMoon>(options.latitude, options.longitude);
    world.Update(0.0f, clock);
    // Applying the environment creates the sky dome, so from here on there are four holders of the
    // position: options, sun, moon and dome.
    ASSERT_TRUE(SetFromThisThread(0.0f, 0.5f, 0.0f));
    ASSERT_NE(world.skyDome, nullptr);
    struct Case {
        const char* line;
        float longitude;
        float latitude;
    };
    // Each row starts from the state the previous one left. The first row's longitude of 119 is
    // what the options begin with, and "*setlatitude 10" must leave the 0 and 0 of the row above.
    // "*setlong 7 8" uses only the first number.
    const Case cases[] = {
        {"*setlat -33.5", 119.0f, -33.5f},
        {"*SETLONG 151.25", 151.25f, -33.5f},
        {"*setLong", 0.0f, -33.5f},      // no number reads as 0
        {"*setlat north", 0.0f, 0.0f},   // nor does a word
        {"*setlatitude 10", 0.0f, 0.0f}, // not a word of the sky
        {"*setlong 7 8", 7.0f, 0.0f},
    };
    for (const Case& c : cases) {
        world.RunGMCommand(c.line);
        EXPECT_EQ(options.longitude, c.longitude) << c.line;
        EXPECT_EQ(options.latitude, c.latitude) << c.line;
        // The casts give sun and moon a common pointer type, so one loop can check both.
        for (const YorvuCelestialBody* body : {static_cast<YorvuCelestialBody*>(world.sun),
                                               static_cast<YorvuCelestialBody*>(world.moon)}) {
            EXPECT_EQ(body->longitude, c.longitude) << c.line;
            EXPECT_EQ(body->latitude, c.latitude) << c.line;
        }
        // The dome keeps its own copy of the position, which a command has to change along with
        // the bodies.
        EXPECT_EQ(world.skyDome->longitude, c.longitude) << c.line;
        EXPECT_EQ(world.skyDome->latitude, c.latitude) << c.line;
    }

    // The next frame places the sun from the new latitude.
    world.Update(0.0f, clock);
    // The last row left the latitude at 0, so this is the sun's elevation seen from the equator at
    // the same clock time.
    const float equatorElevation = world.sun->elevation;
    world.RunGMCommand("*setlat 80");
    world.Update(0.0f, clock);
    EXPECT_GT(std::fabs(world.sun->elevation - equatorElevation), 1.0f);
    delete world.moon;
    world.moon = nullptr;
}

// The post-process words change the settings the passes read by pointer
// (and the depth-of-field option the frame derives its plane from).
TEST_F(WorldUpdate, PostProcessGameMasterWordsSetTheSettings)
{
    // A row states all four values, not just the one its word changes, so a word that disturbs
    // another setting fails too.
    struct Case {
        const char* line;
        float bloomScale;
        float luminance;
        float dofDistance;
        uint8_t nightVision;
    };
    // The rows build on each other: a value stays until a later row changes it. Night vision is on
    // only when the word after the command is exactly "on" in either case, so "on please" turns it
    // on and "onward" turns it off.
    const Case cases[] = {
        {"*bloomScale 2.5", 2.5f, 0.0f, 1.2f, 0},
        {"*BLOOMLUMINANCE 0.25", 2.5f, 0.25f, 1.2f, 0},
        {"*dofDistance 3", 2.5f, 0.25f, 3.0f, 0},
        {"*nightvision ON", 2.5f, 0.25f, 3.0f, 1},
        {"*nightvision on please", 2.5f, 0.25f, 3.0f, 1},
        {"*nightvision off", 2.5f, 0.25f, 3.0f, 0},
        {"*nightvision on", 2.5f, 0.25f, 3.0f, 1},
        {"*nightvision", 2.5f, 0.25f, 3.0f, 0},        // no word: off
        {"*nightvision onward", 2.5f, 0.25f, 3.0f, 0},
        {"*bloomScale", 0.0f, 0.25f, 3.0f, 0},         // no number reads as 0
        {"*bloomScaled 9", 0.0f, 0.25f, 3.0f, 0},      // not a word
        {"*rs", 0.0f, 0.25f, 3.0f, 0},
    };
    // Sets a known start, since the first rows already check values that no word has touched yet.
    options.dofDistance = 1.2f;
    world.postProcessSettings = PostProcessSettings();
    for (const Case& c : cases) {
        world.RunGMCommand(c.line);
        EXPECT_EQ(c.bloomScale, world.postProcessSettings.bloomScale) << c.line;
        EXPECT_EQ(c.luminance, world.postProcessSettings.luminance) << c.line;
        EXPECT_EQ(c.dofDistance, options.dofDistance) << c.line;
        EXPECT_EQ(c.nightVision, world.postProcessSettings.nightVision) << c.line;
    }
}

// The server's precipitation reaches the world's precipitation object on
// the next update: 1 rain, 2 snow, 0 none; other values leave the kind.
TEST_F(WorldUpdate, ServerPrecipitationSetsTheKind)
{
    world.precipitation = new DXRegistered<DXPrecipitation>(&world);
    world.Update(0.0f, clock);
    const struct {
        int32_t precipitation;
        // The 7 comes straight after rain, so it shows that an unknown value keeps the current
        // kind; after 0 it could not be told from a reset to none.
        int32_t kind;
    } steps[] = {{1, PrecipitationRain}, {7, PrecipitationRain}, {2, PrecipitationSnow}, {0, PrecipitationNone}};
    for (const auto& s : steps) {
        bool applied = false;
        // Sent from another thread, as the server's would be, so the kind changes only through the
        // frame that follows.
        std::thread server([&] {
            applied = world.SetEnvironment(0, 0, clock, 0.0f, 0.0f, 3, 0.5f, 0.0f, s.precipitation, 0.0f, 0.0f, 1);
        });
        server.join();
        EXPECT_TRUE(applied);
        // Exactly one frame, enough to apply the held environment.
        Run(0.1f);
        EXPECT_EQ(world.precipitation->Kind(), s.kind) << "precipitation " << s.precipitation;
    }
#ifndef _WIN32
    delete world.precipitation;
#endif
}

// The client's own weather and time words against the world's
// precipitation, water, environment and sound manager (stand-in device)
// and the game clock.
TEST_F(WorldUpdate, ClientWeatherAndTimeWordsChangeTheRealObjects)
{
    // The sound pack has to exist before LoadSound looks for "tone_mono" in it.
    ASSERT_TRUE(WriteEnvironmentSoundPack());
    YSoundManager manager{std::unique_ptr<YSoundDevice>(
        new StandInSoundDevice(std::make_shared<StandInDeviceState>()))};
    ASSERT_TRUE(manager.Init(nullptr));
    ASSERT_TRUE(manager.CreatePrimaryBuffer());
    // The fixture's environment was built without a sound manager, so it is replaced by one that
    // can play the rain sound.
    delete world.environment;
    world.environment = new WorldEnvironment(&manager, 0, 0, 0, 0);
    world.environment->rainSounds[0] = manager.LoadSound("tone_mono", SoundKindAmbient);
    YSound* rain = manager.SoundAt(SoundKindAmbient, world.environment->rainSounds[0]);
    ASSERT_NE(rain, nullptr);
    world.precipitation = new DXRegistered<DXPrecipitation>(&world);
    // Lives on the stack, so the world must drop its pointer before the test ends.
    DXRegistered<YorvuWater> water(nullptr, false, false, false);
    world.water = &water;
    // RunGMCommand takes no clock, so the time words reach it through this pointer.
    world.gameClock = &clock;
    world.Update(0.0f, clock);

    // Rows carry over. "sleet" leaves the state of rain as it was. "hail" keeps the kind at snow
    // but turns the water's rain on, and a missing word acts as "clear". Snow plays the sound
    // without rain on the water.
    const struct {
        const char* line;
        int32_t kind;
        bool waterRain;
        bool soundPlaying;
    } steps[] = {
        {"*precipitation rain", PrecipitationRain, true, true},
        {"*precipitation sleet", PrecipitationRain, true, true},
        {"*PRECIPITATION snow", PrecipitationSnow, false, true},
        {"*precipitation hail", PrecipitationSnow, true, true},
        {"*precipitation clear", PrecipitationNone, false, false},
        {"*precipitation rain", PrecipitationRain, true, true},
        {"*precipitation", PrecipitationNone, false, false},
    };
    for (const auto& s : steps) {
        world.RunGMCommand(s.line);
        EXPECT_EQ(world.precipitation->Kind(), s.kind) << s.line;
        EXPECT_EQ(water.raining, s.waterRain) << s.line;
        EXPECT_EQ(rain->IsPlaying(), s.soundPlaying) << s.line;
        // The environment's own flag must agree with what the sound really does.
        EXPECT_EQ(world.environment->precipitationPlaying != 0, s.soundPlaying) << s.line;
    }

    // Shadow distance and its square; the server weather switch.
    const struct {
        // The far value holds the square of the near one, 50 x 50 = 2500, and "off" goes back to
        // 100 and 10000.
        const char* line;
        float distance;
        float square;
        uint8_t serverWeather;
    } values[] = {
        {"*shadowdist 50", 50.0f, 2500.0f, 1},
        {"*shadowdist off", 100.0f, 10000.0f, 1},
        {"*serverweather off", 100.0f, 10000.0f, 0},
        {"*serverweather maybe", 100.0f, 10000.0f, 0},
        {"*serverweather ON", 100.0f, 10000.0f, 1},
    };
    for (const auto& v : values) {
        world.RunGMCommand(v.line);
        EXPECT_EQ(options.shadowDistanceNear, v.distance) << v.line;
        EXPECT_EQ(options.shadowDistanceFar, v.square) << v.line;
        EXPECT_EQ(world.serverWeather, v.serverWeather) << v.line;
    }

    // The game clock: game seconds and minutes from the epoch, and a minute
    // of the current game day (09:30 to 12:00 of the same day).
    world.RunGMCommand("*settime 90");
    // Game time runs nine times as fast, so 90 game seconds are 10 real ones.
    EXPECT_EQ(clock.realTime, YGameClock::Epoch + 10);
    // Three game minutes are 180 game seconds, or 20 real ones, counted from the epoch and not
    // from the time set before.
    world.RunGMCommand("*setmin 3");
    EXPECT_EQ(clock.realTime, YGameClock::Epoch + 20);
    // 09:30 is 34200 game seconds, which divide by 9 to exactly 3800.
    clock.SetTime(YGameClock::Epoch + (9 * 3600 + 30 * 60) / 9);
    ASSERT_EQ(clock.gameHour, 9);
    ASSERT_EQ(clock.gameMinute, 30);
    const int32_t day = clock.gameDayOfYear;
    // 720 minutes after midnight is 12:00; the day must stay the one the clock was on.
    world.RunGMCommand("*setmincur 720");
    EXPECT_EQ(clock.gameHour, 12);
    EXPECT_EQ(clock.gameMinute, 0);
    EXPECT_EQ(clock.gameDayOfYear, day);

    // "*snow" hands the amount on as an environment the next frame applies.
    world.RunGMCommand("*snow 0.6");
    // The amount is stored at once, but the snow cover follows only with the next frame.
    EXPECT_EQ(world.snowAmount, 0.6f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(world.snow->coverage, 0.6f);

    world.water = nullptr;
#ifndef _WIN32
    delete world.precipitation;
    world.precipitation = nullptr;
#endif
    // This environment uses the local sound manager, so it must go before the manager does. The
    // null then makes TearDown's delete harmless.
    delete world.environment;
    world.environment = nullptr;
}
