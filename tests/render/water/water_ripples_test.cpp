// The ripple simulation's rules: the anchor follows the player in whole
// texels and across sectors, drops come from characters near the anchor and
// from rain, and the steps stop once the water has been still for a while.
#include "render/water/water_ripples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

TEST(Ripples, TheAnchorMovesInWholeTexelsTowardsThePlayer)
{
    RippleAnchor anchor;
    StepRippleAnchor(anchor, 5, 100.0f, 200.0f, 80, 512.0f);
    EXPECT_FLOAT_EQ(anchor.x, 100.0f);
    EXPECT_FLOAT_EQ(anchor.z, 200.0f);
    EXPECT_FLOAT_EQ(anchor.shift[0], 0.0f);

    // 0.1 units is two whole texels of 0.0390625 and a remainder; -0.05 is one
    // texel back (truncated towards zero).
    StepRippleAnchor(anchor, 5, 100.1f, 199.95f, 80, 512.0f);
    EXPECT_NEAR(anchor.x, 100.0f + 2 * Ripples::TexelUnits, 1e-4);
    EXPECT_NEAR(anchor.z, 200.0f - Ripples::TexelUnits, 1e-4);
    EXPECT_FLOAT_EQ(anchor.shift[0], 2.0f / 512.0f);
    EXPECT_FLOAT_EQ(anchor.shift[1], -1.0f / 512.0f);
    EXPECT_FLOAT_EQ(anchor.accumulated[0], 2.0f / 512.0f);
    EXPECT_FLOAT_EQ(anchor.accumulated[1], 1.0f - 1.0f / 512.0f) << "the sum wraps into 0..1";

    // A small move inside one texel shifts nothing.
    const float x = anchor.x;
    StepRippleAnchor(anchor, 5, x + 0.03f, anchor.z, 80, 512.0f);
    EXPECT_FLOAT_EQ(anchor.x, x);
    EXPECT_FLOAT_EQ(anchor.shift[0], 0.0f);
}

TEST(Ripples, ASectorCrossingKeepsTheAnchorWhereItWasInTheWorld)
{
    RippleAnchor anchor;
    StepRippleAnchor(anchor, 5, 511.0f, 10.0f, 80, 512.0f);
    // The player steps into the next sector along x (index + 1) at x = 1:
    // the anchor, at 511 of the old sector, is at -1 in the new frame, then
    // snaps towards the player by whole texels.
    StepRippleAnchor(anchor, 6, 1.0f, 10.0f, 80, 512.0f);
    EXPECT_EQ(anchor.sector, 6);
    EXPECT_NEAR(anchor.x, -1.0f + 51 * Ripples::TexelUnits, 1e-3);  // 2 / 0.0390625 = 51.2
    // A row step (index + 80) puts the anchor at 10 - 512 on z; it then
    // snaps to within a texel short of the player.
    StepRippleAnchor(anchor, 86, anchor.x, 3.0f, 80, 512.0f);
    EXPECT_EQ(anchor.sector, 86);
    EXPECT_LE(anchor.z, 3.0f);
    EXPECT_LT(3.0f - anchor.z, Ripples::TexelUnits);
    EXPECT_NEAR(anchor.shift[1], std::trunc(505.0f / Ripples::TexelUnits) / 512.0f, 1e-3);
}

TEST(Ripples, CharactersDisturbTheWaterOnlyWithinReachOnBothAxes)
{
    const struct {
        float dx, dz;
        bool drop;
        float x, y;
    } cases[] = {
        {0.0f, 0.0f, true, 0.5f, 0.5f},
        {5.0f, -2.5f, true, 1.0f, 0.25f},
        {9.99f, 9.99f, true, 1.499f, 1.499f},
        {10.0f, 0.0f, false, 0, 0},
        {0.0f, -10.0f, false, 0, 0},
        {-12.0f, 3.0f, false, 0, 0},
    };
    std::srand(7);
    for (const auto& c : cases) {
        RippleDrop drop{-1, -1, -1, -1};
        EXPECT_EQ(CharacterRippleDrop(c.dx, c.dz, drop), c.drop) << c.dx << "," << c.dz;
        if (!c.drop) {
            EXPECT_EQ(drop.amplitude, -1.0f) << "no drop is written";
            continue;
        }
        EXPECT_NEAR(drop.x, c.x, 1e-3);
        EXPECT_NEAR(drop.y, c.y, 1e-3);
        EXPECT_GE(drop.amplitude, 0.02f);
        EXPECT_LE(drop.amplitude, 0.05f);
        EXPECT_GE(drop.radius, 2.0f);
        EXPECT_LE(drop.radius, 5.0f);
    }
}

TEST(Ripples, RainFillsTheDropsUpToAHundred)
{
    std::vector<RippleDrop> drops(3, RippleDrop{0.5f, 0.5f, 0.03f, 3.0f});
    AddRainDrops(drops);
    ASSERT_EQ(drops.size(), 100u);
    EXPECT_FLOAT_EQ(drops[0].amplitude, 0.03f) << "the drops already there stay";
    for (size_t i = 3; i < drops.size(); ++i) {
        EXPECT_FLOAT_EQ(drops[i].amplitude, 0.1f);
        EXPECT_FLOAT_EQ(drops[i].radius, 1.0f);
        EXPECT_GE(drops[i].x, -1.0f);
        EXPECT_LE(drops[i].x, 1.0f);
    }
    std::vector<RippleDrop> full(150, RippleDrop{});
    AddRainDrops(full);
    EXPECT_EQ(full.size(), 150u);
}

TEST(Ripples, TheSimulationStopsTwentySecondsAfterTheLastDrop)
{
    float idle = Ripples::InitialIdle;
    EXPECT_FALSE(RippleStepRuns(idle, false)) << "still water from the start";
    EXPECT_TRUE(RippleStepRuns(idle, true)) << "a reset runs one step all the same";
    idle = NextRippleIdleTime(idle, true, 0.5f);
    EXPECT_EQ(idle, 0.0f);
    for (int frame = 0; frame < 39; ++frame)
        idle = NextRippleIdleTime(idle, false, 0.5f);
    EXPECT_FLOAT_EQ(idle, 19.5f);
    EXPECT_TRUE(RippleStepRuns(idle, false));
    idle = NextRippleIdleTime(idle, false, 0.5f);
    EXPECT_FALSE(RippleStepRuns(idle, false)) << "20 seconds still";
}

// A character has moved when it stood elsewhere at the last step, whatever
// the world's update did to its previous position in between.
TEST(Ripples, CharactersMovedSinceTheLastStep)
{
    RippleMovers movers;
    YPosition here;
    here.Set(3281, YVector3(10.0f, 0.0f, 10.0f));
    YPosition there = here;
    there.x = 10.5f;
    YPosition nextSector = here;
    nextSector.sector = 3282;
    struct Step {
        const char* what;
        const YPosition& position;
        bool moved;
    };
    const Step steps[] = {
        {"first seen", here, false},
        {"standing", here, false},
        {"walked half a unit", there, true},
        {"stopped", there, false},
        {"same place, next sector", nextSector, true},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(movers.Moved(7, step.position), step.moved) << step.what;
        movers.EndStep();
    }
    // A character missed for a step starts again as first seen.
    movers.EndStep();
    EXPECT_FALSE(movers.Moved(7, here));
}
