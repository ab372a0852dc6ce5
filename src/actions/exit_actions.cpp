/*
 * Opens and closes the exit window and keeps the requested screen mode in step with it. Both
 * commands reach the window through the engine's renderer and its interface. If any of these is
 * absent they return false before the first change, so combat mode and screen mode stay as they
 * were.
 */
#include "actions/exit_actions.h"

#include "core/engine.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t EscapeExitWindowId = 3;
// Screen modes: in the world, the login and character screens, the exit
// menu.
constexpr int32_t ExitToWorldMode = 1;
constexpr int32_t ExitToLoginMode = 3;
constexpr int32_t ExitMenuScreenMode = 5;

DXInterface* ExitCommandInterface(YorvuEngine& engine)
{
    return engine.renderer != nullptr ? engine.renderer->ui : nullptr;
}

} // namespace

bool YorvuAction_Quit::Run()
{
    DXInterface* ui = ExitCommandInterface(m_engine);
    if (ui == nullptr || ui->FindPanel(EscapeExitWindowId) == nullptr)
        return false;
    ui->OpenPanel(EscapeExitWindowId);
    m_engine.ExitCombatMode();
    ui->FocusPanel(EscapeExitWindowId);
    m_engine.clientState.RequestScreenMode(ExitMenuScreenMode);
    return true;
}

bool YorvuAction_QuitNo::Run()
{
    DXInterface* ui = ExitCommandInterface(m_engine);
    DXPanel* window = ui != nullptr ? ui->FindPanel(EscapeExitWindowId) : nullptr;
    if (window == nullptr)
        return false;
    window->Close();
    // The mode depends on the world, not on where the window was opened: closing it at login asks
    // for 3 again.
    m_engine.clientState.RequestScreenMode(m_engine.clientState.IsWorldReady() ? ExitToWorldMode
                                                                               : ExitToLoginMode);
    return true;
}
