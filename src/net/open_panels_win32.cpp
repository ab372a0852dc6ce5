// The per-frame updates of the open windows (main thread).
#include "core/engine.h"

// The crafting, pet and stable windows and the windows that follow a
// selection (confirm 10, construction 53, town 64, rank selection 72,
// vendor 89, key bindings 116) do not exist yet, and the interface keeps no
// active window: nothing runs and no window takes the input.
bool YorvuEngine::UpdateOpenPanels() { return false; }
