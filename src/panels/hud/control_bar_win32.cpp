// The control bar (window 6): eight switches that toggle the main windows
// and show which are open, the level-up and stat-up buttons, and three
// progress bars above the middle of the bottom edge (timed use, unconscious
// countdown, attack charge).
#include "core/engine.h"

#include "actions/interface_actions.h"
#include "panels/hud/skills/skill_actions.h"
#include "entities/player.h"
#include "panels/hud/hud_window_place.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/switch.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t ControlWindowId = 6;
// Eight switches at a step of 36 take 288 units from the right edge. The 40 left over hold the 32
// unit wide column of the two buttons and a gap of 8.
constexpr float BarWidth = 328.0f;
constexpr float BarHeight = 64.0f;

// What differs from one switch to the next; the build loop supplies the rest. The window and
// linkKey numbers go to AddSwitch unchanged.
struct SwitchRow {
    const char* texture;
    const char* caption;
    // A factory rather than an action, since the table is static and an action needs the engine it
    // is made for.
    YAction* (*make)(YorvuEngine&);
    int32_t commandNumber;
    int32_t window;
    int32_t linkKey;
};

// A constructor has no address to store in a table, so this wraps each command class in a function
// of one common signature.
template <class Command>
YAction* Make(YorvuEngine& engine)
{
    return new Command(engine);
}

// Right to left: row k - 1 is switch k.
const SwitchRow Switches[] = {
    {"switch_help", "Help", Make<YorvuAction_Panel_Help>, 44, 11, 11},
    {"switch_tribe", "Tribe", Make<YorvuAction_Panel_Tribe>, 42, 28, 10},
    {"switch_social", "Social", Make<YorvuAction_Panel_Social>, 41, 61, 9},
    {"switch_pets", "Pets", Make<YorvuAction_Panel_Pets>, -1, 101, 7},
    {"switch_actions", "Crafts", Make<YorvuAction_Panel_Actions>, 40, 21, 5},
    {"switch_inventory", "Inventory", Make<YorvuAction_Panel_Inventory>, 39, 26, 3},
    {"switch_skills", "Skills", Make<YorvuAction_Panel_Skills>, 38, 24, 2},
    {"switch_stats", "Stats", Make<YorvuAction_Panel_Stats>, 37, 23, 1},
};

// Sizes are unscaled and are multiplied by the interface scale when the bar is built.
struct BarRow {
    const char* texture;
    float above;  // the outer top's distance above the screen's bottom
    float width;
    float fillWidth;
    float maximum;
    const char* text;
};

// The order is shared with BarValues and with the window's sliders: row i describes slider i and
// shows values[i]. UpdateHudBars also names the last one by its index, so a reordering has to be
// made in all these places.
const BarRow Bars[] = {
    {"slider_green_256", 256.0f, 256.0f, 200.0f, 100.0f, nullptr},
    {"slider_green_256", 288.0f, 256.0f, 200.0f, 60.0f, "You are unconscious!"},
    {"slider_green", 320.0f, 128.0f, 100.0f, 100.0f, nullptr},
};

// Starts at zero, so without a player the three bars are simply given 0.
struct BarValues {
    int32_t values[3] = {};
};

BarValues CurrentBarValues(const YorvuEngine& engine)
{
    BarValues bars;
    if (const YorvuPlayer* player = engine.player) {
        bars.values[0] = player->actionAnimationPercent;
        bars.values[1] = player->reviveSeconds;
        bars.values[2] = player->attack.chargePercentInt;
    }
    return bars;
}

} // namespace

bool YorvuEngine::BuildControlPanel()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    const float screenWidth = static_cast<float>(renderer->window.width);
    const float screenHeight = static_cast<float>(renderer->window.height);
    // Anchored to the bottom right corner, so the bar keeps its distance from those edges at any
    // resolution.
    const float left = screenWidth - BarWidth * s;
    const float top = screenHeight - BarHeight * s;
    const float right = left + BarWidth * s;
    const DXRect whole = MakeRect(top, left, top + BarHeight * s, right);
    const int32_t w = ui->AddPanel("Control", "panel_blank", whole, whole, whole, ControlWindowId, false, 0, nullptr,
                                   false, true);
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.open = 0;

    for (int32_t k = 1; k <= 8; ++k) {
        const SwitchRow& row = Switches[k - 1];
        YAction* command = row.make(*this);
        command->commandNumber = row.commandNumber;
        // Counts leftwards from the right edge: at scale 1 switch 1 starts at right - 36 and
        // switch 8 at right - 288.
        const float iconLeft = right - 36.0f * s * static_cast<float>(k);
        // The picture is 64 units wide but the step is 36, so neighbouring pictures overlap and
        // that of switch 1 reaches 28 units past the window's right edge.
        const DXRect icon = MakeRect(top, iconLeft, top + 64.0f * s, iconLeft + 64.0f * s);
        // Exactly as wide as the step, so the mouse areas meet without a gap or an overlap
        // although the pictures do overlap.
        const DXRect hit = MakeRect(top, iconLeft, top + 36.0f * s, iconLeft + 36.0f * s);
        const int32_t piece = ui->AddSwitch(w, command, nullptr, row.texture, icon, hit, row.linkKey, row.window, false);
        if (piece < 0)
            return false;
        window.switches[static_cast<size_t>(piece)]->SetSubText(row.caption, SubTextMiddle);
    }

    YAction* buttons[2] = {new YorvuAction_LevelUp(*this), new YorvuAction_StatUpRequest(*this)};
    for (int32_t b = 0; b < 2; ++b) {
        // The two buttons are stacked at 0 and 32 units, filling the height of 64. Their mouse
        // areas are 28 high, which leaves 4 units between them where a click hits neither.
        const float buttonTop = top + 32.0f * s * static_cast<float>(b);
        const DXRect icon = MakeRect(buttonTop, left, buttonTop + 32.0f * s, left + 32.0f * s);
        const DXRect hit = MakeRect(buttonTop, left, buttonTop + 28.0f * s, left + 28.0f * s);
        if (ui->AddButton(w, buttons[b], nullptr, "button_level_up", icon, hit, false) < 0) {
            delete buttons[1];
            return false;
        }
        buttons[0] = nullptr;
    }

    const float cx = screenWidth / 2.0f;
    const BarValues values = CurrentBarValues(*this);
    for (int32_t i = 0; i < 3; ++i) {
        const BarRow& row = Bars[i];
        // All three bars share this left edge. The fill starts 8 units further in, so a 200 unit
        // fill runs from cx - 98 to cx + 102, about the middle, while the shorter third one ends
        // at cx + 2.
        const float outerLeft = cx - 106.0f * s;
        const float outerTop = screenHeight - row.above * s;
        const DXRect outer = MakeRect(outerTop, outerLeft, outerTop + 16.0f * s, outerLeft + row.width * s);
        const DXRect fill =
            MakeRect(outerTop + 4.0f * s, outerLeft + 8.0f * s, outerTop + 12.0f * s, outerLeft + (8.0f + row.fillWidth) * s);
        const int32_t piece = ui->AddSlider(w, row.texture, outer, fill, true, false);
        if (piece < 0)
            return false;
        DXSliderFixed& slider = *window.sliders[static_cast<size_t>(piece)];
        slider.value = values.values[i];
        slider.maximum = row.maximum;
        slider.showValueText = 0;
        if (row.text != nullptr)
            slider.SetSubText(row.text, SubTextMiddle);
        // Called last, once the value and the maximum it is to reflect are both in place.
        slider.UpdateFromValue();
    }
    return true;
}

// Copies the player's present numbers into the sliders that BuildControlPanel made; it has to be
// called again whenever they should follow the player.
bool YorvuEngine::UpdateHudBars()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    DXPanel* window = ui != nullptr ? ui->FindPanel(ControlWindowId) : nullptr;
    // Exactly three are required, as the indices below are fixed; a window whose build stopped
    // early is left alone.
    if (window == nullptr || window->sliders.size() != 3)
        return false;
    const BarValues values = CurrentBarValues(*this);
    for (size_t i = 0; i < 3; ++i) {
        DXSliderFixed& slider = *window->sliders[i];
        slider.value = values.values[i];
        slider.maximum = Bars[i].maximum;
        slider.showValueText = 0;
        slider.UpdateFromValue();
    }
    // The third bar shows only while its value is above 0. This function sets no visibility for
    // the other two.
    window->sliders[2]->visible = values.values[2] > 0 ? 1 : 0;
    return true;
}
