// Window builders of the HUD, inventory and character panels: not built yet, each adds its
// windows with the least body (panels/stand_in_window.h).
#include "core/engine.h"
#include "panels/stand_in_window.h"


bool YorvuEngine::BuildContainerPanels()
{
    const int32_t ids[] = {40, 41, 42, 43, 44, 45};
    return AddStandInWindows(*this, "Container", ids, 6);
}

bool YorvuEngine::BuildLootPanel() { return AddStandInWindow(*this, "Container_Loot", 46) >= 0; }

bool YorvuEngine::BuildExternalContainerPanel()
{
    const int32_t ids[] = {47, 48, 49, 50};
    return AddStandInWindows(*this, "Container_External", ids, 4);
}


bool YorvuEngine::BuildConsoleChannelsPanel() { return AddStandInWindow(*this, "ConsoleChannels", 5) >= 0; }

bool YorvuEngine::BuildExitPanel() { return AddStandInWindow(*this, "Exit", 3) >= 0; }

bool YorvuEngine::BuildHelpPanel() { return AddStandInWindow(*this, "Help", 11) >= 0; }

