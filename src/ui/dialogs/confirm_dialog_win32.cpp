// The confirm dialog (window 10): a question with Yes and No, or a notice
// with Ok.
#include "core/engine.h"

#include "actions/dialog_actions.h"
#include "render/renderer.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t ConfirmWindowId = 10;

} // namespace

bool YorvuEngine::BuildConfirmPanel()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const DialogLayout l(*ui);
    const float s = l.s;
    const DXRect rect = MakeRect(l.H2 - 128 * s, l.W2 - 128 * s, l.H2 + 128 * s, l.W2 + 128 * s);
    const DXRect none = MakeRect(0, 0, 0, 0);
    const int32_t w =
        ui->AddPanel("Confirm", "panel_confirm", rect, rect, none, ConfirmWindowId, false, 0, nullptr, false, true);
    if (w < 0)
        return false;
    DXPanel& panel = *ui->panels[static_cast<size_t>(w)];
    ui->AddLabel(w, "Confirm", l.W2, l.H2 - 112 * s, 182 * s, 16 * s, true, 0xFFFFFFFFu);

    // The order fixes the index in panel.buttons, which the code below relies on for Ok. Each
    // button is drawn 64 units wide but takes clicks on the left 48: Yes is drawn from -64 to 0
    // and its hit area ends at -16. Yes and Ok both send choice 1.
    const struct {
        const char* caption;
        uint8_t choice;
        float left, right, hitRight;  // offsets from W2, times s
    } buttons[] = {
        {"Yes", 1, -64, 0, -16},
        {"No", 0, 16, 80, 64},
        {"Ok", 1, -24, 40, 24},
    };
    for (const auto& b : buttons) {
        const DXRect draw = MakeRect(l.H2, l.W2 + b.left * s, l.H2 + 32 * s, l.W2 + b.right * s);
        const DXRect hit = MakeRect(l.H2, l.W2 + b.left * s, l.H2 + 32 * s, l.W2 + b.hitRight * s);
        auto* command = new YorvuAction_Confirm(*this, b.choice);
        // The command is freed here only when adding fails; after a success the button uses it.
        if (ui->AddTextButton(w, command, nullptr, "button_yes", b.caption, draw, hit) < 0) {
            delete command;
            return false;
        }
    }
    // The dialog starts as a question. Ok's hit area, -24 to 24, overlaps those of Yes and No, so
    // it is hidden while they are in use.
    panel.buttons[2]->state = 0;
    panel.buttons[2]->visible = 0;
    panel.Close();
    return true;
}
