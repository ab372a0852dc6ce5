// The confirm dialog's keys: while window 10 is the active window, Y
// answers Yes and N answers No (main thread, the frame's active-window
// step).
#include "core/engine.h"

#include "actions/dialog_actions.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t KeysConfirmWindowId = 10;
constexpr uint32_t KeyY = 0x59;
constexpr uint32_t KeyN = 0x4E;

bool AnyInputFocused(const DXInterface& ui)
{
    for (const DXTextInput* input : ui.textInputs) {
        if (input->focused != 0)
            return true;
    }
    return false;
}

} // namespace

bool YorvuEngine::CheckConfirmKeys()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    const DXPanel* window = ui != nullptr ? ui->FindPanel(KeysConfirmWindowId) : nullptr;
    if (window == nullptr || window->open == 0 || window->buttons.size() < 2)
        return false;
    // A notice shows Ok alone and carries a kind the server chose: only its
    // Ok button closes it, so no key press can answer for the player.
    if (window->buttons[0]->visible == 0)
        return false;
    // A key typed into a text input is not an answer.
    if (AnyInputFocused(*ui))
        return false;
    size_t button;
    if (keyNames.edges[KeyY] == KeyNameTable::EdgePressed)
        button = 0;
    else if (keyNames.edges[KeyN] == KeyNameTable::EdgePressed)
        button = 1;
    else
        return false;
    const auto* command = dynamic_cast<const YorvuAction_Confirm*>(window->buttons[button]->clickAction);
    if (command == nullptr)
        return false;
    AnswerConfirm(button == 0, command->argument1, command->argument2, command->parameter);
    return true;
}
