// Steps the use starters and the felling, plowing and terraforming actions
// share (this folder only).
#pragma once

#include "core/text.h"

#include <cstdint>

class YorvuPlayer;
class YorvuWorld;

namespace UseSteps {

constexpr int32_t AlertMs = 3000;
constexpr int32_t RightHandSlot = 33;
constexpr int32_t LeftHandSlot = 32;
constexpr float TreeClearance = 2.0f;
// Tool-belt entries: the axe, the terraforming shovel, the farming shovel.
constexpr int32_t AxeEntry = 0;
constexpr int32_t ShovelEntry = 1;
constexpr int32_t FarmingShovelEntry = 2;
constexpr int32_t MaxSurfaceBrush = 5;
constexpr int32_t MaxTerraformBrush = 10;

// Seconds of an animation id in the game data's table (0 without one).
float L(int32_t animation);
// The record's countdown of seconds, the posture, the in-use flag and the
// player's own use timer.
void StartCountdown(YorvuPlayer& player, float seconds, int32_t posture);
bool Female(const YorvuPlayer& player);
// A tree of a loaded sector within the radius of the player (trunks by
// their scale, or with the scaled species radius), under the world's read
// lock and one sector's lock at a time.
bool TreeNearby(YorvuWorld& world, const YorvuPlayer& player, float radius, bool scaledRadius);
// name + " is in the way.", with " ObjectID: " and the id when withId.
YTextLong InTheWayText(const char* name, int32_t id, bool withId);
// The game-master flag of the settings record.
bool GameMasterFlag(const YorvuWorld& world);
// The surface's name + " is blocking." as a second alert (and a chat line
// when toChat); nothing for a surface without a name.
void ShowBlockingSurface(YorvuWorld& world, int32_t surface, bool toChat);
// The right-hand item's object back in its normal placement.
void PlaceRightHandObjectNormally(YorvuPlayer& player);

} // namespace UseSteps
