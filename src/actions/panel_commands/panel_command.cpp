/*
 * Looks up the interface and its windows for the panel commands, turning a missing renderer,
 * interface or window into null or false. The lookups build on each other, from renderer to
 * interface to window, and keep no pointer between calls, so a command may ask for a window that
 * is gone.
 */
#include "actions/panel_commands/panel_command.h"

#include "core/engine.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

DXInterface* PanelInterface(YorvuEngine& engine)
{
    return engine.renderer != nullptr ? engine.renderer->ui : nullptr;
}

DXPanel* FindPanelWindow(YorvuEngine& engine, int32_t id)
{
    DXInterface* ui = PanelInterface(engine);
    return ui != nullptr ? ui->FindPanel(id) : nullptr;
}

bool ClosePanelWindow(YorvuEngine& engine, int32_t id)
{
    DXPanel* window = FindPanelWindow(engine, id);
    if (window == nullptr)
        return false;
    window->Close();
    return true;
}

bool ClearPanelFlags(YorvuEngine& engine, int32_t id)
{
    DXPanel* window = FindPanelWindow(engine, id);
    if (window == nullptr)
        return false;
    // Both flags are written directly, bypassing Close.
    window->open = 0;
    window->active = 0;
    return true;
}

bool FocusPanelInput(YorvuEngine& engine, int32_t inputId, bool clear)
{
    DXInterface* ui = PanelInterface(engine);
    return ui != nullptr && ui->FocusTextInput(inputId, clear);
}

bool UnfocusPanelInput(YorvuEngine& engine, int32_t inputId, bool clear)
{
    DXInterface* ui = PanelInterface(engine);
    return ui != nullptr && ui->UnfocusTextInput(inputId, clear);
}
