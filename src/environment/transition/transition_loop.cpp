/*
 * Times a transition against an abstract host and so makes no device calls of its own. One
 * function blocks and paces whole frames by the host's clock; the other takes a single fade step
 * from a progress value that its caller keeps.
 */
#include "environment/transition/transition_loop.h"

#include <algorithm>

TransitionLoopResult RunTransitionLoop(TransitionHost& host)
{
    TransitionLoopResult result;
    const uint32_t start = host.NowMs();
    uint32_t previous = start;
    uint32_t elapsed = 0;
    for (;;) {
        const TransitionHost::DeviceState state = host.CooperativeLevel();
        if (state == TransitionHost::DeviceState::Lost) {
            host.PumpMessages();
            host.SleepMs(TransitionTiming::LostSleepMs);
            // Counted from the start of the transition, not from the loss. Unsigned subtraction
            // survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
            if (host.NowMs() - start >= TransitionTiming::LostLimitMs) {
                result.gaveUp = true;
                break;
            }
            continue;
        }
        if (state == TransitionHost::DeviceState::NotReset)
            host.ResetDevice();
        host.DrawFrame(static_cast<float>(elapsed) / 1000.0f);
        ++result.frames;
        // A lost present is handled by the next test of the device.
        host.Present();
        const uint32_t now = host.NowMs();
        elapsed += now - previous;
        previous = now;
        if (elapsed > TransitionTiming::DurationMs)
            break;
        host.SleepMs(TransitionTiming::FrameSleepMs);
    }
    return result;
}

bool TransitionFadeStep(float& progress, float frameSeconds, float& time)
{
    // The cap keeps one slow frame from ending the fade: a full second takes 2.4 from progress,
    // not 8.
    const float step = std::min(frameSeconds, 0.3f) * 8.0f;
    if (progress <= step)
        return false;
    progress -= step;
    time = progress;
    return true;
}
