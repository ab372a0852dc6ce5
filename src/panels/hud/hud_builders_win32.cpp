// Window builders of the HUD, inventory and character panels: not built yet, each adds its
// windows with the least body (panels/stand_in_window.h).
#include "core/engine.h"
#include "panels/stand_in_window.h"


bool YorvuEngine::BuildSkillsPanel() { return AddStandInWindow(*this, "Skills", 24) >= 0; }

bool YorvuEngine::BuildSkillActionPanel() { return AddStandInWindow(*this, "SkillAction", 59) >= 0; }

bool YorvuEngine::BuildTerraformingPanel() { return AddStandInWindow(*this, "Terraforming", 60) >= 0; }

bool YorvuEngine::BuildStackSplitPanel() { return AddStandInWindow(*this, "StackSplit", 112) >= 0; }

bool YorvuEngine::BuildPartyPanel() { return AddStandInWindow(*this, "Party", 63) >= 0; }

bool YorvuEngine::BuildConsoleChannelsPanel() { return AddStandInWindow(*this, "ConsoleChannels", 5) >= 0; }

bool YorvuEngine::BuildExitPanel() { return AddStandInWindow(*this, "Exit", 3) >= 0; }

bool YorvuEngine::BuildHelpPanel() { return AddStandInWindow(*this, "Help", 11) >= 0; }

bool YorvuEngine::BuildEmotesPanel() { return AddStandInWindow(*this, "Emotes", 120) >= 0; }

bool YorvuEngine::BuildToolTipPanel() { return AddStandInWindow(*this, "ToolTip", 113) >= 0; }

bool YorvuEngine::BuildLevelUpPanel() { return AddStandInWindow(*this, "Char_LevelUp", 114) >= 0; }

bool YorvuEngine::BuildStatUpPanel() { return AddStandInWindow(*this, "Char_StatUp", 115) >= 0; }

bool YorvuEngine::BuildOptionsPanel() { return AddStandInWindow(*this, "Options", 8) >= 0; }

bool YorvuEngine::BuildEntityLabelPanel() { return AddStandInWindow(*this, "Entity_Label", 9) >= 0; }
