/*
 * Puts each towed character where its tower stands, the local player's first, then those of the
 * world's list in list order. The tower's state is copied as it is at that moment, so a chain of
 * towers settles in one pass only if each tower comes before the one it tows.
 */
#include "render/scene/towed_characters.h"

#include "entities/creature.h"
#include "entities/player.h"
#include "world/world.h"

namespace {

void Follow(YorvuWorld& world, const YorvuCreature& tower)
{
    int32_t index = -1;
    YorvuCreature* towed = world.GetCharacterById(tower.towedCharacterId, &index);
    // An id that finds nobody and a character towing itself are both skipped.
    if (towed == nullptr || towed == &tower)
        return;
    towed->previousPosition = towed->position;
    towed->position = tower.position;
    towed->speed = tower.speed;
    towed->velocity = tower.velocity;
    towed->movementState = tower.movementState;
    towed->ComputeWorldBounds();
    towed->AlignToTerrain(world);
    world.PlaceInCharacterTrees(index, *towed);
}

} // namespace

void UpdateTowedCharacters(YorvuWorld& world)
{
    if (world.player != nullptr && world.player->towedCharacterId != 0)
        Follow(world, *world.player);
    for (size_t i = 0; i < world.characters.size(); ++i) {
        const YorvuCreature* tower = world.CharacterAt(static_cast<int32_t>(i));
        if (tower != nullptr && tower->towedCharacterId != 0)
            Follow(world, *tower);
    }
}
