/*
 * Reads the calling thread's CPU clock, so time asleep or blocked adds nothing.
 */
#include "support/bench.h"

#include <time.h>

double BenchClockSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
