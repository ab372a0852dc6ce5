/*
 * Runs the tree wind through simulated time and checks its state and the vectors it gives out.
 * Time comes in only through Advance, as an absolute value from which the wind works out its own
 * step, so the tests drive fixed sequences of times; SetStrength starts a transition from the last
 * time seen. Random draws come from a fixed seed, which lets two winds with the same input be
 * compared bit for bit.
 */
#include "terrain/trees/tree_wind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Gusty parameters: a gust may start in any update, oscillators that move.
TreeWindParameters Gusty()
{
    TreeWindParameters p;
    p.gustFrequency = 100.0f;
    p.responseTime = 0.5f;
    p.gustHoldMin = 0.2f;
    p.gustHoldMax = 0.5f;
    for (int32_t i = 0; i < 4; ++i) {
        p.oscillators[i][0] = 0.1f * static_cast<float>(i + 1);
        p.oscillators[i][1] = 0.5f * static_cast<float>(i + 1);
        p.oscillators[i][2] = 1.0f;
        p.oscillators[i][3] = 3.0f + static_cast<float>(i);
    }
    return p;
}

void Vectors(const TreeWind& wind, float out[WindVectorCount][4])
{
    for (int32_t v = 0; v < WindVectorCount; ++v)
        wind.GetVector(static_cast<TreeWindVector>(v), out[v]);
}

} // namespace

TEST(TreeWind, TheRandomGeneratorIsMt19937SeededWithZero)
{
    TreeRandom random;
    // The seed has to be given: a default std::mt19937 starts from 5489 and yields another
    // sequence.
    std::mt19937 reference(0);
    for (int32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(random.Next(), reference()) << i;
    TreeRandom draws;
    // The draw plus a half is scaled by about 1/2^32 to a fraction, then by the width 4 - 2, and
    // moved up by 2.
    const uint32_t first = std::mt19937(0)();
    EXPECT_FLOAT_EQ(draws.Between(2.0f, 4.0f),
                    2.0f + (static_cast<float>(first) + 0.5f) * 2.3283064e-10f * 2.0f);
}

TEST(TreeWind, TwoWindsFedTheSameGiveTheSameValues)
{
    TreeWind a, b;
    a.parameters = b.parameters = Gusty();
    a.SetStrength(0.4f);
    b.SetStrength(0.4f);
    bool gusted = false;
    for (int32_t frame = 0; frame < 600; ++frame) {
        const float t = 0.016f * static_cast<float>(frame);
        if (frame == 200) {
            a.SetStrength(0.9f);
            b.SetStrength(0.9f);
        }
        // Read before Advance moves the strength on, as a new gust is measured against the
        // strength the update began with.
        const float before = a.strength;
        a.Advance(true, t);
        b.Advance(true, t);
        ASSERT_EQ(std::memcmp(a.shaderValues, b.shaderValues, sizeof(a.shaderValues)), 0) << "frame " << frame;
        ASSERT_EQ(a.gustRiseEnd, b.gustRiseEnd);
        gusted = gusted || a.gustStrength > 0.0f;
        EXPECT_LE(a.effectiveStrength, 1.0f);
        // An exact compare works because a gust takes the time passed to Advance as its start,
        // unrounded.
        if (a.gustStart == t) {
            EXPECT_LE(a.gustTarget, 1.0f - before) << "a new gust leaves room for the strength";
        }
    }
    EXPECT_TRUE(gusted) << "the parameters make gusts";
}

TEST(TreeWind, TheFirstAdvanceHasNoElapsedTimeAndStartsNoGust)
{
    TreeWind wind;
    wind.parameters = Gusty();
    wind.SetStrength(1.0f);
    // Starting at 50 shows that the first time is only a reference point; taken as a step it would
    // push the clocks on by 50 seconds.
    wind.Advance(true, 50.0f);
    EXPECT_EQ(wind.elapsed, 0.0f);
    for (float clock : wind.clocks)
        EXPECT_EQ(clock, 0.0f);
    EXPECT_EQ(wind.gustStrength, 0.0f);
    EXPECT_EQ(wind.gustRiseEnd, 0.0f) << "no gust began";
    wind.Advance(true, 50.5f);
    EXPECT_FLOAT_EQ(wind.elapsed, 0.5f);
    EXPECT_GT(wind.clocks[0], 0.0f);
}

TEST(TreeWind, StrengthIsClampedAndTheSameValueStartsNoTransition)
{
    struct Case {
        float from, asked, target;
    };
    const Case cases[] = {{0.0f, 1.3f, 1.0f}, {0.5f, -2.0f, 0.0f}, {0.2f, 0.7f, 0.7f}};
    for (const Case& c : cases) {
        TreeWind wind;
        wind.strength = c.from;
        wind.lastTime = 10.0f;
        wind.SetStrength(c.asked);
        EXPECT_FLOAT_EQ(wind.strengthTarget, c.target) << c.asked;
        EXPECT_FLOAT_EQ(wind.strengthStart, 10.0f);
        // A change of 0.5 takes 5 x (0.5 + 0.25) = 3.75 seconds and ends at 13.75; the full change
        // from 0 to 1 takes 5, and a tiny one still about 2.5.
        EXPECT_FLOAT_EQ(wind.strengthEnd, 10.0f + 5.0f * (0.5f + 0.5f * std::fabs(c.target - c.from)));
    }
    TreeWind same;
    same.strength = 0.5f;
    same.SetStrength(0.5f);
    EXPECT_EQ(same.strengthEnd, 0.0f) << "nothing started";
}

TEST(TreeWind, StrengthReachesItsTargetAlongTheCurveAndTheVectorsCarryIt)
{
    TreeWind wind;
    wind.parameters.gustY = 2.0f;
    wind.Advance(true, 0.0f);
    wind.SetStrength(0.8f); // 5 x (0.5 + 0.4) = 4.5 seconds
    wind.Advance(true, 2.25f);
    EXPECT_NEAR(wind.strength, 0.4f, 1e-5f) << "half way at half the time";
    wind.Advance(true, 4.5f);
    // The curve ends a quarter percent short of its target.
    const float e = 0.8f * SmoothBlend(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(wind.strength, e);
    EXPECT_NEAR(e, 0.8f, 0.0025f);
    float v[WindVectorCount][4];
    Vectors(wind, v);
    // No gust is running, so the effective strength equals the strength and e stands for both.
    // Gust y of 2 sets their product apart from the plain strength.
    const float expected[WindVectorCount][4] = {
        {1, 0, 0, 0},                            // direction, t0
        {0, 0, 0, 0},                            // clocks (rates 0)
        {0, 0, 1.0f / 50.0f, 2.0f},              // amplitudes 0, 1 / distance scale, w
        {0, 0.0f, 1.0f, 0},                      // a3, leaves y, z, a2
        {0, 0.5f, 10.0f, e},                     // a2, ripple y, z, effective strength
        {e, e * 2.0f, 1.0f, 0.1f},               // strength, s0 x gust y, gust z, hints x
        {0.1f, 0.0f, 0.85f * e, 0.0f},           // hints
    };
    for (int32_t i = 0; i < WindVectorCount; ++i) {
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_NEAR(v[i][k], expected[i][k], 1e-6f) << "vector " << i << " value " << k;
    }
    // With false the gust vector carries strength 0, although the transition had already brought
    // it to about 0.8.
    wind.Advance(false, 5.0f);
    Vectors(wind, v);
    EXPECT_FLOAT_EQ(v[WindDistances][2], 1.0f) << "the rest state";
    EXPECT_FLOAT_EQ(v[WindGust][2], 1.0f);
    EXPECT_FLOAT_EQ(v[WindGust][0], 0.0f);
}

TEST(TreeWind, AFollowerTakesItsLeadersTargetAndGusts)
{
    TreeWind leader, follower;
    leader.parameters = Gusty();
    follower.parameters = Gusty();
    follower.leader = &leader;
    leader.Advance(true, 0.0f);
    follower.Advance(true, 0.0f);
    leader.SetStrength(0.3f);
    bool followed = false;
    for (int32_t frame = 1; frame < 300; ++frame) {
        const float t = 0.02f * static_cast<float>(frame);
        // The leader goes first, so the follower sees its state of this frame and not of the one
        // before.
        leader.Advance(true, t);
        follower.Advance(true, t);
        EXPECT_FLOAT_EQ(follower.strengthTarget, 0.3f);
        // One such gust in the run is enough. The test for a positive target rules out a start
        // time that matches without a gust.
        if (follower.gustStart == t)
            followed = followed || (follower.gustTarget > 0.0f && follower.gustTarget <= leader.gustTarget);
    }
    EXPECT_TRUE(followed) << "a gust of the leader started one of the follower";
}
