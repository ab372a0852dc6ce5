// One sound's volumes and fades against the stand-in device.
#include "audio/sound.h"
#include "support/recorders/report_capture.h"
#include "support/recorders/sound_device_stand_in.h"

#include <gtest/gtest.h>

namespace {

TEST(VolumeToDecibels, HundredthsOfADecibelClampedToSilence)
{
    const struct {
        float volume;
        int32_t decibels;
    } cases[] = {{1.0f, 0}, {0.5f, -601}, {0.1f, -1999}, {0.000009f, -10000}, {2.0f, 0}, {0.0f, -10000}, {-1.0f, -10000}};
    // Volumes above 1 give 0. Zero and negative volumes have no logarithm and give the floor, as
    // does 0.000009, which lies about 101 dB down.
    for (const auto& c : cases)
        EXPECT_EQ(VolumeToDecibels(c.volume), c.decibels) << c.volume;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto device = std::make_shared<StandInDeviceState>();
        StandInSoundDevice maker(device);
        YSoundError error;
        sound.buffer = maker.CreateBuffer(YSoundFormat(), 64, false, error);
        // Device and maker end with SetUp; this shared pointer keeps the recorded buffer available
        // to the tests.
        state = device->buffers.front();
    }

    YSound sound;
    std::shared_ptr<StandInBuffer> state;
};

TEST_F(SoundTest, ThousandMillisecondFadesInStepsOf125)
{
    sound.groupVolume = 0.8f;
    ASSERT_TRUE(PlaySoundBuffer(sound, true, 1.0f));
    EXPECT_EQ(state->volume, VolumeToDecibels(0.8f));

    // In: half way after four steps; the eighth ends it without a new volume.
    sound.BeginFade(true, 1000);
    for (int step = 1; step <= 4; ++step)
        EXPECT_TRUE(sound.FadeStep(125));
    // Four steps of 125 make 500 of 1000 ms, so the share is 0.5 and the volume 0.5 * 0.8 = 0.4.
    EXPECT_EQ(state->volume, VolumeToDecibels(0.5f * 0.8f));
    for (int step = 5; step <= 7; ++step)
        sound.FadeStep(125);
    EXPECT_EQ(state->volume, VolumeToDecibels(0.875f * 0.8f));
    sound.FadeStep(125);
    EXPECT_FALSE(sound.IsFading());
    EXPECT_EQ(state->volume, VolumeToDecibels(0.875f * 0.8f));
    EXPECT_TRUE(state->playing);

    // Out: half way after four steps, stopped in the eighth.
    sound.BeginFade(false, 1000);
    for (int step = 1; step <= 4; ++step)
        sound.FadeStep(125);
    EXPECT_EQ(state->volume, VolumeToDecibels(0.5f * 0.8f));
    for (int step = 5; step <= 7; ++step) {
        sound.FadeStep(125);
        EXPECT_TRUE(state->playing) << step;
    }
    // The eighth step uses up the 1000 ms, and has to stop the buffer as well as end the fade.
    sound.FadeStep(125);
    EXPECT_FALSE(state->playing);
    EXPECT_FALSE(sound.IsFading());
}

TEST_F(SoundTest, VolumesClampAndWaitWhileAFadeRuns)
{
    sound.SetGroupVolume(1.5f);
    EXPECT_EQ(sound.groupVolume, 1.0f);
    sound.SetVolume(0.5f);
    EXPECT_EQ(state->volume, -601);
    sound.SetVolume(0.0f);
    EXPECT_EQ(state->volume, SoundVolumeSilent);

    sound.SetVolume(1.0f);
    sound.BeginFade(false, 1000);
    // A marker that no volume can convert to, since results never rise above 0. Any write during
    // the fade would show.
    state->volume = 123;
    sound.SetVolume(0.5f);
    sound.SetGroupVolume(0.5f);
    EXPECT_EQ(state->volume, 123) << "the fade owns the buffer's volume";
    EXPECT_EQ(sound.volume, 0.5f);
    EXPECT_EQ(sound.groupVolume, 0.5f);
}

TEST(Sound, FadeWithoutBufferWarnsAndThe3DBlockTakesTheSources)
{
    ReportCapture reports;
    YSound empty;
    EXPECT_TRUE(empty.FadeStep(10)) << "no fade running";
    empty.BeginFade(true, 1000);
    // False here means that a fade is running with no buffer to act on, whereas the call above had
    // nothing to do and gave true.
    EXPECT_FALSE(empty.FadeStep(10));
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"Theme buffer does not exist"});
    EXPECT_FALSE(empty.Apply3D());
    EXPECT_FALSE(PlaySoundBuffer(empty, false, 1.0f));

    auto device = std::make_shared<StandInDeviceState>();
    StandInSoundDevice maker(device);
    YSoundError error;
    YSound sound;
    sound.buffer = maker.CreateBuffer(YSoundFormat(), 64, true, error);
    ASSERT_TRUE(sound.buffer->Query3D(sound.params));
    YVector3 live(1.0f, 2.0f, 3.0f);
    // Set before SetSources, which keeps the address only for a sound with references. The change
    // of x to 7 is therefore seen by Apply3D.
    sound.references = 1;
    sound.SetSources(&live, nullptr);
    sound.minDistance = 4.0f;
    sound.maxDistance = 40.0f;
    live.x = 7.0f;
    ASSERT_TRUE(sound.Apply3D());
    const YSound3DParams& applied = device->buffers.front()->params;
    EXPECT_EQ(applied.position.x, 7.0f) << "a reference is read when applied";
    EXPECT_EQ(applied.minDistance, 4.0f);
    EXPECT_EQ(applied.maxDistance, 40.0f);
    EXPECT_EQ(applied.mode, Sound3DModeNormal);

    YSound copy;
    // Without references the value 7 is copied at this point, so the later 9 must not show.
    copy.SetSources(&live, nullptr);
    live.x = 9.0f;
    EXPECT_EQ(copy.positionSource->x, 7.0f) << "a copy keeps the value it was given";
}

} // namespace
