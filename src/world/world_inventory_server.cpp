// The local player's items as the server's messages change them: the slot
// records with their containers (messages 119, 120, 122, 123), the items in
// those containers (124, 125, 126) and the containers of other objects that
// the player opens (163).
#include "world/world.h"

#include "core/alert_list.h"
#include "core/error_reporter.h"
#include "data/item_record.h"
#include "entities/player.h"

#include <algorithm>

namespace {

constexpr int32_t FirstBagSlot = 26;
constexpr int32_t LastBagSlot = 30;
constexpr int32_t TowedSlot = 34;
// The towed object's container does not count towards the free places.
constexpr int32_t TowedContainer = TowedSlot - InventoryRecord::FirstContainerSlot;

// The local player's items when the id is the local player's; null otherwise.
YPlayerItems* LocalItems(YorvuPlayer* player, uint32_t characterId)
{
    if (player == nullptr || player->id != characterId)
        return nullptr;
    return &player->Items();
}

// The container record of a slot (26 to 35), or null.
ItemContainer* SlotContainer(InventoryRecord& inventory, int32_t slot)
{
    // The index counts from the first container slot, so with 26 as the first, slot 34 is record
    // 8.
    const int32_t index = slot - InventoryRecord::FirstContainerSlot;
    if (index < 0 || index >= InventoryRecord::ContainerCount)
        return nullptr;
    return &inventory.containers[index];
}

// Item positions in use of a container: its capacity, within the 64.
int32_t UsedPositions(const ItemContainer& container)
{
    // A negative capacity gives 0 and one above the array gives 64, so loops over the result stay
    // inside items.
    return std::min(std::max(container.capacity, 0), ItemContainer::ItemCount);
}

// The slot record takes the item; a bag adds its capacity to the free places
// and a container slot (26 to 31, 34) gets its container's header.
bool PutIntoSlot(YorvuPlayer* player, uint32_t characterId, const ItemRecord& item)
{
    YPlayerItems* items = LocalItems(player, characterId);
    const int32_t slot = item.slot;
    if (items == nullptr || slot < 0 || slot >= InventoryRecord::SlotCount)
        return false;
    InventoryRecord& inventory = items->inventory;
    const int32_t capacity = item.GetCapacity();
    // A bag of 20 raises freeContainerSlots by 20. Three items added later lower it and the bag's
    // own free count by 3, so removing the bag takes off the remaining 17 and the total is back
    // where it started.
    if (slot >= FirstBagSlot && slot <= LastBagSlot)
        inventory.freeContainerSlots += capacity;
    // Slots 32, 33 and 35 also have a container record, but it is left untouched here.
    // SlotContainer cannot return null for the slots tested, so its result is used directly.
    if ((slot >= FirstBagSlot && slot <= 31) || slot == TowedSlot)
        SlotContainer(inventory, slot)->Set(item.itemId, item.classId, capacity, capacity, 0.0f, 0.0f, 0.0f, 0.0f);
    inventory.items[slot] = item;
    SetUpdatedFlag(inventory);
    return true;
}

}  // namespace

bool YorvuWorld::ServerInventoryAdd(uint32_t characterId, const ItemRecord& item)
{
    return PutIntoSlot(player, characterId, item);
}

bool YorvuWorld::ServerInventorySet(uint32_t characterId, const ItemRecord& item)
{
    return PutIntoSlot(player, characterId, item);
}

// Empties one slot and, where the slot has a container record, that container too. For a bag the
// free count must be taken off the total before Clear wipes it.
bool YorvuWorld::ServerInventoryRemove(uint32_t characterId, int32_t itemId, int32_t slot)
{
    if (itemId == 0) {
        ReportWarning("Invalid entityID in ServerInventoryRemove");
        return false;
    }
    YPlayerItems* items = LocalItems(player, characterId);
    if (items == nullptr || slot < 0 || slot >= InventoryRecord::SlotCount)
        return false;
    InventoryRecord& inventory = items->inventory;
    if (ItemContainer* container = SlotContainer(inventory, slot)) {
        if (slot >= FirstBagSlot && slot <= LastBagSlot)
            inventory.freeContainerSlots -= container->free;
        container->Clear();
    }
    inventory.items[slot].Clear();
    SetUpdatedFlag(inventory);
    return true;
}

bool YorvuWorld::ServerCarriedItemValue(uint32_t characterId, int32_t itemId, int32_t value)
{
    YPlayerItems* items = LocalItems(player, characterId);
    if (items == nullptr)
        return false;
    InventoryRecord& inventory = items->inventory;
    SetUpdatedFlag(inventory);
    // The listed slots are searched in this order and the first match takes the value. The updated
    // flag has been set by then, even when no slot matches.
    for (int32_t slot : {26, 27, 28, 32, 33, 31}) {
        if (inventory.items[slot].itemId == itemId) {
            inventory.items[slot].SetQuantity(value);
            return true;
        }
    }
    return false;
}

// Puts the item into the player's container with this id and takes one place from that container
// and, unless it is the towed one, from the total.
bool YorvuWorld::ServerContainerAdd(const ItemRecord& item, int32_t containerId, int32_t position)
{
    if (item.itemId == 0) {
        ReportWarning("Invalid entityID on ServerContainerAdd");
        return false;
    }
    if (player == nullptr)
        return false;
    InventoryRecord& inventory = player->Items().inventory;
    SetUpdatedFlag(inventory);
    for (int32_t k = 0; k < InventoryRecord::ContainerCount; ++k) {
        ItemContainer& container = inventory.containers[k];
        // Id 0 marks an unused record, so a message with container id 0 matches nothing and ends
        // at the warning.
        if (container.containerId != containerId || containerId == 0)
            continue;
        // A position that SetItem refuses ends the call before the counts change, so they stay in
        // step with the items.
        if (!container.SetItem(item, position))
            return false;
        container.free -= 1;
        if (k != TowedContainer)
            inventory.freeContainerSlots -= 1;
        return true;
    }
    ReportWarning("Container Not Found on ServerContainerAdd");
    return false;
}

bool YorvuWorld::ServerContainerRemove(int32_t itemId)
{
    if (player == nullptr)
        return false;
    InventoryRecord& inventory = player->Items().inventory;
    SetUpdatedFlag(inventory);
    bool found = false;
    for (int32_t k = 0; k < InventoryRecord::ContainerCount; ++k) {
        ItemContainer& container = inventory.containers[k];
        // The search does not stop at the first match: an id held twice is cleared in both
        // positions and gives back two places. The warning comes when no container had it.
        for (int32_t p = 0; p < UsedPositions(container); ++p) {
            if (container.items[p].itemId != itemId)
                continue;
            container.items[p].Clear();
            container.free += 1;
            if (k != TowedContainer)
                inventory.freeContainerSlots += 1;
            found = true;
        }
    }
    if (!found)
        ReportWarning("ServerContainerRemove calling non existing item");
    return found;
}

bool YorvuWorld::ServerContainerItemValue(int32_t itemId, int32_t value, uint8_t)
{
    if (player == nullptr)
        return false;
    InventoryRecord& inventory = player->Items().inventory;
    SetUpdatedFlag(inventory);
    for (ItemContainer& container : inventory.containers) {
        if (container.containerId == 0)
            continue;
        for (int32_t p = 0; p < UsedPositions(container); ++p) {
            if (container.items[p].itemId == itemId) {
                container.items[p].SetQuantity(value);
                return true;
            }
        }
    }
    return false;
}

// Sorts an opened container by kind: 0 to 2 are noted as the loot container and 13 as the site
// container, and their items are not read here. Other kinds get one of the openContainers records,
// filled from the message's items.
bool YorvuWorld::ServerContainerOpen(int32_t containerId, int32_t classId, int32_t kind, int32_t capacity, int32_t,
                                     int32_t, const YPosition&, int32_t count, const uint8_t* items,
                                     size_t itemsSize, uint8_t, const YTextShort&)
{
    if (player == nullptr)
        return false;
    YPlayerItems& own = player->Items();
    if (kind >= 0 && kind <= 2) {
        own.lootContainerId = containerId;
        return true;
    }
    if (kind == 13) {
        own.siteContainerId = containerId;
        return true;
    }
    own.externalContainerId = containerId;
    ItemContainer* target = nullptr;
    // A container that is already open keeps its record; otherwise the first record with id 0 is
    // taken. If neither exists the player is told and the call fails, with externalContainerId
    // already set.
    for (ItemContainer& container : own.openContainers) {
        if (container.containerId == containerId) {
            target = &container;
            break;
        }
    }
    for (int32_t j = 0; target == nullptr && j < YPlayerItems::OpenContainerCount; ++j) {
        if (own.openContainers[j].containerId == 0)
            target = &own.openContainers[j];
    }
    if (target == nullptr) {
        if (alerts != nullptr)
            alerts->ShowAlert("You have four containers already open.", 3000, false);
        return false;
    }
    target->Set(containerId, classId, capacity, capacity, 0.0f, 0.0f, 0.0f, 0.0f);
    // The stated count is limited to the whole records the buffer holds: with a count of 10 and
    // bytes for six and a half records, 6 are read. Null items, or a count of 0 or less, reads
    // none.
    const size_t fit = items != nullptr ? itemsSize / ItemMessage::Size : 0;
    const size_t n = count > 0 ? std::min(static_cast<size_t>(count), fit) : 0;
    for (size_t i = 0; i < n; ++i) {
        ItemMessage message;
        if (!message.Assign(items + i * ItemMessage::Size, ItemMessage::Size))
            continue;
        ItemRecord item;
        item.SetFromMessage(message);
        target->SetItem(item, item.slot);
    }
    return true;
}

void YorvuWorld::RefreshCraftItems() {}
