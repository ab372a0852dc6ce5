// The player dialog (window 12): a message with an icon and Ok, Yes and No
// buttons; the code that shows it sets the text, the buttons and the kind
// of the Ok commands.
#include "core/engine.h"

#include "actions/dialog_actions.h"
#include "render/renderer.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t PlayerDialogWindowId = 12;

} // namespace

bool YorvuEngine::BuildPlayerDialogPanel()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const DialogLayout l(*ui);
    const float s = l.s;
    const DXRect draw = MakeRect(l.H2 - 128 * s, l.W2 - 128 * s, l.H2 + 128 * s, l.W2 + 128 * s);
    // Shares the top left corner of the drawn picture but is 192 units square where the picture is
    // 256.
    const DXRect window = MakeRect(l.H2 - 128 * s, l.W2 - 128 * s, l.H2 + 64 * s, l.W2 + 64 * s);
    const int32_t w = ui->AddPanel("PlayerDialog", "panel_dialog", draw, window, window, PlayerDialogWindowId, false,
                                   0, nullptr, false, true);
    if (w < 0)
        return false;
    DXPanel& panel = *ui->panels[static_cast<size_t>(w)];
    ui->AddFrameImage(w, "icon_blank", MakeRect(l.H2 - 118 * s, l.W2 - 56 * s, l.H2 - 54 * s, l.W2 + 8 * s), true);
    ui->AddFrameImage(w, "input_frame", MakeRect(l.H2 - 14 * s, l.W2 - 93 * s, l.H2 + 18 * s, l.W2 + 35 * s), true);
    ui->AddLabel(w, "You have recuperated.\n Select Ok to revive.", l.W2, l.H2 - 58 * s, 128 * s, 16 * s, true,
                 0xFFFFFFFFu);

    const float top = l.H2 + 22 * s;
    // The order fixes the index in panel.buttons: 0 is the narrow Ok, 1 Yes, 2 No and 3 the wide
    // Ok. Yes and No are built without a command.
    const struct {
        const char* texture;
        float drawLeft, drawRight, hitRight;  // offsets from W2, times s
        const char* caption;
        bool command;
    } buttons[] = {
        {"button_64", -56, 8, -8, "Ok", true},
        {"button_64", -88, -24, -40, "Yes", false},
        {"button_64", -93, -29, -45, "No", false},
        {"button_128", -64, 64, 64, "Ok", true},
    };
    for (size_t i = 0; i < sizeof buttons / sizeof buttons[0]; ++i) {
        const auto& b = buttons[i];
        const bool wide = i == 3;
        const DXRect drawRect = MakeRect(top, l.W2 + b.drawLeft * s, top + 32 * s, l.W2 + b.drawRight * s);
        // The narrow buttons take clicks on a smaller area than they draw: 48 of 64 units across,
        // and 28 of 32 down, since top is H2 + 22 and the area ends at H2 + 50. The wide one uses
        // its whole picture.
        const DXRect hitRect =
            wide ? drawRect : MakeRect(top, l.W2 + b.drawLeft * s, l.H2 + 50 * s, l.W2 + b.hitRight * s);
        YAction* command = b.command ? new YorvuAction_DialogAction(*this) : nullptr;
        if (ui->AddTextButton(w, command, nullptr, b.texture, b.caption, drawRect, hitRect) < 0) {
            // For Yes and No the command is null, which delete accepts.
            delete command;
            return false;
        }
    }
    // Shows the narrow Ok; the other three keep the state AddTextButton gave them until the dialog
    // is set up for a message.
    panel.buttons[0]->state = 0;
    panel.buttons[0]->visible = 1;
    panel.Close();
    return true;
}
