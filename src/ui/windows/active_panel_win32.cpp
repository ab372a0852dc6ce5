// The active window of the interface: the first window, in the window list's
// order, whose active mark is set.
#include "core/engine.h"

#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

int32_t YorvuEngine::ActivePanelId()
{
    const DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return -1;
    for (const DXPanel* panel : ui->panels) {
        if (panel->active != 0)
            return panel->id;
    }
    return -1;
}
