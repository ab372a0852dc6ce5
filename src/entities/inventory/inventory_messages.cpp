// The local player's slot records and the items characters carry and wear,
// as server messages 119, 120, 122 and 123 change them.
#include "world/world.h"

#include "core/error_reporter.h"
#include "data/item_record.h"
#include "entities/inventory/inventory_slots.h"
#include "entities/inventory/item_windows.h"
#include "entities/player.h"

using namespace inventory_slots;

namespace {

// The least bodies of the windows, while the engine has set none.
YItemWindows g_noWindows;

// The local player's items when the id is the local player's; null otherwise.
YPlayerItems* LocalItems(YorvuPlayer* player, uint32_t characterId)
{
    if (player == nullptr || player->id != characterId)
        return nullptr;
    return &player->Items();
}

// A bag adds its capacity to the free places and a container slot gets its
// container's header (the capacity kept within the 64 positions).
void SetUpContainer(InventoryRecord& inventory, const ItemRecord& item, int32_t slot)
{
    const int32_t capacity = BoundedCapacity(item.GetCapacity());
    if (IsBagSlot(slot))
        inventory.freeContainerSlots += capacity;
    if (HasContainer(slot))
        SlotContainer(inventory, slot)->Set(item.itemId, item.classId, capacity, capacity, 0.0f, 0.0f, 0.0f, 0.0f);
}

// The windows after an item went into a slot of the local player.
void ShowInSlot(YorvuWorld& world, InventoryRecord& inventory, const ItemRecord& item, int32_t slot)
{
    YItemWindows& windows = world.ItemWindows();
    SetUpdatedFlag(inventory);
    if (slot == TowedSlot)
        world.SendAction82Request();
    if (ContainerWindow(slot) >= 0) {
        const ItemContainer* container = SlotContainer(inventory, slot);
        windows.SetupContainerPanel(item.itemId, item.GetKind(), slot, container->capacity, item.name);
    }
    if (slot < FirstIconlessSlot)
        windows.ShowItemIcon(InventoryWindowId, slot, item, nullptr, item.GetSubKind() > 2);
    windows.RefreshCraftSelection2021();
}

// Messages 119 and 123: the item into its slot. Add keeps the slot link
// (ids, the two values and the float), Set the whole item.
bool PutIntoSlot(YorvuWorld& world, uint32_t characterId, const ItemRecord& item, bool wholeItem)
{
    YPlayerItems* items = LocalItems(world.player, characterId);
    if (items == nullptr)
        return true;
    const int32_t slot = item.slot;
    if (!IsSlot(slot)) {
        LogText("Item slot out of range");
        return false;
    }
    InventoryRecord& inventory = items->inventory;
    SetUpContainer(inventory, item, slot);
    if (wholeItem)
        inventory.items[slot] = item;
    else
        inventory.items[slot].SetSlotLink(item.itemId, item.classId, item.values2[3], item.values2[4], item.reals[1]);
    ShowInSlot(world, inventory, item, slot);
    return true;
}

} // namespace

YItemWindows& YorvuWorld::ItemWindows() { return itemWindows != nullptr ? *itemWindows : g_noWindows; }

bool YorvuWorld::ServerInventoryAdd(uint32_t characterId, const ItemRecord& item)
{
    // Worn items name a body slot 0 to 19; -1 (none) is no body slot.
    const int32_t equipmentSlot = item.GetEquipmentSlot();
    if (equipmentSlot < 0 || equipmentSlot >= FirstCarriedSlot)
        return PutIntoSlot(*this, characterId, item, false);
    const int32_t slot = ShowEquipment(characterId, item);
    if (slot == -1) {
        LogText("Character not Found!");
        return false;
    }
    YPlayerItems* items = LocalItems(player, characterId);
    if (items != nullptr && IsSlot(slot)) {
        ItemRecord placed = item;
        placed.slot = slot;
        ShowInSlot(*this, items->inventory, placed, slot);
    }
    return true;
}

bool YorvuWorld::ServerInventorySet(uint32_t characterId, const ItemRecord& item)
{
    return PutIntoSlot(*this, characterId, item, true);
}

bool YorvuWorld::ServerInventoryRemove(uint32_t characterId, int32_t itemId, int32_t slot)
{
    if (itemId == 0) {
        ReportWarning("Invalid entityID in ServerInventoryRemove");
        return false;
    }
    YItemWindows& windows = ItemWindows();
    windows.RemoveQuestReward(itemId);
    windows.ClearQuestCompletionItem(itemId);
    windows.ClearVendorListingItem(itemId);
    YPlayerItems* items = LocalItems(player, characterId);
    if (slot < FirstCarriedSlot)
        slot = HideEquipment(characterId, itemId);
    else if (items != nullptr && IsSlot(slot)) {
        InventoryRecord& inventory = items->inventory;
        // A container's contents leave with it; only a bag's free places
        // counted towards the total.
        if (ItemContainer* container = HasContainer(slot) ? SlotContainer(inventory, slot) : nullptr) {
            if (IsBagSlot(slot))
                inventory.freeContainerSlots -= container->free;
            container->Clear();
        }
        inventory.items[slot].Clear();
    }
    if (items == nullptr || !IsSlot(slot))
        return true;
    InventoryRecord& inventory = items->inventory;
    SetUpdatedFlag(inventory);
    windows.ResetDraggedItem(itemId);
    if (slot < FirstIconlessSlot)
        windows.ClearPieceIcon(InventoryWindowId, slot);
    if (ContainerWindow(slot) >= 0)
        windows.ResetContainerPanel(ContainerWindow(slot));
    if (slot == TowedSlot)
        windows.ClosePanelsBoundTo(itemId);
    if (!windows.CraftingPanelSetting())
        windows.RemoveCraftItem(itemId);
    windows.RemoveCookIngredient(itemId);
    windows.RemoveUpkeepItem(itemId);
    windows.RefreshCraftSelection2021();
    return true;
}

bool YorvuWorld::ServerCarriedItemValue(uint32_t characterId, int32_t itemId, int32_t value)
{
    YPlayerItems* items = LocalItems(player, characterId);
    if (items == nullptr || itemId == 0)
        return false;
    InventoryRecord& inventory = items->inventory;
    SetUpdatedFlag(inventory);
    int32_t slot = -1;
    for (int32_t carried : {26, 27, 28, 32, 33, 31}) {
        if (inventory.items[carried].itemId == itemId) {
            slot = carried;
            break;
        }
    }
    if (slot < 0)
        return false;
    inventory.items[slot].SetQuantity(value);
    YItemWindows& windows = ItemWindows();
    if (slot < 33 && windows.PieceShowsItem(InventoryWindowId, slot, itemId))
        windows.SetPieceCount(InventoryWindowId, slot, value);
    if (!windows.CraftingPanelSetting())
        windows.UpdateCraftItemCount(itemId, value, 0);
    windows.UpdateCookIngredientCount(itemId, value);
    windows.RemoveUpkeepItem(itemId);
    windows.RefreshCraftSelection2021();
    return true;
}

bool YorvuWorld::PlayerHasItem(int32_t itemId)
{
    if (itemId == 0 || player == nullptr)
        return false;
    const InventoryRecord& inventory = player->Items().inventory;
    for (const ItemRecord& item : inventory.items) {
        if (item.itemId == itemId)
            return true;
    }
    for (const ItemContainer& container : inventory.containers) {
        if (container.containerId == 0)
            continue;
        for (int32_t p = 0; p < UsedPositions(container); ++p) {
            if (container.items[p].itemId == itemId)
                return true;
        }
    }
    return false;
}

bool YorvuWorld::RefreshCraftSlots()
{
    YItemWindows& windows = ItemWindows();
    if (!windows.IsCraftingPanelOpen())
        return false;
    for (int32_t piece = 1; piece < windows.CraftPieceCount(); ++piece) {
        const int32_t itemId = windows.CraftPieceItem(piece);
        if (itemId != 0 && !PlayerHasItem(itemId))
            windows.RemoveCraftItem(itemId);
    }
    return true;
}

void YorvuWorld::SendAction82Request() {}
