/*
 * Gathers one hand's inventory record, slot type and swing time into a HandItem for the swing
 * code. Any hand other than 1 is read as hand 0, and a player without items gives the default,
 * empty item.
 */
#include "actions/timed/combat/hand_items.h"

#include "entities/player.h"

namespace {
constexpr int32_t AgilityStat = 3;
} // namespace

HandItem HandItemOf(YorvuPlayer& player, int32_t hand)
{
    HandItem item;
    const int32_t h = hand == 1 ? 1 : 0;
    const int32_t slot = h == 0 ? YorvuPlayer::HandSlotA : YorvuPlayer::HandSlotB;
    if (!player.HasItems())
        return item;
    const ItemRecord& record = player.Items().inventory.items[slot];
    item.holds = record.itemId != 0;
    // An empty slot forces class 0, which callers test for "no weapon".
    item.classId = item.holds ? record.classId : 0;
    item.weaponType = player.HandSlotType(slot);
    item.swingMs = player.handSwingMs[h];
    return item;
}

float AgilityOf(const YorvuPlayer& player) { return player.stats[AgilityStat].maximum; }
