/*
 * Decides what the drop of a dragged item leads to, without sending or changing anything: the
 * answer is a DropOutcome that can hold moves, alert texts, a tool belt place or a hand-off.
 * DropFromInventoryOnto and DropFromWorldContainerOnto choose the rule by the target window's id,
 * while DropSiteItemOnContainer handles items from a site's stock. A rule checks what the window
 * takes, which slot was hit and whether a swap is allowed, and the first refusal ends the drop. An
 * outcome left at its defaults means that nothing happens. Windows, slots and the player's
 * inventory are read as they stand at the call.
 */
#include "panels/hud/items/item_drop_rules.h"

#include "data/game_data.h"
#include "panels/hud/items/equipment_rules.h"
#include "panels/hud/items/item_drag.h"

#include <algorithm>

namespace {

constexpr int32_t RuleLootWindowId = 46;
constexpr int32_t RuleInventoryWindowId = 26;
constexpr int32_t RuleContainerCategory = 4;
constexpr int32_t RuleSiteStockOffset = 6;

const char* const RuleCantPlaceHere = "You can't place that here.";
const char* const RuleCantCarryHere = "You can't carry that here.";
const char* const RuleNonEmptyContainer = "You can't store a non empty container here.";
const char* const RuleCantSwap = "You can't swap these objects.";
const char* const RuleCantDo = "You can't do that.";
const char* const RuleCantEquipHere = "You can't equip that here.";
const char* const RuleNoRoomInPacks = "Not enough room in your packs to do this!";

bool RuleWithin(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }
bool RuleIsExternalWindow(int32_t id) { return RuleWithin(id, 47, 50); }
bool RuleIsCarriedWindow(int32_t id) { return RuleWithin(id, 40, 45); }
// Windows of these two kinds take items of storage class 2 or 3 and nothing else; RuleKindAccepts
// turns class 2 away from the other kinds.
bool RuleIsBagKind(int32_t kind) { return kind == 16 || kind == 6; }
bool RuleIsStorable(const ItemRecord& item) { return ItemStorageClass(item) == 2 || ItemStorageClass(item) == 3; }
// Items with these wear locations are treated as containers: several rules refuse them once they
// hold something.
bool RuleIsContainerWear(const ItemRecord& item) { return ItemWearLocation(item) == 26 || ItemWearLocation(item) == 27; }

// A refusal with the gender check's text after it, when it wrote one.
void RuleRefuseWithGender(DropOutcome& out, const char* text, const YTextLong& gender)
{
    out.Refuse(text);
    if (!gender.IsEmpty())
        out.alerts.emplace_back(gender.c_str());
}

// Looks a slot up by its position in the window. A negative position or one past the end gives
// null, so a hit index of -1 can be passed straight in.
const DropSlot* RuleSlotAt(const DropWindow& window, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < window.slots.size() ? &window.slots[static_cast<size_t>(index)]
                                                                          : nullptr;
}

// Looks a slot up by its own number, which need not equal its position in the window; the first
// match counts. The hand slots 32 and 33 are found this way.
const DropSlot* RuleSlotNumbered(const DropWindow& window, int32_t number)
{
    for (const DropSlot& slot : window.slots) {
        if (slot.number == number)
            return &slot;
    }
    return nullptr;
}

bool RuleIsSourceSlot(const DropSource& source, const DropWindow& target, int32_t index)
{
    // The windows are compared by address, so the target must be the same object as source.window
    // for the dragged slot to be recognised. Equal indexes in two different windows are different
    // slots.
    return &target == source.window ? index == source.slot : false;
}

// The target slot under the point; none, or the dragged slot itself, ends
// the drop with nothing done.
int32_t RuleTargetIndex(const DropSource& source, const DropWindow& target, bool enabledOnly)
{
    const int32_t index = enabledOnly ? target.enabledHit : target.anyHit;
    if (RuleSlotAt(target, index) == nullptr || RuleIsSourceSlot(source, target, index))
        return -1;
    return index;
}

// The player's carried container with this id that holds something.
bool RuleIsFilledCarriedContainer(const DropPlayer& player, int32_t itemId)
{
    // An id of 0 marks an unused container entry, so an empty slot's item must not be matched
    // against it.
    if (player.inventory == nullptr || itemId == 0)
        return false;
    for (const ItemContainer& container : player.inventory->containers) {
        // A container holds something when its free count differs from its capacity. A container
        // that isn't among the player's entries gives false, whatever it holds.
        if (container.containerId == itemId && container.free != container.capacity)
            return true;
    }
    return false;
}

// Window 42 gives the id of containers[2]. A window that shows no carried container, such as the
// inventory window 26, gives 0, which the moves use for places outside a container.
int32_t RuleCarriedContainerId(const DropPlayer& player, int32_t windowId)
{
    const int32_t k = CarriedContainerOfWindow(windowId);
    return k >= 0 && player.inventory != nullptr ? player.inventory->containers[k].containerId : 0;
}

// Adds the move that settles the drop and leaves the drop's result to the sending of it, where
// other rules set a fixed result.
void RuleMove(DropOutcome& out, const ItemMove& move)
{
    out.moves.push_back(move);
    out.resultOfSend = true;
}

// Step 1 of the carried and external drops: what the window's kind takes.
bool RuleKindAccepts(DropOutcome& out, const DropWindow& target, const ItemRecord& item, int32_t& amount)
{
    if (RuleIsBagKind(target.kind)) {
        if (!RuleIsStorable(item)) {
            out.Refuse(RuleCantCarryHere);
            return false;
        }
        // Items of storage class 2 go into these windows as a whole stack: with 5 split off from
        // 20, the amount is set back to 20. Class 3 keeps the amount chosen for the drag.
        if (ItemStorageClass(item) == 2)
            amount = item.GetQuantity();
        return true;
    }
    // In the other windows a container is accepted while it is empty, and class 2 is refused
    // outright.
    if (RuleIsContainerWear(item) && ItemHoldsContents(item)) {
        out.Refuse(RuleNonEmptyContainer);
        return false;
    }
    if (ItemStorageClass(item) == 2) {
        out.Refuse(RuleCantCarryHere);
        return false;
    }
    return true;
}

// Only a container may be swapped with an item out of a bag-kind window.
bool RuleSwapFromBagAllowed(DropOutcome& out, int32_t sourceKind, const ItemRecord& targetItem)
{
    // An empty target slot passes, since no item would travel back into the bag-kind window.
    if (RuleIsBagKind(sourceKind) && targetItem.itemId != 0 && targetItem.GetKind() != RuleContainerCategory) {
        out.Refuse(RuleCantSwap);
        return false;
    }
    return true;
}

// A drag out of the inventory window gets 0 here; drags out of windows 40 to 45 get the id of the
// container shown.
int32_t RuleSourceContainerOfInventoryDrag(const DropPlayer& player, int32_t windowId)
{
    return RuleCarriedContainerId(player, windowId);
}

// Covers drops on windows 47 to 50. The checks run from the window's kind over the slot hit to the
// item lying there, because the later ones need a valid slot.
DropOutcome RuleExternalFromInventory(const DropPlayer& player, const DropSource& source, const DropWindow& target,
                                  int32_t sourceContainerId)
{
    DropOutcome out;
    const ItemRecord& item = source.Item();
    int32_t amount = source.amount;
    if (!RuleKindAccepts(out, target, item, amount))
        return out;
    const int32_t index = RuleTargetIndex(source, target, true);
    if (index < 0)
        return out;
    const ItemRecord& occupant = target.slots[static_cast<size_t>(index)].item;
    if (!RuleSwapFromBagAllowed(out, source.window->kind, occupant))
        return out;
    // A swap would send the item lying here back to the player, so a container with contents has
    // to stay where it is.
    if (RuleIsBagKind(target.kind) && ItemHoldsContents(occupant)) {
        out.Refuse("You can't swap with a non empty container.");
        return out;
    }
    // Just the inventory window has worn places, so just there must the returning item fit the
    // place being left. The -1 says that the target is no worn place, and the gender text is shown
    // after the refusal if the check wrote one.
    if (source.WindowId() == RuleInventoryWindowId) {
        YTextLong gender;
        if (!CanSwapItems(occupant.classId != 0, ItemWearLocation(item), ItemWearLocation(occupant),
                          ItemCurrentLocation(item), -1, ItemGenderRestriction(item), ItemGenderRestriction(occupant),
                          player.gender, gender)) {
            RuleRefuseWithGender(out, RuleCantSwap, gender);
            return out;
        }
    }
    // The target place is the slot's position in the window together with the window's boundId.
    // Drops on worn places give the slot's number, container 0 and the player's id as equip owner
    // instead.
    RuleMove(out, {item.itemId, source.Slot().number, sourceContainerId, player.id, amount, occupant.itemId, index,
               target.boundId, 0});
    return out;
}

DropOutcome RuleCarriedFromInventory(const DropPlayer& player, const DropSource& source, const DropWindow& target,
                                 int32_t sourceContainerId)
{
    DropOutcome out;
    const ItemRecord& item = source.Item();
    int32_t amount = source.amount;
    if (!RuleKindAccepts(out, target, item, amount))
        return out;
    // A container's id is also its item id, so equality here means that a container is being
    // dropped into itself.
    if (target.boundId == item.itemId) {
        out.Refuse(RuleCantCarryHere);
        return out;
    }
    const int32_t index = RuleTargetIndex(source, target, true);
    if (index < 0)
        return out;
    const ItemRecord& occupant = target.slots[static_cast<size_t>(index)].item;
    if (!RuleSwapFromBagAllowed(out, source.window->kind, occupant))
        return out;
    bool handPath = false;
    if (source.WindowId() == RuleInventoryWindowId) {
        const int32_t from = source.Slot().number;
        if (ItemGenderRestriction(occupant) == BothHandsRestriction && (from == 32 || from == 33)) {
            // The two-handed item comes into the hands: the other hand is
            // emptied into the packs first.
            handPath = true;
            // Taking an item out of hand 32 makes 33 the other hand, and the other way round. An
            // empty other hand needs no extra move.
            const DropSlot* other =
                player.inventoryWindow != nullptr ? RuleSlotNumbered(*player.inventoryWindow, from == 32 ? 33 : 32) : nullptr;
            if (other != nullptr && other->item.itemId != 0) {
                int32_t containerId = 0;
                int32_t place = 0;
                // The free place is found before a move is listed, so a refusal for lack of room
                // leaves the outcome without moves.
                if (player.inventory == nullptr || !FindFreePackSlot(*player.inventory, containerId, place)) {
                    out.Refuse(RuleNoRoomInPacks);
                    return out;
                }
                // Listed ahead of the main move, so that the other hand is empty by the time the
                // two-handed item arrives.
                out.moves.push_back({other->item.itemId, other->number, 0, player.id, 0, 0, place, containerId,
                                     player.id});
            }
        } else {
            YTextLong gender;
            if (!CanSwapItems(occupant.classId != 0, ItemWearLocation(item), ItemWearLocation(occupant),
                              ItemCurrentLocation(item), -1, ItemGenderRestriction(item),
                              ItemGenderRestriction(occupant), player.gender, gender)) {
                RuleRefuseWithGender(out, RuleCantSwap, gender);
                return out;
            }
        }
    }
    RuleMove(out, {item.itemId, source.Slot().number, sourceContainerId, player.id, amount, occupant.itemId, index,
               RuleCarriedContainerId(player, target.id), 0});
    // This path may list two moves, so the result is fixed as true and doesn't depend on sending.
    // It is set even if the other hand was already empty.
    if (handPath) {
        out.resultOfSend = false;
        out.result = true;
    }
    return out;
}

DropOutcome RuleTradeOffer(const DropSource& source, const DropWindow& target)
{
    DropOutcome out;
    bool free = false;
    // All ten places are looked at before the offer counts as full. An item already on offer thus
    // ends the drop with nothing done, even when there is no free place left.
    for (int32_t k = 0; k < 10; ++k) {
        const DropSlot* place = RuleSlotAt(target, k);
        if (place != nullptr && place->item.itemId == source.Item().itemId)
            return out;
        // A place counts as free when it isn't shown, and also when the window has no slot at that
        // position.
        free = free || place == nullptr || !place->shown;
    }
    if (!free) {
        // A full offer isn't refused with an alert; it sets passOver instead.
        out.passOver = true;
        return out;
    }
    out.handOff = DropHandOff::TradeOffer;
    out.result = true;
    return out;
}

// Names the receiver and checks nothing about the item. The result keeps its default, unlike in
// RuleTradeOffer, which sets it to true.
DropOutcome RuleHandOff(DropHandOff to)
{
    DropOutcome out;
    out.handOff = to;
    return out;
}

// The combat bar's two-handed rule: may move the target to hand 32 and
// name the other hand's item with where it goes.
bool RuleResolveHandSlots(DropOutcome& out, const DropSource& source, const DropWindow& bar, const DropSlot*& target,
                      const DropSlot*& other, int32_t& otherDestination)
{
    const DropSlot* hand32 = RuleSlotNumbered(bar, 32);
    const DropSlot* hand33 = RuleSlotNumbered(bar, 33);
    const bool twoHanded = ItemGenderRestriction(source.Item()) == BothHandsRestriction;
    // The dragged slot's own place when 32 is empty, else the first empty
    // slot of the dragged item's window.
    const auto destination = [&](int32_t& into) {
        // With hand 32 empty, nothing comes back to the dragged item's place, so the other hand's
        // item can have it. If 32 is filled, its item takes that place and a second one is needed:
        // dragging from slot 4 sends the item of 32 to 4 and the item of 33 to the first empty
        // slot, say 7.
        if (hand32 == nullptr || hand32->item.itemId == 0) {
            into = source.Slot().number;
            return true;
        }
        for (const DropSlot& slot : source.window->slots) {
            if (slot.item.itemId == 0) {
                into = slot.number;
                return true;
            }
        }
        out.Refuse("You don't have room for this move!");
        return false;
    };
    // A two-handed item goes to hand 32 even if it was dropped on 33. hand33 can't be null here,
    // because the target itself is a slot of this bar with the number 33.
    if (twoHanded && target->number == 33) {
        if (hand32 != nullptr)
            target = hand32;
        if (hand33->item.itemId == 0)
            return true;
        other = hand33;
        return destination(otherDestination);
    }
    if (twoHanded && target->number == 32) {
        if (hand33 == nullptr || hand33->item.itemId == 0)
            return true;
        other = hand33;
        return destination(otherDestination);
    }
    // A one-handed item dropped on an empty 33 pushes a two-handed item out of 32. Since 33 is
    // empty, no swapped item claims the dragged item's old place, and the two-handed item can go
    // there.
    if (!twoHanded && target->number == 33 && target->item.itemId == 0 && hand32 != nullptr &&
        hand32->item.itemId != 0 && ItemGenderRestriction(hand32->item) == BothHandsRestriction) {
        other = hand32;
        otherDestination = source.Slot().number;
    }
    return true;
}

// Shared by the combat bar and the packs bar; the combat flag adds the two-handed rule. A point
// outside the bar's first rectangle, or not over another slot, ends the drop silently.
DropOutcome RuleDropOnBar(const DropPlayer& player, const DropSource& source, const DropWindow& bar,
                      int32_t sourceContainerId, bool combat)
{
    DropOutcome out;
    if (!bar.inFirstRect)
        return out;
    const int32_t index = RuleTargetIndex(source, bar, false);
    if (index < 0)
        return out;
    const DropSlot* target = &bar.slots[static_cast<size_t>(index)];
    const ItemRecord& item = source.Item();
    // The worn place the item leaves, or -1 if it doesn't come from the inventory window. With -1
    // there is no worn place for the returning item to fit, and that check is skipped below.
    const int32_t old = source.WindowId() == RuleInventoryWindowId ? ItemCurrentLocation(item) : -1;
    const DropSlot* other = nullptr;
    int32_t otherDestination = 0;
    // This may replace target, so the occupant must be read after it.
    if (combat && !RuleResolveHandSlots(out, source, bar, target, other, otherDestination))
        return out;
    const ItemRecord& occupant = target->item;
    // An empty slot numbered -1 is the one case that skips the fitting checks.
    if (!(occupant.classId == 0 && target->number == -1)) {
        YTextLong gender;
        bool fits = SlotAcceptsItem(ItemWearLocation(item), target->number, ItemGenderRestriction(item),
                                    player.gender, gender);
        // A swap has to work both ways: the dragged item must fit the slot, and the item lying
        // there must fit the place being left.
        if (fits && occupant.classId != 0 && old != -1)
            fits = SlotAcceptsItem(ItemWearLocation(occupant), old, ItemGenderRestriction(occupant), player.gender,
                                   gender);
        if (!fits) {
            RuleRefuseWithGender(out, RuleCantEquipHere, gender);
            return out;
        }
    }
    // The whole quantity goes onto the bar, whatever amount the drag carried.
    out.moves.push_back({item.itemId, source.Slot().number, sourceContainerId, player.id, item.GetQuantity(),
                         occupant.itemId, target->number, 0, player.id});
    // Comes second because its destination can be the very place that the first move frees.
    if (other != nullptr)
        out.moves.push_back({other->item.itemId, other->number, 0, player.id, other->item.GetQuantity(), 0,
                             otherDestination, sourceContainerId, player.id});
    out.result = true;
    return out;
}

} // namespace

bool ItemMove::operator==(const ItemMove& o) const
{
    // All nine fields take part. A field added to ItemMove has to be added here too, or moves that
    // differ in it would compare as equal.
    return itemId == o.itemId && sourceSlot == o.sourceSlot && sourceContainerId == o.sourceContainerId &&
           sourceOwnerId == o.sourceOwnerId && amount == o.amount && targetItemId == o.targetItemId &&
           targetSlot == o.targetSlot && targetContainerId == o.targetContainerId && equipOwnerId == o.equipOwnerId;
}

// Gives the index into the inventory's containers: 40 to 44 become 0 to 4, and 45 becomes 8. Other
// windows give -1, which must be tested before indexing.
int32_t CarriedContainerOfWindow(int32_t windowId)
{
    if (RuleWithin(windowId, 40, 44))
        return windowId - 40;
    return windowId == 45 ? 8 : -1;
}

// Searches the five containers behind windows 40 to 44 in order and gives the first empty place;
// the one behind window 45 is not considered. When it returns false, both outputs are unchanged.
bool FindFreePackSlot(const InventoryRecord& inventory, int32_t& containerId, int32_t& place)
{
    for (int32_t k = 0; k < 5; ++k) {
        const ItemContainer& container = inventory.containers[k];
        if (container.containerId == 0)
            continue;
        // The recorded capacity is capped at ItemCount so that the loop can't run past the places
        // a container has.
        const int32_t places = std::min(container.capacity, ItemContainer::ItemCount);
        for (int32_t p = 0; p < places; ++p) {
            if (container.items[p].itemId == 0) {
                containerId = container.containerId;
                place = p;
                return true;
            }
        }
    }
    return false;
}

// Handles a drop on the inventory window, either on the player's picture, which wears the item at
// its own location, or on a single slot. Name and id must both match, otherwise nothing happens.
// The checks share one gender text, which a refusal appends if it was written.
DropOutcome DropOnInventory(const DropPlayer& player, const DropSource& source, const DropWindow& target,
                            int32_t sourceContainerId, int32_t slotOffset)
{
    DropOutcome out;
    if (target.name != "Inventory" || target.id != RuleInventoryWindowId || player.inventory == nullptr)
        return out;
    const ItemRecord& item = source.Item();
    // slotOffset turns a slot's number into its place in the source container: with an offset of
    // 6, slot 8 is place 2.
    const int32_t sourcePlace = source.Slot().number - slotOffset;
    const int32_t wear = ItemWearLocation(item);
    const int32_t restriction = ItemGenderRestriction(item);
    YTextLong gender;

    if (target.inPicture) {
        // The picture takes wear locations 0 to 19. The range test also protects the items[wear]
        // lookup below, so it has to stay in front of it.
        if (RuleWithin(wear, 0, 19) && YorvuGameData::CheckWearGender(restriction, player.gender, gender)) {
            const int32_t worn = player.inventory->items[wear].itemId;
            if (worn == item.itemId) {
                out.Refuse("You are already wearing that.");
                return out;
            }
            // What was worn there is named as the target item, which makes this a swap; it is 0 if
            // the place was empty.
            out.moves.push_back(
                {item.itemId, sourcePlace, sourceContainerId, player.id, source.amount, worn, wear, 0, player.id});
            out.result = true;
            return out;
        }
        RuleRefuseWithGender(out, "You can't wear that.", gender);
        return out;
    }

    const int32_t index = RuleTargetIndex(source, target, false);
    if (index < 0)
        return out;
    const DropSlot& slot = target.slots[static_cast<size_t>(index)];
    const ItemRecord& occupant = slot.item;

    int32_t amount = 0;
    // Class 2 items can just be poured into an occupant of placement form 2 that has room left.
    // With a maximum of 20 and 15 inside, room is 5: dragging 8 sets the amount to 5, while
    // dragging 3 leaves it at 0, which becomes the full 3 further down.
    if (ItemStorageClass(item) == 2) {
        if (ItemPlacementForm(occupant) != 2) {
            out.Refuse(RuleCantCarryHere);
            return out;
        }
        const int32_t room = ItemMaximumStack(occupant) - occupant.GetQuantity();
        if (room <= 0) {
            out.Refuse("This spot is full.");
            return out;
        }
        if (item.GetQuantity() > room)
            amount = room;
    }
    const int32_t old = source.WindowId() == RuleInventoryWindowId ? ItemCurrentLocation(item) : -1;
    // A drag out of a pack would swap the occupant back into that pack, so a container that still
    // holds something is refused.
    if (RuleWithin(source.WindowId(), 40, 44)) {
        if (slot.number == 26) {
            out.Refuse(RuleCantDo);
            return out;
        }
        if (RuleIsContainerWear(occupant) && RuleIsFilledCarriedContainer(player, occupant.itemId)) {
            out.Refuse(RuleNonEmptyContainer);
            return out;
        }
    }

    const DropSlot* a = RuleSlotNumbered(target, 32);
    const DropSlot* b = RuleSlotNumbered(target, 33);
    // Tells whether a hand's item could go to the worn place the dragged item leaves. An empty
    // hand passes, and so does a drag that doesn't start from a worn place. A failed check may
    // write the gender text for the refusal.
    const auto fitsBack = [&](const DropSlot* hand) {
        return hand == nullptr || hand->item.classId == 0 || old == -1 ||
               SlotAcceptsItem(ItemWearLocation(hand->item), old, ItemGenderRestriction(hand->item), player.gender,
                               gender);
    };
    // A two-handed item needs both hands, so both items held there must be able to leave, and it
    // lands in 32 whichever hand slot was hit.
    if (restriction == BothHandsRestriction && (slot.number == 32 || slot.number == 33)) {
        if (!RuleWithin(wear, 20, 25) || !fitsBack(a) || !fitsBack(b)) {
            RuleRefuseWithGender(out, RuleCantEquipHere, gender);
            return out;
        }
        const int32_t aItem = a != nullptr ? a->item.itemId : 0;
        const int32_t bItem = b != nullptr ? b->item.itemId : 0;
        int32_t bPlace = sourcePlace;
        int32_t bContainer = sourceContainerId;
        // One item can take the dragged item's old place, and the item of 32 comes first. If both
        // hands are filled, the item of 33 needs a free pack place; if 32 is empty, it keeps the
        // old place set above.
        if (aItem != 0 && bItem != 0 && !FindFreePackSlot(*player.inventory, bContainer, bPlace)) {
            out.Refuse(RuleNoRoomInPacks);
            return out;
        }
        out.moves.push_back({item.itemId, sourcePlace, sourceContainerId, player.id, amount, aItem, 32, 0, player.id});
        if (bItem != 0)
            out.moves.push_back({bItem, 33, 0, player.id, 0, 0, bPlace, bContainer, player.id});
        out.result = true;
        return out;
    }
    // A two-handed item in 32 can't stay while something is put into 33, so it goes to the dragged
    // item's old place. That place is free only once the first move is made, hence the order of
    // the two.
    if (slot.number == 33 && a != nullptr && a->item.itemId != 0 &&
        ItemGenderRestriction(a->item) == BothHandsRestriction) {
        if (!RuleWithin(wear, 20, 25) || !fitsBack(a)) {
            RuleRefuseWithGender(out, RuleCantEquipHere, gender);
            return out;
        }
        out.moves.push_back(
            {item.itemId, sourcePlace, sourceContainerId, player.id, amount, occupant.itemId, 33, 0, player.id});
        out.moves.push_back(
            {a->item.itemId, 32, 0, player.id, amount, 0, sourcePlace, sourceContainerId, player.id});
        out.result = true;
        return out;
    }
    // The remaining case is a plain move or swap. Both places are handed over, so that each item
    // is checked against the place it would go to; an old place of -1 means the item comes from no
    // worn place.
    if (!CanSwapItems(occupant.classId != 0, wear, ItemWearLocation(occupant), old, slot.number, restriction,
                      ItemGenderRestriction(occupant), player.gender, gender)) {
        RuleRefuseWithGender(out, RuleCantEquipHere, gender);
        return out;
    }
    // A 0 means that no room limit was set above, so the full quantity goes.
    if (amount == 0)
        amount = item.GetQuantity();
    out.moves.push_back(
        {item.itemId, sourcePlace, sourceContainerId, player.id, amount, occupant.itemId, slot.number, 0, player.id});
    out.result = true;
    return out;
}

// The final true switches on the two-handed rule, which may redirect the drop to hand 32 and add a
// second move.
DropOutcome DropOnCombatBar(const DropPlayer& player, const DropSource& source, const DropWindow& target,
                            int32_t sourceContainerId)
{
    return RuleDropOnBar(player, source, target, sourceContainerId, true);
}

DropOutcome DropOnPacksBar(const DropPlayer& player, const DropSource& source, const DropWindow& target,
                           int32_t sourceContainerId)
{
    return RuleDropOnBar(player, source, target, sourceContainerId, false);
}

DropOutcome DropOnToolBelt(const DropSource& source, const DropWindow& target)
{
    struct Place {
        int32_t toolKind;
        const char* refusal;
    };
    // Indexed by belt slot, so the rows must stay in slot order. Slots 1 and 2 accept the same
    // tool kind.
    static const Place places[] = {
        {1848, "You can only equip an Axe in this slot!"},
        {1916, "You can only equip an Shovel in this slot!"},
        {1916, "You can only equip an Shovel in this slot!"},
        {4628, "You can only equip a Fishing Pole in this slot!"},
        {1888, "You can only equip a Blade in this slot!"},
    };
    DropOutcome out;
    if (!target.inFirstRect)
        return out;
    const int32_t index = RuleTargetIndex(source, target, false);
    // The upper limit keeps the index inside the five rows, even if the window has more slots.
    if (index < 0 || index > 4)
        return out;
    if (ItemToolKind(source.Item()) != places[index].toolKind) {
        out.Refuse(places[index].refusal);
        return out;
    }
    // The belt is changed by naming a place, not by a move; the list of moves stays empty.
    out.equipPlace = index;
    out.result = true;
    return out;
}

// Picks the rule for items dragged out of the inventory or a carried container. The refusals at
// the top hold whatever the target's id, and windows without a rule end the drop with nothing
// done.
DropOutcome DropFromInventoryOnto(const DropPlayer& player, const DropSource& source, const DropWindow& target)
{
    DropOutcome out;
    if (target.name == "Container_Loot") {
        out.Refuse("You can't place items here.");
        return out;
    }
    // Tested before a slot is looked for, so the refusal appears even if the point is over no
    // slot.
    if (RuleIsBagKind(target.kind) && !RuleIsStorable(source.Item())) {
        out.Refuse(RuleCantPlaceHere);
        return out;
    }
    const int32_t sourceContainerId = RuleSourceContainerOfInventoryDrag(player, source.WindowId());
    const int32_t id = target.id;
    // The two ranges are dealt with first, which leaves just single window ids for the switch.
    if (RuleIsExternalWindow(id))
        return RuleExternalFromInventory(player, source, target, sourceContainerId);
    if (RuleIsCarriedWindow(id))
        return RuleCarriedFromInventory(player, source, target, sourceContainerId);
    switch (id) {
    case 34:
        return RuleTradeOffer(source, target);
    case 26:
        return DropOnInventory(player, source, target, sourceContainerId, 0);
    case 13:
    case 14:
        return DropOnCombatBar(player, source, target, sourceContainerId);
    case 15:
    case 16:
        return DropOnToolBelt(source, target);
    case 17:
    case 18:
        return DropOnPacksBar(player, source, target, sourceContainerId);
    case 51:
        // From here on the windows judge the item by their own rules; this just says which one
        // receives it.
        return RuleHandOff(DropHandOff::CraftItem);
    case 54:
        return RuleHandOff(DropHandOff::ConstructMaterial);
    case 56:
        return RuleHandOff(DropHandOff::CookIngredient);
    case 64:
        return RuleHandOff(DropHandOff::UpkeepItem);
    case 78:
        return RuleHandOff(DropHandOff::QuestReward);
    case 79:
        return RuleHandOff(DropHandOff::QuestCompletion);
    case 90:
        return RuleHandOff(DropHandOff::VendorListing);
    default:
        return out;
    }
}

// Picks the rule for items taken from the loot window 46 or from windows 47 to 50. Loot is held to
// tighter limits: no containers, no swaps and no drop straight onto the inventory window.
DropOutcome DropFromWorldContainerOnto(const DropPlayer& player, const DropSource& source, const DropWindow& target)
{
    DropOutcome out;
    const ItemRecord& item = source.Item();
    const bool fromLoot = source.WindowId() == RuleLootWindowId;
    const int32_t sourceKind = source.window->kind;
    // An external window's source is named by its container id, with owner 0. Loot is the reverse:
    // container 0 and the loot source's id as owner.
    const int32_t sourceContainerId = RuleIsExternalWindow(source.WindowId()) ? source.window->boundId : 0;
    const int32_t ownerId = fromLoot ? player.lootSourceId : 0;
    // The second half stops a container from being put into itself.
    if (target.name == "Container_Loot" || target.boundId == item.itemId) {
        out.Refuse("You can't do that");
        return out;
    }
    if (fromLoot && RuleIsContainerWear(item)) {
        out.Refuse("You can't take that.");
        return out;
    }
    if (RuleIsBagKind(target.kind) && !RuleIsStorable(item)) {
        out.Refuse(RuleCantPlaceHere);
        return out;
    }
    const int32_t id = target.id;
    // Window 45 follows the external windows here, and its container is taken from boundId.
    // Windows 40 to 44 have their own branch, which looks the container up in the player's record.
    if (id == 45 || RuleIsExternalWindow(id)) {
        if (RuleIsContainerWear(item) && RuleIsFilledCarriedContainer(player, item.itemId)) {
            out.Refuse(RuleNonEmptyContainer);
            return out;
        }
        // Windows of the container kind take neither a container with contents nor items of
        // storage class 2. Bag-kind windows were already dealt with above.
        if (target.kind == RuleContainerCategory && ItemHoldsContents(item)) {
            out.Refuse(RuleNonEmptyContainer);
            return out;
        }
        if (target.kind == RuleContainerCategory && ItemStorageClass(item) == 2) {
            out.Refuse(RuleCantDo);
            return out;
        }
        const int32_t index = RuleTargetIndex(source, target, true);
        if (index < 0)
            return out;
        const ItemRecord& occupant = target.slots[static_cast<size_t>(index)].item;
        // A swap would put the player's item into the loot, so loot has to land on an empty slot.
        if (fromLoot && occupant.itemId != 0) {
            out.Refuse(RuleCantDo);
            return out;
        }
        if (!RuleSwapFromBagAllowed(out, sourceKind, occupant))
            return out;
        RuleMove(out, {item.itemId, source.Slot().number, sourceContainerId, ownerId, source.amount, occupant.itemId,
                   index, target.boundId, 0});
        return out;
    }
    if (RuleWithin(id, 40, 44)) {
        if (ItemStorageClass(item) == 2) {
            out.Refuse(RuleCantCarryHere);
            return out;
        }
        if (RuleIsContainerWear(item)) {
            if (fromLoot) {
                out.Refuse("You can't take this.");
                return out;
            }
            // Either sign of contents is enough: the player's own record of the container, or what
            // the item says about itself.
            if (RuleIsFilledCarriedContainer(player, item.itemId) || ItemHoldsContents(item)) {
                out.Refuse(RuleNonEmptyContainer);
                return out;
            }
        }
        const int32_t index = RuleTargetIndex(source, target, true);
        if (index < 0)
            return out;
        const ItemRecord& occupant = target.slots[static_cast<size_t>(index)].item;
        if (!RuleSwapFromBagAllowed(out, sourceKind, occupant))
            return out;
        // As above, loot can't be swapped; it needs an empty slot here too.
        if (fromLoot && occupant.itemId != 0) {
            out.Refuse(RuleCantDo);
            return out;
        }
        RuleMove(out, {item.itemId, ItemCurrentLocation(item), sourceContainerId, ownerId, source.amount,
                   occupant.itemId, index, RuleCarriedContainerId(player, id), 0});
        return out;
    }
    // Tool belt and hand-off windows have no case here, so a drop on them from a world container
    // does nothing.
    switch (id) {
    case 26:
        if (fromLoot) {
            out.Refuse(RuleCantDo);
            return out;
        }
        return DropOnInventory(player, source, target, sourceContainerId, 0);
    case 13:
    case 14:
        return DropOnCombatBar(player, source, target, sourceContainerId);
    case 17:
    case 18:
        return DropOnPacksBar(player, source, target, sourceContainerId);
    default:
        return out;
    }
}

// Moves an item from a site's stock into a carried or external container. It can fill an empty
// slot or join a stack of the same class, but it never swaps, so nothing is put back into the
// stock.
DropOutcome DropSiteItemOnContainer(const DropPlayer& player, const DropSource& source, const DropWindow& target)
{
    DropOutcome out;
    const ItemRecord& item = source.Item();
    if (ItemStorageClass(item) == 2 || target.boundId == item.itemId) {
        out.Refuse(RuleCantCarryHere);
        return out;
    }
    if (RuleIsContainerWear(item) && RuleIsFilledCarriedContainer(player, item.itemId)) {
        out.Refuse(RuleNonEmptyContainer);
        return out;
    }
    const int32_t index = RuleTargetIndex(source, target, true);
    if (index < 0)
        return out;
    const ItemRecord& occupant = target.slots[static_cast<size_t>(index)].item;
    if (occupant.itemId != 0) {
        if (occupant.classId != item.classId) {
            out.Refuse(RuleCantSwap);
            return out;
        }
        // The whole quantity has to fit, since no part is left behind: 15 in the slot and 6
        // dragged make 21, which is refused at a maximum of 20.
        if (occupant.GetQuantity() + item.GetQuantity() > ItemMaximumStack(occupant)) {
            out.Refuse(RuleCantDo);
            return out;
        }
    }
    // External windows carry their container id in boundId; for a carried window it comes from the
    // player's inventory.
    const int32_t targetContainer =
        RuleIsExternalWindow(target.id) ? target.boundId : RuleCarriedContainerId(player, target.id);
    // The stock's slots are numbered from 6 while its container counts from 0, so slot 6 is place
    // 0. The source is named by the site's container id, with owner 0.
    RuleMove(out, {item.itemId, source.Slot().number - RuleSiteStockOffset, player.siteContainerId, 0, source.amount,
               occupant.itemId, index, targetContainer, 0});
    return out;
}
