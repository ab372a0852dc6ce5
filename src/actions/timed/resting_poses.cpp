// The resting poses of the local player: sitting on the ground or a seat,
// lying down, and the stand-up before a jump. Each plays the to-animation,
// or the from-animation while the loop plays; nothing while the
// to-animation still plays.
#include "entities/animation/character.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "world/world.h"

namespace {

struct Pose {
    int32_t down;
    int32_t loop;
    int32_t up;
};

constexpr Pose GroundSeat = {3031, 3032, 3033};
constexpr Pose Seat = {3075, 3076, 3077};
constexpr Pose Lying = {3034, 3035, 3036};

bool TogglePose(YorvuWorld& world, const Pose& pose)
{
    YorvuPlayer* player = world.player;
    if (player == nullptr || player->IsBusyForAction())
        return false;
    const Character* model = player->model.get();
    if (model != nullptr && model->IsAnimationPlaying(pose.down))
        return false;
    const bool seated = model != nullptr && model->IsAnimationPlaying(pose.loop);
    world.PlayStanceAnimation(player->id, seated ? pose.up : pose.down);
    return true;
}

} // namespace

bool YorvuWorld::SitOnGround() { return TogglePose(*this, GroundSeat); }

// A seat needs a selected target to sit on.
bool YorvuWorld::SitOnSeat() { return selection != nullptr && selection->HasTarget() && TogglePose(*this, Seat); }

bool YorvuWorld::LieDown() { return TogglePose(*this, Lying); }

bool YorvuWorld::StandUpForJump()
{
    if (player == nullptr || player->model == nullptr || !player->model->IsSittingOrSleeping())
        return false;
    Character& model = *player->model;
    for (int32_t animation : {3035, 3032, 3076, 3034, 3031, 3075, 3036, 3033, 3077})
        model.StopAnimation(animation + 10000 * model.animationSet);
    player->poseOverride = 1;
    return true;
}
