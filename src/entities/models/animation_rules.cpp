/*
 * Picks ids, sets and speeds for character animations from the id and a few facts about the
 * character. The functions keep no state; the mount variants and stop frames are looked up in the
 * game data.
 */
#include "entities/models/animation_rules.h"

#include "data/game_data.h"

bool UsesAlternateAnimationSet(int32_t id)
{
    return (id >= 3052 && id <= 3056) || (id >= 5001 && id <= 5005) || (id >= 5011 && id <= 5015);
}

RiderAnimations GetRiderAnimations(int32_t id, int32_t mountKind)
{
    RiderAnimations out;
    out.rider = id;
    int32_t riderId = id;
    // riderId counts even on false: by the header's rule action 3001 gives the rider 3501 while
    // the mount stays at 0.
    if (GameData().GetMountedAnimation(id, mountKind, riderId))
        out.mount = id;
    out.rider = riderId;
    return out;
}

int32_t WaterShiftedAnimation(int32_t id, int32_t creatureClass, bool swimming)
{
    if (creatureClass == 50000 || !swimming)
        return id;
    if (id == 5005 || id == 5015 || (id >= 5401 && id <= 5405))
        return id + 200;
    return id;
}

bool GetAnimationExclusiveSound(int32_t) { return false; }

void GetAnimationReportFlags(int32_t, bool& reportA, bool& reportB)
{
    reportA = false;
    reportB = false;
}

bool IsLoopingActionType(int32_t id)
{
    return (id >= 1 && id <= 5) || (id >= 11 && id <= 19) || IsToolAnimationId(id);
}

int32_t GetAnimationStopFrame(int32_t id) { return GameData().GetAnimationValue(id); }

float HumanAnimationSpeed(int32_t id, float speed, float scale)
{
    const float v = scale > 0.0f ? speed / (scale * 0.5714286f) : 0.0f;
    // Written as a negation so that a NaN speed also ends here. For speed 2 and scale 1, v is 3.5
    // and id 11 gives 0.5.
    if (!(v >= 0.001f))
        return 1.0f;
    switch (id) {
    case 11: return 1.75f / v;
    case 12: case 13: case 14: return 0.875f / v;
    case 15: return 5.625f / v;
    case 16: case 17: case 18: return 2.8125f / v;
    case 19: return 10.625f / v;
    default: return 1.0f;
    }
}
