// The active window of the interface.
// Not built yet: each handler does nothing.
#include "core/engine.h"

int32_t YorvuEngine::ActivePanelId() { return -1; }
