// Window builders of the trade, vendor and pet panels: not built yet, each adds its
// windows with the least body (panels/stand_in_window.h).
#include "core/engine.h"
#include "panels/stand_in_window.h"

bool YorvuEngine::BuildTradePanel() { return AddStandInWindow(*this, "Trade", 34) >= 0; }

bool YorvuEngine::BuildVendorPanel()
{
    const int32_t ids[] = {89, 90, 92};
    return AddStandInWindows(*this, "Vendor", ids, 3);
}

bool YorvuEngine::BuildTradingPostTribesPanel() { return AddStandInWindow(*this, "TradingPostTribes", 93) >= 0; }

bool YorvuEngine::BuildInfirmaryPanel() { return AddStandInWindow(*this, "Infirmary", 94) >= 0; }

bool YorvuEngine::BuildRevivePanel() { return AddStandInWindow(*this, "Revive", 95) >= 0; }

bool YorvuEngine::BuildStablesPanel() { return AddStandInWindow(*this, "Stables", 99) >= 0; }

bool YorvuEngine::BuildPetsPanel() { return AddStandInWindow(*this, "Pets", 101) >= 0; }

bool YorvuEngine::BuildPetRenamePanel() { return AddStandInWindow(*this, "PetsRename", 102) >= 0; }

bool YorvuEngine::BuildPetControlPanel() { return AddStandInWindow(*this, "Pets_Control", 103) >= 0; }

bool YorvuEngine::BuildPetFeedPanel() { return AddStandInWindow(*this, "Pets_Feed", 104) >= 0; }

bool YorvuEngine::BuildPetFoodSelectPanel() { return AddStandInWindow(*this, "Pets_FoodSelect", 105) >= 0; }

bool YorvuEngine::BuildCreatureRenamePanel() { return AddStandInWindow(*this, "CreatureRename", 106) >= 0; }
