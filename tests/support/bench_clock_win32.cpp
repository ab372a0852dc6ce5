/*
 * Turns performance counter ticks into seconds; the tick rate is fixed from boot, so one query on
 * the first call serves later ones.
 */
#include "support/bench.h"

#include <windows.h>

double BenchClockSeconds()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}
