/*
 * Polls a condition between steps against the steady clock, which changes to the system time do
 * not move.
 */
#include "support/client/engine_frames.h"

#include "core/engine.h"

#include <chrono>
#include <thread>

bool StepsUntil(const std::function<bool()>& done, const std::function<void()>& step, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Asked before the first step and after each one, so a condition met by a late step still
    // counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        step();
    }
    return true;
}

bool FramesUntil(const std::function<bool()>& done, int pauseMs, int timeoutMs)
{
    return StepsUntil(done, [pauseMs] {
        Engine().Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }, timeoutMs);
}
