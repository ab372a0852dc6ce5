// HUD windows and chat reached from server messages.
// The windows are not built yet: the handlers keep what the player holds.
#include "core/engine.h"
#include "entities/objects/use_options.h"
#include "entities/player.h"
#include "net/message_fields.h"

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
