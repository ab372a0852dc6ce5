// The world's characters' effects cleared (the animations the server starts
// and stops are in entities/models/animation_control.cpp; the local
// player's timed action in actions/timed/).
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
