// Window builders of the HUD, inventory and character panels: not built yet, each adds its
// windows with the least body (panels/stand_in_window.h).
#include "core/engine.h"
#include "panels/stand_in_window.h"


bool YorvuEngine::BuildSkillsPanel() { return AddStandInWindow(*this, "Skills", 24) >= 0; }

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

bool YorvuEngine::BuildSkillActionPanel() { return AddStandInWindow(*this, "SkillAction", 59) >= 0; }

bool YorvuEngine::BuildTerraformingPanel() { return AddStandInWindow(*this, "Terraforming", 60) >= 0; }

bool YorvuEngine::BuildStackSplitPanel() { return AddStandInWindow(*this, "StackSplit", 112) >= 0; }

bool YorvuEngine::BuildPartyPanel() { return AddStandInWindow(*this, "Party", 63) >= 0; }

bool YorvuEngine::BuildConsoleChannelsPanel() { return AddStandInWindow(*this, "ConsoleChannels", 5) >= 0; }

bool YorvuEngine::BuildEmotesPanel() { return AddStandInWindow(*this, "Emotes", 120) >= 0; }

bool YorvuEngine::BuildToolTipPanel() { return AddStandInWindow(*this, "ToolTip", 113) >= 0; }

bool YorvuEngine::BuildLevelUpPanel() { return AddStandInWindow(*this, "Char_LevelUp", 114) >= 0; }

bool YorvuEngine::BuildStatUpPanel() { return AddStandInWindow(*this, "Char_StatUp", 115) >= 0; }

bool YorvuEngine::BuildOptionsPanel() { return AddStandInWindow(*this, "Options", 8) >= 0; }

bool YorvuEngine::BuildEntityLabelPanel() { return AddStandInWindow(*this, "Entity_Label", 9) >= 0; }
