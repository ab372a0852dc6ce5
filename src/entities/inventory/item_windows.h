// The windows that show the local player's items, as the inventory and
// container handlers poke them after a change: the inventory window (26),
// the bag windows (40 to 44), the towed object's window (45), the loot,
// external-container, crafting, cooking, town, quest, vendor and
// construction-site windows.
//
// The engine implements every operation (panels/hud/
// engine_item_windows_win32.cpp), with the least bodies of the windows that
// are not built yet; a test derives a recorder. Main thread or a reader
// thread, under the engine lock.
#pragma once

#include "core/text.h"
#include "world/position.h"

#include <cstdint>

struct ItemRecord;
class YorvuPlayer;

// Window ids the item handlers address.
constexpr int32_t InventoryWindowId = 26;
constexpr int32_t FirstBagWindowId = 40;   // bags in slots 26 to 30: 40 to 44
constexpr int32_t TowedWindowId = 45;      // the towed object of slot 34
constexpr int32_t CraftingWindowId = 51;
constexpr int32_t TownWindowId = 64;

class YItemWindows {
public:
    virtual ~YItemWindows() = default;

    // --- the engine's window operations, by their own names ---
    virtual void SetupContainerPanel(int32_t itemId, int32_t itemKind, int32_t slot, int32_t capacity,
                                     const YTextShort& name) = 0;
    virtual void RefreshCraftSelection2021() = 0;
    virtual void RemoveCraftItem(int32_t itemId) = 0;
    virtual void UpdateCraftItemCount(int32_t itemId, int32_t count, int32_t flag) = 0;
    virtual void RemoveCookIngredient(int32_t itemId) = 0;
    virtual void UpdateCookIngredientCount(int32_t itemId, int32_t count) = 0;
    virtual void RemoveUpkeepItem(int32_t itemId) = 0;
    virtual void RemoveQuestReward(int32_t itemId) = 0;
    virtual void ClearQuestCompletionItem(int32_t itemId) = 0;
    virtual void ClearVendorListingItem(int32_t itemId) = 0;
    // The loot and container windows bound to the object or key.
    virtual void CloseContainerPanels(int32_t id, int32_t key) = 0;
    // The town window (64) when it is open and bound to the id (or the id
    // is 0), with its sub-windows.
    virtual void CloseTownPanels(int32_t id) = 0;
    virtual void OpenLootContainer(int32_t id, int32_t kind, const YPosition& place, uint8_t value,
                                   const YTextShort& name) = 0;
    virtual void OpenExternalContainer(int32_t id, int32_t kind, int32_t a, int32_t b, const YPosition& place,
                                       uint8_t value, const YTextShort& name) = 0;
    virtual void UpdateConstructSiteCounts(YorvuPlayer& player, int32_t count, const ItemRecord* items) = 0;
    // Windows 26, 13, 14, 17 and 18 take the inventory window's slots.
    virtual void RefreshInventoryPanels() = 0;
    // The options' crafting-panel setting: when on, the crafting window
    // keeps its items on their own.
    virtual bool CraftingPanelSetting() const = 0;
    // Whether the crafting window (51) is open, and the item ids its pieces
    // after the first name (0 for an unused piece).
    virtual bool IsCraftingPanelOpen() const = 0;
    virtual int32_t CraftPieceCount() const = 0;
    virtual int32_t CraftPieceItem(int32_t piece) const = 0;

    // --- pieces of a window: piece = slot in the inventory window,
    // position in a container window. A window that is not built, or a
    // piece outside its pieces, changes nothing. ---

    // The piece shows the item (DXInterface::SetItemIcon), tinted by red,
    // green and blue (white when tint is null); its link takes the item's
    // id and class id, and the slot too when linkSlot is set.
    virtual void ShowItemIcon(int32_t window, int32_t piece, const ItemRecord& item, const float* tint,
                              bool linkSlot) = 0;
    // Whether the piece shows an icon of the item.
    virtual bool PieceShowsItem(int32_t window, int32_t piece, int32_t itemId) const = 0;
    // The piece's count text: the count shown, or cleared and hidden for 0.
    virtual void SetPieceCount(int32_t window, int32_t piece, int32_t count) = 0;
    // The piece back to "icon_blank", its link's slot cleared.
    virtual void ClearPieceIcon(int32_t window, int32_t piece) = 0;
    // Every piece of the window back to "icon_blank"; the window closed
    // (bound id 0, open and highlight off).
    virtual void ResetContainerPanel(int32_t window) = 0;
    // The dragged piece back to "icon_blank" when it holds the item.
    virtual void ResetDraggedItem(int32_t itemId) = 0;
    // Every window bound to the item closed.
    virtual void ClosePanelsBoundTo(int32_t itemId) = 0;
};
