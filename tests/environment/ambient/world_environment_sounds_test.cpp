// The world environment's sounds against the sound manager on the stand-in
// device: the beds' 10 s cross-fade, the river, the weighted one-shots, the
// three waterfalls, the weather loop and the loading of the set.
#include "audio/sound_manager.h"
#include "environment/ambient/world_environment.h"
#include "environment_test_maps.h"
#include "support/recorders/report_capture.h"
#include "support/recorders/sound_device_stand_in.h"
#include "support/sound_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Runs a WorldEnvironment against a sound manager on a recording device, then reads the outcome
// back from the manager's sound records and their buffers. SetUp fills the environment's sound
// slots by hand, and a test picks the biome and river loudness with SetMaps before Update passes
// one frame to UpdateAmbientSounds. Sounds are shared by index: the environment holds indices,
// while the records and buffers are reached through the manager. Tests that need a fade to run on,
// or an emitter position to reach a buffer, also step the manager itself.
class WorldEnvironmentSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteEnvironmentSoundPack());
        ASSERT_TRUE(manager.Init(nullptr));
        ASSERT_TRUE(manager.CreatePrimaryBuffer());
        for (int32_t i = 0; i < BiomeCount; ++i) {
            environment.dayBeds[i] = manager.LoadSound("tone_mono", SoundKindAmbient);
            environment.nightBeds[i] = manager.LoadSound("tone_mono", SoundKindAmbient);
        }
        environment.riverSound = manager.LoadSound("tone_mono", SoundKindAmbient);
        // LoadWeatherSounds leaves each waterfall record with one reference, so the hand-filled
        // slots get the same count here.
        for (int32_t& index : environment.waterfallSounds) {
            index = manager.LoadSound("tone_mono", SoundKindEmitter);
            Sound(SoundKindEmitter, index).references = 1;
        }
        environment.rainSounds[0] = manager.LoadSound("tone_mono", SoundKindAmbient);
        SetMaps(0, 0);
        manager.SetListenerSource(&listener);
    }

    // Every texel: this biome (blue) and river loudness (red).
    void SetMaps(uint8_t biome, uint8_t river)
    {
        // Biome 1 with river 51 gives 0xFF330001. The pitch of 8 is two texels of four bytes, so
        // these rows carry no padding.
        const uint32_t texel = 0xFF000000u | static_cast<uint32_t>(river) << 16 | biome;
        environment.SetAmbientMap(LockedTexels({{texel, texel}, {texel, texel}}, 8).data(), 2, 2, 8);
    }

    // The index must name a loaded sound: the expectation only records a failure, and the pointer
    // is dereferenced either way.
    YSound& Sound(int32_t kind, int32_t index)
    {
        YSound* sound = manager.SoundAt(kind, index);
        EXPECT_NE(sound, nullptr);
        return *sound;
    }
    YSound& DayBed(int32_t biome) { return Sound(SoundKindAmbient, environment.dayBeds[biome]); }
    YSound& NightBed(int32_t biome) { return Sound(SoundKindAmbient, environment.nightBeds[biome]); }
    YSound& River() { return Sound(SoundKindAmbient, environment.riverSound); }
    // The cast relies on the manager having been built on StandInSoundDevice. The record must
    // still have its buffer; one whose waterfall was released has none.
    StandInBuffer& Buffer(YSound& sound) { return *static_cast<StandInSoundBuffer&>(*sound.buffer).State(); }

    void Update(float elapsed, uint8_t town = 0, bool night = false)
    {
        const YVector3 none[3];
        environment.UpdateAmbientSounds(listener, elapsed, none, town, night);
    }

    // The beds playing and not fading out.
    std::vector<int32_t> FullBeds(bool night)
    {
        // During a cross-fade the old bed is still playing, so IsPlaying alone would report two
        // beds. Leaving out those that fade out gives the bed the environment currently wants,
        // including one still fading in.
        std::vector<int32_t> out;
        for (int32_t i = 0; i < BiomeCount; ++i) {
            YSound& bed = night ? NightBed(i) : DayBed(i);
            if (bed.IsPlaying() && bed.fadingOut == 0)
                out.push_back(i);
        }
        return out;
    }

    // Members are destroyed in reverse order. The environment goes before the manager it points
    // to, which its destructor still needs to quieten its sounds, and the world size is restored
    // last.
    SmallWorldSize size;
    ReportCapture reports;
    std::shared_ptr<StandInDeviceState> device = std::make_shared<StandInDeviceState>();
    YSoundManager manager{std::unique_ptr<YSoundDevice>(new StandInSoundDevice(device))};
    WorldEnvironment environment{&manager, 3, 4, 15, 40};
    YPosition listener;
};

} // namespace

TEST_F(WorldEnvironmentSounds, BedsCrossFadeOverTenSeconds)
{
    // No time has passed yet, but the first update already starts the forest bed and its fade.
    Update(0.0f);
    EXPECT_EQ(FullBeds(false), std::vector<int32_t>{0});
    EXPECT_EQ(DayBed(0).fadingIn, 1);
    EXPECT_EQ(DayBed(0).fadeMs, 10000);
    EXPECT_TRUE(Buffer(DayBed(0)).looping);
    EXPECT_TRUE(FullBeds(true).empty());

    // Forest to meadow: the forest fades out while the meadow fades in.
    SetMaps(1, 0);
    Update(0.016f);
    EXPECT_EQ(FullBeds(false), std::vector<int32_t>{1});
    EXPECT_EQ(DayBed(0).fadingOut, 1);
    EXPECT_EQ(DayBed(0).fadeMs, 10000);
    EXPECT_EQ(DayBed(1).fadingIn, 1);
    // Four of the ten seconds: the forest is quieter but not yet stopped, which is the state the
    // return to it has to start from.
    manager.FadeStep(4000);
    ASSERT_TRUE(DayBed(0).IsPlaying());

    // Back before the fade-out ends: the forest fades in again.
    SetMaps(0, 0);
    Update(0.016f);
    EXPECT_EQ(FullBeds(false), std::vector<int32_t>{0});
    EXPECT_EQ(DayBed(0).fadingIn, 1);
    EXPECT_EQ(DayBed(1).fadingOut, 1);
    // One start from the first update and one from the return: the bed is played again on the same
    // buffer, not merely switched from fading out to fading in.
    EXPECT_EQ(Buffer(DayBed(0)).plays, 2);

    // Night: the forest's night bed, every day bed fading out.
    Update(0.016f, 0, true);
    EXPECT_EQ(FullBeds(true), std::vector<int32_t>{0});
    EXPECT_TRUE(FullBeds(false).empty());
}

TEST_F(WorldEnvironmentSounds, TownFlagAndNoBiome)
{
    struct Case {
        const char* what;
        uint8_t mapValue;
        uint8_t town;
        std::vector<int32_t> beds;
    };
    // The rows run in order on one environment. Bed 7 from the first row must have been told to
    // fade out for the second row to find no bed, so reordering the rows changes what they prove.
    const Case cases[] = {
        {"in a town the town bed plays over any biome", 2, 1, {7}},
        {"a map value of 7 outside a town is no biome", 7, 0, {}},
        {"a map value above 7 is no biome", 200, 0, {}},
        {"the map's biome", 6, 0, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetMaps(c.mapValue, 0);
        Update(0.016f, c.town);
        EXPECT_EQ(FullBeds(false), c.beds);
    }
}

TEST_F(WorldEnvironmentSounds, RiverFollowsTheRiverMap)
{
    // Loudness is the map value over 255 times the master volume: 255 gives 1 x 0.5 = 0.5, and 51
    // gives 0.2 x 0.5 = 0.1.
    manager.masterVolume = 0.5f;
    SetMaps(0, 255);
    Update(0.016f);
    ASSERT_TRUE(River().IsPlaying());
    EXPECT_TRUE(Buffer(River()).looping);
    EXPECT_FLOAT_EQ(River().volume, 0.5f);
    SetMaps(0, 51);
    Update(0.016f);
    EXPECT_FLOAT_EQ(River().volume, 0.1f);
    EXPECT_EQ(Buffer(River()).volume, VolumeToDecibels(River().groupVolume * 0.1f));
    // Still one start: a new map value changes the volume of the running loop and does not restart
    // it.
    EXPECT_EQ(Buffer(River()).plays, 1);
    SetMaps(0, 0);
    Update(0.016f);
    // A map value of 0 stops the loop instead of leaving it running silently.
    EXPECT_FALSE(River().IsPlaying());
    EXPECT_EQ(River().volume, 0.0f);
}

TEST_F(WorldEnvironmentSounds, OneShotsByTimerChanceAndWeight)
{
    // TriggerAmbientOneShot takes no position. It works from the manager's listener source, which
    // SetUp pointed at this member, so the offsets below are measured from (100, 200).
    listener.x = 100.0f;
    listener.y = 5.0f;
    listener.z = 200.0f;
    // A reference, so each later assignment to forest changes the environment's own day parameters
    // for biome 0.
    AmbientSoundParams& forest = environment.dayParams[0];
    environment.dayOneShots[0].names = {"tone_low", "tone_long"};
    // The picks are indices into names. Both are 0, so whichever one is drawn gives tone_low.
    environment.dayOneShots[0].picks = {0, 0};

    // Frequency 10 s, factor 4: one consideration every 10 s, about one in
    // four starts; the timer restarts on each consideration.
    forest = {4, 10.0f, 20, 30};
    // A fixed seed makes a run repeatable, but the sequence still depends on the C library. The
    // bounds are therefore wide: 400 considerations at one in four average 100 starts with a
    // standard deviation of about 8.7, so 70 and 130 lie more than three deviations out.
    std::srand(7);
    int32_t considered = 0, started = 0;
    for (int32_t step = 0; step < 4000; ++step) {
        const float before = environment.oneShotTimer;
        started += environment.TriggerAmbientOneShot(1.0f, 0, false) ? 1 : 0;
        // The timer grows with each call and falls back when a start is considered, so a smaller
        // value than before marks one consideration. Steps of 1 s against a frequency of 10 s give
        // 4000 / 10 = 400.
        considered += environment.oneShotTimer < before ? 1 : 0;
    }
    EXPECT_EQ(considered, 400);
    EXPECT_GT(started, 70);
    EXPECT_LT(started, 130);

    // Only the weighted sound is drawn, placed around the listener source
    // between the two distances, with 3D distances from the maximum.
    const int32_t low = manager.FindSound(SoundKindEmitter, "tone_low");
    YSound& sound = Sound(SoundKindEmitter, low);
    // The three waterfalls and the one drawn sound: the weight-0 one never
    // loaded.
    EXPECT_EQ(manager.GetList(SoundKindEmitter)->size(), 4u);
    EXPECT_FALSE(Buffer(sound).looping);
    // With a maximum of 30, the sound's own range runs from half of it, 15, to twice it, 60.
    EXPECT_FLOAT_EQ(sound.minDistance, 15.0f);
    EXPECT_FLOAT_EQ(sound.maxDistance, 60.0f);
    const float dx = sound.ownPosition.x - 100.0f, dz = sound.ownPosition.z - 200.0f;
    const float distance = std::sqrt(dx * dx + dz * dz);
    EXPECT_GE(distance, 19.99f);
    EXPECT_LT(distance, 29.01f);
    EXPECT_TRUE(sound.ownPosition.y == 5.0f || sound.ownPosition.y == 6.0f);

    struct Case {
        const char* what;
        AmbientSoundParams params;
        uint8_t biome;
        float ambientVolume;
        bool starts;
    };
    // A frequency of 0 makes each call a consideration, so the factor alone decides. The
    // parameters go to the forest only, which is why the town row starts nothing even with factor
    // 1.
    const Case cases[] = {
        {"factor 1 always starts", {1, 0.0f, 20, 30}, 0, 1.0f, true},
        {"factor 0 never starts", {0, 0.0f, 20, 30}, 0, 1.0f, false},
        {"no biome plays none", {1, 0.0f, 20, 30}, BiomeNone, 1.0f, false},
        {"the town plays its own", {1, 0.0f, 20, 30}, BiomeTown, 1.0f, false},
        {"Ambient volume 0 plays none", {1, 0.0f, 20, 30}, 0, 0.0f, false},
        {"equal distances use that distance", {1, 0.0f, 25, 25}, 0, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forest = c.params;
        manager.ambientVolume = c.ambientVolume;
        // The draw is random, so one try proves little. With one chance in four, twenty starts in
        // a row would be practically impossible.
        for (int32_t i = 0; i < 20; ++i) {
            // Marked as ended, so that each try begins with a stopped sound.
            Buffer(sound).playing = false;
            ASSERT_EQ(environment.TriggerAmbientOneShot(0.016f, c.biome, false), c.starts);
            if (!c.starts)
                continue;
            const float ex = sound.ownPosition.x - 100.0f, ez = sound.ownPosition.z - 200.0f;
            const float d = std::sqrt(ex * ex + ez * ez);
            EXPECT_GE(d, c.params.minimumDistance - 0.01f);
            // The maximum itself is not reached: 20 to 30 gives at most 29. For 25 to 25 the upper
            // end would fall to 24, so the minimum takes over and the distance is 25.
            EXPECT_LE(d, std::max(c.params.minimumDistance, c.params.maximumDistance - 1) + 0.01f);
        }
    }
    // The beds still run with the Ambient volume at 0.
    manager.ambientVolume = 0.0f;
    Update(0.016f);
    EXPECT_EQ(FullBeds(false), std::vector<int32_t>{0});
}

TEST_F(WorldEnvironmentSounds, WaterfallEmittersFollowTheNearestPoints)
{
    const YVector3 first[3] = {YVector3(200, 0, 0), YVector3(0, 0, 500), YVector3(300, 0, 0)};
    environment.UpdateAmbientSounds(listener, 0.016f, first, 0, false);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(environment.waterfallEmitters[i].x, first[i].x);
        EXPECT_EQ(environment.waterfallEmitters[i].z, first[i].z);
        YSound& sound = Sound(SoundKindEmitter, environment.waterfallSounds[i]);
        EXPECT_TRUE(Buffer(sound).looping);
        // The record points into the environment's own emitter array. Moving an emitter therefore
        // moves the sound, and the pointer must not outlive the environment.
        EXPECT_EQ(sound.positionSource, &environment.waterfallEmitters[i]);
    }

    // Within 100 units an emitter stays put; the others take the free points
    // in order.
    const YVector3 second[3] = {YVector3(800, 0, 0), YVector3(305, 0, 50), YVector3(0, 0, 900)};
    // Emitter 2 at (300, 0) is about 50 units from (305, 50), so it claims that point and keeps
    // its old place. Emitter 0 at (200, 0) is about 116 away and cannot. The points left over,
    // (800, 0) and (0, 900), go to emitters 0 and 1.
    environment.UpdateAmbientSounds(listener, 0.016f, second, 0, false);
    EXPECT_EQ(environment.waterfallEmitters[0].x, 800.0f);
    EXPECT_EQ(environment.waterfallEmitters[1].z, 900.0f);
    EXPECT_EQ(environment.waterfallEmitters[2].x, 300.0f);
    EXPECT_EQ(environment.waterfallEmitters[2].z, 0.0f);
    for (int32_t index : environment.waterfallSounds)
        EXPECT_EQ(Buffer(Sound(SoundKindEmitter, index)).plays, 1);
}

TEST_F(WorldEnvironmentSounds, RainLoopAndSilenceAtTheEnd)
{
    YSound& rain = Sound(SoundKindAmbient, environment.rainSounds[0]);
    // SetUp loads rainSounds[0] alone. Weather 1 starts that slot, while weather 2 must leave it
    // stopped.
    environment.SetWeatherSound(2);
    EXPECT_FALSE(rain.IsPlaying());
    environment.SetWeatherSound(1);
    EXPECT_TRUE(rain.IsPlaying());
    EXPECT_TRUE(Buffer(rain).looping);
    EXPECT_EQ(environment.precipitationPlaying, 1);
    environment.SetWeatherSound(0);
    EXPECT_FALSE(rain.IsPlaying());
    EXPECT_EQ(environment.precipitationPlaying, 0);

    SetMaps(0, 255);
    Update(0.016f);
    std::vector<StandInBuffer*> silenced = {&Buffer(DayBed(0)), &Buffer(River())};
    {
        // A second environment borrows the same indices, so that leaving this block runs a
        // destructor while the fixture's environment and the manager's buffers live on. The beds
        // and river are expected to keep playing at silent volume, and the rain loop to keep its
        // volume.
        WorldEnvironment other(&manager, 3, 4, 15, 40);
        other.dayBeds[0] = environment.dayBeds[0];
        other.riverSound = environment.riverSound;
        other.rainSounds[0] = environment.rainSounds[0];
        other.SetWeatherSound(1);
    }
    for (StandInBuffer* buffer : silenced) {
        EXPECT_TRUE(buffer->playing);
        EXPECT_EQ(buffer->volume, SoundVolumeSilent);
    }
    EXPECT_TRUE(rain.IsPlaying());
    EXPECT_NE(Buffer(rain).volume, SoundVolumeSilent);
}

// A world entered, left and entered again: the first environment's
// waterfalls go with it, so the manager's frames no longer read its
// emitters (under the sanitizer build, a read of freed memory), and the
// second one's waterfalls alone play, at its own emitters.
TEST_F(WorldEnvironmentSounds, WaterfallsGoWithTheEnvironmentWhenTheWorldIsEnteredAgain)
{
    const YVector3 firstPoints[3] = {YVector3(200, 0, 0), YVector3(0, 0, 300), YVector3(400, 0, 0)};
    // The heights 1, 2 and 3 differ from each other and from the first set's 0, so a buffer's y
    // alone tells which emitter it follows.
    const YVector3 secondPoints[3] = {YVector3(-500, 1, 0), YVector3(0, 2, -600), YVector3(700, 3, 700)};
    auto enter = [&](const YVector3 points[3]) {
        auto entered = std::make_unique<WorldEnvironment>(&manager, 3, 4, 15, 40);
        EXPECT_TRUE(entered->LoadWeatherSounds());
        entered->UpdateAmbientSounds(listener, 0.016f, points, 0, false);
        // One manager frame after the update, so that the emitter positions are carried through to
        // the buffers.
        manager.Update(16);
        return entered;
    };
    auto waterfallBuffers = [&](const WorldEnvironment& owner) {
        // Shared ownership keeps the recorded state readable after the sounds have let go of their
        // buffers.
        std::vector<std::shared_ptr<StandInBuffer>> buffers;
        for (int32_t index : owner.waterfallSounds)
            buffers.push_back(static_cast<StandInSoundBuffer&>(*Sound(SoundKindEmitter, index).buffer).State());
        return buffers;
    };

    std::unique_ptr<WorldEnvironment> world = enter(firstPoints);
    const int32_t firstIndices[3] = {world->waterfallSounds[0], world->waterfallSounds[1], world->waterfallSounds[2]};
    const std::vector<std::shared_ptr<StandInBuffer>> firstBuffers = waterfallBuffers(*world);
    for (const std::shared_ptr<StandInBuffer>& buffer : firstBuffers)
        ASSERT_TRUE(buffer->playing);
    world.reset();
    // A frame after the environment is gone: a record still pointing at its emitters would be read
    // here.
    manager.Update(16);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(firstBuffers[i]->released) << "waterfall " << i;
        EXPECT_FALSE(firstBuffers[i]->playing);
        // The record stays at its index, but has no buffer and takes its position from itself
        // again.
        const YSound& left = Sound(SoundKindEmitter, firstIndices[i]);
        EXPECT_EQ(left.buffer, nullptr);
        EXPECT_EQ(left.positionSource, &left.ownPosition);
    }

    world = enter(secondPoints);
    manager.Update(16);
    const std::vector<std::shared_ptr<StandInBuffer>> secondBuffers = waterfallBuffers(*world);
    for (int32_t i = 0; i < 3; ++i) {
        // The old records are not reused, so an index kept from the first world cannot come to
        // mean a sound of the second.
        EXPECT_NE(world->waterfallSounds[i], firstIndices[i]);
        EXPECT_TRUE(secondBuffers[i]->playing);
        EXPECT_EQ(secondBuffers[i]->params.position.y, secondPoints[i].y) << "at its own emitter";
    }
    EXPECT_EQ(manager.FindSound(SoundKindEmitter, "waterfall_01"), world->waterfallSounds[0])
        << "a released record keeps no name";
}

TEST_F(WorldEnvironmentSounds, LoadsTheSeasonsSoundSet)
{
    WorldEnvironment loaded(&manager, 3, 4, 15, 40);
    ASSERT_TRUE(loaded.LoadWeatherSounds());
    EXPECT_STREQ(manager.SoundAt(SoundKindAmbient, loaded.riverSound)->name.c_str(), "river_01");
    for (int32_t index : loaded.waterfallSounds) {
        YSound* waterfall = manager.SoundAt(SoundKindEmitter, index);
        ASSERT_NE(waterfall, nullptr);
        EXPECT_FLOAT_EQ(waterfall->minDistance, 1.0f);
        EXPECT_FLOAT_EQ(waterfall->maxDistance, 1000.0f);
        EXPECT_EQ(waterfall->references, 1);
    }
    EXPECT_STREQ(manager.SoundAt(SoundKindAmbient, loaded.snowSound)->name.c_str(), "snow_01");
    EXPECT_NE(loaded.rainSounds[2], loaded.rainSounds[0]);

    // Empties the capture, so that the list taken below holds reports from LoadAmbientSet alone.
    reports.Take();
    loaded.LoadAmbientSet(2);
    EXPECT_STREQ(manager.SoundAt(SoundKindAmbient, loaded.dayBeds[0])->name.c_str(), "ambient_forest_day_summer");
    EXPECT_NE(manager.SoundAt(SoundKindAmbient, loaded.dayBeds[1]), nullptr);
    // A bed whose sound could not be loaded is left at -1.
    EXPECT_EQ(loaded.dayBeds[2], -1);
    EXPECT_FLOAT_EQ(loaded.dayParams[0].frequency, 2.5f);
    EXPECT_EQ(loaded.dayParams[0].factor, 3);
    EXPECT_EQ(loaded.dayParams[0].maximumDistance, 30);
    EXPECT_EQ(loaded.dayOneShots[0].picks, (std::vector<int32_t>{0, 0}));
    // A biome without its file keeps the defaults.
    EXPECT_EQ(loaded.dayParams[1].factor, 4);
    EXPECT_EQ(loaded.nightParams[0].minimumDistance, 15);
    const std::vector<std::string> warnings = reports.Take();
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Could not readambient_meadow_day_summer.sns"),
              warnings.end());
    // Eight biomes by day and by night make 16 parameter files. The forest's day file is read,
    // which leaves 15 warnings. Calling rfind with position 0 tests whether the text starts with
    // the phrase.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.rfind("Could not read", 0) == 0; }),
              15);

    // Without a sound device the river fails first, silently.
    YSoundManager silent(nullptr);
    WorldEnvironment none(&silent, 3, 4, 15, 40);
    EXPECT_FALSE(none.LoadWeatherSounds());
    EXPECT_TRUE(reports.Take().empty());
}
