// Using an action-bar slot: the general slot command (skill actions,
// toggled skills, farming, crafting and construction skills, carried
// containers, item slots, use options) and the gather slots' command.
#include "actions/dialog_actions.h"

#include "actions/timed/action_requests.h"
#include "core/alert_list.h"
#include "net/requests/confirm_requests.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "net/socket.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"
#include "world/world.h"

namespace {

constexpr int32_t CartLocation = 34;

DXInterface* Interface(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// An item id of 0 marks the location as empty, and a player without items counts as having no
// cart.
bool HasCart(YorvuPlayer& player)
{
    return player.HasItems() && player.Items().inventory.items[CartLocation].itemId != 0;
}

bool Swimming(const YorvuPlayer& player) { return player.wasSwimming != 0; }

// Toggled through the interface itself (no window command of its own).
void ToggleWindow(YorvuEngine& engine, int32_t id)
{
    if (DXInterface* ui = Interface(engine))
        ui->TogglePanel(id);
}

// Kind 10: a carried container's window opened or closed; locations 31-33
// hold no container.
bool ToggleContainer(YorvuEngine& engine, int32_t location)
{
    int32_t id = 0;
    // Locations 26-30 belong to windows 40-44, so 28 opens 42; the cart's location belongs to
    // window 45.
    if (location >= 26 && location <= 30)
        id = 40 + (location - 26);
    else if (location == CartLocation)
        id = 45;
    else
        return false;
    DXInterface* ui = Interface(engine);
    DXPanel* window = ui != nullptr ? ui->FindPanel(id) : nullptr;
    if (window == nullptr)
        return false;
    // Closing returns at once, so the pass over the bound windows below runs only when the cart's
    // window has just been opened.
    if (window->open != 0) {
        window->Close();
        return true;
    }
    ui->OpenPanel(id);
    if (id == 45) {
        // The cart closes with the windows bound to its containers.
        for (DXPanel* other : ui->panels) {
            // A key of 0 means the cart's window is bound to nothing; without that test every
            // panel whose bound value is 0 would match and be closed.
            if (other != window && window->boundKey != 0 && other->boundValue == window->boundKey) {
                other->Close();
                other->boundKey = 0;
                other->boundValue = 0;
            }
        }
    }
    return true;
}

} // namespace

// Works through the kind in three stages. The first switch handles skill kinds 1-3, which either
// return or break out when the id is not theirs; then kind 4 or id 147 toggles window 51; the
// second switch handles kinds 5, 10, 11 and 12. A kind 1 use with an unlisted id thus passes all
// three and ends as false.
bool YorvuAction_Action::Run()
{
    YorvuPlayer* player = m_engine.player;
    if (player == nullptr || player->model == nullptr || disabled != 0)
        return false;
    const int32_t kind = argument1;
    const int32_t id = argument2;
    // Kind 3 counts as busy-sensitive only with a parameter above 0, so a busy player can still
    // toggle window 59 with parameter 0. The window kinds 4, 5 and 10 are not held back either.
    const bool busyMatters = kind == 1 || kind == 2 || kind == 11 || kind == 12 || (kind == 3 && parameter > 0);
    if (busyMatters && player->IsBusyForUse())
        return false;
    // Asked after the busy test, so a use refused there does not start the interval. Refusals
    // further down do, since the run time is already taken.
    if (!PassesFilter(Now(), RepeatMs))
        return false;
    YorvuWorld* world = m_engine.world;
    // Sent for every use that passes the filter, before the kind is looked at, and so also for one
    // that then returns false.
    if (world != nullptr)
        world->SendAction82Request();

    switch (kind) {
    case 1:
        // Refused without a message, while kind 2 shows an alert when the cart is the reason.
        if (Swimming(*player) || HasCart(*player))
            return false;
        switch (id) {
        case 52:
            if (world != nullptr)
                world->BeginFishing();
            return true;
        case 53:
            if (world != nullptr)
                world->BeginForaging();
            return true;
        case 57:
            if (world != nullptr)
                world->BeginScavenging();
            return true;
        case 54:
            // Hunting does nothing more.
            return true;
        case 55:
            if (world != nullptr)
                world->BeginFelling();
            return true;
        case 92:
            // Parameter 0 only toggles window 60; any other value is handed on to start
            // terraforming.
            if (parameter == 0)
                ToggleWindow(m_engine, 60);
            else if (world != nullptr)
                world->BeginTerraforming(parameter);
            return true;
        default:
            break;
        }
        break;
    case 2:
        if (Swimming(*player))
            return false;
        if (HasCart(*player)) {
            if (m_engine.alertList != nullptr)
                m_engine.alertList->ShowAlert("You can't do this with a cart equipped.", 3000, false);
            return false;
        }
        if (id == 82) {
            const bool visible = player->busyId <= -100;
            // The skill's effective value is sent only while busyId is -100 or lower; otherwise
            // the request carries 0.
            const float extra = visible ? player->skills[82].GetEffectiveValue() : 0.0f;
            if (world != nullptr)
                world->SendActionRequest(0, 82, 0, extra);
            return true;
        }
        break;
    case 3:
        if (id == 51) {
            if (parameter == 0)
                ToggleWindow(m_engine, 59);
            else if (world != nullptr)
                world->BeginPlowing();
            return true;
        }
        break;
    default:
        break;
    }

    // Id 147 leads here under any kind that has not returned yet, so the second switch never sees
    // it.
    if (kind == 4 || id == 147) {
        m_engine.TogglePanel(51);
        return true;
    }
    switch (kind) {
    case 5:
        m_engine.TogglePanel(53);
        return true;
    case 10:
        return ToggleContainer(m_engine, parameter);
    case 11: {
        if (slot == nullptr)
            return false;
        // Takes the slot's own item id even when it is 0. The fallback below changes only the
        // local id used for the request.
        owner = slot->item.itemId;
        int32_t itemId = slot->item.itemId;
        // An empty slot falls back on the inventory location in parameter, with the range checked
        // before the array is read.
        if (itemId == 0 && player->HasItems() && parameter >= 0 && parameter < InventoryRecord::SlotCount)
            itemId = player->Items().loot.items[parameter].itemId;
        if (itemId == 0)
            return false;
        player->ClearUseTarget();
        const YorvuSelection* selection = m_engine.circleSelection;
        // Target 0 is sent when there is no circle selection.
        const uint32_t target = selection != nullptr ? selection->GetTargetId() : 0;
        const UseRequest request =
            MakeUseRequest(static_cast<uint32_t>(itemId), static_cast<uint32_t>(argument3), target);
        if (world != nullptr && world->socket != nullptr)
            world->socket->Send(&request);
        return true;
    }
    case 12: {
        const int32_t code = parameter;
        // Tested before the dialog opens, so the player is not asked to confirm a dismantling that
        // cannot be done.
        if (code == 128 && world != nullptr && !world->CanDismantleSelected())
            return false;
        // These three codes send nothing here: they open confirm dialog 73 with the id, code and
        // owner, and return. Every other code sends its request at once.
        if (code == 3 || code == 128 || code == 156) {
            m_engine.ShowConfirmDialog(73, id, code, owner, YTextLong(), false);
            return true;
        }
        const ItemActionRequest request =
            MakeItemActionRequest(static_cast<uint32_t>(owner), static_cast<uint32_t>(id));
        if (world != nullptr && world->socket != nullptr)
            world->socket->Send(&request);
        return true;
    }
    default:
        return false;
    }
}

// Takes the resource from the icon slot of window 19 that parameter names. The player's state is
// tested before the filter, so a busy, swimming or cart-pulling player does not use up the
// interval.
bool YorvuAction_GatherResource::Run()
{
    YorvuPlayer* player = m_engine.player;
    YorvuWorld* world = m_engine.world;
    if (world == nullptr || world->socket == nullptr || player == nullptr || player->IsBusyForUse())
        return false;
    if (Swimming(*player) || HasCart(*player))
        return false;
    if (!PassesFilter(Now(), RepeatMs))
        return false;
    DXInterface* ui = Interface(m_engine);
    const DXPanel* bar = ui != nullptr ? ui->FindPanel(19) : nullptr;
    // Both bounds are needed before the cast index is used; a negative parameter would otherwise
    // become a huge one.
    if (bar == nullptr || parameter < 0 || static_cast<size_t>(parameter) >= bar->iconSlots.size())
        return false;
    const int32_t resource = bar->iconSlots[static_cast<size_t>(parameter)]->slotValues[0];
    // A first slot value of 0 means the slot names no resource.
    if (resource == 0)
        return false;
    return world->BeginGathering(resource);
}
