// The placement's rounding, the Architecture height limit and the texts of
// the construction refusals.
#include "actions/timed/crafting/placement_rules.h"

#include "core/math/angles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The yaw step passed in is a quarter turn, so 0.9 / HalfPi = 0.57 rounds to one step and 0.78 /
// HalfPi = 0.497 to none. Yaw is not wrapped: 6.1 becomes TwoPi, not 0. Height goes up to the next
// tenth, also below zero, so -0.55 becomes -0.5.
TEST(PlacementRules, RoundingSnapsYawToQuarterTurnsAndHeightUpToATenth)
{
    const struct {
        float x, z, yaw, y;
        float wantX, wantZ, wantYaw, wantY;
    } cases[] = {
        {10.4f, 20.5f, 0.9f, 10.01f, 10.0f, 21.0f, HalfPi, 10.1f},
        {10.6f, 20.49f, 0.78f, 10.0f, 11.0f, 20.0f, 0.0f, 10.0f},
        {3.5f, 0.2f, 0.7854f, 2.0f, 4.0f, 0.0f, HalfPi, 2.0f},
        {1.0f, 1.0f, 6.1f, -0.55f, 1.0f, 1.0f, TwoPi, -0.5f},
        // A negative coordinate leaves both as they are.
        {-0.4f, 7.7f, 3.2f, 1.04f, -0.4f, 7.7f, Pi, 1.1f},
    };
    for (const auto& c : cases) {
        YPosition p;
        p.x = c.x;
        p.z = c.z;
        p.yaw = c.yaw;
        p.y = c.y;
        RoundPlacement(p, HalfPi);
        EXPECT_FLOAT_EQ(p.x, c.wantX) << c.x;
        EXPECT_FLOAT_EQ(p.z, c.wantZ) << c.z;
        // Yaw and height are still rounded in the row whose negative x leaves x and z alone.
        EXPECT_NEAR(p.yaw, c.wantYaw, 1e-5f) << c.yaw;
        EXPECT_NEAR(p.y, c.wantY, 1e-5f) << c.y;
    }
}

TEST(PlacementRules, ArchitectureAllowsTwoToFortyUnitsAboveTheGround)
{
    // The rows fit 0.4 units per skill point held between 2 and 40: skill 4 would give 1.6 and is
    // raised to 2, 150 would give 60 and is cut to 40. NAN falls to the lower limit.
    const struct {
        float skill, limit;
    } cases[] = {{0.0f, 2.0f}, {4.0f, 2.0f}, {50.0f, 20.0f}, {100.0f, 40.0f}, {150.0f, 40.0f}, {NAN, 2.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ConstructionHeightLimit(c.skill), c.limit) << c.skill;
}

TEST(PlacementRules, RefusalTextsNameTheBlockerAndTheLimit)
{
    YPosition where;
    where.sector = 3362;
    where.x = 12.5f;
    where.z = 7.25f;
    where.y = 3.0f;
    // With the flag false the id and position passed in must not show up in the text.
    EXPECT_STREQ(BlockerRefusal("Wooden Crate", false, 88, where).c_str(), "Wooden Crate is in the way.");
    EXPECT_STREQ(BlockerRefusal("Something", true, 88, where).c_str(),
                 "Something is in the way. ObjectID: 88 Zone: 3362 X: 12.50 Z: 7.25 Height: 3.00");
    // The caller's prefix brings its own trailing space; the number and the rest are appended to
    // it.
    EXPECT_STREQ(HeightRefusal("Unable to place construction beyond ", 20.0f).c_str(),
                 "Unable to place construction beyond 20.00 meters off the ground");
    EXPECT_STREQ(HeightRefusal("Unable to complete building beyond ", 2.0f).c_str(),
                 "Unable to complete building beyond 2.00 meters off the ground");
}

} // namespace
