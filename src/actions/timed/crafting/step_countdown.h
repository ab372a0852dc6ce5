// The countdown of a construction, crafting or cooking step: the animation
// (if any) played once, the pending-action record begun as a use action and
// timed by the animation's length, the player in use with activity 31.
#pragma once

#include <cstdint>

class YorvuWorld;

constexpr int32_t CraftActivity = 31;

// Animation 0: no animation, a countdown of 0 s. False without a player.
bool BeginStepCountdown(YorvuWorld& world, int32_t useCode, int32_t animation);
