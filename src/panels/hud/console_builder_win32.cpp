// The chat console's window (4): not built yet beyond its four tab lists,
// which the chat lines and the layout's chat carry-over use.
#include "core/engine.h"
#include "panels/stand_in_window.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

bool YorvuEngine::BuildConsolePanel()
{
    const int32_t w = AddStandInWindow(*this, "Console", 4);
    if (w < 0)
        return false;
    DXInterface* ui = renderer->ui;
    const DXPanel* console = ui->panels[static_cast<size_t>(w)];
    const float s = options.uiScale / 100.0f;
    for (DXTextList*& list : consoleLists) {
        const int32_t index = ui->AddTextList(w, 256, 8, 1, console->windowRect.left + 8.0f * s,
                                              console->windowRect.top + 8.0f * s, 112.0f * s, 12.0f * s,
                                              0xFFFFFFFFu, false, false, false, false);
        if (index < 0)
            return false;
        list = console->textLists[static_cast<size_t>(index)];
    }
    return true;
}
