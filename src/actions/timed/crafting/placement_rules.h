// The rules of placing a construction: the rounding of a placement, the
// height the Architecture skill allows above the ground, and the refusal
// texts of the construction checks.
#pragma once

#include "core/text.h"
#include "world/position.h"

#include <cstdint>

// The Architecture skill's index in the player's skills.
constexpr int32_t ArchitectureSkill = 176;

// x and z to whole units (floor(v + 0.5)) when both are not negative; yaw
// to the nearest multiple of step (floor((yaw + step / 2) / step) x step);
// height up to the next tenth (ceil(y x 10) x 0.1).
void RoundPlacement(YPosition& placement, float step);
// clamp(0.4 x the effective Architecture value, 2.0, 40.0); a value that is
// not a number counts as 0.
float ConstructionHeightLimit(float architecture);

// "<name> is in the way."; with the object ids shown (the game-master flag)
// it goes on with " ObjectID: ", " Zone: ", " X: ", " Z: " and " Height: "
// of the blocker.
YTextLong BlockerRefusal(const char* name, bool showIds, int32_t id, const YPosition& where);
// prefix + the limit ("%.2f") + " meters off the ground".
YTextLong HeightRefusal(const char* prefix, float limit);
