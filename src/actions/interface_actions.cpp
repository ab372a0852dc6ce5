#include "actions/interface_actions.h"

#include "render/renderer.h"
#include "ui/interface.h"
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
    for (int32_t i = 0; i < HudWindowCount; ++i) {
        windows[i] = ui->FindPanel(ids[i]);
        if (windows[i] == nullptr)
            return false;
    }
    const DXPanel* control = ui->FindPanel(ControlWindow);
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
