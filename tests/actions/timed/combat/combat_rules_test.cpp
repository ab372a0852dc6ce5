// The swings' intervals, animations, directions and speed, and the target
// search's ellipse and bearing.
#include "actions/timed/combat/combat_rules.h"

#include "core/math/angles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tables check the arithmetic and the lookups behind a swing: how long it takes, which
// animation plays and how fast, which way it goes, whether the weapon can parry, and whether a
// target is in reach and in front. Mouse movement gives a direction, which in turn picks the
// animation and the parry code. The functions work on their arguments alone, so the cases need no
// world, and the odd inputs show which fallback each one takes.
TEST(CombatRules, AgilityShortensTheSwingInterval)
{
    // Each point of agility takes 0.15 percent off: 1000 at 50 gives 925. The result is rounded
    // up, as 600 at 33 is 570.3 and gives 571. Agility 1000 would make the interval negative and
    // gives 0, while -20 does not lengthen it.
    const struct {
        uint32_t base;
        float agility;
        uint32_t interval;
    } cases[] = {{1000, 50.0f, 925}, {1200, 50.0f, 1110}, {1000, 0.0f, 1000}, {1000, 100.0f, 850},
                 {600, 33.0f, 571}, {0, 50.0f, 0}, {1000, 1000.0f, 0}, {1000, -20.0f, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(SwingIntervalMs(c.base, c.agility), c.interval) << c.base << " " << c.agility;
}

TEST(CombatRules, TheWeaponTypeHandAndDirectionPickTheAnimation)
{
    // Apart from type 22, a row is the type's first id plus 10 for hand 1 plus the direction: type
    // 20 starts at 5041, so hand 1 and direction 3 give 5054. The unknown type 99 uses the same
    // ids as type 0.
    const struct {
        int32_t type, hand, direction, animation;
    } cases[] = {
        {20, 0, 0, 5041}, {20, 1, 3, 5054}, {21, 0, 4, 5085}, {22, 1, 2, 5301}, {23, 0, 1, 5122},
        {24, 1, 1, 5132}, {31, 0, 0, 5121}, {32, 0, 4, 5165}, {33, 1, 0, 5171}, {35, 0, 4, 5005},
        {0, 0, 4, 5005},  {0, 1, 4, 5015},  {99, 1, 2, 5013},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SwingAnimation(c.type, c.hand, c.direction), c.animation) << c.type << " " << c.hand;
}

TEST(CombatRules, TheMouseMovementGivesTheDirectionAndItsParryCode)
{
    // Sideways movement takes precedence whatever its size: (5, -9) gives 3 although dy is larger.
    // Only with dx at 0 does the sign of dy count, and no movement gives 4.
    const struct {
        int32_t dx, dy, direction;
        uint32_t code;
    } cases[] = {{5, 0, 3, 10}, {5, -9, 3, 10}, {-1, 4, 2, 4}, {0, 3, 1, 8}, {0, -3, 0, 6}, {0, 0, 4, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(MouseDirection(c.dx, c.dy), c.direction) << c.dx << " " << c.dy;
        EXPECT_EQ(ParryDirectionCode(c.direction), c.code) << c.direction;
    }
}

TEST(CombatRules, OnlyParryingWeaponsParryWithTheirModeAndAnimation)
{
    // Types 20 to 24 that parry count up from 5481 by hand and direction as swings do, while 32,
    // 33 and 35 use 5431 throughout.
    const struct {
        int32_t type, hand, direction;
        bool parries;
        int32_t animation, mode;
    } cases[] = {
        {20, 0, 0, true, 5481, 2}, {21, 1, 3, true, 5494, 2}, {23, 0, 4, true, 5485, 2}, {24, 1, 1, true, 5492, 2},
        {32, 0, 2, true, 5431, 2}, {33, 1, 2, true, 5431, 2}, {35, 0, 4, true, 5431, 1}, {22, 0, 4, false, 0, 0},
        {31, 0, 4, false, 0, 0},   {0, 1, 4, false, 0, 0},
    };
    for (const auto& c : cases) {
        ParryChoice choice;
        ASSERT_EQ(ChooseParry(c.type, c.hand, c.direction, choice), c.parries) << c.type;
        if (c.parries) {
            EXPECT_EQ(choice.animation, c.animation) << c.type;
            EXPECT_EQ(choice.mode, c.mode) << c.type;
        }
    }
}

TEST(CombatRules, TheSwingSpeedFitsTheAnimationToTheSwingAndAMissingOnePlaysAtOne)
{
    // 1.2 s at agility 50 is 1.11 s of swing for a 0.5 s animation.
    EXPECT_NEAR(SwingSpeed(1.2f, 50.0f, 0.5f), 2.22f, 1e-4f);
    EXPECT_NEAR(SwingSpeed(1.0f, 0.0f, 2.0f), 0.5f, 1e-6f);
    // The speed is the swing time divided by the animation length, so these lengths would give an
    // infinite, negative, NaN or zero speed.
    const float missing[] = {0.0f, -1.0f, NAN, INFINITY};
    for (float length : missing)
        EXPECT_EQ(SwingSpeed(1.0f, 50.0f, length), 1.0f) << length;
    EXPECT_EQ(SwingSpeed(0.0f, 50.0f, 0.5f), 1.0f) << "a weapon without a swing time";
}

TEST(CombatRules, TheReachEllipseAndTheBearingDecideATarget)
{
    // The target 0.8 ahead (+z) of the player, half extents 0.35: the
    // player's position minus the target's is (0, 0, -0.8).
    float w = 0.0f;
    // The reach is taken off the distance and the rest is measured in half extents, then squared;
    // w up to 1 is within reach. At 0.8 that is 0.3 / 0.35, at 0.9 it is 0.4 / 0.35 and so too
    // far.
    ASSERT_TRUE(ReachEllipse(YVector3(0.0f, 0.0f, -0.8f), 0.5f, 0.0f, 0.35f, 0.35f, w));
    EXPECT_NEAR(w, (0.3f / 0.35f) * (0.3f / 0.35f), 1e-5f);
    ASSERT_TRUE(ReachEllipse(YVector3(0.0f, 0.0f, -0.9f), 0.5f, 0.0f, 0.35f, 0.35f, w));
    EXPECT_GT(w, 1.0f);
    // A long, narrow character turned a quarter: its depth lies along x.
    ASSERT_TRUE(ReachEllipse(YVector3(-1.4f, 0.0f, 0.0f), 0.5f, HalfPi, 0.2f, 1.0f, w));
    EXPECT_LE(w, 1.0f);
    ASSERT_TRUE(ReachEllipse(YVector3(-1.4f, 0.0f, 0.0f), 0.5f, 0.0f, 0.2f, 1.0f, w));
    EXPECT_GT(w, 1.0f);
    // A half extent of 0 would be a divisor, so the function returns false.
    EXPECT_FALSE(ReachEllipse(YVector3(0.0f, 0.0f, -0.5f), 0.5f, 0.0f, 0.0f, 0.35f, w));

    // The vector points from the target to the player, so (0, -1) is a target ahead at yaw 0. The
    // limit lies between 0.7 and 0.9 radians, and the angle wraps: 5.6 is only 0.68 short of a
    // full turn.
    const struct {
        float vx, vz, yaw;
        bool faces;
    } bearings[] = {
        {0.0f, -1.0f, 0.0f, true},  {0.0f, -1.0f, 0.7f, true},  {0.0f, -1.0f, 0.9f, false},
        {0.0f, -1.0f, 5.6f, true},  {0.0f, 1.0f, 0.0f, false},  {-1.0f, 0.0f, HalfPi, true},
    };
    for (const auto& b : bearings)
        EXPECT_EQ(FacesTarget(YVector3(b.vx, 0.0f, b.vz), b.yaw), b.faces) << b.vx << " " << b.vz << " " << b.yaw;
}

} // namespace
