// The chat console's window (4): not built yet beyond its four tab lists,
// which the chat lines and the layout's chat carry-over use, and the chat
// line (text input 1) along its bottom edge.
#include "core/engine.h"
#include "panels/stand_in_window.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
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
    DXTextInput* line = new DXTextInput();
    const DXRect& r = console->windowRect;
    if (!line->Init(ui->normalFont, r.left + 8.0f * s, r.bottom - 20.0f * s, 0.0f, (r.right - r.left) - 16.0f * s,
                    1024, 1, 1, true, false, false, true, 1, false) ||
        ui->AddTextInput(w, line) < 0) {
        delete line;
        return false;
    }
    line->focused = 0;
    chatLine = line;
    return true;
}
