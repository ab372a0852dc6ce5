/*
 * Plays a step's animation and puts its length in two places: the pending-action record, which
 * AdvanceAction counts down, and the player's own timer fields.
 */
#include "actions/timed/crafting/step_countdown.h"

#include "data/game_data.h"
#include "entities/player.h"
#include "world/world.h"

#include <cmath>

bool BeginStepCountdown(YorvuWorld& world, int32_t useCode, int32_t animation)
{
    YorvuPlayer* player = world.player;
    if (player == nullptr)
        return false;
    float duration = 0.0f;
    if (animation != 0) {
        world.PlayCharacterAnimation(player->id, animation, 0);
        duration = GetAnimationDuration(animation);
        if (!std::isfinite(duration) || duration < 0.0f)
            duration = 0.0f;
    }
    PlayerActionRecord& record = player->actionRecord;
    // Begin has to come first: it sets the stage to Requested, and StartTimer then raises it to
    // Timing.
    record.Begin(PlayerActionRecord::UseKind, useCode, 0, player->position);
    record.StartTimer(duration);
    player->actionState = CraftActivity;
    player->busy = 1;
    player->actionDuration = duration;
    player->actionElapsed = 0.0f;
    return true;
}
