// The container and loot windows: the six carried-container windows
// (40-45), the loot window (46) and the four external container windows
// (47-50); how the server's container messages fill, open and close them
// (163, 158, 162), the windows it opens on objects (168) and the closing of
// the world windows after death. Main thread only.
#include "core/engine.h"

#include "actions/dialog_actions.h"
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "core/alert_list.h"
#include "entities/player.h"
#include "net/socket.h"
#include "panels/hud/hud_window_place.h"
#include "panels/hud/items/container_actions.h"
#include "panels/hud/items/container_layout.h"
#include "panels/hud/items/item_drag.h"
#include "panels/hud/items/item_requests.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"
#include "world/world.h"

namespace {

constexpr int32_t BoxCharacterEntityKind = 2;
constexpr int32_t BoxObjectEntityKind = 3;
constexpr float BoxContainerReach = 2.0f;
constexpr int32_t BoxConstructMoveWindowId = 118;
constexpr int32_t BoxStackConfirmKind = 77;

DXInterface* BoxInterface(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// Null without a sound manager. Each call makes a new command, so no two widgets share one.
YAction* BoxPlaySound(YorvuEngine& engine, const char* name)
{
    if (engine.soundManager == nullptr)
        return nullptr;
    return new YorvuAction_PlaySound(*engine.soundManager, engine.soundManager->FindSound(2, name));
}

// A container window's icon slot: hidden, drag-enabled, its place index as
// slot number, the drag command and a use command of the kind.
bool BoxAddContainerSlot(YorvuEngine& engine, DXInterface& ui, int32_t w, int32_t number, const DXRect& draw,
                      const DXRect& hit, int32_t useKind)
{
    // The use command carries the kind in argument1 and the place in parameter. Both can change
    // after the build: the loot window overwrites the parameter, the external windows argument1.
    auto* use = new YorvuAction_Action(engine);
    use->argument1 = useKind;
    use->parameter = number;
    const int32_t piece = ui.AddIconSlot(w, new YorvuAction_PanelDragIcon(engine), use, "icon_blank", draw, hit);
    if (piece < 0)
        return false;
    DXButton& slot = *ui.panels[static_cast<size_t>(w)]->iconSlots[static_cast<size_t>(piece)];
    // The command can be given its slot only now, because AddIconSlot has to create the slot
    // first.
    use->slot = &slot;
    slot.slotNumbers[0] = number;
    slot.dragMode = 1;
    slot.visible = 0;
    return true;
}

// Rows of five, 49 apart across and 50 down, the first at (6, 37), scaled.
bool BoxAddContainerSlots(YorvuEngine& engine, DXInterface& ui, int32_t w, int32_t count, float x, float y, float s,
                       int32_t useKind)
{
    for (int32_t i = 0; i < count; ++i) {
        float px = 0.0f;
        float py = 0.0f;
        ContainerPlaceCorner(i, px, py);
        const float left = x + px * s;
        const float top = y + py * s;
        // The icon is drawn 64 wide although places are only 49 apart, so neighbouring drawings
        // overlap. The mouse area is 48 wide and stays within its own place.
        const DXRect draw = MakeRect(top, left, top + 64.0f * s, left + 64.0f * s);
        const DXRect hit = MakeRect(top, left, top + 48.0f * s, left + 48.0f * s);
        if (!BoxAddContainerSlot(engine, ui, w, i, draw, hit, useKind))
            return false;
    }
    return true;
}

// The Stack button (asks first) of a container window.
bool BoxAddStackButton(YorvuEngine& engine, DXInterface& ui, int32_t w, int32_t id, float x, float y, float s)
{
    const DXRect draw = MakeRect(y + 8.0f * s, x + 150.0f * s, y + 24.0f * s, x + 190.0f * s);
    return ui.AddTextButton(w, new YorvuAction_ConfirmRequire(engine, BoxStackConfirmKind, id),
                            BoxPlaySound(engine, "button_thump"), "button_bar_40", "Stack", draw, draw) >= 0;
}

void BoxSetTitle(DXPanel& window, const YTextShort& title) { window.title.text = YTextLong(title.c_str()); }

// The window's background and mouse area follow the container's capacity;
// its corner and width stay.
void BoxFitBackground(DXInterface& ui, DXPanel& window, int32_t capacity, float s)
{
    const ContainerBackground art = ContainerBackgroundOf(capacity);
    const DXRect& at = window.drawRect;
    const float width = at.right - at.left;
    // Only the heights change with the capacity. At scale 1, capacity 10 gives a background 256
    // high and a mouse area 140 high, so the part of the background below the places takes no
    // mouse input.
    const DXRect draw = MakeRect(at.top, at.left, at.top + art.height * s, at.left + width);
    const DXRect mouse = MakeRect(at.top, at.left, at.top + art.mouseHeight * s, at.left + width);
    const DXRect strip = MakeRect(at.top, at.left, at.top + 32.0f * s, at.left + width);
    // A capacity without art, 0 included, has an empty name and heights 0: the window then gets
    // background index -1 and an empty mouse area, but keeps its 32 pixel strip.
    if (art.texture[0] == '\0')
        window.SetBackground(-1, draw, mouse, strip);
    else
        ui.SetPanelBackground(window.id, art.texture, draw, mouse, strip);
}

// The slot emptied: no item, count and texts cleared, hidden.
void BoxEmptySlot(DXButton& slot)
{
    slot.ClearIcon();
    slot.item.Clear();
    slot.item.itemId = 0;
    slot.item.classId = 0;
    slot.needCount = 0;
    slot.inUse = 0;
    slot.visible = 0;
}

// Where an entity stands: the world's own position of it, else the one the
// server sent, with no bounds.
void BoxEntityPlace(YorvuEngine& engine, int32_t id, int32_t kind, const YPosition& sent, YPosition& position,
                 YBoundingVolume& bounds)
{
    bounds.Reset();
    position = sent;
    if (engine.world == nullptr || !engine.world->FindEntity(static_cast<uint32_t>(id), kind, position, bounds)) {
        // Position and bounds are also arguments of FindEntity, so they are set again after a
        // failed lookup; nothing it may have written to them is kept.
        position = sent;
        bounds.Reset();
    }
}

void BoxTint(DXButton& slot, const ItemRecord& item)
{
    const int32_t index = ConditionColourIndex(item);
    const uint32_t colour = index != 0 ? ColourFromIndex(index) : 0;
    if (colour == 0)
        return;
    slot.tint[0] = static_cast<float>((colour >> 16) & 0xFFu) / 256.0f;
    slot.tint[1] = static_cast<float>((colour >> 8) & 0xFFu) / 256.0f;
    slot.tint[2] = static_cast<float>(colour & 0xFFu) / 256.0f;
}

// Returns a pointer into the player's own list, so clearing the record through it changes the
// player's data. Id 0 is refused before the search and never matches a record.
ItemContainer* BoxOpenContainerRecord(YorvuEngine& engine, int32_t containerId)
{
    if (engine.player == nullptr || !engine.player->HasItems() || containerId == 0)
        return nullptr;
    for (ItemContainer& record : engine.player->Items().openContainers) {
        if (record.containerId == containerId)
            return &record;
    }
    return nullptr;
}

bool BoxIsExternalWindow(int32_t id) { return id >= FirstExternalWindowId && id < FirstExternalWindowId + 4; }

} // namespace

bool YorvuEngine::BuildContainerPanels()
{
    DXInterface* ui = BoxInterface(*this);
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    if (soundManager != nullptr) {
        soundManager->FindSound(2, "button_shake");
        soundManager->FindSound(2, "button_thump");
        soundManager->FindSound(2, "button_pack");
    }
    // Every background a capacity may pick, loaded now: a container item
    // entering its location sets its window up from the inventory
    // handlers, which may run on a reader thread.
    for (int32_t capacity = 5; capacity <= ExternalPlaceCount; capacity += 5)
        ui->TextureIndex(ContainerBackgroundOf(capacity).texture, true);
    for (const CarriedWindow& layout : CarriedWindows) {
        // The hand cart's window does not ask the layout for a corner and is built at (0, 0).
        const HudCorner corner = layout.id == LastCarriedWindowId ? HudCorner() : LayoutCorner(*this, layout.id);
        const float x = corner.left;
        const float y = corner.top;
        const DXRect background = MakeRect(y, x, y + layout.height * s, x + 256.0f * s);
        const DXRect strip = MakeRect(y, x, y + 32.0f * s, x + 256.0f * s);
        const int32_t w = ui->AddPanel(layout.title, layout.background, background, background, strip, layout.id, true, 0,
                                       BoxPlaySound(*this, layout.openSound), false, true);
        // AddPanel returns an index into ui->panels, not the window id; the add calls below take
        // this index, while the commands take the id. A failure ends the build at once, and the
        // windows added before it stay.
        if (w < 0)
            return false;
        DXPanel& window = *ui->panels[static_cast<size_t>(w)];
        window.name = layout.name;
        window.SetTitle(MakeRect(y + 8.0f * s, x + 12.0f * s, y + 24.0f * s, x + 112.0f * s), layout.title);
        window.open = 0;
        window.active = 0;
        // The hand cart's entry turns this off, so its window has neither the Stack nor the
        // permits button.
        if (layout.stackButtons) {
            if (!BoxAddStackButton(*this, *ui, w, layout.id, x, y, s))
                return false;
            const DXRect permits = MakeRect(y + 8.0f * s, x + 196.0f * s, y + 24.0f * s, x + 212.0f * s);
            if (ui->AddButton(w, new YorvuAction_OpenPermits(*this, layout.id), BoxPlaySound(*this, "button_thump"),
                              "button_bar_perm", permits, permits, false) < 0)
                return false;
        }
        // The table's place count fixes the number of slots for good: 50, or 40 for the hand cart.
        // SetupContainerPanel later disables those above the real capacity.
        if (!BoxAddContainerSlots(*this, *ui, w, layout.places, x, y, s, 11))
            return false;
    }
    return true;
}

bool YorvuEngine::BuildLootPanel()
{
    DXInterface* ui = BoxInterface(*this);
    if (ui == nullptr)
        return false;
    // The loot window is built in plain pixels from the screen's corner, without the interface
    // scale, as LootPlaceCorner's places are not scaled either. Scaling one without the other
    // would move the icons off the background.
    const DXRect background = MakeRect(0.0f, 0.0f, 512.0f, 256.0f);
    const DXRect strip = MakeRect(0.0f, 0.0f, 32.0f, 256.0f);
    const int32_t w = ui->AddPanel("Loot", "panel_looting", background, background, strip, LootWindowId, true, 0,
                                   BoxPlaySound(*this, "button_shake"), false, true);
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.name = "Container_Loot";
    window.SetTitle(MakeRect(6.0f, 114.0f, 22.0f, 214.0f), "Loot");
    // For the loot window, id and class are both 46. The class makes the close command send the
    // bound key as the looted character and not as a container.
    window.closeAction = new YorvuAction_PanelCloseContainer(*this, LootWindowId, LootWindowId);
    window.open = 0;
    window.active = 0;
    for (int32_t i = 0; i < LootPlaceCount; ++i) {
        float x = 0.0f;
        float y = 0.0f;
        LootPlaceCorner(i, x, y);
        const DXRect draw = MakeRect(y, x, y + 64.0f, x + 64.0f);
        // The mouse area is 49 wide, equal to the distance between columns, so there is no dead
        // strip between neighbours in a row.
        const DXRect hit = MakeRect(y, x, y + 48.0f, x + 49.0f);
        if (!BoxAddContainerSlot(*this, *ui, w, i, draw, hit, LootPlaceUseKind(i)))
            return false;
    }
    return true;
}

bool YorvuEngine::BuildExternalContainerPanel()
{
    DXInterface* ui = BoxInterface(*this);
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    for (int32_t k = 0; k < ExternalWindowCount; ++k) {
        const int32_t id = FirstExternalWindowId + k;
        const HudCorner corner = LayoutCorner(*this, id);
        const float x = corner.left;
        const float y = corner.top;
        // The windows are built with the art of the largest capacity, 50 places: 1024 high with a
        // mouse area of 540. OpenExternalContainer fits them to the real container each time it
        // fills one.
        const ContainerBackground art = ContainerBackgroundOf(ExternalPlaceCount);
        const DXRect background = MakeRect(y, x, y + art.height * s, x + 256.0f * s);
        const DXRect mouse = MakeRect(y, x, y + art.mouseHeight * s, x + 256.0f * s);
        const DXRect strip = MakeRect(y, x, y + 32.0f * s, x + 256.0f * s);
        const int32_t w = ui->AddPanel("Container", art.texture, background, mouse, strip, id, true, 0,
                                       BoxPlaySound(*this, "button_shake"), false, true);
        if (w < 0)
            return false;
        DXPanel& window = *ui->panels[static_cast<size_t>(w)];
        // The names count from 0 while the ids count from 47, so window 49 is
        // Container_External_2.
        window.name = YTextShort("Container_External_") + std::to_string(k).c_str();
        window.SetTitle(MakeRect(y + 8.0f * s, x + 12.0f * s, y + 24.0f * s, x + 112.0f * s), "Container");
        // All four windows pass 47 as their class, whatever their own id is; the close command
        // compares the class with 47 and finds the window by the id.
        window.closeAction = new YorvuAction_PanelCloseContainer(*this, id, FirstExternalWindowId);
        window.open = 0;
        window.active = 0;
        if (!BoxAddStackButton(*this, *ui, w, id, x, y, s))
            return false;
        // The use kind 0 is only a start value. The windows are shared by different containers, so
        // the kind is set again at each filling.
        if (!BoxAddContainerSlots(*this, *ui, w, ExternalPlaceCount, x, y, s, 0))
            return false;
    }
    return true;
}

// Prepares a carried container's window without opening it. Location 27 picks window 41; a
// location without a window, such as 31, gives false and changes nothing. The items' icons are not
// set here.
bool YorvuEngine::SetupContainerPanel(int32_t containerId, int32_t kind, int32_t location, int32_t capacity,
                                      const YTextShort& title)
{
    DXInterface* ui = BoxInterface(*this);
    const int32_t id = CarriedWindowOfLocation(location);
    DXPanel* window = ui != nullptr && id >= 0 ? ui->FindPanel(id) : nullptr;
    if (window == nullptr)
        return false;
    window->boundKey = containerId;
    window->kind = kind;
    BoxSetTitle(*window, title);
    // The background follows in the main thread's next refresh of the
    // inventory windows (FitContainerBackgrounds): the inventory handlers
    // that call this may run on a reader thread.
    window->builderWords[0] = capacity;
    // Tells FitContainerBackgrounds that the capacity stored above still has to be applied.
    window->redraw = 1;
    for (size_t i = 0; i < window->iconSlots.size(); ++i) {
        DXButton& slot = *window->iconSlots[i];
        slot.visible = 0;
        // Slots from the capacity upward are disabled: with capacity 20, places 0 to 19 can be
        // used and 20 to 49 cannot. All are hidden until an item is shown in them.
        slot.disabled = static_cast<int32_t>(i) < capacity ? 0 : 1;
    }
    return true;
}

// Applies the capacities that SetupContainerPanel left behind. Clearing the mark means a window is
// fitted once per set-up and not at every call.
void YorvuEngine::FitContainerBackgrounds()
{
    DXInterface* ui = BoxInterface(*this);
    if (ui == nullptr)
        return;
    for (int32_t id = FirstCarriedWindowId; id <= LastCarriedWindowId; ++id) {
        DXPanel* window = ui->FindPanel(id);
        if (window != nullptr && window->redraw != 0) {
            window->redraw = 0;
            BoxFitBackground(*ui, *window, window->builderWords[0], InterfaceScale(*this));
        }
    }
}

bool YorvuEngine::ShowLootPanel(int32_t lootId, int32_t kind, const YPosition& position, uint8_t refreshOnly,
                                const YTextShort& title)
{
    DXInterface* ui = BoxInterface(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(LootWindowId) : nullptr;
    if (window == nullptr)
        return false;
    BoxSetTitle(*window, title);
    YPosition at;
    YBoundingVolume bounds;
    BoxEntityPlace(*this, lootId, BoxCharacterEntityKind, position, at, bounds);
    // The binding ties the window to the looted character, with its place and a reach of 2, so
    // that the window can be closed when the player moves away.
    window->BindObject(lootId, BoxCharacterEntityKind, 0, 0, at, bounds, BoxContainerReach);
    window->kind = kind;
    // A refresh must not open a window the player has closed. Title, binding and kind have been
    // updated by then, but the slots keep their old content and the result is false.
    if (refreshOnly != 0 && window->open == 0)
        return false;
    // Every slot is emptied first, because the loop below skips locations without an item and
    // would leave looted items on show.
    for (DXButton* slot : window->iconSlots)
        BoxEmptySlot(*slot);
    if (player != nullptr && player->HasItems()) {
        const InventoryRecord& loot = player->Items().loot;
        for (int32_t i = 0; i < LootItemCount; ++i) {
            const ItemRecord& item = loot.items[i];
            // Location and place differ from 20 upward. The item of location 34 is shown in place
            // 24, and the use command's parameter becomes 34, so it names the location and not the
            // place.
            const int32_t place = LootPlaceOfItem(i);
            if (item.itemId == 0 || place < 0 || static_cast<size_t>(place) >= window->iconSlots.size())
                continue;
            DXButton& slot = *window->iconSlots[static_cast<size_t>(place)];
            // An item whose icon cannot be set leaves its slot hidden, and the others are still
            // shown.
            if (!ui->SetItemIcon(slot, item))
                continue;
            if (slot.secondAction != nullptr)
                slot.secondAction->parameter = i;
            slot.inUse = 1;
            slot.visible = 1;
        }
    }
    ui->OpenPanel(LootWindowId);
    ui->FocusPanel(LootWindowId);
    return true;
}

bool YorvuEngine::OpenExternalContainer(int32_t containerId, int32_t kind, int32_t parentId, int32_t parentKind,
                                        const YPosition& position, uint8_t refreshOnly, const YTextShort& title)
{
    DXInterface* ui = BoxInterface(*this);
    if (ui == nullptr)
        return false;
    DXPanel* window = nullptr;
    // An open window that already shows this container is looked for first, and only then a closed
    // one. In a single pass, a closed window 47 would be taken although 48 shows the container,
    // and it would appear twice.
    for (int32_t k = 0; k < ExternalWindowCount && window == nullptr; ++k) {
        DXPanel* candidate = ui->FindPanel(FirstExternalWindowId + k);
        if (candidate != nullptr && candidate->open != 0 && candidate->boundKey == containerId)
            window = candidate;
    }
    for (int32_t k = 0; k < ExternalWindowCount && window == nullptr; ++k) {
        DXPanel* candidate = ui->FindPanel(FirstExternalWindowId + k);
        if (candidate != nullptr && candidate->open == 0)
            window = candidate;
    }
    // Reached only when no window shows the container and none is closed to take it, since an open
    // window is never taken from another container.
    if (window == nullptr) {
        if (alertList != nullptr)
            alertList->ShowAlert("You have four containers already open.", 3000, false);
        return false;
    }
    // Has to be read before the binding below gives the window its new object. It is false for a
    // window that was closed, so items left in its slots from earlier use are not compared with
    // the new ones.
    const bool sameContainer = window->open != 0 && window->boundKey == containerId;
    BoxSetTitle(*window, title);
    window->kind = kind;
    // The parent's id is kept so that CloseContainerPanels can close the window together with the
    // object that holds the container.
    window->boundValue = parentId;
    YPosition at;
    YBoundingVolume bounds;
    BoxEntityPlace(*this, containerId, BoxObjectEntityKind, position, at, bounds);
    window->BindObject(containerId, BoxObjectEntityKind, parentId, parentId == 0 ? 100 : parentKind, at, bounds,
                       BoxContainerReach);
    // As with loot, a refresh for a container that is not on show changes the title and binding of
    // the closed window it picked, but does not open it.
    if (refreshOnly != 0 && window->open == 0)
        return false;
    const ItemContainer* record = BoxOpenContainerRecord(*this, containerId);
    // Without a record the capacity is 0: the window still opens, but with no background art and
    // every slot disabled.
    const int32_t capacity = record != nullptr ? record->capacity : 0;
    BoxFitBackground(*ui, *window, capacity, InterfaceScale(*this));
    const int32_t useKind = window->kind == 16 || window->kind == 6 ? 11 : 0;
    for (size_t i = 0; i < window->iconSlots.size(); ++i) {
        DXButton& slot = *window->iconSlots[i];
        const int32_t place = static_cast<int32_t>(i);
        const ItemRecord* item = record != nullptr && place < ItemContainer::ItemCount ? &record->items[place] : nullptr;
        const int32_t itemId = item != nullptr ? item->itemId : 0;
        // An item in an open container can be a container with a window of its own, its item id
        // being the container id. When it is no longer in its place, that window is closed too.
        // The test needs the slot's old item, so it must come before BoxEmptySlot.
        if (sameContainer && slot.item.itemId != 0 && slot.item.itemId != itemId)
            CloseContainerPanels(0, slot.item.itemId);
        BoxEmptySlot(slot);
        if (slot.secondAction != nullptr)
            slot.secondAction->argument1 = useKind;
        slot.disabled = place < capacity ? 0 : 1;
        // An empty place is recognised by class id 0 here. Its slot has just been emptied and
        // simply stays hidden.
        if (slot.disabled != 0 || item == nullptr || item->classId == 0)
            continue;
        if (ui->SetItemIcon(slot, *item)) {
            // The condition tint is applied in the external windows only; the loot window sets its
            // icons without it.
            BoxTint(slot, *item);
            slot.inUse = 1;
            slot.visible = 1;
        }
    }
    ui->OpenPanel(window->id);
    ui->FocusPanel(window->id);
    return true;
}

// Works in two independent halves, and an id of 0 skips its half. The object id closes the loot
// window of that object and the external windows whose parent it is; the container id closes that
// container's window and clears its record. The windows are closed by their flags, without running
// their close commands here. True does not mean that something was closed.
bool YorvuEngine::CloseContainerPanels(int32_t objectId, int32_t containerId)
{
    DXInterface* ui = BoxInterface(*this);
    if (objectId != 0) {
        DXPanel* loot = ui != nullptr ? ui->FindPanel(LootWindowId) : nullptr;
        // This also covers a missing interface, since loot is then null; the loop below can
        // therefore use ui without a test of its own.
        if (loot == nullptr)
            return false;
        if (loot->open != 0 && loot->boundKey == objectId) {
            loot->open = 0;
            loot->active = 0;
        }
        for (DXPanel* window : ui->panels) {
            if (BoxIsExternalWindow(window->id) && window->open != 0 && window->boundValue == objectId) {
                window->open = 0;
                window->active = 0;
                // The player's record is forgotten while the window still holds the container's
                // id; the key is set to 0 only afterwards.
                if (player != nullptr && player->HasItems())
                    player->ForgetOpenContainer(window->boundKey);
                window->boundKey = 0;
            }
        }
    }
    // With object id 0 the first half has not tested the interface, so it is tested here before
    // the windows are walked.
    if (containerId == 0 || ui == nullptr)
        return true;
    for (DXPanel* window : ui->panels) {
        if (BoxIsExternalWindow(window->id) && window->open != 0 && window->boundKey == containerId) {
            window->open = 0;
            window->active = 0;
        }
    }
    // The record is cleared even when no window shows the container.
    if (ItemContainer* record = BoxOpenContainerRecord(*this, containerId))
        record->Clear();
    return true;
}

bool YorvuEngine::ServerOpenObjectPanel(int32_t windowId, int32_t objectId, int32_t kind, const YPosition& position,
                                        float distance)
{
    DXInterface* ui = BoxInterface(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(windowId) : nullptr;
    if (window == nullptr)
        return false;
    YPosition at;
    YBoundingVolume bounds;
    // The place is looked up as an object's, whatever kind the server sent; the sent kind goes
    // only into the binding.
    BoxEntityPlace(*this, objectId, BoxObjectEntityKind, position, at, bounds);
    window->BindObject(objectId, kind, 0, 0, at, bounds, distance);
    // The construction move window is bound but not opened here; its height is updated instead.
    if (windowId == BoxConstructMoveWindowId) {
        UpdateConstructHeight();
        return true;
    }
    ui->OpenPanel(windowId);
    return true;
}

bool YorvuEngine::CloseWorldPanels()
{
    DXInterface* ui = BoxInterface(*this);
    if (ui == nullptr)
        return false;
    // Must come before the loop: afterwards the windows to be remembered would already be closed.
    RememberOpenPanels();
    // The windows that stay as they are. By the layout table, 4 is the chat console, 6 the control
    // bar, 13 to 20 the combat, skills, packs and resource bars, 29 the target frame, 103 the pet
    // control and 120 the emotes. A new window that should outlast the player's death has to be
    // added here.
    static const int32_t kept[] = {4, 6, 13, 14, 15, 16, 17, 18, 19, 20, 29, 103, 120,
                                   123, 124, 125, 126, 127, 128, 129, 130};
    for (DXPanel* window : ui->panels) {
        bool keep = false;
        for (int32_t id : kept)
            keep = keep || window->id == id;
        if (!keep) {
            window->open = 0;
            window->active = 0;
        }
    }
    // The external windows are closed by now, so the records of open containers go with them;
    // otherwise the player would still hold containers that no window shows.
    if (player != nullptr && player->HasItems()) {
        for (ItemContainer& record : player->Items().openContainers)
            record.Clear();
    }
    return true;
}

bool YorvuAction_PanelCloseContainer::Run()
{
    YorvuEngine& e = m_engine;
    if (e.socket == nullptr || !e.clientState.HasEnteredWorld())
        return false;
    DXInterface* ui = BoxInterface(e);
    DXPanel* window = ui != nullptr ? ui->FindPanel(argument1) : nullptr;
    if (window == nullptr)
        return false;
    // Both ids start at 0 and the window's class decides which one is filled, so the request names
    // either a container or a looted character.
    ContainerClosedRequest request = MakeContainerClosedRequest(0, 0);
    if (argument2 == FirstExternalWindowId) {
        request.containerId = static_cast<uint32_t>(window->boundKey);
        // The request has taken its id already, so forgetting the container here cannot change
        // what is sent.
        if (e.player != nullptr && e.player->HasItems())
            e.player->ForgetOpenContainer(window->boundKey);
    } else if (argument2 == LootWindowId) {
        request.lootId = static_cast<uint32_t>(window->boundKey);
    }
    e.socket->Send(&request);
    return true;
}

bool YorvuAction_OpenPermits::Run()
{
    // Passes on the window's id, not the object's. The result is true whatever becomes of the
    // request.
    m_engine.RequestObjectPermissions(argument1);
    return true;
}
