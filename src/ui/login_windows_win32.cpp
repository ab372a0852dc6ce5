// The two login windows: the server choice (1) and the account link (2).
#include "core/engine.h"

#include "actions/login_actions.h"
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t LoginWindowId = 1;
constexpr int32_t LinkWindowId = 2;

struct LoginButton {
    const char* caption;
    const char* texture;
    DXRect draw;
    DXRect hit;
    YAction* click;
};

// The click sound of every login button; null without a sound manager.
YAction* ClickSound(YorvuEngine& engine, int32_t clickIndex)
{
    if (engine.soundManager == nullptr)
        return nullptr;
    return new YorvuAction_PlaySound(*engine.soundManager, clickIndex);
}

// Adds the buttons in array order and takes charge of every click command in the array. After the
// first failure no more buttons are made, but the loop runs on to delete the remaining commands:
// if the second of five fails, commands two to five are deleted and the first stays with its
// button.
bool AddButtons(YorvuEngine& engine, DXInterface& ui, int32_t w, LoginButton* buttons, size_t count,
                int32_t clickIndex)
{
    bool added = true;
    for (size_t i = 0; i < count; ++i) {
        LoginButton& b = buttons[i];
        // Once a button has failed, the conditional skips AddButton and also avoids creating a
        // click sound that no button would take.
        const int32_t index =
            added ? ui.AddButton(w, b.click, ClickSound(engine, clickIndex), b.texture, b.draw, b.hit, false) : -1;
        if (index < 0) {
            // The button that was not made does not own its command.
            delete b.click;
            added = false;
            continue;
        }
        ui.panels[static_cast<size_t>(w)]->buttons[static_cast<size_t>(index)]->SetText(b.caption);
    }
    return added;
}

// A login name (class 1, shown) or password (class 0, masked) input of 16
// characters, centred, one line, no spaces, clipboard allowed; unfocused.
DXTextInput* AddLoginInput(DXInterface& ui, int32_t w, float x, float y, float width, int32_t id, bool password)
{
    DXTextInput* input = new DXTextInput();
    // The panel gets the input only after Init succeeds. If either step fails, the input is still
    // held here and is deleted, and the caller sees null.
    if (!input->Init(ui.normalFont, x, y, 0.0f, width, 16, 1, password ? 0 : 1, false, true, password, true, id,
                     false) ||
        ui.AddTextInput(w, input) < 0) {
        delete input;
        return nullptr;
    }
    input->focused = 0;
    return input;
}

// The index must be valid, as it is used unchecked; both callers have already rejected a negative
// one.
void CloseWindow(DXInterface& ui, int32_t w)
{
    DXPanel* panel = ui.panels[static_cast<size_t>(w)];
    panel->open = 0;
    panel->autoHideArmed = 0;
}

} // namespace

// Needs renderer->ui to be set already. Returns false at the first failure, leaving what was added
// so far in the interface.
bool YorvuEngine::BuildLoginPanels()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    // The scale is a percentage, so 100 gives s = 1. Positions are measured up from the window's
    // bottom edge and sideways from its middle, which keeps both windows bottom-centred at any
    // resolution.
    const float s = options.uiScale / 100.0f;
    const float h = static_cast<float>(renderer->window.height);
    const float w2 = renderer->window.halfWidth;
    const DXRect none;
    // Without a sound manager the index is -1, but it is never played because ClickSound then
    // returns null.
    const int32_t click = soundManager != nullptr ? soundManager->FindSound(2, "button_thump") : -1;
    // Cleared first so that a build that stops early leaves null, not an old pointer, in the
    // inputs it did not reach.
    for (DXTextInput*& input : loginInputs)
        input = nullptr;

    const DXRect art = MakeRect(h - 256 * s, w2 - 128 * s, h, w2 + 128 * s);
    const int32_t login = ui->AddPanel("Login", "panel_login_public", art,
                                       MakeRect(h - 436 * s, w2 - 356 * s, h - 6 * s, w2 + 668 * s), none,
                                       LoginWindowId, false, 0, nullptr, false, true);
    if (login < 0)
        return false;
    // A row is 32 units high, starting `top` units above the bottom edge. In a 1920 by 1080 window
    // at scale 100, row(220, -63, 65) runs from 860 to 892 down and from 897 to 1025 across.
    auto row = [&](float top, float left, float right) { return MakeRect(h - top * s, w2 + left * s, h - (top - 32) * s, w2 + right * s); };
    LoginButton loginButtons[] = {
        {"Play Peace (PvE)", "button_128", row(220, -63, 65), row(220, -63, 65), new YorvuAction_LoginClose(*this, 0)},
        {"Play War (PvP)", "button_128", row(170, -63, 65), row(170, -63, 65), new YorvuAction_LoginClose(*this, 1)},
        {"Options", "button_128", row(80, -255, -127), row(80, -255, -127), new YorvuAction_Panel_Options(*this)},
        {"Bind Keys", "button_128", row(80, 129, 257), row(80, 129, 257), new YorvuAction_Panel_Keybinds(*this)},
        {"Exit", "button_128", row(40, -63, 65), row(40, -63, 65), new YorvuAction_QuitYes(*this)},
    };
    if (!AddButtons(*this, *ui, login, loginButtons, sizeof loginButtons / sizeof loginButtons[0], click))
        return false;
    // Starting 58 units left of the middle with a width of 116 centres the field. The name is slot
    // 0 and the password slot 1; the link window uses slots 2 and 3 the same way.
    loginInputs[0] = AddLoginInput(*ui, login, w2 - 58 * s, h - 170 * s, 116 * s, 2, false);
    loginInputs[1] = AddLoginInput(*ui, login, w2 - 58 * s, h - 122 * s, 116 * s, 3, true);
    if (loginInputs[0] == nullptr || loginInputs[1] == nullptr)
        return false;
    CloseWindow(*ui, login);

    const int32_t link = ui->AddPanel("SteamLink", "panel_login_steam", art,
                                      MakeRect(h - 436 * s, w2 - 356 * s, h, w2 + 656 * s), none, LinkWindowId,
                                      false, 0, nullptr, false, true);
    if (link < 0)
        return false;
    loginInputs[2] = AddLoginInput(*ui, link, w2 - 58 * s, h - 186 * s, 116 * s, 4, false);
    loginInputs[3] = AddLoginInput(*ui, link, w2 - 58 * s, h - 138 * s, 116 * s, 5, true);
    if (loginInputs[2] == nullptr || loginInputs[3] == nullptr)
        return false;
    // The commands are created only after the inputs exist, so the early returns above have none
    // to clean up. The two wide buttons are drawn 256 units across but take the mouse on the first
    // 220 only.
    LoginButton linkButtons[] = {
        {"Link To Yorvu Account", "button_220", row(112, -109, 147), row(112, -109, 111),
         new YorvuAction_LoginClose(*this, 5)},
        {"Create Yorvu Account", "button_220", row(76, -109, 147), row(76, -109, 111), new YorvuAction_Help(*this, 6)},
        {"Cancel", "button_128", row(40, -63, 65), row(40, -63, 65), new YorvuAction_LoginClose(*this, 6)},
    };
    if (!AddButtons(*this, *ui, link, linkButtons, sizeof linkButtons / sizeof linkButtons[0], click))
        return false;
    CloseWindow(*ui, link);
    return true;
}
