// IEEE 754 binary16 ("half") conversions, used by the water vertices.
#pragma once

#include <cstdint>

// Exact for every half, infinities and NaNs included (a NaN keeps its sign
// and the top ten bits of its payload).
float HalfToFloat(uint16_t half);
// Rounds to the nearest half, ties to even; values beyond the largest half
// become infinities, NaNs stay NaNs.
uint16_t FloatToHalf(float value);
