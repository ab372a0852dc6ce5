/*
 * Picks one window of each bar pair from the options, and uses that choice both to open the
 * display and to list its ids.
 */
#include "ui/windows/hud_windows.h"

#include "core/game_options.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t ShownGauges[] = {123, 125, 126, 127, 128, 130};
constexpr int32_t HiddenGauges[] = {124, 129};

} // namespace

int32_t ShownBarWindow(const GameOptions& options, int32_t id)
{
    const struct {
        int32_t horizontal;
        bool GameOptions::*setting;
    } bars[] = {
        {13, &GameOptions::combatBarVertical},   {15, &GameOptions::skillsBarVertical},
        {17, &GameOptions::packsBarVertical},    {19, &GameOptions::resourceBarVertical},
        {21, &GameOptions::craftsBarVertical},
    };
    for (const auto& bar : bars) {
        // With combatBarVertical false, 13 gives 14; with it true, 13 stays. 14 matches no row, so
        // passing a result in again changes nothing.
        if (bar.horizontal == id && !(options.*bar.setting))
            return id + 1;
    }
    return id;
}

void ShowHudWindows(DXInterface& ui, const GameOptions& options)
{
    const int32_t opened[] = {ShownBarWindow(options, 13), ShownBarWindow(options, 15), ShownBarWindow(options, 17),
                              ShownBarWindow(options, 19), 6, 4, 120, 29};
    for (int32_t id : opened) {
        // The flag is set directly, so no openAction runs here.
        if (DXPanel* panel = ui.FindPanel(id))
            panel->open = 1;
    }
    for (int32_t id : ShownGauges) {
        if (DXPanel* panel = ui.FindPanel(id))
            panel->open = 1;
    }
    for (int32_t id : HiddenGauges) {
        if (DXPanel* panel = ui.FindPanel(id)) {
            panel->open = 0;
            // A flag left armed would let the first mouse release after reopening hide an
            // auto-hide gauge at once.
            panel->autoHideArmed = 0;
        }
    }
}

void HudWindowIds(const GameOptions& options, int32_t (&ids)[HudWindowCount])
{
    // Too few entries would still compile and leave zero ids at the end, so HudWindowCount and
    // this list must change together.
    const int32_t all[HudWindowCount] = {6,   4,   120, 29,  123, 124, 125, 126, 127,
                                         128, 129, 130, ShownBarWindow(options, 13), ShownBarWindow(options, 15),
                                         ShownBarWindow(options, 17), ShownBarWindow(options, 19),
                                         ShownBarWindow(options, 21)};
    for (int32_t i = 0; i < HudWindowCount; ++i)
        ids[i] = all[i];
}
