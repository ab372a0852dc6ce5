// The rules of the swings and parries: the intervals, the animations by
// weapon type and direction, the swing speed and the target search's
// ellipse. Plain functions over plain values.
#pragma once

#include "world/position.h"

#include <cstdint>

// Weapon types of the hand items.
namespace WeaponType {
constexpr int32_t Axe = 20;
constexpr int32_t Blade = 21;
constexpr int32_t Bow = 22;
constexpr int32_t Club = 23;
constexpr int32_t Club2 = 24;
constexpr int32_t HeavyClub = 31;
constexpr int32_t Pole = 32;
constexpr int32_t Pole2 = 33;
constexpr int32_t Unarmed = 35;
} // namespace WeaponType

// Swing and parry directions (the suffixes of the animation names).
namespace SwingDirection {
constexpr int32_t Up = 0;
constexpr int32_t Down = 1;
constexpr int32_t Left = 2;
constexpr int32_t Right = 3;
constexpr int32_t Mid = 4;
} // namespace SwingDirection

constexpr int32_t BowAttackAnimation = 5301;
constexpr int32_t OneHandParryAnimation = 5481;
constexpr int32_t PoleParryAnimation = 5431;
// A base time of an empty hand.
constexpr uint32_t EmptyHandSwingMs = 1000;
constexpr uint32_t ParryIntervalMs = 600;

// E - trunc(agility x 0.01 x 0.15 x E); agility 50 turns 1000 into 925.
uint32_t SwingIntervalMs(uint32_t baseMs, float agility);
// The swing's first animation by weapon type (5001 unarmed and any other).
int32_t SwingBaseAnimation(int32_t weaponType);
// base + 10 x hand + direction; the bow's 5301 alone.
int32_t SwingAnimation(int32_t weaponType, int32_t hand, int32_t direction);
// Moved right 3, left 2; else down 1, up 0; still 4.
int32_t MouseDirection(int32_t dx, int32_t dy);
// Up 6, down 8, left 4, right 10, mid 7.
uint32_t ParryDirectionCode(int32_t direction);

struct ParryChoice {
    int32_t animation = 0;
    int32_t mode = 0;
};
// The parry of mode 1 with a weapon type: false for a type that cannot
// parry.
bool ChooseParry(int32_t weaponType, int32_t hand, int32_t direction, ParryChoice& choice);

// The animation's play speed for a swing of swingSeconds: F / L with F the
// time less agility x 0.0015 of it. An animation without a length (0, as
// for one the game data lacks) or a result that is not a positive number
// plays at 1.0.
float SwingSpeed(float swingSeconds, float agility, float animationSeconds);

// The target search's measure of one character: the offset from it to the
// player less the reach along it, in the character's frame over its half
// width and depth; w = x² + z² (1 or less: within reach). False when the
// character has no extent. v is the player's position minus the
// character's.
bool ReachEllipse(const YVector3& v, float reach, float characterYaw, float halfWidth, float halfDepth, float& w);
// The bearing from the player to the character (the yaw of -v) lies within
// pi/4 of the player's yaw.
bool FacesTarget(const YVector3& v, float playerYaw);
