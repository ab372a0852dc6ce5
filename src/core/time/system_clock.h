// The two clock sources the client reads: the multimedia timer and the local
// system time. The Windows build reads the multimedia timer
// (system_clock_win32.cpp); the native build a steady clock
// (system_clock_native.cpp).
#pragma once

#include <cstdint>

// Milliseconds of the multimedia timer; wraps around after about 49.7 days.
uint32_t TimerMilliseconds();

// Local system time in whole seconds since 1970-01-01 00:00 UTC.
int64_t LocalTimeSeconds();
