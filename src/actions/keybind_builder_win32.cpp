// Window builders of the key bindings: not built yet, each adds its
// windows with the least body (panels/stand_in_window.h).
#include "core/engine.h"
#include "panels/stand_in_window.h"

bool YorvuEngine::BuildKeybindPanel() { return AddStandInWindow(*this, "Keybind", 116) >= 0; }

// The key-binding window's capture and rows are not built yet.
bool YorvuEngine::PollKeybindCapture() { return false; }
void YorvuEngine::RefreshKeybindRows() {}
