// HUD windows and chat reached from server messages.
// The windows are not built yet: the handlers keep what the player holds.
#include "core/engine.h"
#include "entities/objects/use_options.h"
#include "entities/player.h"
#include "net/message_fields.h"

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
void YorvuEngine::OpenEntityLabelPanel(int32_t) {}
// Message 144: the use options of a target, by the action menu setting and
// the target's class at +16.
void YorvuEngine::ServerUseMenu(const uint8_t* message, uint32_t size)
{
    const YMessageFields fields(message, size);
    if (UseOptionsWindow(options.actionMenuTop, fields.I(16)) == InteractFrameWindowId)
        ServerTargetActions(message, size);
    else
        ShowUseMenu(message, size);
}
