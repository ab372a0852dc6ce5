// The items characters carry and wear, and the local player's slot records,
// as server messages 119, 120, 122 and 123 change them.
#include "world/world.h"

#include "core/error_reporter.h"
#include "data/records/item_record.h"
#include "entities/character_appearance.h"
#include "entities/inventory/inventory_slots.h"
#include "entities/inventory/item_windows.h"
#include "entities/player.h"
#include "world/towed_object.h"

using namespace inventory_slots;

namespace {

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

bool IsFemale(const YorvuCreature& creature) { return creature.appearance.values[AppearanceGender] == 1; }

// The object of an equipment slot (20 to 34) of the creature's model; null
// without one.
YObject* HeldObject(const YorvuCreature& creature, int32_t slot)
{
    const int32_t index = AttachedIndexOfSlot(slot);
    return creature.model != nullptr && index >= 0 ? creature.model->attached[index] : nullptr;
}

// The slot's object leaves the creature's model (ClearEquipmentSlot) and is
// deleted: it was made for that slot alone. A slot of no object place clears
// its equipment entries.
void DropCarriedObject(YorvuCreature& creature, int32_t slot)
{
    YObject* held = HeldObject(creature, slot);
    if (creature.ClearEquipmentSlot(slot))
        delete held;
}

// The object into the creature's slot (SetEquipmentSlot), in place of the
// one there. False, the object left to the caller, when the creature has
// no model or the slot no object place.
bool PutCarriedObject(YorvuCreature& creature, YObject* object, int32_t slot)
{
    if (creature.model == nullptr || AttachedIndexOfSlot(slot) < 0) {
        creature.SetEquipmentSlot(object, slot);
        return false;
    }
    if (HeldObject(creature, slot) != nullptr)
        DropCarriedObject(creature, slot);
    creature.SetEquipmentSlot(object, slot);
    return true;
}

// A mounted character's mount in the world's list; null when none.
YorvuCreature* MountOf(YorvuWorld& world, const YorvuCreature& rider)
{
    return rider.mountId != 0 ? world.GetCharacterById(rider.mountId) : nullptr;
}

// The carried object of a message 119 or 123 item (slot 20 and up) in the
// character's slot; for a whole item (123) a mounted character's towed
// object goes on to its mount, which draws and tows it.
void CarryItem(YorvuWorld& world, YorvuCreature& creature, const ItemRecord& item, bool wholeItem)
{
    const int32_t slot = item.slot;
    YObject* object = world.CreateObject(item.classId, static_cast<uint32_t>(item.itemId), slot,
                                         item.GetQuantity(), IsFemale(creature));
    if (object == nullptr)
        return;
    if (!PutCarriedObject(creature, object, slot)) {
        delete object;
        return;
    }
    if (wholeItem && slot == TowedSlot) {
        if (YorvuCreature* mount = MountOf(world, creature))
            HandOverTowedObject(creature, *mount);
    }
}

// Messages 119 and 123 for a carried item: the object for the character,
// then the local player's records and windows. Add keeps the slot link
// (ids, the two values and the float), Set the whole item.
bool PutIntoSlot(YorvuWorld& world, uint32_t characterId, const ItemRecord& item, bool wholeItem)
{
    const int32_t slot = item.slot;
    if (!IsSlot(slot)) {
        LogText("Item slot out of range");
        return false;
    }
    if (YorvuCreature* creature = world.FindCreature(characterId))
        CarryItem(world, *creature, item, wholeItem);
    YPlayerItems* items = LocalItems(world.player, characterId);
    if (items == nullptr)
        return true;
    InventoryRecord& inventory = items->inventory;
    SetUpContainer(inventory, item, slot);
    if (wholeItem)
        inventory.items[slot] = item;
    else
        inventory.items[slot].SetSlotLink(item.itemId, item.classId, item.values2[3], item.values2[4], item.reals[1]);
    ShowInSlot(world, inventory, item, slot);
    return true;
}

// A world without an engine (tools, tests that bind no windows) shows its
// items nowhere: every window it would poke is missing.
class NoItemWindows final : public YItemWindows {
public:
    void SetupContainerPanel(int32_t, int32_t, int32_t, int32_t, const YTextShort&) override {}
    void RefreshCraftSelection2021() override {}
    void RemoveCraftItem(int32_t) override {}
    void UpdateCraftItemCount(int32_t, int32_t, int32_t) override {}
    void RemoveCookIngredient(int32_t) override {}
    void UpdateCookIngredientCount(int32_t, int32_t) override {}
    void RemoveUpkeepItem(int32_t) override {}
    void RemoveQuestReward(int32_t) override {}
    void ClearQuestCompletionItem(int32_t) override {}
    void ClearVendorListingItem(int32_t) override {}
    void CloseContainerPanels(int32_t, int32_t) override {}
    void CloseTownPanels(int32_t) override {}
    void OpenLootContainer(int32_t, int32_t, const YPosition&, uint8_t, const YTextShort&) override {}
    void OpenExternalContainer(int32_t, int32_t, int32_t, int32_t, const YPosition&, uint8_t,
                               const YTextShort&) override {}
    void UpdateConstructSiteCounts(YorvuPlayer&, int32_t, const ItemRecord*) override {}
    void RefreshInventoryPanels() override {}
    bool CraftingPanelSetting() const override { return false; }
    bool IsCraftingPanelOpen() const override { return false; }
    int32_t CraftPieceCount() const override { return 0; }
    int32_t CraftPieceItem(int32_t) const override { return 0; }
    void ShowItemIcon(int32_t, int32_t, const ItemRecord&, const float*, bool) override {}
    bool PieceShowsItem(int32_t, int32_t, int32_t) const override { return false; }
    void SetPieceCount(int32_t, int32_t, int32_t) override {}
    void ClearPieceIcon(int32_t, int32_t) override {}
    void ResetContainerPanel(int32_t) override {}
    void ResetDraggedItem(int32_t) override {}
    void ClosePanelsBoundTo(int32_t) override {}
};

} // namespace

YItemWindows& YorvuWorld::ItemWindows()
{
    static NoItemWindows none;
    return itemWindows != nullptr ? *itemWindows : none;
}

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
    if (slot < FirstCarriedSlot) {
        slot = HideEquipment(characterId, itemId);
    } else {
        if (items != nullptr && IsSlot(slot)) {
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
        if (YorvuCreature* creature = FindCreature(characterId)) {
            // The towed object of a mounted character is its mount's.
            YorvuCreature* mount = slot == TowedSlot ? MountOf(*this, *creature) : nullptr;
            if (mount != nullptr && mount->model != nullptr) {
                YObject*& towed = TowedObjectPlace(*mount->model);
                delete towed;
                towed = nullptr;
            }
            DropCarriedObject(*creature, slot);
        }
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
    // The local player, or a character of the world's list.
    YPlayerItems* items = LocalItems(player, characterId);
    YorvuCreature* creature = items != nullptr ? player : GetCharacterById(characterId);
    if (creature == nullptr || itemId == 0)
        return false;
    if (items != nullptr)
        SetUpdatedFlag(items->inventory);
    int32_t slot = -1;
    const YObject* old = creature->FindCarriedObject(static_cast<uint32_t>(itemId), slot);
    if (old == nullptr)
        return false;
    // A carried object is replaced, never edited; without a mesh for the
    // new count the slot is left empty.
    YObject* object =
        CreateObject(static_cast<int32_t>(old->classId), static_cast<uint32_t>(itemId), slot, value, IsFemale(*creature));
    if (object == nullptr)
        DropCarriedObject(*creature, slot);
    else if (!PutCarriedObject(*creature, object, slot))
        delete object;
    if (items == nullptr)
        return true;
    InventoryRecord& inventory = items->inventory;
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

// Actions (the timed-action requests): not built yet.
