/*
 * Checks that the animation table finds entries by their full key, replaces an entry when its key
 * is added again, and answers 0 for keys it does not hold.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

TEST(AnimationTable, EntriesByKeyReplacedWhenAddedAgain)
{
    YorvuGameData data;
    // 160011, 11 and 267 all leave 11 when divided by 256, so lookups must compare whole keys to
    // tell them apart.
    ASSERT_TRUE(data.AddAnimation(160011, 30, 12, AnimationSeconds(30), "160011_walk_forward"));
    ASSERT_TRUE(data.AddAnimation(11, 20, 0, AnimationSeconds(20), "0011_walk_forward"));
    // 267 shares key 11's bucket; the later add replaces the first entry.
    ASSERT_TRUE(data.AddAnimation(267, 9, 4, 0.3f, "first"));
    ASSERT_TRUE(data.AddAnimation(267, 15, 5, 0.5f, "second"));

    struct Case {
        int32_t key;
        int32_t frames;
        int32_t value;
        float duration;
    };
    // A missing key reads as zeros, and key 11 also stores value 0, so a zero value alone does not
    // show that a key is missing.
    const Case cases[] = {
        {160011, 30, 12, 1.0000001f},
        {11, 20, 0, 0.6666667f},
        {267, 15, 5, 0.5f},
        {16, 0, 0, 0.0f},     // never added
        {10011, 0, 0, 0.0f},  // the same id in another model set
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.GetAnimationFrameCount(c.key), c.frames) << c.key;
        EXPECT_EQ(data.GetAnimationValue(c.key), c.value) << c.key;
        EXPECT_FLOAT_EQ(data.GetAnimationDuration(c.key), c.duration) << c.key;
    }
    // Four adds but three keys: a replacement does not raise the count.
    EXPECT_EQ(data.AnimationCount(), 3);

    data.ClearAnimations();
    EXPECT_EQ(data.AnimationCount(), 0);
    EXPECT_EQ(data.GetAnimationFrameCount(160011), 0);
}
