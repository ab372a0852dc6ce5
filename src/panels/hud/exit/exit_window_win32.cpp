// The exit window (3): the menu the Escape key brings up.
#include "core/engine.h"

#include "actions/exit_actions.h"
#include "actions/login_actions.h"
#include "panels/hud/exit/menu_window.h"

namespace {

constexpr int32_t ExitMenuWindowId = 3;

// The buttons' commands carry their command numbers; the quit commands also
// carry 1 as their first argument.
YAction* NumberedExitCommand(YAction* command, int32_t number, int32_t first)
{
    command->commandNumber = number;
    command->argument1 = first;
    return command;
}

} // namespace

bool YorvuEngine::BuildExitPanel()
{
    MenuButton buttons[] = {
        {"Options", NumberedExitCommand(new YorvuAction_Panel_Options(*this), 46, 0)},
        {"Bind Keys", NumberedExitCommand(new YorvuAction_Panel_Keybinds(*this), 47, 0)},
        {"Exit", NumberedExitCommand(new YorvuAction_QuitYes(*this), 1, 1)},
        {"Logout", NumberedExitCommand(new YorvuAction_QuitLogout(*this), 3, 1)},
        {"Return To Game", NumberedExitCommand(new YorvuAction_QuitNo(*this), 2, 1)},
    };
    return AddMenuWindow(*this, "Exit", "panel_exit", ExitMenuWindowId, 0, buttons,
                         static_cast<int32_t>(sizeof buttons / sizeof buttons[0]));
}
