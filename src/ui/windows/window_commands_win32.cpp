// The engine's commands on windows by id: the window shortcut behind the
// panel keys and buttons, the tab command of tabbed windows, the control
// bar's switches that mirror the open windows, the interface reset, the
// inventory's emptying and leaving combat mode.
#include "core/engine.h"

#include "entities/player.h"
#include "net/requests/action_request.h"
#include "net/session_messages.h"
#include "net/socket.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/widgets/switch.h"
#include "ui/windows/hud_windows.h"
#include "ui/windows/panel.h"
#include "ui/windows/window_commands.h"
#include "world/world.h"

namespace {

// Gives null when there is no renderer yet, so callers test the result before using it.
DXInterface* Interface(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

} // namespace

YMessage99 MakeTribeInfoRequest()
{
    // Starting from zeroes keeps the unused field zero in what is sent.
    YMessage99 message = {};
    message.header = MakeMessageHeader(TribeInfoRequestId, sizeof(YMessage99));
    return message;
}

// Returns whether the window ended up open, so false can mean that it was closed or that it could
// not be found.
bool YorvuEngine::TogglePanel(int32_t id)
{
    DXInterface* ui = Interface(*this);
    if (ui == nullptr)
        return false;
    // The id is swapped before the lookup, so a request for bar 13 acts on 14 when that is the
    // orientation in use.
    id = ShownBarWindow(options, id);
    DXPanel* panel = ui->FindPanel(id);
    if (panel == nullptr)
        return false;
    ui->FocusPanel(id);
    // The window's open flag has not been flipped yet, so the cases below see the state before the
    // toggle. Except for the tribe request, they refresh the window when it closes as well as when
    // it opens.
    switch (id) {
    case WindowIds::Skills:
        RefreshSkillsList();
        break;
    case WindowIds::Inventory:
        // The first label holds the caption; the check for an empty list keeps the index valid.
        if (player != nullptr && !panel->labels.empty()) {
            YTextLong caption(player->name);
            caption.Append(" of ");
            caption.Append(player->groupName);
            panel->labels[0]->text = caption;
        }
        break;
    case WindowIds::Tribe:
        // Still closed here means the window is about to open, so closing it sends no request.
        if (panel->open == 0 && socket != nullptr) {
            const YMessage99 request = MakeTribeInfoRequest();
            socket->Send(&request);
        }
        break;
    case WindowIds::Pets:
        SelectPetsTab(0);
        break;
    case WindowIds::Keybind:
        keyBindings.SaveKeys();
        RefreshKeybindRows();
        break;
    default:
        break;
    }
    // The options (8) and key-binding (116) windows share window group 1:
    // toggling the one hides the other.
    if (id == 8 || id == WindowIds::Keybind) {
        if (DXPanel* other = ui->FindPanel(id == 8 ? WindowIds::Keybind : 8)) {
            // The other window is hidden by its flags alone; its close and open actions don't run.
            other->open = 0;
            other->active = 0;
        }
    }
    if (panel->open != 0) {
        panel->Close();
    } else {
        panel->open = 1;
        if (panel->openAction != nullptr)
            panel->openAction->Run();
    }
    HideToolTipForPanel(panel);
    // Has to follow the flip, because the switches copy the windows' current open flags.
    SyncControlBarSwitches();
    return panel->open != 0;
}

bool YorvuEngine::SelectPanelTab(int32_t windowId, int32_t tab)
{
    switch (windowId) {
    case WindowIds::Tribe:
        return SelectTribeTab(tab);
    case WindowIds::SetUse:
        UpdateSetUsePanel(0, tab, 0, 0);
        return true;
    case WindowIds::Social:
        RefreshSocialPanel(tab);
        return true;
    case WindowIds::Town:
        return SelectTownTab(tab);
    case WindowIds::Vendor:
        return SendVendorList(tab);
    case WindowIds::Stables:
        return SelectStablesTab(tab, YTextShort());
    case WindowIds::Pets:
        return SelectPetsTab(tab);
    case WindowIds::Permits:
        // Tabs 7 and 17 bring up a rank picker and send nothing from here.
        if (tab == 7 || tab == 17)
            return ShowPermitsRankPicker(tab);
        // Tabs up to 9 go in the first argument and higher ones, less 10, in the second: tab 3
        // sends 3 and 0, tab 14 sends 0 and 4.
        ServerPermissions(tab > 9 ? 0 : tab, tab > 9 ? tab - 10 : 0, 0, 0, 0);
        return true;
    case WindowIds::Locks:
        if (tab == 17)
            return ShowLocksRankPicker(tab);
        // Tabs of this window count from 10, so tab 12 sends 2; a lower tab would send a negative
        // number.
        ServerLocks(0, tab - 10, 0);
        return true;
    default:
        return false;
    }
}

bool YorvuEngine::SyncControlBarSwitches()
{
    DXInterface* ui = Interface(*this);
    DXPanel* control = ui != nullptr ? ui->FindPanel(WindowIds::Control) : nullptr;
    if (control == nullptr)
        return false;
    // The crafts bar's two orientations share one switch: it shows on while
    // either of them is open (whichever comes later in the list).
    const DXPanel* craftsHorizontal = ui->FindPanel(21);
    const DXPanel* craftsVertical = ui->FindPanel(22);
    const bool craftsOpen = (craftsHorizontal != nullptr && craftsHorizontal->open != 0) ||
                            (craftsVertical != nullptr && craftsVertical->open != 0);
    for (const DXPanel* window : ui->panels) {
        const bool crafts = window->id == 21 || window->id == 22;
        const int32_t shownBy = crafts ? 21 : window->id;
        // With 21 closed and 22 open both passes give true, so the second write repeats the first
        // and does not turn the switch off.
        const bool open = crafts ? craftsOpen : window->open != 0;
        for (DXSwitch* piece : control->switches) {
            if (piece->value2 == shownBy)
                piece->state = open ? 2 : 0;
        }
    }
    return true;
}

bool YorvuEngine::ExitCombatMode()
{
    if (player != nullptr)
        player->combatMode = 0;
    if (world != nullptr) {
        // The request is sent only while something is targeted; the current action is interrupted
        // either way.
        if (world->currentTarget.targetId != YorvuWorld::NoTargetId) {
            ActionRequest request;
            request.Init();
            request.action = HidingAction;
            world->SendRequest(&request);
        }
        world->InterruptAction();
    }
    DXInterface* ui = Interface(*this);
    DXPanel* arrows = ui != nullptr ? ui->FindPanel(WindowIds::CombatArrows) : nullptr;
    if (arrows != nullptr) {
        // Hidden by its flags, so its actions don't run, and disarmed so that it doesn't vanish on
        // the first release after reopening.
        arrows->open = 0;
        arrows->autoHideArmed = 0;
    }
    return true;
}

bool YorvuEngine::ResetInterface()
{
    DXInterface* ui = Interface(*this);
    if (ui == nullptr)
        return false;
    DXPanel* select = ui->FindPanel(WindowIds::CharSelect);
    // Both lookups come before any change, so a false return leaves the interface as it was.
    if (select == nullptr)
        return false;
    for (DXPanel* window : ui->panels) {
        // Sets the flags without calling Close: no actions run, and bindings and linked children
        // stay as they are. The character selection window is hidden as well, so the caller has to
        // open what should show next.
        window->open = 0;
        window->autoHideArmed = 0;
    }
    selectedSlot = -1;
    for (DXSwitch* piece : select->switches) {
        piece->state = 0;
        piece->disabled = 0;
    }
    if (!select->buttons.empty()) {
        select->buttons[0]->state = 0;
        // No slot is selected after the reset, so the first button is disabled along with it.
        select->buttons[0]->disabled = 1;
    }
    // Both ends are included, which makes five windows, 40 to 44; ids without a window are
    // skipped.
    for (int32_t id = WindowIds::FirstCarriedContainer; id <= WindowIds::LastCarriedContainer; ++id) {
        if (DXPanel* container = ui->FindPanel(id)) {
            for (DXButton* slot : container->iconSlots)
                slot->ClearIcon();
        }
    }
    return true;
}

// Empties the slots whether or not the window is open, and keeps the slots themselves.
// ResetInterface clears the carried containers but not this window.
bool YorvuEngine::ClearInventoryIcons()
{
    DXInterface* ui = Interface(*this);
    DXPanel* inventory = ui != nullptr ? ui->FindPanel(WindowIds::Inventory) : nullptr;
    if (inventory == nullptr)
        return false;
    for (DXButton* slot : inventory->iconSlots)
        slot->ClearIcon();
    return true;
}
