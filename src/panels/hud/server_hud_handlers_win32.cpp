// HUD windows and chat reached from server messages.
// The windows are not built yet: the handlers keep what the player holds.
#include "core/engine.h"
#include "entities/player.h"

void YorvuEngine::AddChatLine(const YTextLong&, int32_t) {}
void YorvuEngine::ServerLogoffCountdown(int32_t, int32_t) {}
void YorvuEngine::RefreshToolSlots(int32_t, int32_t, int32_t) {}
void YorvuEngine::CloseContainerPanels(int32_t, int32_t) {}
void YorvuEngine::ServerControlState(int32_t level, int32_t experience, int32_t levelUp)
{
    if (player == nullptr)
        return;
    player->level = level;
    player->experience = experience;
    player->levelUpFlag = levelUp;
}
void YorvuEngine::ServerSkillPoints(int32_t) {}
void YorvuEngine::ServerStatPoints(int32_t) {}
void YorvuEngine::RefreshBuffsPanel() {}
void YorvuEngine::ServerOpenEntityPanel(int32_t, int32_t, int32_t, const YPosition&, float) {}
void YorvuEngine::OpenEntityLabelPanel(int32_t) {}
void YorvuEngine::ServerUseMenu(const uint8_t*, uint32_t) {}
