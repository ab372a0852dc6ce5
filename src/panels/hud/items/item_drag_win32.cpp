// The drag itself: lifting an item onto the drag icon, following the mouse,
// the cancel and the drop, the table of drop routines by source window, the
// window hit test every drop uses, and the drops out of the tool belt and
// into the world (the other drops: item_drops_win32.cpp). Nothing moves here: the slots change only
// when the server's inventory messages come back. Main thread only, inside
// the frame step.
#include "panels/hud/items/item_drag.h"

#include "core/alert_list.h"
#include "core/engine.h"
#include "entities/inventory/item_requests.h"
#include "entities/player.h"
#include "net/socket.h"
#include "panels/hud/items/item_requests.h"
#include "panels/hud/items/split_window.h"
#include "panels/hud/tool_belt.h"
#include "render/renderer.h"
#include "ui/input/dx_input.h"
#include "ui/input/virtual_keys.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"
#include "world/placement/placement_checker.h"
#include "world/world.h"

#include <algorithm>

namespace {

constexpr int32_t RefusalMs = 3000;

DXInterface* Interface(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

void Refuse(YorvuEngine& engine, const char* text)
{
    if (engine.alertList != nullptr)
        engine.alertList->ShowAlert(text, RefusalMs, false);
}

// With no socket the request is dropped without a sign to the caller, so DropInWorld still returns
// true.
void Send(YorvuEngine& engine, const void* request)
{
    if (engine.world != nullptr && engine.world->socket != nullptr)
        engine.world->socket->Send(request);
}

// The icon's visible flag is what tells that a drag is under way, so clearing it ends the drag.
// dragMode and needCount are left alone because ReleaseDraggedItem still reads them after this
// call; dragSource is the caller's to clear.
void HideDragIcon(DXButton& icon)
{
    icon.visible = 0;
    icon.state = 0;
    icon.armed = 0;
}

// The icon with its top-left corner at the point, kept on the screen.
void PlaceDragIcon(DXButton& icon, float x, float y, float screenWidth, float screenHeight)
{
    // The outer max wins on a screen narrower than the 32-pixel icon and gives 0. On a width of
    // 800, x = 790 is held to 768.
    const float left = std::max(0.0f, std::min(x, screenWidth - 32.0f));
    const float top = std::max(0.0f, std::min(y, screenHeight - 32.0f));
    icon.SetPosition(top, left, top + 32.0f, left + 32.0f);
    icon.hitRect = MakeRect(top, left, top + 24.0f, left + 24.0f);
}

} // namespace

bool YorvuAction_PanelDragIcon::RunWithSource(void* source)
{
    DXInterface* ui = Interface(m_engine);
    auto* slot = static_cast<DXButton*>(source);
    // A visible drag icon means a drag is already running; a second one would replace its source.
    if (ui == nullptr || slot == nullptr || ui->dragIcon == nullptr || ui->dragIcon->visible != 0)
        return true;
    if (slot->item.itemId == 0)
        return true;
    // The key messages record Shift as its left or right key.
    const uint8_t* keys = m_engine.keyStates;
    const bool shift = keys[VirtualKey::LeftShift] != 0 || keys[VirtualKey::RightShift] != 0 ||
                       keys[VirtualKey::Shift] != 0;
    if (shift && slot->item.GetQuantity() >= 2 && ItemPlacementForm(slot->item) != 2) {
        m_engine.OpenStackSplit(slot);
        return true;
    }
    // The 0 says that no part of the stack was chosen.
    m_engine.StartIconDrag(slot, 0);
    return true;
}

// Makes the slot the drag's source and shows its icon at the mouse; ReleaseDraggedItem then
// carries it on frame by frame. Both exits return true, so the result doesn't tell whether a drag
// began. A ui from Interface() proves that renderer is set, but input must be set before the call.
bool YorvuEngine::StartIconDrag(DXButton* slot, int32_t amount)
{
    DXInterface* ui = Interface(*this);
    if (ui == nullptr || ui->dragIcon == nullptr || slot == nullptr)
        return true;
    DXButton& icon = *ui->dragIcon;
    if (amount == 0 && icon.needCount != 0) {
        icon.needCount = 0;
        ui->dragSource = nullptr;
    }
    ui->dragSource = slot;
    // Once a drag starts the split window is closed and the text input focus reset, so an amount
    // can't be entered for a drag already running.
    if (DXPanel* split = ui->FindPanel(StackSplitWindowId)) {
        split->open = 0;
        split->active = 0;
        ui->FocusTextInput(-1, false);
    }
    const MouseState& mouse = input->mouse;
    PlaceDragIcon(icon, static_cast<float>(mouse.x), static_cast<float>(mouse.y),
                  static_cast<float>(renderer->window.width), static_cast<float>(renderer->window.height));
    icon.CopyIconFrom(*slot);
    // Pulled out with the button held (1), or picked up by a click (0).
    icon.dragMode = mouse.left == MousePressed || mouse.left == MouseHeld ? 1 : 0;
    icon.needCount = amount;
    slot->needCount = amount;
    icon.state = 0;
    icon.visible = 1;
    return true;
}

bool YorvuEngine::IsPanelOpen(int32_t windowId)
{
    DXInterface* ui = Interface(*this);
    const DXPanel* window = ui != nullptr ? ui->FindPanel(windowId) : nullptr;
    return window != nullptr && window->open != 0;
}

// The drag icon's per-frame step (the frame's icon drag update).
bool YorvuEngine::ReleaseDraggedItem()
{
    DXInterface* ui = Interface(*this);
    if (ui == nullptr || ui->dragIcon == nullptr || input == nullptr || ui->dragIcon->visible == 0)
        return false;
    DXButton& icon = *ui->dragIcon;
    DXButton* source = ui->dragSource;
    const MouseState& mouse = input->mouse;
    // The right button, a lost source or the closing of the source's window cancels the drag. The
    // null test has to come before IsPanelOpen, which is given the source's ownerId.
    if (mouse.right == MousePressed || mouse.right == MouseHeld || source == nullptr ||
        !IsPanelOpen(source->ownerId)) {
        HideDragIcon(icon);
        ui->dragSource = nullptr;
        return false;
    }
    // After a pick-up by click, the next press is not the drop yet: the icon rests for this frame
    // and the release that follows drops it. In mode 1 the release of the first press is already
    // the drop.
    if (icon.dragMode == 0 && mouse.left == MousePressed)
        return true;
    if (mouse.left != MouseReleased) {
        PlaceDragIcon(icon, static_cast<float>(mouse.x), static_cast<float>(mouse.y),
                      static_cast<float>(renderer->window.width), static_cast<float>(renderer->window.height));
        return false;
    }
    HideDragIcon(icon);
    const float x = static_cast<float>(mouse.x);
    const float y = static_cast<float>(mouse.y);
    if (icon.dragMode == 1)
        ui->dragSource = nullptr;
    // The drop routines are handed the source slot and not the icon, so the amount chosen for the
    // drag has to be on the slot before they run.
    source->needCount = icon.needCount;
    // Letting go over the slot the item came from ends the drag and changes nothing else.
    if (source->hitRect.Contains(x, y))
        return false;
    switch (source->ownerId) {
    case 13:
    case 14:
        return DropFromCombatBar(*source, x, y);
    case 15:
    case 16:
        return DropFromToolBelt(*source, x, y);
    case 17:
    case 18:
        return DropFromPacksBar(*source, x, y);
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
        return DropFromWorldContainer(*source, x, y);
    case 54:
        return DropFromConstructSite(*source, x, y);
    case 26:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
        return DropFromInventory(*source, x, y);
    default:
        return false;
    }
}

// Layers are searched from 0 upward, so where windows overlap the lowest layer number wins, and
// within one layer the first in panels. A window whose layer is negative or not below the panel
// count is never found.
DXPanel* YorvuEngine::FindDropWindow(float x, float y)
{
    DXInterface* ui = Interface(*this);
    if (ui == nullptr)
        return nullptr;
    const int32_t count = static_cast<int32_t>(ui->panels.size());
    for (int32_t layer = 0; layer < count; ++layer) {
        for (DXPanel* window : ui->panels) {
            if (window->layer == layer && window->open != 0 && window->windowRect.Contains(x, y))
                return window;
        }
    }
    return nullptr;
}

// Letting go anywhere off the slot sends an equip request with two zeros for its belt place; where
// the point lies makes no difference. The place is looked up from the slot's second action, and is
// -1 when there is none.
bool YorvuEngine::DropFromToolBelt(DXButton& source, float x, float y)
{
    const YAction* use = source.secondAction;
    const int32_t place = use != nullptr ? ToolBeltPlaceOfSkill(use->argument2) : -1;
    if (!IsToolBeltPlace(place))
        return false;
    SendEquipItem(world != nullptr ? world->socket : nullptr, 0, 0, place);
    return true;
}

bool YorvuEngine::DropInWorld(DXButton& source)
{
    if (player == nullptr || world == nullptr)
        return false;
    const ItemRecord& item = source.item;
    if (player->wasSwimming != 0) {
        Refuse(*this, "You can't drop this in water.");
        return false;
    }
    if (source.ownerId == 46) {
        Refuse(*this, "You can't discard that.");
        return false;
    }
    if (ItemDropProtected(item)) {
        Refuse(*this, "You can't drop this.");
        return false;
    }
    if (item.itemId == 0 || options.offlineMode)
        return false;
    const int32_t form = ItemPlacementForm(item);
    // Forms 2 and 3 are put down in the world. Other items lead to the discard question, with the
    // amount chosen for the drag.
    if (form != 2 && form != 3) {
        AskItemDiscard(item.itemId, source.needCount);
        return true;
    }

    // At most one full stack is put down: a quantity of 30 with a maximum of 20 gives 20.
    int32_t amount = std::min(item.GetQuantity(), ItemMaximumStack(item));
    YPosition position = player->position;
    int32_t firstValue = 0;
    int32_t secondValue = 0;
    uint8_t flag = 0;
    PlacementChecker checker(world);
    // The request below is built from the variables handed to this check, so the check must come
    // first. When it fails, nothing is sent and the player's current action is not interrupted.
    if (!checker.CheckObject(item, position, firstValue, flag, amount, secondValue, false)) {
        Refuse(*this, "Unable To Place Object");
        return false;
    }
    world->InterruptAction();
    const std::vector<uint8_t> request =
        BuildPutDownRequest(static_cast<uint32_t>(item.itemId), static_cast<uint32_t>(firstValue), position,
                            static_cast<uint32_t>(amount), static_cast<uint32_t>(secondValue));
    Send(*this, request.data());
    return true;
}
