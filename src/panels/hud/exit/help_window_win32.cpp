// The help window (11): the tutorial and the game's web pages; the control
// bar's Help switch (link key 11) opens and closes it.
#include "core/engine.h"

#include "actions/login_actions.h"
#include "panels/hud/exit/menu_window.h"

namespace {

constexpr int32_t HelpMenuWindowId = 11;
constexpr int32_t HelpMenuSwitchKey = 11;

} // namespace

bool YorvuEngine::BuildHelpPanel()
{
    MenuButton buttons[] = {
        {"Tutorial", new YorvuAction_Help(*this, 1)},
        {"Get Help", new YorvuAction_Help(*this, 2)},
        {"Report Bug", new YorvuAction_Help(*this, 3)},
        {"Report Player", new YorvuAction_Help(*this, 4)},
        {"Account", new YorvuAction_Help(*this, 5)},
        {"Return To Game", new YorvuAction_Help(*this, 7)},
    };
    return AddMenuWindow(*this, "Help", "panel_help", HelpMenuWindowId, HelpMenuSwitchKey, buttons,
                         static_cast<int32_t>(sizeof buttons / sizeof buttons[0]));
}
