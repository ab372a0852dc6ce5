// The repeat filter of the commands that act at most once per interval: the
// frame timer's total milliseconds against the command's last accepted run,
// as an unsigned difference, so the timer's wrap-around changes nothing.
#pragma once

#include <cstdint>

// False, lastRunMs kept, below the interval; else lastRunMs := nowMs, true.
inline bool PassRepeatFilter(uint32_t& lastRunMs, uint32_t nowMs, uint32_t intervalMs)
{
    if (nowMs - lastRunMs < intervalMs)
        return false;
    lastRunMs = nowMs;
    return true;
}
