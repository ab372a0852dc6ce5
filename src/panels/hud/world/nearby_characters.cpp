/*
 * Decides which creatures get a name plate, fills the plate's entry and sorts the entries. The two
 * tests share PlateDead, so a fallen creature is refused by both. PlateEntry puts the horizontal
 * distance into ordering, which SortPlates compares, so the entries must be filled before they are
 * sorted. The creature and the player are read and not changed.
 */
#include "panels/hud/world/nearby_characters.h"

#include "entities/player.h"

#include <algorithm>

namespace {

bool PlateDead(const YorvuCreature& creature) { return creature.fallen != 0; }

int32_t PlateColour(const YorvuPlayer& player, uint32_t id)
{
    // Results without a case of their own, 2 among them, share index 17.
    switch (player.FindSocialKind(static_cast<int32_t>(id))) {
    case 1:
        return 1;
    case 3:
        return 16;
    case 4:
        return 15;
    default:
        return 17;
    }
}

} // namespace

bool MarkerGetsPlate(const YorvuCreature& creature)
{
    return creature.modelLoaded && !PlateDead(creature) && creature.busyId < 0;
}

bool NearbyGetsPlate(const YorvuCreature& creature, const YorvuPlayer& player)
{
    if (creature.active == 0 || PlateDead(creature) || creature.busyId >= 1 || !creature.modelLoaded)
        return false;
    // Written as a negated comparison, so a timer of exactly zero counts as run out.
    if (creature.unconscious != 0 && !(creature.deathTimer > 0.0f))
        return false;
    // The player is a creature too and gets no plate from this test.
    if (&creature == static_cast<const YorvuCreature*>(&player))
        return false;
    return creature.position.HorizontalDistance(player.position) < CombatPlateRange;
}

float PlateHeight(const YorvuCreature& creature)
{
    // The box stands on the feet: its top is the head.
    const float height = creature.box.maximum.y;
    // A box without a positive top gives no head to stand over, so a fixed height of 2 units is
    // used.
    return height > 0.0f ? height + 0.2f : 2.0f;
}

NearbyCharacterEntry PlateEntry(const YorvuCreature& creature, const YorvuPlayer& player)
{
    NearbyCharacterEntry entry;
    // Health: the status message's pair when it has one, else the gauges'.
    if (creature.health[0] > 0.0f) {
        // health[0] is the maximum and health[1] the current value; the test above keeps the
        // divisor above zero. 1 of 3 gives 33, since the cast drops the fraction.
        entry.firstBar = static_cast<int32_t>(std::clamp(creature.health[1] / creature.health[0] * 100.0f, 0.0f, 100.0f));
        entry.currentPoints = static_cast<int32_t>(creature.health[1]);
        entry.maximumPoints = static_cast<int32_t>(creature.health[0]);
    } else {
        entry.firstBar = creature.gaugePercents[0];
        entry.currentPoints = static_cast<int32_t>(creature.gauges[0][1]);
        entry.maximumPoints = static_cast<int32_t>(creature.gauges[0][0]);
    }
    entry.secondBar = creature.gaugePercents[2];
    entry.ordering = creature.position.HorizontalDistance(player.position);
    entry.name = creature.name;
    if (!creature.groupName.IsEmpty()) {
        entry.secondLine = creature.groupName;
        // The title is added for members of the player's own group; the test against 0 keeps two
        // creatures without a group from matching.
        if (!creature.groupTitle.IsEmpty() && creature.groupId != 0 && creature.groupId == player.groupId)
            entry.secondLine.Append(" ").Append(creature.groupTitle.c_str());
    }
    entry.colourIndex = PlateColour(player, creature.id);
    entry.showSecondBar = creature.kind == 1 ? 1 : 0;
    return entry;
}

void SortPlates(std::vector<NearbyCharacterEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NearbyCharacterEntry& a, const NearbyCharacterEntry& b) { return a.ordering > b.ordering; });
}
