// The player's movement on the synthetic 3x3 world: speeds and gaits, the
// jump table, falls, swimming, slopes, collisions, the loaded-area guard.
#include "player_world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test places the player on a small built world, sets requests or state, runs frames through
// PlayerWorld and then reads the position, movementState, wantedAnimation or the recorded service
// calls. The fixture starts with the player standing on flat ground at height 10. After a frame,
// previousPosition holds where that frame began, so one step is the difference of the two
// positions. Tests that loop over cases build a separate PlayerWorld for each, so no case inherits
// timers or state from the last. Key requests such as forward are set again before each frame that
// needs them, while autoMove is set once.
class Movement : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.Flat(10.0f);
        w.player.position.y = 10.0f;
        // Copied after the height is set, so both positions agree before the first frame.
        w.player.previousPosition = w.player.position;
    }
    YorvuPlayer& p() { return w.player; }
    PlayerWorld w;
};

// Height is left out, so a jump's rise and fall do not count towards its length.
float Horizontal(const YPosition& a, const YPosition& b)
{
    const YVector3 d = a.Difference(b);
    return std::sqrt(d.x * d.x + d.z * d.z);
}

} // namespace

// A frame of 0.5 s may move the player only as far as 0.15 s would: at speed 4 that is 0.6 units,
// not 2.
TEST_F(Movement, ALongFrameMovesAsFarAsTheCappedStep)
{
    p().requests.forward = 1;
    w.Frame(0.5f);
    const float moved = Horizontal(p().position, p().previousPosition);
    EXPECT_NEAR(p().speed * 0.15f, moved, 1e-3f);
}

// Sprint is asked for in every case, so the energy alone decides the gait: 100 allows 3, 40 drops
// to 2 and 20 to 1.
TEST_F(Movement, EnergyLimitsTheGait)
{
    struct Case {
        float energy;
        int32_t mode;
    };
    for (const Case c : {Case{100.0f, 3}, Case{40.0f, 2}, Case{20.0f, 1}}) {
        PlayerWorld v;
        v.Flat(10.0f);
        v.player.position.y = 10.0f;
        v.player.gauges[2][1] = c.energy;
        v.player.requests.forward = 1;
        v.player.requests.sprint = 1;
        v.Frame();
        EXPECT_EQ(c.mode, v.player.actionState) << c.energy;
    }
}

TEST_F(Movement, ForwardAndBackwardTogetherStandStill)
{
    p().requests.forward = 1;
    p().requests.backward = 1;
    w.Frame();
    EXPECT_EQ(1, p().wantedAnimation);
    EXPECT_FLOAT_EQ(p().previousPosition.x, p().position.x);
    EXPECT_FLOAT_EQ(p().previousPosition.z, p().position.z);
}

// The expected speed is that of a throw rising 1.3 units: sqrt(2 x 9.81 x 1.3) = 5.05. The loop
// overwrites vy each frame, so it ends with the value from the frame that entered state 4. The
// bound of 100 frames keeps a jump that never leaves the ground from hanging the test.
TEST_F(Movement, StandingJumpLeavesAtTheTableSpeed)
{
    // J = 1: skill 83 at 100 and no load.
    p().skills[83].SetValue(100.0f);
    p().movementState = 1;
    w.Frame();  // jump animation chosen
    EXPECT_EQ(20, p().wantedAnimation);
    float vy = 0.0f;
    for (int i = 0; i < 100 && p().movementState != 4; ++i) {
        w.Frame();
        // The frame has already taken 9.81 x 0.01 = 0.098 off the launch speed, which is more than
        // the 1e-3 tolerance below, so it is added back.
        vy = p().velocity.y + 9.81f * 0.01f;  // before this frame's gravity
    }
    ASSERT_EQ(4, p().movementState);
    EXPECT_NEAR(std::sqrt(19.62f * 1.3f), vy, 1e-3f);
    EXPECT_NEAR(5.05f, vy, 0.01f);
}

TEST_F(Movement, SprintJumpAtTopSpeedReachesTheTableDistance)
{
    p().skills[83].SetValue(100.0f);
    p().links.settings.offline = 1;
    p().links.settings.gmSpeed = 12.75f;  // top sprint speed
    p().requests.forward = 1;
    p().requests.sprint = 1;
    // One sprinting frame first, so that the jump starts from a run and picks animation 47 instead
    // of the standing jump's 20.
    w.Frame();
    p().movementState = 1;
    p().requests.forward = 1;
    p().requests.sprint = 1;
    w.Frame();
    EXPECT_EQ(47, p().wantedAnimation);
    YPosition takeOff;
    for (int i = 0; i < 10 && p().movementState != 4; ++i) {
        // Stored before each frame, so it ends as the last position on the ground, from which the
        // distance is measured.
        takeOff = p().position;
        p().requests.forward = 1;
        p().requests.sprint = 1;
        w.Frame();
    }
    ASSERT_EQ(4, p().movementState);
    // Keys released in flight: the launch alone carries the player.
    for (int i = 0; i < 400 && p().movementState != 7; ++i)
        w.Frame();
    ASSERT_EQ(7, p().movementState);
    EXPECT_NEAR(8.95f, Horizontal(p().position, takeOff), 0.15f);
}

// The ground lies at 8.6 or 8.0 under a player at 10. After one frame the 1.4 drop leaves
// movementState at 0, while the 2.0 drop has started the fall, state 6.
TEST_F(Movement, AStepOfOneAndAHalfIsWalkedDownALargerDropFalls)
{
    for (const float drop : {1.4f, 2.0f}) {
        PlayerWorld v;
        v.Flat(10.0f - drop);
        v.player.position.y = 10.0f;
        v.player.previousPosition = v.player.position;
        v.Frame();
        EXPECT_EQ(drop > 1.5f ? 6 : 0, v.player.movementState) << drop;
    }
}

TEST_F(Movement, FallingLandsAndReportsTheDrop)
{
    // Replaces the ground at 10 and leaves the player 10 units up. Free fall from there takes
    // about 1.43 s, well within the 300 frames.
    w.Flat(0.0f);
    for (int i = 0; i < 300 && p().movementState != 7; ++i)
        w.Frame();
    ASSERT_EQ(7, p().movementState);
    // Comparing the whole list shows that the landing is reported once and that no other service
    // was called on the way down.
    EXPECT_EQ((std::vector<std::string>{"report83 6"}), w.services.calls);
    // The player lands at about 14 units a second, or 0.14 a frame, so the tolerance leaves room
    // for one frame of overshoot.
    EXPECT_NEAR(10.0f, w.services.lastDrop, 0.2f);
    w.Frames(10);
    EXPECT_EQ(0, p().movementState);
}

// With a scale of 1.76 the limit is 0.8 x 1.76 = 1.408: a depth of 1.2 wades and 1.5 swims, and
// the two flags are never set together here.
TEST_F(Movement, SwimmingStartsDeeperThanEightTenthsOfTheScale)
{
    // Standing, and walking in (the update then probes the ground again
    // after its slide): one splash either way.
    struct Case {
        float depth;
        bool walking;
        uint8_t swimming;
        uint8_t wading;
    };
    for (const Case c : {Case{1.2f, false, 0, 1}, Case{1.5f, false, 1, 0}, Case{1.5f, true, 1, 0}}) {
        PlayerWorld v;
        v.Flat(10.0f);
        v.Water(10.0f + c.depth);
        v.player.scale = 1.76f;
        v.player.position.y = 10.0f;
        v.player.previousPosition = v.player.position;
        v.player.requests.autoMove = c.walking ? 1 : 0;
        v.Frames(5);
        EXPECT_EQ(c.swimming, v.player.swimming) << c.depth;
        EXPECT_EQ(c.wading, v.player.wading) << c.depth;
        EXPECT_EQ(c.swimming, v.services.Count("sound water_descending splash"))
            << "one splash on entering, none while staying; walking " << c.walking;
        // The splash must be the only service call; for the wading case, which expects no splash,
        // the list must be empty.
        EXPECT_EQ(v.services.Count("sound water_descending splash"), static_cast<int>(v.services.calls.size()));
    }
}

TEST_F(Movement, SlopesSlowUphillAndStopPastSixtyTwoDegrees)
{
    struct Case {
        float degrees;
        float factor;  // of the flat speed
    };
    for (const Case c : {Case{50.0f, 1.0f - 0.7f * (50.0f / 62.0f)}, Case{70.0f, 0.0f}}) {
        PlayerWorld v;
        v.Flat(0.0f);
        v.SlopeAlongX(c.degrees, 260);
        v.player.position.x = 262.5f;
        v.player.position.z = 256.5f;
        v.player.position.yaw = 3.14159265f / 2.0f;  // facing +x, uphill
        // The height is read from the terrain so that the player starts on the slope, neither
        // above nor inside it.
        v.player.position.y = v.world.GetTerrainHeightXZ(kCentreSector, 262.5f, 256.5f);
        v.player.previousPosition = v.player.position;
        v.player.requests.forward = 1;
        v.player.requests.walk = 1;
        v.Frame();
        const float flat = v.player.speed * 0.01f;
        const float moved = v.player.position.x - v.player.previousPosition.x;
        EXPECT_NEAR(c.factor * flat, moved, flat * 0.06f) << c.degrees;
    }
    // Downhill on the steep slope still moves.
    PlayerWorld v;
    v.Flat(0.0f);
    v.SlopeAlongX(70.0f, 260);
    v.player.position.x = 262.5f;
    v.player.position.z = 256.5f;
    v.player.position.yaw = 3.0f * 3.14159265f / 2.0f;  // facing -x
    v.player.position.y = v.world.GetTerrainHeightXZ(kCentreSector, 262.5f, 256.5f);
    v.player.previousPosition = v.player.position;
    v.player.requests.forward = 1;
    v.Frame();
    EXPECT_LT(v.player.position.x, 262.5f);
}

// The box spans x 258 to 260 and the player is stopped about 0.4 before its face, near 257.6.
// CollideAndSlide returns true on a hit and rewrites the target it is given, which is why the
// second part starts again from the old position.
TEST_F(Movement, WallsStopHeadOnAndSlideAtFortyFiveDegrees)
{
    // A wall across x = 258 (in front when facing +x).
    w.AddBox(4, 1, YVector3(259.0f, 10.0f, 256.0f), YVector3(-1.0f, 0.0f, -20.0f), YVector3(1.0f, 4.0f, 20.0f));
    YPosition from = p().position;
    from.x = 257.0f;
    from.y = 10.0f;
    // Head on: no slide.
    YPosition to = from;
    to.x = 258.0f;
    EXPECT_TRUE(p().CollideAndSlide(from, to));
    EXPECT_LT(to.x, 257.7f);
    EXPECT_NEAR(from.z, to.z, 1e-3f);
    // At 45 degrees the player slides along the wall by 0.9 x sin 45 x step.
    to = from;
    to.x += 0.7071f;
    to.z += 0.7071f;
    EXPECT_TRUE(p().CollideAndSlide(from, to));
    EXPECT_LT(to.x, 257.7f);
    // From the contact (0.6 along each axis) on.
    EXPECT_NEAR(0.6f + 0.9f * 0.7071f, to.z - from.z, 0.05f);
}

TEST_F(Movement, StandingOnACrateIsSurface150)
{
    w.AddBox(4, 2, YVector3(256.0f, 10.0f, 256.0f), YVector3(-1.0f, 0.0f, -1.0f), YVector3(1.0f, 1.0f, 1.0f));
    // Off the top face's diagonal, which the world's box test leaves out.
    p().position.x = 256.3f;
    p().position.z = 256.2f;
    // The player starts 0.2 above the crate's top and must settle at 11, not on the terrain at 10.
    p().position.y = 11.2f;
    p().previousPosition = p().position;
    w.Frames(60);
    EXPECT_NEAR(11.0f, p().position.y, 1e-3f);
    EXPECT_EQ(150u, p().groundSurface);
    EXPECT_EQ(0, p().movementState);
}

// The start is 0.05 short of the limit at 512 - 84 = 428, so the player must first gain ground and
// then be held, with 0.2 allowed for the last step.
TEST_F(Movement, TheLoadedAreaGuardAndTheWorldEdge)
{
    // Column 2 of the grid: no closer than view distance + 20 (84) to its
    // high x edge.
    p().position.sector = kCentreSector + 1;
    p().position.x = 512.0f - 84.05f;
    p().position.yaw = 3.14159265f / 2.0f;  // facing +x
    p().previousPosition = p().position;
    for (int i = 0; i < 50; ++i) {
        p().requests.forward = 1;
        w.Frame();
    }
    EXPECT_GT(p().position.x, 512.0f - 84.05f);
    EXPECT_LE(p().position.x, 512.0f - 84.0f + 0.2f);

    // The outermost ring of the world is never entered: sector 3281 is in
    // world column 1, so walking into column 0 is undone.
    PlayerWorld v;
    v.Flat(10.0f);
    // Makes the guard distance -20 + 20 = 0, which leaves the world edge as the rule under test.
    v.player.links.settings.viewDistance = -20;
    v.player.position.x = 0.05f;
    v.player.position.y = 10.0f;
    v.player.position.yaw = 3.0f * 3.14159265f / 2.0f;  // facing -x
    v.player.previousPosition = v.player.position;
    for (int i = 0; i < 10; ++i) {
        v.player.requests.forward = 1;
        v.Frame();
    }
    EXPECT_EQ(kCentreSector, v.player.position.sector);
    // An unchanged 0.05 shows that the step is put back whole, not cut off at the sector's border
    // at 0.
    EXPECT_FLOAT_EQ(0.05f, v.player.position.x);
}

// The distance is split into whole units and a remainder: 4.37 units along x would give a counter
// of 4 and a fraction of 0.37.
TEST_F(Movement, WholeUnitsTravelledGoToTheStreamingCounters)
{
    p().position.yaw = 3.14159265f / 2.0f;
    for (int i = 0; i < 100; ++i) {
        p().requests.forward = 1;
        w.Frame();
    }
    const float moved = p().position.x - 256.0f;
    EXPECT_FLOAT_EQ(std::floor(moved), p().travelCounterX + 0.0f);
    EXPECT_NEAR(moved - std::floor(moved), p().travelFraction[0], 1e-3f);
}

// Two frames are run, yet combat is left only once, so the call is not repeated on the second.
TEST_F(Movement, ImmobilisedEndsCombatAndAutoWalk)
{
    p().conditions.slots[62].active = 1;
    p().requests.autoMove = 1;
    w.Frame();
    w.Frame();
    EXPECT_EQ(1, w.services.Count("exit combat"));
    EXPECT_EQ(30, p().actionState);
    EXPECT_EQ(0, p().requests.autoMove);
    EXPECT_EQ(81, p().wantedAnimation);
}
