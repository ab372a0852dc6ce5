// The chat console's window (4), 512 x 256 at its layout corner: the four
// tab backgrounds, the input line's background, the scroll arrows, the tab
// switches along the top edge, the chat line (text input 1), the tabs' text
// lists with their scroll bars, and the opacity slider at the right edge.
// The window takes the mouse above the bottom quarter only.
// Local is shown after a build; the opacity is the stored one.
#include "core/engine.h"

#include "panels/hud/chat/chat_console_actions.h"
#include "panels/hud/chat/chat_console_window.h"
#include "panels/hud/chat/chat_opacity.h"
#include "panels/hud/chat/chat_channels.h"
#include "panels/hud/hud_window_place.h"
#include "render/font/font.h"
#include "render/renderer.h"
#include "ui/input/chat_line.h"
#include "ui/input/key_routing.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/switch.h"
#include "ui/windows/panel.h"

#include <algorithm>

namespace {

constexpr const char* ConsoleTabBackgrounds[ChatTabCount] = {"panel_chat_t1", "panel_chat_t2", "panel_chat_t3",
                                                             "panel_chat_t4"};
constexpr const char* ConsoleTabCaptions[ChatTabCount] = {"Local", "Global", "Combat", "System"};
// Reference pixels (times the interface scale).
constexpr float ConsoleWidth = 512.0f;
constexpr float ConsoleHeight = 256.0f;
constexpr float ConsoleMouseHeight = 192.0f;
constexpr float ConsoleInputLeft = 34.0f;
constexpr float ConsoleInputTop = 168.0f;
constexpr float ConsoleInputWidth = 382.0f;
constexpr float ConsoleListTop = 32.0f;
constexpr float ConsoleListBottom = 160.0f;
constexpr float ConsoleListWidth = 440.0f;
constexpr float ConsoleTrackTop = 32.0f;
constexpr float ConsoleTrackBottom = 148.0f;
constexpr float ConsoleHandle = 16.0f;

} // namespace

bool YorvuEngine::BuildConsolePanel()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    const HudCorner corner = LayoutCorner(*this, KeyRoutingIds::ChatConsoleWindow);
    const float left = corner.left, top = corner.top;
    const DXRect r = MakeRect(top, left, top + ConsoleHeight * s, left + ConsoleWidth * s);
    // The mouse reaches the window down to the chat line's bottom only: the
    // windows below it (emotes, action bars) keep their clicks.
    const DXRect mouseArea = MakeRect(top, left, top + ConsoleMouseHeight * s, r.right);
    const DXRect drag = MakeRect(top, left, top + 24.0f * s, r.right);
    const int32_t w = ui->AddPanel("Console", "panel_chat", r, mouseArea, drag, KeyRoutingIds::ChatConsoleWindow, false,
                                   0, nullptr, false, true);
    if (w < 0)
        return false;
    DXPanel* console = ui->panels[static_cast<size_t>(w)];
    console->open = 0;

    for (const char* background : ConsoleTabBackgrounds) {
        if (ui->AddImage(w, background, r, r) < 0)
            return false;
    }
    const DXRect inputBack = MakeRect(top + (ConsoleInputTop - 4.0f) * s, left + (ConsoleInputLeft - 4.0f) * s,
                                      top + (ConsoleInputTop + 22.0f) * s,
                                      left + (ConsoleInputLeft + ConsoleInputWidth + 4.0f) * s);
    if (ui->AddImage(w, "panel_chat_input", inputBack, inputBack) < 0)
        return false;

    // The arrows: 32s icons whose top left 24s take the mouse.
    const float arrowTops[2] = {top, top + 164.0f * s};
    for (int32_t a = 0; a < 2; ++a) {
        const DXRect icon = MakeRect(arrowTops[a], left, arrowTops[a] + 32.0f * s, left + 32.0f * s);
        const DXRect hit = MakeRect(arrowTops[a], left, arrowTops[a] + 24.0f * s, left + 24.0f * s);
        YAction* scroll = a == 0 ? static_cast<YAction*>(new YorvuAction_ScrollChatUp(*this))
                                 : static_cast<YAction*>(new YorvuAction_ScrollChatDown(*this));
        if (ui->AddButton(w, scroll, nullptr, a == 0 ? "button_arrow_small_up" : "button_arrow_small_down", icon, hit,
                          false) < 0) {
            delete scroll;
            return false;
        }
    }

    for (int32_t tab = 0; tab < ChatTabCount; ++tab) {
        const float x = left + (24.0f + 83.0f * static_cast<float>(tab)) * s;
        const DXRect icon = MakeRect(top, x, top + 32.0f * s, x + 128.0f * s);
        const DXRect hit = MakeRect(top, x, top + 26.0f * s, x + 80.0f * s);
        YAction* select = new YorvuAction_ChatTab(*this, tab);
        YAction* filter = new YorvuAction_PanelChatSelectBuild(*this, tab);
        const int32_t index = ui->AddSwitch(w, select, filter, "switch_tab_80", icon, hit, tab, 0, false);
        if (index < 0) {
            delete select;
            delete filter;
            return false;
        }
        DXSwitch* piece = console->switches[static_cast<size_t>(index)];
        piece->SetText(ConsoleTabCaptions[tab]);
        piece->state = tab == 0 ? 0 : 2;
    }

    DXTextInput* line = new DXTextInput();
    if (!InitChatLine(*line, ui->normalFont, left + ConsoleInputLeft * s, top + ConsoleInputTop * s,
                      ConsoleInputWidth * s) ||
        ui->AddTextInput(w, line) < 0) {
        delete line;
        return false;
    }
    chatLine = line;

    // Rows as high as the font's lines, as many as fit above the chat line.
    const float fontRow = ui->normalFont != nullptr ? ui->normalFont->LineHeight() : 0.0f;
    const float rowHeight = std::max(fontRow, 12.0f * s);
    const int32_t rows = std::max(1, static_cast<int32_t>((ConsoleListBottom - ConsoleListTop) * s / rowHeight));
    for (DXTextList*& list : consoleLists) {
        const int32_t index = ui->AddTextList(w, 256, rows, 1, left + ConsoleInputLeft * s, top + ConsoleListTop * s,
                                              ConsoleListWidth * s, rowHeight, 0xFFFFFFFFu, false, false, false, false);
        if (index < 0)
            return false;
        list = console->textLists[static_cast<size_t>(index)];
    }
    const float trackTop = top + ConsoleTrackTop * s;
    const float trackBottom = top + ConsoleTrackBottom * s;
    for (DXTextList* list : consoleLists) {
        const DXRect handle = MakeRect(trackTop, left + 6.0f * s, trackTop + ConsoleHandle * s, left + 22.0f * s);
        if (ui->AddScrollBar(w, "button_scroll", handle, handle, list, trackTop, trackBottom) < 0)
            return false;
    }
    const float knobTop = ChatHandleOfOpacity(hudLayout.chatOpacity, trackTop, trackBottom);
    const DXRect knob = MakeRect(knobTop, left + 490.0f * s, knobTop + ConsoleHandle * s, left + 506.0f * s);
    if (ui->AddScrollBar(w, "button_dot", knob, knob, nullptr, trackTop, trackBottom) < 0)
        return false;

    SelectChatTab(*this, 0);
    ApplyChatOpacity(*this, hudLayout.chatOpacity);
    return true;
}
