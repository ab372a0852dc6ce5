// The fixed classes of animation ids the animation player and the timed
// actions ask about, the movement animations' time factor and a few one-line
// lookups. Each class compares the id exactly (the animation set is not
// removed).
#pragma once

#include <cstdint>

bool IsDeathAnimation(int32_t id);
bool IsEmoteAnimation(int32_t id);
bool IsSwimAnimation(int32_t id);
bool IsIdleAnimation(int32_t id);
bool IsLoopingAnimation(int32_t id);
bool IsWholeBodyAnimation(int32_t id);

// Whether an emote blocks what plays under it (the play parameters'
// override flag): fixed for the emotes and actions that have a rule, the
// negation of flag (the play call's loop count) for every other id.
bool IsEmoteAnimationBlocking(int32_t id, int32_t flag);

// The two play flags of an id: true with both written for the ids that have
// them; false for the ids 4022, 4034 and 4035 (both cleared) and for every
// other id (the flags untouched).
bool GetAnimationPlayFlags(int32_t id, bool& first, bool& second);

// The time scale of a movement animation (11-19) for a model kind, the
// creature's scale and its speed. A speed that is zero, negative or not
// finite gives 1.0, so no infinity or NaN reaches the model.
float GetMovementAnimationTimeFactor(int32_t modelKind, int32_t id, float scale, float speed);

// Kind 1: "resource_tree_felled" into the 64-character out text, true; any
// other kind false, out untouched.
bool GetFelledTreeResourceName(int32_t kind, char (&out)[64]);

// The bone that carries a creature's effects: 4 for classes 50024 and
// 50025, else 3.
int32_t GetEffectBoneIndex(int32_t creatureClass);
