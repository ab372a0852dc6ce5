/*
 * Reads the system time through the C library, in whole seconds.
 */
#include "core/time/system_clock.h"

#include <ctime>

int64_t LocalTimeSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}
