#include "entities/models/model_test_files.h"

#include "data/game_data.h"
#include "entities/models/animation_rules.h"

#include <gtest/gtest.h>

namespace {

// The game data's animation table is the process's: emptied around each test.
class AnimationTableLoading : public ::testing::Test {
protected:
    AnimationTableLoading() { GameData().ClearAnimations(); }
    ~AnimationTableLoading() override { GameData().ClearAnimations(); }

    void Anim(const std::string& name, int32_t frames)
    {
        files.Write("Anim", name + ".anim",
                    WriteAnimationFile(TurningAnimation(BoneNamesOf(SmallSkeleton()), frames, 0.1f)).bytes);
    }

    LoosePackFiles files;
    YorvuWorld world;
};

TEST_F(AnimationTableLoading, NamedFilesOfTheListedSetsWithTheirStopFrames)
{
    Anim("0001_idle_1", 8);            // set 0 below id 6: the idle loading's
    Anim("0011_walk_forward", 30);
    files.Write("Anim", "0011_walk_forward.script",
                WriteAnimationScript({{"4", "step", "3"}, {"6", "hold", "12"}, {"6", "hold", "20"}}));
    Anim("160011_walk_forward", 15);
    Anim("920001_idle_1", 6);          // the last set
    Anim("120011_walk_forward", 9);    // set 12 is not listed
    Anim("960011_walk_forward", 9);    // nor 96
    Anim("0006_turn_left", 4);
    files.Write("Anim", "0007_turn_right.anim", {1, 0, 0, 0, 2});  // cut short
    ReportCapture capture;

    world.LoadAnimationTable();

    struct Case {
        int32_t key;
        int32_t frames;
        int32_t stopFrame;
    };
    const Case cases[] = {
        {11, 30, 12},  {160011, 15, 0}, {920001, 6, 0}, {6, 4, 0},
        {1, 0, 0},     {120011, 0, 0},  {960011, 0, 0}, {7, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameData().GetAnimationFrameCount(c.key), c.frames) << c.key;
        EXPECT_EQ(GameData().GetAnimationValue(c.key), c.stopFrame) << c.key;
        EXPECT_FLOAT_EQ(GameData().GetAnimationDuration(c.key), static_cast<float>(c.frames) * 0.033333335f)
            << c.key;
    }
    EXPECT_EQ(GameData().AnimationCount(), 4);
    // What actions and the player read from it.
    EXPECT_EQ(GetAnimationStopFrame(11), 12);
    EXPECT_FLOAT_EQ(GetAnimationDuration(11), 1.0000001f);
    // Nothing was kept loaded.
    EXPECT_EQ(world.animationLibrary.Count(), 0);
}

TEST_F(AnimationTableLoading, IdleAnimationsEnterTheirSetZeroKeys)
{
    Anim("0000_missing", 2);
    Anim("0001_idle_1", 8);
    Anim("10001_idle_1", 10);
    ReportCapture capture;

    ASSERT_TRUE(world.LoadIdleAnimations());

    EXPECT_EQ(GameData().GetAnimationFrameCount(0), 2);
    EXPECT_EQ(GameData().GetAnimationFrameCount(1), 8);
    EXPECT_FLOAT_EQ(GameData().GetAnimationDuration(1), 8 * 0.033333335f);
    // Ids 2 to 5 have no file: they fall back to the missing animation and
    // enter nothing; set 1 stays out of the table.
    EXPECT_EQ(GameData().GetAnimationFrameCount(2), 0);
    EXPECT_EQ(GameData().GetAnimationFrameCount(10001), 0);
    EXPECT_EQ(GameData().AnimationCount(), 2);
    EXPECT_NE(world.animationLibrary.Find(10001), -1);
}

} // namespace
