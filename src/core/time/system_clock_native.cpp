#include "core/time/system_clock.h"

#include <chrono>

uint32_t TimerMilliseconds()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keep only the low 32 bits, as the multimedia timer does.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}
