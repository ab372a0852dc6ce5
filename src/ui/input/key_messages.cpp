// The engine's raw key-down flags and the per-frame key states made from
// them.
#include "core/engine.h"

void YorvuEngine::UpdateKeyStates() { keyNames.UpdateStates(keyStates); }

void YorvuEngine::OnKeyMessage(uintptr_t wParam, intptr_t, bool up)
{
    if (wParam < 256)
        keyStates[wParam] = up ? 0 : 1;
}
