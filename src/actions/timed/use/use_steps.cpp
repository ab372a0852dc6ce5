/*
 * Helpers that use actions call on the player and the world: starting a timed action, searching
 * for trees, wording refusals and restoring the held item's placement. They keep no state of their
 * own; results go into the player's fields, out to the world's refusal display or back to the
 * caller.
 */
#include "actions/timed/use/use_steps.h"

#include "core/alert_list.h"
#include "core/game_options.h"
#include "data/game_data.h"
#include "entities/character_appearance.h"
#include "entities/player.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

#include <cmath>

namespace UseSteps {

float L(int32_t animation) { return GetAnimationDuration(animation); }

void StartCountdown(YorvuPlayer& player, float seconds, int32_t posture)
{
    // NaN, infinite, zero and negative times all become 0, and the record's timer and the player's
    // own duration receive this same value, so the two agree.
    const float d = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    player.actionRecord.StartTimer(d);
    player.actionState = posture;
    player.busy = 1;
    player.actionDuration = d;
    player.actionElapsed = 0.0f;
}

bool Female(const YorvuPlayer& player) { return player.appearance.values[AppearanceGender] == 1; }

bool TreeNearby(YorvuWorld& world, const YorvuPlayer& player, float radius, bool scaledRadius)
{
    bool found = false;
    world.ForEachGridSector([&](YorvuSector& sector, int32_t) {
        const int32_t tree = scaledRadius ? sector.FindTreeWithinScaled(player.position, radius)
                                          : sector.FindTreeWithin(player.position, radius);
        // Each visited sector overwrites the result, so a hit survives only because returning
        // false ends the walk there.
        found = tree != -1;
        return !found;
    });
    return found;
}

YTextLong InTheWayText(const char* name, int32_t id, bool withId)
{
    YTextLong text(name);
    text.Append(" is in the way.");
    if (withId) {
        text.Append(" ObjectID: ");
        text.AppendInt(id);
    }
    return text;
}

bool GameMasterFlag(const YorvuWorld& world) { return world.options != nullptr && world.options->gmMode; }

void ShowBlockingSurface(YorvuWorld& world, int32_t surface, bool toChat)
{
    YTextShort name;
    if (!GameData().GetSurfaceName(surface, name))
        return;
    YTextLong text(name.c_str());
    text.Append(" is blocking.");
    world.ShowActionRefusal(text, toChat);
}

void PlaceRightHandObjectNormally(YorvuPlayer& player)
{
    if (!player.HasItems())
        return;
    const int32_t itemId = player.Items().inventory.items[RightHandSlot].itemId;
    if (itemId == 0)
        return;
    int32_t slot = -1;
    YObject* object = player.FindCarriedObject(static_cast<uint32_t>(itemId), slot);
    // The lookup goes by item id and reports the slot it matched, so an object found in another
    // slot is left untouched.
    if (object != nullptr && slot == RightHandSlot)
        object->SetEquipmentPlacement(RightHandSlot, Female(player), false);
}

} // namespace UseSteps
