// Per-frame steps of the HUD windows.
#include "core/engine.h"

bool YorvuEngine::InterfaceHasKeyboard() { return false; }

void YorvuEngine::UpdateGatherProgress() { statusRefresh = false; }

void YorvuEngine::UpdateHudPerFrame() {}

bool YorvuEngine::ReleaseDraggedItem() { return false; }

void YorvuEngine::UpdateChatOpacity() {}

void YorvuEngine::UpdatePartyBars() {}

void YorvuEngine::OnHoverChanged(void*, void*, void*, void*) {}
