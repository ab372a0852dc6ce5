/*
 * Checks how YFrameTimer turns successive millisecond readings into frame lengths, running totals
 * and a frame rate. The tests seed a timer with a start reading, pass later ones to Tick and check
 * the public fields. Tick returns true once at least 1000 ms have run since lastMark; it then
 * stores the counted frames, moves the mark and restarts the count.
 */
#include "core/time/frame_timer.h"

#include <gtest/gtest.h>

TEST(FrameTimer, ConstructionTakesTheTimerAndZeroesTheRest)
{
    const YFrameTimer timer(5000u);
    EXPECT_EQ(timer.startTime, 5000u);
    EXPECT_EQ(timer.currentTime, 5000u);
    EXPECT_EQ(timer.previousTime, 0u);
    EXPECT_EQ(timer.framesPerSecond, 0u);
    EXPECT_EQ(timer.totalMilliseconds, 0u);
    EXPECT_EQ(timer.frameCount, 0u);
    EXPECT_EQ(timer.totalSeconds, 0.0f);
}

TEST(FrameTimer, SixteenMillisecondFramesStoreSixtyThreeFramesPerSecond)
{
    YFrameTimer timer(1000u);
    uint32_t now = 1000u;
    int firstTrue = 0;
    // Stops at the first true, so the checks below see the fields as that tick left them. At 16 ms
    // a frame, 62 frames make 992 ms, short of the 1000 ms window; the 63rd makes 1008.
    for (int tick = 1; tick <= 63 && firstTrue == 0; ++tick) {
        now += 16;
        if (timer.Tick(now)) {
            firstTrue = tick;
        }
    }
    EXPECT_EQ(firstTrue, 63);
    EXPECT_EQ(timer.framesPerSecond, 63u);
    EXPECT_EQ(timer.totalMilliseconds, 1008u);
    EXPECT_EQ(timer.lastMark, 1008u);
    EXPECT_EQ(timer.frameCount, 0u);
    EXPECT_EQ(timer.frameMilliseconds, 16u);
    EXPECT_FLOAT_EQ(timer.frameSeconds, 0.016f);
    EXPECT_NEAR(timer.totalSeconds, 1.008f, 1e-4f);

    // The next window counts from the mark: 62 more frames reach 2000 ms only
    // at 1008 + 63 * 16 = 2016.
    int secondTrue = 0;
    for (int tick = 1; tick <= 63 && secondTrue == 0; ++tick) {
        now += 16;
        if (timer.Tick(now)) {
            secondTrue = tick;
        }
    }
    EXPECT_EQ(secondTrue, 63);
    EXPECT_EQ(timer.framesPerSecond, 63u);
}

TEST(FrameTimer, OneLongFrameStoresOneFramePerSecond)
{
    YFrameTimer timer(0u);
    // The stored rate is the plain count of frames in the window, not scaled to its length: one
    // frame over 2500 ms gives 1.
    EXPECT_TRUE(timer.Tick(2500u));
    EXPECT_EQ(timer.framesPerSecond, 1u);
    EXPECT_EQ(timer.frameMilliseconds, 2500u);
    EXPECT_FLOAT_EQ(timer.frameSeconds, 2.5f);
}

TEST(FrameTimer, TimerWrapGivesTheTrueFrameLength)
{
    YFrameTimer timer(0xFFFFFFF0u);
    // Unsigned subtraction is modulo 2^32, so 0x10 - 0xFFFFFFF0 gives 0x20, or 32 ms.
    EXPECT_FALSE(timer.Tick(0x00000010u));
    EXPECT_EQ(timer.frameMilliseconds, 0x20u);
    EXPECT_EQ(timer.totalMilliseconds, 0x20u);
    EXPECT_EQ(timer.previousTime, 0xFFFFFFF0u);
    EXPECT_EQ(timer.currentTime, 0x10u);
}

TEST(FrameTimer, TotalMillisecondsWrapStillMarksWindows)
{
    // After about 49.7 days the running total wraps; the window test uses
    // unsigned differences and keeps working.
    YFrameTimer timer(0u);
    timer.totalMilliseconds = 0xFFFFFF00u;
    timer.lastMark = 0xFFFFFF00u;
    EXPECT_FALSE(timer.Tick(500u));
    // The total has wrapped to 744 by now, and 744 - 0xFFFFFF00 is 1000 modulo 2^32. A window of
    // exactly 1000 ms therefore counts as full.
    EXPECT_TRUE(timer.Tick(1000u));
    EXPECT_EQ(timer.framesPerSecond, 2u);
    EXPECT_EQ(timer.lastMark, 0xFFFFFF00u + 1000u);
}

TEST(FrameTimer, TickWithoutArgumentsReadsTheSystemTimer)
{
    YFrameTimer timer;
    const uint32_t before = timer.currentTime;
    timer.Tick();
    // Real time passes forward and slowly between the two reads.
    EXPECT_LT(timer.currentTime - before, 60000u);
    EXPECT_EQ(timer.previousTime, before);
}
