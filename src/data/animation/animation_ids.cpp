/*
 * Sorts animation ids into groups by arithmetic alone.
 */
#include "data/animation/animation_ids.h"

#include <initializer_list>

bool IsIdleAnimationId(int32_t animation)
{
    if (animation >= 1 && animation <= 5)
        return true;
    if (animation < 1001 || animation > 1255)
        return false;
    // The groups start 50 apart: 1103 gives 102 % 50 = 2 and passes, 1106 gives 5 and fails.
    const int32_t inGroup = (animation - 1001) % 50;
    return inGroup <= 4;
}

bool IsToolAnimationId(int32_t animation)
{
    for (int32_t base : {0, 10000}) {
        const int32_t id = animation - base;
        if (id == 51 || (id >= 61 && id <= 66))
            return true;
    }
    return false;
}
