// Groups of animation ids that the movement and the snapshot playback test.
#pragma once

#include <cstdint>

// 1 to 5, 1001 to 1005, 1051 to 1055, 1101 to 1105, 1151 to 1155,
// 1201 to 1205 and 1251 to 1255.
bool IsIdleAnimationId(int32_t animation);
// The swimming ids 51, 61 to 66, 10051 and 10061 to 10066.
bool IsToolAnimationId(int32_t animation);
