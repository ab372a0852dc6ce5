// The sound manager on the real DirectSound device: sounds decode into
// secondary buffers, play to their end, and one-shot duplicates are reaped.
#include "audio/sound_manager.h"
#include "platform/test_window.h"
#include "support/recorders/report_capture.h"
#include "support/sound_fixture.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Waits up to limitMs for done(), calling step each 10 ms.
template <typename Done, typename Step>
bool WaitFor(uint32_t limitMs, Done done, Step step)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > limitMs)
            return false;
        Sleep(10);
        step();
    }
    return true;
}

TEST(SoundManagerDevice, SoundsPlayToTheirEndOnDirectSound)
{
    ASSERT_TRUE(WriteSoundFixturePack());
    ReportCapture reports;
    TestWindow window(64, 64);
    ASSERT_NE(window.Handle(), nullptr);
    YSoundManager manager(CreateSoundDevice());
    ASSERT_TRUE(manager.Init(window.Handle()));
    ASSERT_TRUE(manager.CreatePrimaryBuffer());

    // An interface sound plays once, from the start, to its end.
    const int32_t click = manager.FindSound(SoundKindInterface, "tone_long");
    ASSERT_EQ(click, 0);
    YSound& sound = *manager.SoundAt(SoundKindInterface, click);
    EXPECT_EQ(sound.size, static_cast<uint32_t>(SoundFixtureLongFrames * 2));
    manager.StartSound(SoundKindInterface, click, false, 0, nullptr, nullptr);
    EXPECT_TRUE(sound.IsPlaying());
    // The null device consumes audio faster than it would sound, so only
    // the end is waited for, not its time.
    EXPECT_TRUE(WaitFor(4000, [&] { return !sound.IsPlaying(); }, [] {})) << "never ended";

    // The stereo file plays in 2D and is refused in 3D.
    EXPECT_GE(manager.FindSound(SoundKindInterface, "tone_stereo"), 0);
    EXPECT_EQ(manager.FindSound(SoundKindOneShot, "tone_stereo"), -1);
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"3D Sound Must Be Mono: tone_stereo"});

    // One-shot 3D duplicates around the listener, removed once they end.
    YPosition listener;
    manager.SetListenerSource(&listener);
    const YVector3 left(-3.0f, 0.0f, 0.0f), right(3.0f, 0.0f, 1.0f);
    ASSERT_TRUE(manager.SoundPlayGeneral(&left, nullptr, false, "tone_low"));
    ASSERT_TRUE(manager.SoundPlayGeneral(&right, nullptr, false, "tone_low"));
    EXPECT_TRUE(manager.SoundAt(SoundKindOneShot, 0)->has3D);
    ASSERT_EQ(manager.Playing().size(), 2u);
    for (const auto& copy : manager.Playing())
        EXPECT_TRUE(copy->IsPlaying());
    EXPECT_TRUE(WaitFor(3000, [&] { return manager.Playing().empty(); }, [&] { manager.Update(10); }))
        << "the duplicates were not reaped";
    EXPECT_EQ(manager.GetList(SoundKindOneShot)->size(), 1u) << "the source stays for a minute";

    // A looping sound goes on until it is faded out.
    const int32_t loop = manager.FindSound(SoundKindAmbient, "tone_low");
    manager.StartSound(SoundKindAmbient, loop, true, 0, nullptr, nullptr);
    YSound& bed = *manager.SoundAt(SoundKindAmbient, loop);
    Sleep(400);
    EXPECT_TRUE(bed.IsPlaying());
    manager.StopSound(SoundKindAmbient, loop, 100);
    EXPECT_TRUE(WaitFor(2000, [&] { return !bed.IsPlaying(); }, [&] { manager.FadeStep(10); }));
    EXPECT_TRUE(reports.Take().empty());
    manager.ReleaseAll();
}

} // namespace
