// The click-sound command plays an interface sound once and leaves one that
// is still playing alone.
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "support/recorders/report_capture.h"
#include "support/recorders/sound_device_stand_in.h"
#include "support/sound_fixture.h"

#include <gtest/gtest.h>

TEST(PlaySoundAction, PlaysTheInterfaceSoundOnceAndIgnoresOtherIndices)
{
    ASSERT_TRUE(WriteSoundFixturePack());
    ReportCapture reports;
    auto device = std::make_shared<StandInDeviceState>();
    YSoundManager sounds(std::unique_ptr<YSoundDevice>(new StandInSoundDevice(device)));
    ASSERT_TRUE(sounds.Init(nullptr));
    ASSERT_EQ(sounds.FindSound(SoundKindInterface, "tone_mono"), 0);
    ASSERT_EQ(sounds.FindSound(SoundKindAmbient, "tone_low"), 0);

    YorvuAction_PlaySound click(sounds, 0);
    EXPECT_TRUE(click.Run());
    const StandInBuffer& buffer = *device->buffers[0];
    EXPECT_TRUE(buffer.playing);
    EXPECT_FALSE(buffer.looping);
    EXPECT_EQ(buffer.volume, 0) << "full volume";
    EXPECT_TRUE(click.Run());
    EXPECT_EQ(buffer.plays, 1) << "still playing: not restarted";
    // Ending the playback by hand lets the next Run start the sound again, which raises the count
    // from 1 to 2.
    device->FinishPlaying();
    EXPECT_TRUE(click.Run());
    EXPECT_EQ(buffer.plays, 2);

    // Run returns false for an index with no interface sound, be it negative or too large, and
    // nothing is reported.
    for (int32_t index : {-1, 1, 7}) {
        YorvuAction_PlaySound other(sounds, index);
        EXPECT_FALSE(other.Run()) << index;
    }
    EXPECT_FALSE(device->buffers[1]->playing) << "another kind's list is not touched";
    EXPECT_TRUE(reports.Take().empty());
}
