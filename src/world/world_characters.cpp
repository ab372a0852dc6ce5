// The world's characters' effects cleared and the local player's timed
// action as the server starts and interrupts it (the animations the server
// starts and stops are in entities/models/animation_control.cpp).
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
    return true;
}
