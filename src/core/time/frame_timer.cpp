/*
 * Turns successive timer readings into frame lengths, running totals and a frame count per
 * sampling window. Each tick measures from the reading the previous tick left behind.
 */
#include "core/time/frame_timer.h"

#include "core/time/system_clock.h"

YFrameTimer::YFrameTimer() : YFrameTimer(TimerMilliseconds()) {}

YFrameTimer::YFrameTimer(uint32_t nowMilliseconds)
    : startTime(nowMilliseconds), currentTime(nowMilliseconds)
{
}

bool YFrameTimer::Tick()
{
    return Tick(TimerMilliseconds());
}

bool YFrameTimer::Tick(uint32_t nowMilliseconds)
{
    previousTime = currentTime;
    currentTime = nowMilliseconds;
    // Unsigned arithmetic: a timer wrap still gives the right length.
    const uint32_t delta = currentTime - previousTime;

    totalMilliseconds += delta;
    frameMilliseconds = delta;
    frameSeconds = static_cast<float>(delta * 0.001);
    totalSeconds += frameSeconds;
    ++frameCount;

    // The window closes on the first tick at or past 1000 ms: steady 30 ms frames store 34 after
    // 1020 ms.
    if (totalMilliseconds - lastMark >= 1000u) {
        framesPerSecond = frameCount;
        lastMark = totalMilliseconds;
        frameCount = 0;
        return true;
    }
    return false;
}
