// The inventory window (26): the character picture and the 36 inventory
// locations as icon slots, filled by the inventory handlers when the server
// reports an item in a location.
#include "core/engine.h"

#include "actions/dialog_actions.h"
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "entities/player.h"
#include "panels/hud/hud_window_place.h"
#include "panels/hud/items/inventory_layout.h"
#include "panels/hud/items/item_drag.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t InventoryWindowId = 26;
constexpr int32_t InventorySwitchKey = 3;

} // namespace

// Builds the window closed, with its slots hidden. Returns false when there is no interface or as
// soon as one piece cannot be added.
bool YorvuEngine::BuildInventoryPanel()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    const HudCorner corner = LayoutCorner(*this, InventoryWindowId);
    const float x = corner.left;
    const float y = corner.top;

    YAction* openSound = nullptr;
    if (soundManager != nullptr) {
        soundManager->FindSound(2, "button_thump");
        openSound = new YorvuAction_PlaySound(*soundManager, soundManager->FindSound(2, "button_shake"));
    }
    // MakeRect takes top, left, bottom, right, hence y before x. The mouse area is narrower than
    // the picture but still covers the rightmost slots, which end at 389 + 48 = 437 of its 452
    // units.
    const DXRect background = MakeRect(y, x, y + 512.0f * s, x + 512.0f * s);
    const DXRect mouseArea = MakeRect(y, x, y + 512.0f * s, x + 452.0f * s);
    const DXRect strip = MakeRect(y, x, y + 32.0f * s, x + 512.0f * s);
    const int32_t w = ui->AddPanel("Inventory", "panel_inventory", background, mouseArea, strip, InventoryWindowId,
                                   true, InventorySwitchKey, openSound, false, true);
    // A negative index means failure and must be caught before the cast to size_t below.
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.SetTitle(MakeRect(y + 6.0f * s, x + 226.0f * s, y + 22.0f * s, x + 326.0f * s), "Inventory");
    window.open = 0;
    window.active = 0;

    if (ui->AddLabel(w, "Text Display", x + 226.0f * s, y + 34.0f * s, 128.0f * s, 16.0f * s, false, 1) < 0)
        return false;
    const DXRect picture = MakeRect(y + 100.0f * s, x + 120.0f * s, y + 356.0f * s, x + 330.0f * s);
    if (ui->AddRenderTarget(w, "player image", 256, 256, picture) < 0)
        return false;

    for (const InventorySlotPlace& place : InventorySlots) {
        const float left = x + place.x * s;
        const float top = y + place.y * s;
        // The icon is drawn 64 wide while only 48 reacts to the mouse, so adjacent icon rectangles
        // overlap by 16 units but their hit squares do not.
        const DXRect icon = MakeRect(top, left, top + 64.0f * s, left + 64.0f * s);
        const DXRect hit = MakeRect(top, left, top + 48.0f * s, left + 48.0f * s);
        auto* use = new YorvuAction_Action(*this);
        use->argument1 = place.useKind;
        use->parameter = place.location;
        const int32_t piece = ui->AddIconSlot(w, new YorvuAction_PanelDragIcon(*this), use, "icon_blank", icon, hit);
        if (piece < 0)
            return false;
        DXButton& slot = *window.iconSlots[static_cast<size_t>(piece)];
        // The action has to exist before the slot it is passed to, so the link back to the button
        // can only be set afterwards.
        use->slot = &slot;
        // ShowInventoryIcons reads this number back to find the item for the slot.
        slot.slotNumbers[0] = place.location;
        slot.dragMode = 1;
        slot.visible = 0;
    }
    return true;
}

// Brings every slot of the window in line with the player's inventory record, matching them by the
// location stored in the slot and not by position in the list.
void YorvuEngine::ShowInventoryIcons()
{
    // Runs before the checks below, so it happens even when the window or the player's items are
    // absent.
    FitContainerBackgrounds();
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    DXPanel* window = ui != nullptr ? ui->FindPanel(InventoryWindowId) : nullptr;
    if (window == nullptr || player == nullptr || !player->HasItems())
        return;
    const InventoryRecord& inventory = player->Items().inventory;
    for (DXButton* slot : window->iconSlots) {
        const int32_t location = slot->slotNumbers[0];
        // The location indexes the record's array directly, so anything outside it is skipped and
        // that slot stays as it was.
        if (location < 0 || location >= InventoryRecord::SlotCount)
            continue;
        const ItemRecord& item = inventory.items[location];
        // An item id of 0 marks an empty location. An item whose icon cannot be set is handled
        // like an empty one.
        if (item.itemId != 0 && ui->SetItemIcon(*slot, item)) {
            slot->visible = 1;
            slot->inUse = 1;
        } else {
            slot->ClearIcon();
            slot->inUse = 0;
        }
    }
}
