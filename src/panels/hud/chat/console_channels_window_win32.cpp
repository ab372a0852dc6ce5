// The channel filter window (5, "ConsoleChannels"): a check box and a label
// for channels 0-6, editing the filter of the tab it was opened for; every
// click takes effect at once.
#include "panels/hud/chat/chat_console_window.h"

#include "core/engine.h"
#include "panels/hud/chat/chat_console_actions.h"
#include "panels/hud/chat/chat_channels.h"
#include "render/renderer.h"
#include "ui/input/dx_input.h"
#include "ui/interface.h"
#include "ui/widgets/switch.h"
#include "ui/windows/panel.h"

namespace {

// The index is the channel number throughout: it picks the row, the switch and the column of
// chatFilters, so reordering the names alone would put them beside the wrong filters.
constexpr const char* ChatChannelNames[ChatChannelBoxCount] = {"Local",    "Global", "Tribe", "Private",
                                                               "Announce", "System", "Combat"};
constexpr float ChatChannelsWidth = 128.0f;
constexpr float ChatChannelsHeight = 180.0f;
// Unscaled offsets from the window's top. The last row, channel 6, starts at 24 + 6 * 22 = 156 and
// its 20 unit mouse area ends at 176, just inside the height of 180; another row would need a
// taller window.
constexpr float ChatChannelsFirstRow = 24.0f;
constexpr float ChatChannelsRowStep = 22.0f;
// Ten more than the window's height, so the window asked for ends 10 scaled units above the
// cursor.
constexpr float ChatChannelsAboveCursor = 190.0f;

DXInterface* ChannelsUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

DXPanel* ChannelsWindow(YorvuEngine& engine)
{
    DXInterface* ui = ChannelsUi(engine);
    return ui != nullptr ? ui->FindPanel(ChatChannelsWindowId) : nullptr;
}

} // namespace

bool YorvuEngine::BuildConsoleChannelsPanel()
{
    DXInterface* ui = ChannelsUi(*this);
    if (ui == nullptr)
        return false;
    const float s = options.uiScale / 100.0f;
    // Centred for the start only: OpenChatChannels moves the window to the mouse whenever there is
    // an input device.
    const float left = renderer->window.width / 2.0f - ChatChannelsWidth * s / 2.0f;
    const float top = renderer->window.height / 2.0f - ChatChannelsHeight * s / 2.0f;
    const DXRect rect = MakeRect(top, left, top + ChatChannelsHeight * s, left + ChatChannelsWidth * s);
    const DXRect drag = MakeRect(top, left, top + 20.0f * s, rect.right);
    const int32_t w =
        ui->AddPanel("ConsoleChannels", "panel_blank", rect, rect, drag, ChatChannelsWindowId, true, 0, nullptr, false,
                     true);
    if (w < 0)
        return false;
    DXPanel* window = ui->panels[static_cast<size_t>(w)];
    window->open = 0;
    // A valid tab from the start; OpenChatChannels replaces it before the boxes are filled.
    window->builderWords[ChatChannelsTabWord] = 0;
    for (int32_t c = 0; c < ChatChannelBoxCount; ++c) {
        const float row = top + (ChatChannelsFirstRow + ChatChannelsRowStep * static_cast<float>(c)) * s;
        // A 32s box around its 20s mouse area.
        const DXRect hit = MakeRect(row, left + 2.0f * s, row + 20.0f * s, left + 22.0f * s);
        const DXRect icon = MakeRect(row - 6.0f * s, left - 4.0f * s, row + 26.0f * s, left + 28.0f * s);
        // One action for each box. It is deleted here only when AddSwitch refuses it; after a
        // success this function must not touch it again.
        YAction* apply = new YorvuAction_PanelChatSelectApply(*this);
        if (ui->AddSwitch(w, apply, nullptr, "switch_checkbox", icon, hit, c, 0, false) < 0) {
            delete apply;
            return false;
        }
        if (ui->AddLabel(w, ChatChannelNames[c], left + 22.0f * s, row + 2.0f * s, 128.0f * s, 16.0f * s, false,
                         0xFFFFFFFFu) < 0)
            return false;
    }
    return true;
}

bool OpenChatChannels(YorvuEngine& engine, int32_t tab)
{
    DXInterface* ui = ChannelsUi(engine);
    DXPanel* window = ChannelsWindow(engine);
    // A window that was found implies an interface, so ui needs no check of its own further down.
    if (window == nullptr || tab < 0 || tab >= ChatTabCount)
        return false;
    // Remembers the tab for ApplyChatChannels, which is given no tab and reads it back from this
    // word.
    window->builderWords[ChatChannelsTabWord] = tab;
    const float s = engine.options.uiScale / 100.0f;
    if (engine.input != nullptr) {
        const float x = static_cast<float>(engine.input->mouse.x);
        const float y = static_cast<float>(engine.input->mouse.y) - ChatChannelsAboveCursor * s;
        // Move is given the distance from the present place, not the target: a window at left 300
        // with the mouse at 500 gets 200.
        window->Move(x - window->windowRect.left, y - window->windowRect.top, engine.renderer->window.width,
                     engine.renderer->window.height);
    }
    ui->OpenPanel(ChatChannelsWindowId);
    ui->FocusPanel(ChatChannelsWindowId);
    // Switch state 2 is a ticked box and 0 an empty one. The size check covers a window whose
    // build stopped before all the boxes were added.
    for (int32_t c = 0; c < ChatChannelBoxCount && static_cast<size_t>(c) < window->switches.size(); ++c)
        window->switches[static_cast<size_t>(c)]->state = engine.hudLayout.chatFilters[tab][c] != 0 ? 2 : 0;
    return true;
}

// Copies every box into the stored tab's filter, not just the clicked one, so the boxes must
// already show that tab's filter when this runs.
bool ApplyChatChannels(YorvuEngine& engine)
{
    DXPanel* window = ChannelsWindow(engine);
    if (window == nullptr)
        return false;
    const int32_t tab = window->builderWords[ChatChannelsTabWord];
    // The word is a plain integer that indexes chatFilters, so its range is checked again before
    // the writes.
    if (tab < 0 || tab >= ChatTabCount)
        return false;
    for (int32_t c = 0; c < ChatChannelBoxCount && static_cast<size_t>(c) < window->switches.size(); ++c)
        engine.hudLayout.chatFilters[tab][c] = window->switches[static_cast<size_t>(c)]->IsOn() ? 1 : 0;
    return true;
}
