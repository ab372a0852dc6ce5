/*
 * Goes through the interface's panels and closes those whose bound object fails the reach test,
 * with a positive boundReach marking a panel that has a binding to check.
 */
#include "ui/windows/bound_windows.h"

#include "ui/interface.h"
#include "ui/windows/panel.h"

#include "entities/player.h"

int32_t CloseWindowsOutOfReach(DXInterface& ui, YorvuWorld& world, YorvuPlayer* player)
{
    int32_t closed = 0;
    for (DXPanel* panel : ui.panels) {
        // Close sets boundReach to 0, so a reopened panel is skipped here until BindObject gives
        // it a reach again.
        if (panel->open == 0 || panel->id == ReviveWindowId || panel->boundReach <= 0.0f)
            continue;
        if (panel->BoundObjectInReach(world))
            continue;
        if (player != nullptr)
            player->ForgetOpenContainer(panel->boundAlternativeKey != 0 ? panel->boundAlternativeKey : panel->boundKey);
        panel->Close();
        ++closed;
    }
    return closed;
}
