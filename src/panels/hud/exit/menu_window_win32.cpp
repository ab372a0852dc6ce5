/*
 * Builds a closed menu window and stacks its buttons from the caller's array. The window is placed
 * from the screen size and the interface scale; then each command passes from the array to its
 * button, and its entry is cleared to mark the hand-over. When a step fails, the commands still in
 * the array are deleted, so the caller has nothing to free on either result.
 */
#include "panels/hud/exit/menu_window.h"

#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "core/engine.h"
#include "panels/hud/hud_window_place.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr float MenuWindowSide = 256.0f;
constexpr float MenuButtonWidth = 128.0f;
constexpr float MenuButtonHeight = 32.0f;
constexpr float MenuFirstButtonTop = 16.0f;
constexpr float MenuButtonPitch = 38.0f;

void DeleteMenuCommands(MenuButton* buttons, int32_t from, int32_t count)
{
    for (int32_t i = from; i < count; ++i) {
        delete buttons[i].click;
        buttons[i].click = nullptr;
    }
}

} // namespace

bool AddMenuWindow(YorvuEngine& engine, const char* caption, const char* background, int32_t id,
                   int32_t linkedSwitchKey, MenuButton* buttons, int32_t count)
{
    DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
    if (ui == nullptr) {
        DeleteMenuCommands(buttons, 0, count);
        return false;
    }
    const float s = InterfaceScale(engine);
    const float cx = static_cast<float>(engine.renderer->window.width) / 2.0f;
    const float cy = static_cast<float>(engine.renderer->window.height) / 2.0f;
    const float half = MenuWindowSide * s / 2.0f;
    const DXRect whole = MakeRect(cy - MenuWindowSide * s, cx - half, cy, cx + half);
    const int32_t w =
        ui->AddPanel(caption, background, whole, whole, whole, id, false, linkedSwitchKey, nullptr, false, true);
    if (w < 0) {
        DeleteMenuCommands(buttons, 0, count);
        return false;
    }
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.open = 0;
    const int32_t sound = engine.soundManager != nullptr ? engine.soundManager->FindSound(2, "button_thump") : -1;
    for (int32_t i = 0; i < count; ++i) {
        // Tops step by 38 scaled pixels and a button is 32 high, which leaves 6 between two. At
        // scale 1 the sixth button runs from 206 to 238 below the window's top, inside its 256.
        const float top = whole.top + (MenuFirstButtonTop + MenuButtonPitch * static_cast<float>(i)) * s;
        const float halfButton = MenuButtonWidth * s / 2.0f;
        const DXRect rect = MakeRect(top, cx - halfButton, top + MenuButtonHeight * s, cx + halfButton);
        YAction* thump =
            engine.soundManager != nullptr ? new YorvuAction_PlaySound(*engine.soundManager, sound) : nullptr;
        const int32_t piece = ui->AddButton(w, buttons[i].click, thump, "button_128", rect, rect, false);
        if (piece < 0) {
            // A refused button leaves both commands here: the sound is freed by itself, the click
            // by the loop that starts at i. Entries before i are already null and belong to their
            // buttons.
            delete thump;
            DeleteMenuCommands(buttons, i, count);
            return false;
        }
        buttons[i].click = nullptr;
        window.buttons[static_cast<size_t>(piece)]->SetText(buttons[i].caption);
    }
    return true;
}
