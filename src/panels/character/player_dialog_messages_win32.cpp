// The player dialog of message 138 (window 12): the server chooses its
// buttons and may start the automatic logoff countdown.
//
// Main thread (the dispatcher's drain); the handler takes the engine lock
// for its whole run.
#include "core/engine.h"

#include "entities/player.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t MessageDialogWindowId = 12;
// The value that asks for the logoff countdown, and its seconds.
constexpr int32_t LogoffValue = 2;
constexpr float LogoffSeconds = 30.0f;

// Buttons 0 "Ok", 1 "Yes", 2 "No", 3 the wide "Ok".
void ShowButton(DXPanel& window, size_t index, bool withValue, int32_t value)
{
    if (index >= window.buttons.size())
        return;
    DXButton& button = *window.buttons[index];
    button.visible = 1;
    if (withValue && button.clickAction != nullptr)
        button.clickAction->argument1 = value;
}

// Frame images and buttons hidden in their normal state, inputs unfocused.
void ResetPieces(DXPanel& window)
{
    for (DXOverlay* image : window.frameImages) {
        image->visible = 0;
        image->state = 0;
    }
    for (DXButton* button : window.buttons) {
        button->visible = 0;
        button->state = 0;
    }
    for (DXTextInput* input : window.textInputs)
        input->focused = 0;
}

} // namespace

bool YorvuEngine::ServerPlayerDialog(uint32_t kind, int32_t value)
{
    YScopedLock hold(engineLock);
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    DXPanel* window = ui != nullptr ? ui->FindPanel(MessageDialogWindowId) : nullptr;
    if (window == nullptr)
        return false;
    ui->OpenPanel(MessageDialogWindowId);
    if (kind == 0) {
        window->Close();
        return true;
    }
    ResetPieces(*window);
    if (player != nullptr)
        player->reviveSeconds = 0;
    if (value == LogoffValue) {
        if (player != nullptr)
            player->logoutTimer = LogoffSeconds;
        if (window->buttons.size() > 3)
            window->buttons[3]->SetText("Log off now");
        if (!window->labels.empty()) {
            YTextLong text("You will be Logged off automatically\n in ");
            text.AppendFloat2(LogoffSeconds);
            text.Append(" seconds.");
            window->labels[0]->text = text;
        }
    }
    switch (kind) {
    case 1:
        ShowButton(*window, 0, true, value);
        break;
    case 2:
        ShowButton(*window, 1, false, 0);
        ShowButton(*window, 2, false, 0);
        break;
    case 4:
    case 5:
        ShowButton(*window, 0, false, 0);
        break;
    case 6:
        ShowButton(*window, 3, true, value);
        break;
    default:
        break;
    }
    return true;
}
