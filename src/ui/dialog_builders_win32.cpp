// Window builders of the generic dialogs: not built yet, each adds its
// windows with the least body (panels/stand_in_window.h).
#include "core/engine.h"
#include "panels/stand_in_window.h"

bool YorvuEngine::BuildPlayerDialogPanel() { return AddStandInWindow(*this, "PlayerDialog", 12) >= 0; }

bool YorvuEngine::BuildConfirmPanel() { return AddStandInWindow(*this, "Confirm", 10) >= 0; }

bool YorvuEngine::BuildUseMenuPanel() { return AddStandInWindow(*this, "UseMenu", 117) >= 0; }
