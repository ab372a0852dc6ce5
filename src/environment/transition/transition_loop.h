// The screen transition's timing apart from the device: the blocking loop
// that plays the two-second transition, presenting frames itself, and the
// per-frame fade step.
#pragma once

#include <cstdint>

// What the loop asks of the device, the clock and the window.
class TransitionHost {
public:
    enum class DeviceState { Ready, Lost, NotReset };

    virtual ~TransitionHost() = default;
    // Milliseconds of a wrapping clock.
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t milliseconds) = 0;
    // The window's pending messages, so that a minimised window can come
    // back while the device is lost.
    virtual void PumpMessages() = 0;
    virtual DeviceState CooperativeLevel() = 0;
    // Releases the default-pool resources through the device-object
    // registry, resets the device and creates them again.
    virtual void ResetDevice() = 0;
    // One frame of the transition at that many seconds.
    virtual void DrawFrame(float seconds) = 0;
    // False when the device was lost while presenting.
    virtual bool Present() = 0;
};

struct TransitionTiming {
    static constexpr uint32_t DurationMs = 2000;
    static constexpr uint32_t FrameSleepMs = 50;
    // While the device is lost: the wait between tests of the device.
    static constexpr uint32_t LostSleepMs = 50;
    // The loop gives up when the device has not come back this long after
    // the start.
    static constexpr uint32_t LostLimitMs = 10000;
};

struct TransitionLoopResult {
    int32_t frames = 0;
    // Left because the device stayed lost past the limit.
    bool gaveUp = false;
};

// Draws frames at intervals of at least 50 ms until 2000 ms have passed
// (time spent waiting for a lost device counts). A lost device is waited
// for with messages pumped and the limit above; a device that needs a
// reset is reset before the next frame, also after a lost present.
TransitionLoopResult RunTransitionLoop(TransitionHost& host);

// The per-frame fade: step = min(seconds, 0.3) x 8; when progress exceeds
// it, progress falls by it and time receives the new progress (true: draw
// a frame); otherwise nothing changes (false).
bool TransitionFadeStep(float& progress, float frameSeconds, float& time);
