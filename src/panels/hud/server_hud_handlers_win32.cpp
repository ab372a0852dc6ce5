// HUD windows and chat reached from server messages.
// Not built yet: each handler does nothing.
#include "core/engine.h"

void YorvuEngine::AddChatLine(const YTextLong&, int32_t) {}
void YorvuEngine::ServerLogoffCountdown(int32_t, int32_t) {}
void YorvuEngine::RefreshToolSlots(int32_t, int32_t, int32_t) {}
void YorvuEngine::CloseContainerPanels(int32_t, int32_t) {}
void YorvuEngine::ServerControlState(int32_t, int32_t, int32_t) {}
void YorvuEngine::ServerSkillPoints(int32_t) {}
void YorvuEngine::ServerStatPoints(int32_t) {}
void YorvuEngine::RefreshBuffsPanel() {}
void YorvuEngine::ServerOpenEntityPanel(int32_t, int32_t, int32_t, const YPosition&, float) {}
void YorvuEngine::OpenEntityLabelPanel(int32_t) {}
void YorvuEngine::ServerUseMenu(const uint8_t*, uint32_t) {}
