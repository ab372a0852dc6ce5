// The world's characters' effects cleared and the local player's timed
// action as the server starts and interrupts it (the animations the server
// starts and stops are in entities/models/animation_control.cpp).
#include "entities/animation/character.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "world/world.h"

bool YorvuWorld::ClearCharacterEffects(uint32_t id)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->effectCount = 0;
    return true;
}

bool YorvuWorld::StartAction(int32_t action, int32_t useCode, int32_t id, float value)
{
    startedAction.active = true;
    startedAction.action = action;
    startedAction.useCode = useCode;
    startedAction.id = id;
    startedAction.value = value;
    return true;
}

bool YorvuWorld::InterruptAction()
{
    startedAction = StartedAction();
    if (player == nullptr)
        return true;
    YorvuPlayer& p = *player;
    p.busy = 0;
    p.actionDuration = 0.0f;
    p.actionElapsed = 0.0f;
    p.actionAnimationPercent = 0;
    // Seated (sitting animations 3032, 3076) or resting (3035): stand up.
    const int32_t mode = p.actionState % 10 == 0 ? p.actionState - (p.swimming != 0 ? 10 : 0) : -1;
    if (mode == 40 || mode == 50) {
        if (p.model != nullptr) {
            for (int32_t animation : {3032, 3076, 3035}) {
                while (p.model->StopAnimation(animation)) {
                }
            }
        }
        p.actionState = p.swimming != 0 ? 10 : 0;
        p.eventState = 0;
    }
    return true;
}
