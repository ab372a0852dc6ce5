#include "ui/windows/bound_windows.h"

#include "ui/interface.h"
#include "ui/windows/panel.h"

int32_t CloseWindowsOutOfReach(DXInterface& ui, YorvuWorld& world)
{
    int32_t closed = 0;
    for (DXPanel* panel : ui.panels) {
        if (panel->open == 0 || panel->id == ReviveWindowId || panel->boundReach <= 0.0f)
            continue;
        if (panel->BoundObjectInReach(world))
            continue;
        panel->Close();
        ++closed;
    }
    return closed;
}
