// Window builders of character creation: not built yet, each adds its
// windows with the least body (panels/stand_in_window.h).
#include "core/engine.h"
#include "panels/stand_in_window.h"

bool YorvuEngine::BuildCharSelectPanel() { return AddStandInWindow(*this, "Char_Select", 131) >= 0; }
