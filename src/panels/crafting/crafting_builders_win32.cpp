// Window builders of the crafting, construction and cooking panels: not built yet, each adds its
// windows with the least body (panels/stand_in_window.h).
#include "core/engine.h"
#include "panels/stand_in_window.h"

// AddStandInWindow reports failure as a negative number, so zero already counts as success in
// these builders.
bool YorvuEngine::BuildCraftPanel() { return AddStandInWindow(*this, "Craft", 51) >= 0; }

// Shares the name "Craft" with window 51, so the id 52 is what tells the two apart.
bool YorvuEngine::BuildCraftPanel2021() { return AddStandInWindow(*this, "Craft", 52) >= 0; }

bool YorvuEngine::BuildConstructPanel() { return AddStandInWindow(*this, "Construct", 53) >= 0; }

bool YorvuEngine::BuildConstructSitePanel() { return AddStandInWindow(*this, "ConstructSite", 54) >= 0; }

bool YorvuEngine::BuildConstructMaterialsPanel() { return AddStandInWindow(*this, "ConstructMaterials", 55) >= 0; }

bool YorvuEngine::BuildCookPanel() { return AddStandInWindow(*this, "Cook", 56) >= 0; }

bool YorvuEngine::BuildRecipeNamePanel() { return AddStandInWindow(*this, "Cook_Recipe_Name", 57) >= 0; }

bool YorvuEngine::BuildCookBookPanel() { return AddStandInWindow(*this, "CookBook", 58) >= 0; }

// From here on the ids no longer follow on from 58; read them from each call, not from the order
// of the builders.
bool YorvuEngine::BuildBuildingTipPanel() { return AddStandInWindow(*this, "BuildingTip", 100) >= 0; }

bool YorvuEngine::BuildBuildingListPanel() { return AddStandInWindow(*this, "BuildingList", 107) >= 0; }

bool YorvuEngine::BuildSetUsePanel() { return AddStandInWindow(*this, "BuildSetUse", 39) >= 0; }

bool YorvuEngine::BuildConstructMovePanel() { return AddStandInWindow(*this, "ConstructMove", 118) >= 0; }

// The window's name is plain "Rotate", so a search by name must not expect a Construct prefix.
bool YorvuEngine::BuildConstructRotatePanel() { return AddStandInWindow(*this, "Rotate", 119) >= 0; }
