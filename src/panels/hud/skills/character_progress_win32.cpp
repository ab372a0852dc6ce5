// Message 72: the player's level, experience and level-up flag; the flag
// shows or hides the control bar's level-up button.
#include "core/engine.h"

#include "entities/player.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t ProgressControlWindowId = 6;

} // namespace

void YorvuEngine::ServerCharacterProgress(int32_t level, int32_t experience, int32_t levelUp)
{
    if (player != nullptr) {
        player->level = level;
        player->experience = experience;
        player->levelUpFlag = levelUp;
    }
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    DXPanel* control = ui != nullptr ? ui->FindPanel(ProgressControlWindowId) : nullptr;
    if (control == nullptr || control->buttons.empty())
        return;
    DXButton& button = *control->buttons[0];
    button.state = OverlayNormal;
    button.visible = levelUp != 0 ? 1 : 0;
}
