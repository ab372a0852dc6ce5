// The resting poses of the local player as a table: sitting on the ground or
// on a seat, lying down and the stand-up before a jump, each from the pose
// the model plays before the call, with what the call plays or stops.
#include "entities/models/model_test_files.h"

#include "entities/player.h"
#include "environment/selection/selection.h"
#include "environment/selection/selection_target_drawer.h"
#include "support/recorders/recording_socket.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The selection needs a drawer to be constructed; these tests use only what is selected, so
// drawing does nothing.
class PoseTestDrawer final : public SelectionTargetDrawer {
public:
    void DrawCharacter(YorvuCreature&) override {}
    void DrawObject(YObject&) override {}
};

// The members' order matters: drawer comes before selection, which is built from it, and world
// comes first, so it is destroyed last.
class RestingPoses : public ::testing::Test {
protected:
    RestingPoses() : player(77), selection(drawer)
    {
        // Answers any animation key with a small generated clip whose angles are 0, so the poses
        // can start without animation data on disk.
        world.animationLibrary.loader = [](CharacterAnimation& animation, const YTextLong&, int32_t key) {
            animation = *TurningClip(key, 4, SmallSkeletonIds(), [](int32_t, int32_t) { return 0.0f; });
            return true;
        };
        world.socket = &socket;
        world.player = &player;
        world.selection = &selection;
    }
    ~RestingPoses() override
    {
        // The world outlives the player and the selection, so its pointers to them are dropped
        // first.
        world.player = nullptr;
        world.selection = nullptr;
    }

    // The base ids playing on the player's model.
    std::vector<int32_t> Playing() const
    {
        // The remainder removes multiples of 10000 from an id, so 13032 and 3032 are both listed
        // as 3032 and one list of pose ids serves both animation sets.
        std::vector<int32_t> ids;
        for (const AnimationSlot& slot : player.model->slots) {
            if (slot.active != 0 && slot.animation != nullptr)
                ids.push_back(slot.animation->id % 10000);
        }
        // Sorted, so that comparing two lists does not depend on which slot an animation landed
        // in.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    YorvuWorld world;
    YorvuPlayer player;
    RecordingSocket socket;
    PoseTestDrawer drawer;
    YorvuGlowSelection selection;
    YObject chair;
};

// Picks which of the world's four calls a row makes.
enum class Pose { Ground, Seat, Lie, Jump };

// The rows follow one pattern for ground, seat and lying: from standing the call starts the first
// clip (3031, 3075, 3034), while that clip plays the call is refused, and from the held pose
// (3032, 3076, 3035) it starts the stand-up clip (3033, 3077, 3036).
TEST_F(RestingPoses, EachPoseFromWhatTheModelPlays)
{
    struct Case {
        const char* what;
        Pose pose;
        int32_t playing;  // the pose animation playing before, 0 none
        int32_t set;      // the model's animation set
        bool selected;    // a chair selected
        bool busy;        // busy for an action (combat mode)
        // The call's expected return value; for a jump it also decides whether the pose must have
        // stopped and the override must be set.
        bool result;
        int32_t plays;    // the animation the call starts, 0 none
    };
    const Case cases[] = {
        {"sit on the ground from standing", Pose::Ground, 0, 0, false, false, true, 3031},
        {"sit again while sitting down does nothing", Pose::Ground, 3031, 0, false, false, false, 0},
        {"sitting: stand up", Pose::Ground, 3032, 0, false, false, true, 3033},
        {"sitting in the second set: stand up", Pose::Ground, 3032, 1, false, false, true, 3033},
        {"sit while busy for an action", Pose::Ground, 0, 0, false, true, false, 0},
        {"sit on the seat", Pose::Seat, 0, 0, true, false, true, 3075},
        {"sit on a seat while sitting down on it", Pose::Seat, 3075, 0, true, false, false, 0},
        {"seated: stand up from the seat", Pose::Seat, 3076, 0, true, false, true, 3077},
        {"a seat with nothing selected", Pose::Seat, 0, 0, false, false, false, 0},
        {"lie down", Pose::Lie, 0, 0, false, false, true, 3034},
        {"lie down while lying down", Pose::Lie, 3034, 0, false, false, false, 0},
        {"lying: get up", Pose::Lie, 3035, 0, false, false, true, 3036},
        {"lie down while busy", Pose::Lie, 0, 0, false, true, false, 0},
        {"jump from sitting stops the pose", Pose::Jump, 3032, 0, false, false, true, 0},
        {"jump from lying in the second set", Pose::Jump, 3035, 1, false, false, true, 0},
        {"jump while sitting down on the seat", Pose::Jump, 3075, 0, true, false, true, 0},
        {"jump while standing changes nothing", Pose::Jump, 0, 0, false, false, false, 0},
    };
    // The clips of the three poses, which a successful jump must leave silent.
    const std::vector<int32_t> poses = {3031, 3032, 3033, 3034, 3035, 3036, 3075, 3076, 3077};
    for (const Case& c : cases) {
        // A fresh model for each row, so no animation of the row before is still playing;
        // release() hands the pointer to the player.
        player.SetModel(SmallModel().release());
        player.model->animationSet = c.set;
        // A successful jump leaves this at 1, which would spoil the checks of the next row.
        player.poseOverride = 0;
        player.combatMode = 0;
        selection.Clear();
        if (c.selected)
            selection.SelectObject(&chair, 3362);
        if (c.playing != 0) {
            // The starting pose is played through the world like any stance animation; if that
            // fails, the row would test nothing, so the test stops.
            ASSERT_TRUE(world.PlayStanceAnimation(player.id, c.playing)) << c.what;
        }
        ASSERT_EQ(c.playing != 0, player.model->IsAnimationPlaying(c.playing)) << c.what;
        // Set only once the starting pose plays, so that being busy affects the call under test
        // and not the preparation.
        player.combatMode = c.busy ? 1 : 0;
        // Taken after the preparation and before the call; a refused call must leave exactly this
        // list.
        const std::vector<int32_t> before = Playing();
        bool result = false;
        switch (c.pose) {
        case Pose::Ground: result = world.SitOnGround(); break;
        case Pose::Seat: result = world.SitOnSeat(); break;
        case Pose::Lie: result = world.LieDown(); break;
        case Pose::Jump: result = world.StandUpForJump(); break;
        }
        EXPECT_EQ(c.result, result) << c.what;
        const std::vector<int32_t> after = Playing();
        if (c.pose == Pose::Jump) {
            for (int32_t pose : poses) {
                // After a successful jump none of the poses may play. After a refused one just the
                // starting pose may, and with playing 0 that is none.
                EXPECT_EQ(c.result ? false : c.playing == pose, player.model->IsAnimationPlaying(pose))
                    << c.what << " " << pose;
            }
            // The override is raised only when the jump really ended a pose, so a jump from
            // standing leaves it at 0.
            EXPECT_EQ(c.result ? 1 : 0, player.poseOverride) << c.what;
        } else if (c.plays != 0) {
            EXPECT_TRUE(player.model->IsAnimationPlaying(c.plays)) << c.what;
            EXPECT_EQ(0, player.poseOverride) << c.what;
        } else {
            // Comparing the whole list also catches a refused call that stops the old pose without
            // starting a new one.
            EXPECT_EQ(before, after) << c.what << ": nothing played or stopped";
        }
    }
}

} // namespace
