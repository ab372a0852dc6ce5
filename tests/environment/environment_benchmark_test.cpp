// CPU time per frame of the particle effects and of the sky: 5,000 live
// particles (each running a fade and a set) updated and put into batches,
// the sun, moon, sky dome and clouds updated from the game time, and the
// world environment's sounds and fog sample. The
// device draws are not timed. On demand:
//   environment_tests --gtest_also_run_disabled_tests --gtest_filter='EnvironmentBenchmark.*'
#include "audio/sound_manager.h"
#include "environment/ambient/world_environment.h"
#include "environment/particles/effect.h"
#include "environment/particles/effect_script.h"
#include "environment/particles/particle_batches.h"
#include "environment/sky/celestial_body.h"
#include "environment/sky/clouds.h"
#include "environment/sky/sky_dome.h"

#include "support/recorders/counting_particle_sink.h"
#include "support/recorders/sound_device_stand_in.h"
#include "support/sound_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Each test builds its fixture first, reads the steady clock, runs a fixed number of frames and
// hands the start time to this helper, which turns it into microseconds per frame. The results are
// printed and held to no limit, so a slow run still passes. The expectations after the loops check
// that work was done, through a slot count or a checksum gathered inside the loop.
double Elapsed(std::chrono::steady_clock::time_point start, int32_t frames)
{
    // The division spreads the whole loop's time over its frames, so 30 ms over 300 frames gives
    // 100 us. The frame count must not be zero.
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
}

} // namespace

TEST(EnvironmentBenchmark, DISABLED_FiveThousandParticlesAFrame)
{
    // A fixed seed makes rand() give the same sequence on each run with the same C library, so
    // whatever draws on it repeats between runs.
    std::srand(1);
    YEffect effect;
    YEffectScript script;
    ASSERT_TRUE(script.Parse(R"(EFFECT { LIFE = 1800 EMITTER { LOOPS = TRUE EMITRATE = 100000 EMITLIFE = 1000
        EMITSIZE = 0.2 EMITSPEED = RANGE 0.5 1 EMITYAW = RANGE 0 360 EMITPITCH = RANGE -90 0 GRAVITY = -0.1
        WIND = 0.5 FADE ALPHA = 0 START 0 END 900 SET SIZE = 0.1 AT 800 } } )"));
    ASSERT_TRUE(effect.BuildFromScript(script));
    effect.started = 1;
    const float at[3] = {10.0f, 0.0f, 10.0f};
    // The array is handed over as an address, so it has to stay in scope for as long as the effect
    // reads its position through it.
    effect.positionSource = at;
    const YVector3 wind(1.0f, 0.0f, 0.0f);
    // This one long step has to fill the emitter before the clock starts. The assertion below
    // stops the test if it did not, since a part-filled emitter would make the timing too low.
    effect.Update(0.1f, &wind);
    // The cast is unchecked and relies on the script's single EMITTER block being element 0. The
    // reference is used through the whole loop, so the effect must not be rebuilt after this.
    const YEmitter& emitter = static_cast<const YEmitter&>(*effect.emitters[0]);
    ASSERT_EQ(emitter.liveCount, YEmitter::MaxParticles);

    CountingSink sink;
    const int32_t frames = 300;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t frame = 0; frame < frames; ++frame) {
        effect.Update(1.0f / 60.0f, &wind);
        BatchParticles(emitter, YVector3(0.0f, 0.0f, 0.0f), sink);
    }
    const double us = Elapsed(start, frames);
    // The sink adds up slots over the whole run, so 300 frames of 5,000 must come to 1,500,000. A
    // frame that batched fewer particles would leave the total short. The cast comes first so that
    // the product is formed in 64 bits.
    EXPECT_EQ(sink.slots, static_cast<uint64_t>(frames) * YEmitter::MaxParticles);
    std::printf("5000 particles updated and batched: %.1f us per frame\n", us);
}

TEST(EnvironmentBenchmark, DISABLED_SkyUpdatesAFrame)
{
    DXRegistered<YorvuSun> sun(38.0f, 119.0f);
    DXRegistered<YorvuMoon> moon(38.0f, 119.0f);
    DXSkyDome dome(38.0f, 119.0f);
    DXRegistered<DXClouds> clouds;
    const int32_t frames = 10000;
    // This start value is beyond a signed 32-bit integer, so the time has to stay 64-bit. It moves
    // on by one a frame, 10,000 over the run.
    int64_t time = 4000000000;
    double checksum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t frame = 0; frame < frames; ++frame, time += 1) {
        // The sun goes first because the moon's sun fields, the dome and the cloud lighting below
        // all take values from it for the same frame.
        sun.Update(time);
        moon.Update(time);
        // These are stored after the moon's own update, so during that update the fields still
        // hold the previous frame's sun, or their initial values on the first frame.
        moon.sunBrightness = sun.brightness;
        moon.sunElevation = sun.elevation;
        dome.Update(time, sun.direction);
        // The ambient grey is on a 0 to 255 scale and falls with the square of the brightness: 1.0
        // gives 76.5 and 0.5 gives about 19.1.
        const float grey = 0.3f * 255.0f * sun.brightness * sun.brightness;
        const float ambient[3] = {grey, grey, grey};
        clouds.SetLighting(sun.direction, sun.colour, ambient);
        clouds.Scroll(1.0f / 60.0f);
        clouds.TakePasses();
        checksum += moon.direction.x + dome.timeOfDay;
    }
    const double us = Elapsed(start, frames);
    EXPECT_NE(checksum, 0.0);
    std::printf("sun, moon, sky dome and clouds updated: %.2f us per frame\n", us);
}

// The world environment's per-frame work: the beds, one-shot timer and
// river over the ambient map, the three waterfalls, and the scene's fog
// sample, against the sound manager on the stand-in device.
TEST(EnvironmentBenchmark, DISABLED_WorldEnvironmentUpdateAFrame)
{
    ASSERT_TRUE(WriteEnvironmentSoundPack());
    auto state = std::make_shared<StandInDeviceState>();
    // The manager takes ownership of the device, while the device state is shared and also held by
    // this test.
    YSoundManager manager(std::unique_ptr<YSoundDevice>(new StandInSoundDevice(state)));
    ASSERT_TRUE(manager.Init(nullptr));
    // The environment gets a plain pointer to the manager. Declaring the manager first means it is
    // destroyed last, so the pointer stays valid for the environment's whole life.
    WorldEnvironment environment(&manager, 3, 4, 15, 40);
    for (int32_t i = 0; i < BiomeCount; ++i) {
        environment.dayBeds[i] = manager.LoadSound("tone_mono", SoundKindAmbient);
        environment.nightBeds[i] = manager.LoadSound("tone_mono", SoundKindAmbient);
    }
    environment.riverSound = manager.LoadSound("tone_mono", SoundKindAmbient);
    for (int32_t& index : environment.waterfallSounds)
        index = manager.LoadSound("tone_mono", SoundKindEmitter);
    // 2048 x 2048 texels, river and biome changing every 64.
    const int32_t side = 2048;
    // Four bytes a texel makes 16,777,216 bytes, all zero at first. The loop writes three of the
    // four, so the last byte of each texel stays 0.
    std::vector<uint8_t> texels(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        // The index runs on across rows. A row holds 32 blocks of 64 texels and 32 % 7 is 4, so
        // the biome pattern starts each row shifted. Texel 130 is in block 2, which gives biome 2
        // and red 200.
        const size_t texel = i / 4;
        texels[i] = static_cast<uint8_t>(texel / 64 % 7);     // blue: biome
        texels[i + 1] = 100;                                   // green: fog distance
        texels[i + 2] = static_cast<uint8_t>(texel / 64 % 3 * 100); // red: river, fog kind
    }
    // Both maps are set from the same buffer, with a pitch of 8,192 bytes a row. The buffer stays
    // alive until the test ends.
    environment.SetAmbientMap(texels.data(), side, side, side * 4);
    environment.SetFogMap(texels.data(), side, side, side * 4);
    YPosition listener;
    listener.sector = 80 * 40 + 40;
    const YVector3 waterfalls[3] = {YVector3(10, 0, 10), YVector3(200, 0, 0), YVector3(0, 0, 300)};
    const int32_t frames = 20000;
    double checksum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t frame = 0; frame < frames; ++frame) {
        // The listener sweeps x from 0 to 511 and then jumps back, so the samples cross texels
        // instead of repeating one lookup.
        listener.x = static_cast<float>(frame % 512);
        // The last argument is true for the first 500 frames of each 1,000 and false for the rest,
        // so the run includes the work of switching over, not just the steady state.
        environment.UpdateAmbientSounds(listener, 1.0f / 60.0f, waterfalls, 0, frame % 1000 < 500);
        float colour[3], distance, weight;
        environment.SampleMap(listener.sector, YVector3(listener.x, 0.0f, listener.z), colour, distance, weight);
        checksum += colour[1] + distance + weight;
    }
    const double us = Elapsed(start, frames);
    EXPECT_NE(checksum, 0.0);
    std::printf("world environment updated and fog sampled: %.2f us per frame\n", us);
}
