/*
 * Decides by location numbers alone which item fits where; a swap is allowed only when the same
 * test passes for both directions of the move.
 */
#include "panels/hud/items/equipment_rules.h"

#include "data/game_data.h"

namespace {

bool SlotWithin(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

} // namespace

bool SlotAcceptsItem(int32_t wearLocation, int32_t slot, int32_t genderRestriction, int32_t gender,
                     YTextLong& text)
{
    if (slot < 0)
        return true;
    // The wear location is compared first, so a mismatch ends the test before the gender check can
    // write into text.
    if (slot <= 19)
        return wearLocation == slot && YorvuGameData::CheckWearGender(genderRestriction, gender, text);
    // Higher wear locations fit more belt places: 24 fits 20 to 25 and both hands, while 20 fits
    // only 20, 21, 32 and 33.
    switch (slot) {
    case 20:
    case 21:
    case 32:
    case 33:
        return SlotWithin(wearLocation, 20, 25);
    case 22:
    case 23:
        return SlotWithin(wearLocation, 22, 25);
    case 24:
    case 25:
        return SlotWithin(wearLocation, 24, 25);
    case 26:
        return wearLocation == 26;
    case 27:
    case 28:
    case 29:
    case 30:
        return SlotWithin(wearLocation, 27, 30);
    case 31:
        return wearLocation == 31;
    default:
        return false;
    }
}

bool CanSwapItems(bool targetHoldsItem, int32_t draggedWear, int32_t targetWear, int32_t draggedFrom,
                  int32_t targetSlot, int32_t draggedRestriction, int32_t targetRestriction, int32_t gender,
                  YTextLong& text)
{
    if (targetSlot == -1 && !targetHoldsItem)
        return true;
    if (!SlotAcceptsItem(draggedWear, targetSlot, draggedRestriction, gender, text))
        return false;
    // From a container place, the occupant returns to a container and needs no test.
    if (!targetHoldsItem || draggedFrom == -1)
        return true;
    return SlotAcceptsItem(targetWear, draggedFrom, targetRestriction, gender, text);
}
