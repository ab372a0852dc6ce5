/*
 * Reads the millisecond timer through timeGetTime, which counts from Windows start.
 */
#include "core/time/system_clock.h"

#include <windows.h>
#include <mmsystem.h>

uint32_t TimerMilliseconds()
{
    return static_cast<uint32_t>(timeGetTime());
}
