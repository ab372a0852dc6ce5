// What the gather slots offer at a spot: water, the tree in reach, then the
// ground under the player.
#include "data/game_data.h"

#include "data/gather/gather_slot.h"
#include "data/gather/gather_yield.h"

namespace {

constexpr int32_t GatherPickDirt = 7;
constexpr int32_t GatherPickGrass = 10;
constexpr int32_t GatherPickReeds = 15;
constexpr int32_t GatherPickWater = 20;
constexpr int32_t GatherPickBranches = 364;
constexpr int32_t GatherPickTwigs = 381;
constexpr int32_t GatherPickSap = 467;
// Ground values above this are no gatherable ground (150: deep water or an
// object).
constexpr int32_t GatherPickLastGroundValue = 123;
constexpr int32_t GatherPickSpring = 1;
constexpr int32_t GatherPickSummer = 2;

} // namespace

void YorvuGameData::FillGatherSlots(int32_t ground, GatherSlot* slots, uint8_t refresh, int32_t season, int32_t tree,
                                    bool contact, uint8_t water) const
{
    // At most five picks collect here: in water two plus three for a touched tree, on dry ground
    // three for the tree plus two for the ground, as the water test below keeps dirt and grass
    // out.
    int32_t picks[GatherSlotCount * 2];
    int32_t count = 0;
    if (water != 0) {
        picks[count++] = GatherPickWater;
        picks[count++] = GatherPickReeds;
    }
    // Species 0 counts as a tree too. The picks are the base ids of their families, so a spot near
    // any species offers plain "Branches", "Twigs" and "Sap".
    if (tree >= 0) {
        picks[count++] = GatherPickBranches;
        picks[count++] = GatherPickTwigs;
        if (contact)
            picks[count++] = GatherPickSap;
    }
    if (ground >= 0 && ground <= GatherPickLastGroundValue && water == 0) {
        picks[count++] = GatherPickDirt;
        if (season == GatherPickSpring || season == GatherPickSummer)
            picks[count++] = GatherPickGrass;
    }
    int32_t filled = 0;
    // Slots keep the order of collecting. A pick without resource info leaves no gap, because
    // filled moves on only after a slot is written.
    for (int32_t i = 0; i < count && filled < GatherSlotCount; ++i) {
        GatherYield entry;
        entry.resource = picks[i];
        if (!GetResourceInfo(entry))
            continue;
        slots[filled].resource = entry.resource;
        slots[filled].name = entry.name;
        slots[filled].icon = entry.icon;
        ++filled;
    }
}
