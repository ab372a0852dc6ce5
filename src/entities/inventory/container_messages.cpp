// The items in the local player's containers (messages 124, 125 and 126),
// and the loot, construction-site and external containers the player opens
// (163).
#include "world/world.h"

#include "core/alert_list.h"
#include "core/error_reporter.h"
#include "core/math/numeric.h"
#include "data/records/item_record.h"
#include "entities/inventory/inventory_slots.h"
#include "entities/inventory/item_windows.h"
#include "entities/player.h"

#include <vector>

using namespace inventory_slots;

namespace {

// The tint of an item's icon: its grade's colour, else its quality's; null
// (white) when it has neither.
const float* ItemTint(const ItemRecord& item, float (&tint)[3])
{
    // Index 0 stands for no tint. The grade is tested first, so quality counts only for an item
    // without a grade code.
    int32_t index = 0;
    if (item.GetGradeCode() != 0)
        index = GradeColourIndex(item.GetGradeCode());
    else if (item.GetQualityFraction() > 0.0f)
        index = QualityColourIndex(item.GetQualityFraction());
    const uint32_t colour = index != 0 ? ColourFromIndex(index) : 0;
    // A colour of 0 counts as no tint too, whether it came from index 0 or from the colour lookup.
    if (colour == 0)
        return nullptr;
    tint[0] = static_cast<float>((colour >> 16) & 0xFFu) / 256.0f;
    tint[1] = static_cast<float>((colour >> 8) & 0xFFu) / 256.0f;
    tint[2] = static_cast<float>(colour & 0xFFu) / 256.0f;
    return tint;
}

// The slot of the local player's container record with the id; -1 when
// none holds it.
int32_t FindContainerSlot(const InventoryRecord& inventory, int32_t containerId)
{
    // Unused container entries have id 0, so searching for 0 would match a free entry.
    if (containerId == 0)
        return -1;
    for (int32_t k = 0; k < InventoryRecord::ContainerCount; ++k) {
        // The result is a slot number, not an array index: the container at index 2 gives
        // FirstContainerSlot + 2.
        if (inventory.containers[k].containerId == containerId)
            return InventoryRecord::FirstContainerSlot + k;
    }
    return -1;
}

// The items of a container message: count records of 840 bytes, as many as
// size holds.
std::vector<ItemRecord> ReadItems(int32_t count, const uint8_t* items, size_t size)
{
    std::vector<ItemRecord> records;
    const size_t fit = items != nullptr ? size / ItemMessage::Size : 0;
    // The smaller of the stated count and what the bytes hold wins: a count of 5 with 2000 bytes
    // reads 2 records and ignores the last 320 bytes. A negative count or null items reads none.
    const size_t n = count > 0 ? std::min(static_cast<size_t>(count), fit) : 0;
    records.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        ItemMessage message;
        // A record that cannot be assigned is left out, so the list may be shorter than n and its
        // indexes need not match those in the message.
        if (!message.Assign(items + i * ItemMessage::Size, ItemMessage::Size))
            continue;
        records.emplace_back();
        records.back().SetFromMessage(message);
    }
    return records;
}

} // namespace

// Puts an item into one of the player's containers at the given position, then brings the
// container's window up to date. The container is found by id, the position is checked against its
// capacity, and the free counts are lowered before the item is stored. False when the item id is
// 0, there is no player, the container is unknown or has no window, or the position is out of
// range.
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
    const int32_t slot = FindContainerSlot(inventory, containerId);
    ItemContainer* container = slot >= 0 ? SlotContainer(inventory, slot) : nullptr;
    // A position outside the container's capacity changes nothing.
    if (container != nullptr && (position < 0 || position >= UsedPositions(*container))) {
        LogText("Container position out of range on ServerContainerAdd");
        return false;
    }
    if (container != nullptr) {
        container->free -= 1;
        // The towed container keeps its own free count but is left out of the player's total;
        // ServerContainerRemove follows the same rule, which keeps the two in balance.
        if (slot != TowedSlot)
            inventory.freeContainerSlots -= 1;
    }
    const int32_t window = slot >= 0 ? ContainerWindow(slot) : -1;
    // An unknown container has slot -1 and therefore window -1, so this return also guarantees
    // that container is not null below.
    if (window < 0) {
        ReportWarning("Container Not Found on ServerContainerAdd");
        return false;
    }
    container->SetItem(item, position);
    YItemWindows& windows = ItemWindows();
    // When the piece already shows this item, updating its count is enough; otherwise the icon is
    // set anew with its tint.
    if (windows.PieceShowsItem(window, position, item.itemId)) {
        windows.SetPieceCount(window, position, item.GetQuantity());
    } else {
        float tint[3];
        windows.ShowItemIcon(window, position, item, ItemTint(item, tint), false);
    }
    windows.RefreshCraftSelection2021();
    return true;
}

// Takes an item out of the windows that may refer to it, then out of the player's containers. The
// window cleanup comes first and does not depend on the search, so an item lying in no container
// is still dropped from the crafting, cooking, upkeep, quest and vendor panels even though the
// call then warns and returns false.
bool YorvuWorld::ServerContainerRemove(int32_t itemId)
{
    if (player == nullptr)
        return false;
    InventoryRecord& inventory = player->Items().inventory;
    SetUpdatedFlag(inventory);
    YItemWindows& windows = ItemWindows();
    windows.CloseContainerPanels(0, itemId);
    windows.CloseTownPanels(itemId);
    if (!windows.CraftingPanelSetting())
        windows.RemoveCraftItem(itemId);
    windows.RemoveCookIngredient(itemId);
    windows.RemoveUpkeepItem(itemId);
    windows.RemoveQuestReward(itemId);
    windows.ClearQuestCompletionItem(itemId);
    windows.ClearVendorListingItem(itemId);
    windows.ResetDraggedItem(itemId);

    // Item id 0 marks an empty position: it is never removed.
    int32_t foundSlot = -1;
    int32_t foundPosition = -1;
    for (int32_t k = 0; itemId != 0 && k < InventoryRecord::ContainerCount; ++k) {
        ItemContainer& container = inventory.containers[k];
        // The scan does not stop at a match: each position with the id is emptied and gives its
        // space back, and the found slot and position are those of the last match.
        for (int32_t p = 0; p < UsedPositions(container); ++p) {
            if (container.items[p].itemId != itemId)
                continue;
            container.items[p].Clear();
            container.free += 1;
            if (k != TowedContainer)
                inventory.freeContainerSlots += 1;
            foundSlot = InventoryRecord::FirstContainerSlot + k;
            foundPosition = p;
        }
    }
    if (foundSlot < 0) {
        ReportWarning("ServerContainerRemove calling non existing item");
        return false;
    }
    const int32_t window = ContainerWindow(foundSlot);
    // The icon is cleared only if the piece still shows this item, so a different item shown there
    // keeps its icon.
    if (window >= 0 && windows.PieceShowsItem(window, foundPosition, itemId))
        windows.ClearPieceIcon(window, foundPosition);
    windows.RefreshCraftSelection2021();
    return true;
}

// Sets the quantity of an item in the player's containers and passes it on to the panels that show
// it. The search ends at the first match, in contrast to ServerContainerRemove. The flag is not
// stored; it goes to the crafting panel's count alone, and is unused while CraftingPanelSetting
// holds.
bool YorvuWorld::ServerContainerItemValue(int32_t itemId, int32_t value, uint8_t flag)
{
    if (player == nullptr)
        return false;
    InventoryRecord& inventory = player->Items().inventory;
    SetUpdatedFlag(inventory);
    // Empty positions have item id 0, so without this return the quantity would be written to the
    // first empty one.
    if (itemId == 0)
        return false;
    for (int32_t k = 0; k < InventoryRecord::ContainerCount; ++k) {
        ItemContainer& container = inventory.containers[k];
        if (container.containerId == 0)
            continue;
        for (int32_t p = 0; p < UsedPositions(container); ++p) {
            if (container.items[p].itemId != itemId)
                continue;
            container.items[p].SetQuantity(value);
            YItemWindows& windows = ItemWindows();
            if (!windows.CraftingPanelSetting())
                windows.UpdateCraftItemCount(itemId, value, flag);
            windows.UpdateCookIngredientCount(itemId, value);
            // The upkeep panel drops the item on a change of quantity instead of showing the new
            // count.
            windows.RemoveUpkeepItem(itemId);
            const int32_t window = ContainerWindow(InventoryRecord::FirstContainerSlot + k);
            // The quantity is already stored at this point, so false here means that there is no
            // window to refresh, not that the value was refused.
            if (window < 0)
                return false;
            if (windows.PieceShowsItem(window, p, itemId))
                windows.SetPieceCount(window, p, value);
            windows.RefreshCraftSelection2021();
            return true;
        }
    }
    return false;
}

// Opens a container that is not one of the player's own, with kind choosing the path. Kinds 0 to 2
// replace the single loot container, kind 13 passes its items to the construction-site window, and
// any other kind takes an entry among the player's open containers. False when there is no player
// or no entry is free.
bool YorvuWorld::ServerContainerOpen(int32_t containerId, int32_t classId, int32_t kind, int32_t capacity, int32_t a,
                                     int32_t b, const YPosition& place, int32_t count, const uint8_t* items,
                                     size_t itemsSize, uint8_t value, const YTextShort& name)
{
    if (player == nullptr)
        return false;
    YPlayerItems& own = player->Items();
    YItemWindows& windows = ItemWindows();
    const std::vector<ItemRecord> records = ReadItems(count, items, itemsSize);
    if (kind >= 0 && kind <= 2) {
        own.lootContainerId = containerId;
        // Loot is replaced as a whole, so nothing from the container looted before remains. Items
        // then go to the slot they name, and those whose slot fails IsSlot are skipped.
        own.loot.Clear();
        for (const ItemRecord& item : records) {
            if (IsSlot(item.slot))
                own.loot.items[item.slot] = item;
        }
        windows.OpenLootContainer(containerId, kind, place, value, name);
        return true;
    }
    if (kind == 13) {
        own.siteContainerId = containerId;
        // Site items are not kept in the player's data; the window gets a pointer into the local
        // list, which ends with this call.
        windows.UpdateConstructSiteCounts(*player, static_cast<int32_t>(records.size()),
                                          records.empty() ? nullptr : records.data());
        return true;
    }
    own.externalContainerId = containerId;
    ItemContainer* target = nullptr;
    // A container that is already open reuses its entry, so opening it again does not take up a
    // second one.
    for (ItemContainer& container : own.openContainers) {
        if (container.containerId == containerId) {
            target = &container;
            break;
        }
    }
    // Testing target in the loop condition skips this search after a match above and otherwise
    // stops at the first free entry.
    for (int32_t j = 0; target == nullptr && j < YPlayerItems::OpenContainerCount; ++j) {
        if (own.openContainers[j].containerId == 0)
            target = &own.openContainers[j];
    }
    if (target == nullptr) {
        if (alerts != nullptr)
            alerts->ShowAlert("You have four containers already open.", 3000, false);
        return false;
    }
    // The bounded capacity also limits the slots accepted below: if it comes to 20, an item naming
    // slot 20 is left out.
    const int32_t bounded = BoundedCapacity(capacity);
    target->Set(containerId, classId, bounded, bounded, 0.0f, 0.0f, 0.0f, 0.0f);
    for (const ItemRecord& item : records) {
        if (item.slot >= 0 && item.slot < bounded)
            target->SetItem(item, item.slot);
    }
    windows.OpenExternalContainer(containerId, kind, a, b, place, value, name);
    return true;
}
