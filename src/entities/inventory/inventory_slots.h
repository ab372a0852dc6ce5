// Slot numbers of the local player's inventory and the container records
// and windows that belong to them (entities/inventory/ only).
//
//   0-19   worn items            26-30  bags (count towards the free places)
//   20-34  carried objects       31     a container without a window
//   34     the towed object      35-36  no icon in the inventory window
#pragma once

#include "data/records/item_record.h"
#include "entities/inventory/item_windows.h"

#include <algorithm>
#include <cstdint>

namespace inventory_slots {

constexpr int32_t FirstCarriedSlot = 20;
constexpr int32_t FirstBagSlot = 26;
constexpr int32_t LastBagSlot = 30;
constexpr int32_t WindowlessContainerSlot = 31;
constexpr int32_t TowedSlot = 34;
// Slots from here on have no piece in the inventory window.
constexpr int32_t FirstIconlessSlot = 35;
constexpr int32_t TowedContainer = TowedSlot - InventoryRecord::FirstContainerSlot;

inline bool IsSlot(int32_t slot) { return slot >= 0 && slot < InventoryRecord::SlotCount; }
inline bool IsBagSlot(int32_t slot) { return slot >= FirstBagSlot && slot <= LastBagSlot; }
// Slots whose item sets up a container record: the bags, slot 31 and the
// towed object.
inline bool HasContainer(int32_t slot)
{
    return (slot >= FirstBagSlot && slot <= WindowlessContainerSlot) || slot == TowedSlot;
}

// The container record of a slot (26 to 35), or null.
inline ItemContainer* SlotContainer(InventoryRecord& inventory, int32_t slot)
{
    const int32_t index = slot - InventoryRecord::FirstContainerSlot;
    if (index < 0 || index >= InventoryRecord::ContainerCount)
        return nullptr;
    return &inventory.containers[index];
}

// The window of a container slot: 40 to 44 for the bags, 45 for the towed
// object; -1 for any other slot.
inline int32_t ContainerWindow(int32_t slot)
{
    if (IsBagSlot(slot))
        return FirstBagWindowId + (slot - FirstBagSlot);
    return slot == TowedSlot ? TowedWindowId : -1;
}

// A capacity from the server as a container record keeps it: 0 to 64.
inline int32_t BoundedCapacity(int32_t capacity) { return std::min(std::max(capacity, 0), ItemContainer::ItemCount); }

// The item positions a container uses.
inline int32_t UsedPositions(const ItemContainer& container) { return BoundedCapacity(container.capacity); }

} // namespace inventory_slots
