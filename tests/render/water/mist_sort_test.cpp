// Waterfall mist is drawn back to front by the particles' drawn positions,
// which rise and fall with their age.
#include "render/water/mist_sort.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MistSort, DisplayedHeightFollowsTheAge)
{
    // y + 4 (1 - (1 - t)^4) - (8 t^2 + 1) / 2
    const struct {
        float t, height;
    } cases[] = {{0.0f, -0.5f}, {0.5f, 4.0f * (1.0f - 0.0625f) - 1.5f}, {1.0f, 4.0f - 4.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MistDisplayedHeight({0.0f, 0.0f, 0.0f, c.t}), c.height) << c.t;
    EXPECT_FLOAT_EQ(MistDisplayedHeight({0.0f, 10.0f, 0.0f, 0.0f}), 9.5f);
}

TEST(MistSort, FartherFirstByTheDrawnPosition)
{
    const YVector3 eye(0.0f, 0.0f, 0.0f);
    const WaterParticle close{1.0f, 0.5f, 0.0f, 0.0f};  // drawn at (1, 0, 0)
    const WaterParticle distant{2.0f, 0.5f, 0.0f, 0.0f};
    EXPECT_EQ(CompareMistParticlesFarFirst(eye, close, distant), 1);
    EXPECT_EQ(CompareMistParticlesFarFirst(eye, distant, close), -1);
    EXPECT_EQ(CompareMistParticlesFarFirst(eye, close, close), 0);

    // Same place, different ages: the age lifts one above the eye's level,
    // which puts it farther away.
    const WaterParticle young{1.0f, 0.5f, 0.0f, 0.0f};  // drawn at y 0
    const WaterParticle older{1.0f, 0.5f, 0.0f, 0.5f};  // drawn at y 2.75
    EXPECT_EQ(CompareMistParticlesFarFirst(eye, young, older), 1);

    std::vector<WaterParticle> mist = {close, older, distant, {0.0f, 0.5f, -5.0f, 0.0f}, young};
    SortMistFarFirst(eye, mist);
    ASSERT_EQ(mist.size(), 5u);
    EXPECT_FLOAT_EQ(mist[0].z, -5.0f);
    EXPECT_FLOAT_EQ(mist[1].age, 0.5f);
    EXPECT_FLOAT_EQ(mist[2].x, 2.0f);
    // close and young are at the same distance: they keep their order.
    EXPECT_FLOAT_EQ(mist[3].x, 1.0f);
    EXPECT_FLOAT_EQ(mist[4].x, 1.0f);
}
