// Window builders of the HUD, inventory and character panels: not built yet, each adds its
// windows with the least body (panels/stand_in_window.h).
#include "core/engine.h"
#include "panels/stand_in_window.h"

bool YorvuEngine::BuildConsoleChannelsPanel() { return AddStandInWindow(*this, "ConsoleChannels", 5) >= 0; }

