/*
 * Hides and shows the heads-up windows, toggles panels, scrolls the focused list and uses
 * action-bar slots. The hide and scroll commands pass their time filter before they look at any
 * window, so a repeat that comes too early changes none. Heads-up visibility is kept both in the
 * windows' open flags and in the interfaceHidden option, which change together here.
 */
#include "actions/interface_actions.h"

#include "entities/player.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/hud_windows.h"
#include "ui/windows/panel.h"

namespace {

constexpr uint32_t HideIntervalMs = 500;
constexpr int32_t ControlWindow = 6;

} // namespace

bool YorvuAction_InterfaceToggle::Run()
{
    if (!PassesFilter(Now(), HideIntervalMs))
        return false;
    DXInterface* ui = m_engine.renderer != nullptr ? m_engine.renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    int32_t ids[HudWindowCount];
    HudWindowIds(m_engine.options, ids);
    DXPanel* windows[HudWindowCount];
    // Every window is looked up before the first is changed, so a missing one cannot leave the
    // interface half hidden.
    for (int32_t i = 0; i < HudWindowCount; ++i) {
        windows[i] = ui->FindPanel(ids[i]);
        if (windows[i] == nullptr)
            return false;
    }
    const DXPanel* control = ui->FindPanel(ControlWindow);
    // The open flag of window 6 alone picks the direction for the whole set: with 6 closed and
    // others open, the press shows the windows.
    if (control->open != 0) {
        for (DXPanel* window : windows) {
            window->open = 0;
            window->active = 0;
        }
        m_engine.options.interfaceHidden = true;
    } else {
        ShowHudWindows(*ui, m_engine.options);
        m_engine.options.interfaceHidden = false;
    }
    m_engine.RefreshBuffsPanel();
    return true;
}

namespace {

constexpr int32_t ConfirmWindow = 10;
constexpr int32_t CraftingWindow = 52;
constexpr int32_t CraftsBar = 21;
constexpr uint32_t FocusedScrollIntervalMs = 250;

DXInterface* HudInterface(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

} // namespace

bool YPanelToggle::Toggle(int32_t windowId)
{
    if (m_engine.player != nullptr && m_engine.player->unconscious != 0)
        return false;
    DXInterface* ui = HudInterface(m_engine);
    // A missing interface or confirm window does not refuse the toggle; the call goes on to
    // TogglePanel, as it does without a player.
    const DXPanel* confirm = ui != nullptr ? ui->FindPanel(ConfirmWindow) : nullptr;
    if (confirm != nullptr && confirm->open != 0)
        return false;
    return m_engine.TogglePanel(windowId);
}

bool YorvuAction_Panel_Actions::Run()
{
    return Toggle(m_engine.options.newCraftWindow ? CraftingWindow : CraftsBar);
}

bool YFocusedListScroll::Scroll(bool down)
{
    if (!PassesFilter(Now(), FocusedScrollIntervalMs))
        return false;
    DXInterface* ui = HudInterface(m_engine);
    if (ui == nullptr)
        return false;
    // FindFocusedList also gives the index in ui->panels of the window that holds the list. It is
    // used only after the null check, since -1 cast to size_t would index far outside the panels.
    int32_t windowIndex = -1;
    DXTextList* list = ui->FindFocusedList(windowIndex);
    if (list == nullptr)
        return false;
    if (down)
        list->ScrollDown();
    else
        list->ScrollUp();
    const DXPanel* window = ui->panels[static_cast<size_t>(windowIndex)];
    // The bar follows once the list has moved, and a window without scroll bars skips this.
    if (!window->scrollBars.empty())
        window->scrollBars[0]->SyncToList();
    return true;
}

bool YorvuAction_ActionBar::Run()
{
    if (!m_engine.clientState.HasEnteredWorld())
        return true;
    return m_engine.RunActionBarSlot(argument1, argument2);
}
