// The chat console's window (4): not built yet beyond its four tab lists,
// which the chat lines and the layout's chat carry-over use, and the chat
// line (text input 1) along its bottom edge, with the tabs' rows above it.
#include "core/engine.h"
#include "panels/stand_in_window.h"
#include "render/font/font.h"
#include "render/renderer.h"
#include "ui/input/chat_line.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/windows/panel.h"

#include <algorithm>

bool YorvuEngine::BuildConsolePanel()
{
    const int32_t w = AddStandInWindow(*this, "Console", 4);
    if (w < 0)
        return false;
    DXInterface* ui = renderer->ui;
    const DXPanel* console = ui->panels[static_cast<size_t>(w)];
    const float s = options.uiScale / 100.0f;
    const DXRect& r = console->windowRect;
    const float lineTop = r.bottom - 20.0f * s;
    // Rows as high as the font's lines, as many as fit above the chat line.
    const float fontRow = ui->normalFont != nullptr ? ui->normalFont->LineHeight() : 0.0f;
    const float rowHeight = std::max(fontRow, 12.0f * s);
    const int32_t rows = std::max(1, static_cast<int32_t>((lineTop - r.top - 8.0f * s) / rowHeight));
    for (DXTextList*& list : consoleLists) {
        const int32_t index = ui->AddTextList(w, 256, rows, 1, r.left + 8.0f * s, r.top + 8.0f * s, 112.0f * s,
                                              rowHeight, 0xFFFFFFFFu, false, false, false, false);
        if (index < 0)
            return false;
        list = console->textLists[static_cast<size_t>(index)];
    }
    DXTextInput* line = new DXTextInput();
    if (!InitChatLine(*line, ui->normalFont, r.left + 8.0f * s, lineTop, (r.right - r.left) - 16.0f * s) ||
        ui->AddTextInput(w, line) < 0) {
        delete line;
        return false;
    }
    chatLine = line;
    return true;
}
