// The base of the commands that window builders give the buttons, switches
// and icon slots of the windows of subsystems 13, 14 and 15: the engine, the
// code (argument 1) and row or value (argument 2) the builder chose, the
// operations the command calls, and the windows it looks up itself.
#pragma once

#include "actions/engine_command.h"
#include "actions/panel_commands/panel_operations.h"

#include <cstdint>

class DXInterface;
class DXPanel;

template <class Layout>
class YPanelCommand : public YEngineCommand<Layout> {
public:
    explicit YPanelCommand(YorvuEngine& engine, int32_t first = 0, int32_t second = 0)
        : YEngineCommand<Layout>(engine)
    {
        this->argument1 = first;
        this->argument2 = second;
    }

protected:
    YPanelOperations& Operations() { return PanelOperations(this->m_engine); }
};

// The engine's interface; null without a renderer or interface.
DXInterface* PanelInterface(YorvuEngine& engine);
// The first window with the id; null when none.
DXPanel* FindPanelWindow(YorvuEngine& engine, int32_t id);
// Closes the window (DXPanel::Close, its close hooks run); false when it does
// not exist.
bool ClosePanelWindow(YorvuEngine& engine, int32_t id);
// Clears the window's open and active flags, no hook runs; false when it
// does not exist.
bool ClearPanelFlags(YorvuEngine& engine, int32_t id);
// DXInterface::FocusTextInput and UnfocusTextInput; false without an
// interface.
bool FocusPanelInput(YorvuEngine& engine, int32_t inputId, bool clear);
bool UnfocusPanelInput(YorvuEngine& engine, int32_t inputId, bool clear);
