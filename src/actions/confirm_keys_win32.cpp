// The confirm dialog's key handler. No confirm window yet: it takes no key.
#include "core/engine.h"

bool YorvuEngine::CheckConfirmKeys() { return false; }
