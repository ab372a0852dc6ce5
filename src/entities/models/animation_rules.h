// Which animation a character plays: the model set an id uses, the rider's
// variant on a mount, the in-water variants, and the flags of the play
// parameters (the animation classes and the movement time factor are in
// actions/timed/animation_classes.h).
#pragma once

#include "actions/timed/animation_classes.h"
#include "data/animation/animation_ids.h"

#include <cstdint>

// Ids 3052 to 3056, 5001 to 5005 and 5011 to 5015 play from the model's
// alternate animation set.
bool UsesAlternateAnimationSet(int32_t id);

// What a rider and its mount play for id on a mount of that kind: actions
// (3000 to 3100) become id + 500 for the rider and nothing for the mount;
// bears (50016, 50017) id + 6000 and deer (50024, 50025) id + 7000 for the
// rider while the mount plays id; other kinds leave id to the rider alone.
struct RiderAnimations {
    int32_t rider = 0;
    int32_t mount = 0;  // 0: the mount plays nothing
};
RiderAnimations GetRiderAnimations(int32_t id, int32_t mountKind);

// Characters that swim (other than humans) play the in-water variants of
// the unarmed middle attacks 5005 and 5015 and the hit reactions 5401 to
// 5405: id + 200.
int32_t WaterShiftedAnimation(int32_t id, int32_t creatureClass, bool swimming);

// The play parameters' exclusive-sound flag.
bool GetAnimationExclusiveSound(int32_t id);
// The play parameters' report flags: set for the ids that hide the objects
// of equipment slots 32 and 33 while they play.
void GetAnimationReportFlags(int32_t id, bool& reportA, bool& reportB);

// The animations that loop until replaced: the idles, the walks and runs
// (11 to 19) and the swimming ids.
bool IsLoopingActionType(int32_t id);
// The stop frame the animation table holds for an id; 0 when it has none.
int32_t GetAnimationStopFrame(int32_t id);
// A human's movement animation speed: with v = speed / (scale x 0.5714286),
// walk forward 1.75 / v, walk backward and sideways 0.875 / v, run forward
// 5.625 / v, run backward and sideways 2.8125 / v, sprint 10.625 / v; 1.0
// for every other id, and for any id while v is below 0.001 (standing
// still: no division by zero).
float HumanAnimationSpeed(int32_t id, float speed, float scale);
