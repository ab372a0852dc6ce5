// The exit window's commands: the Escape key's fixed command (0) opens the
// exit window (3); "Return To Game" closes it. "Exit", "Logout" and the
// window toggles are in actions/login_actions.h.
#pragma once

#include "actions/engine_command.h"

// False without window 3; else opens it, leaves combat mode, brings it to
// the front and asks for the exit-menu screen mode (5).
class YorvuAction_Quit : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// False without window 3; else closes it and asks for the in-world screen
// mode (1) once the world is ready, the not-in-world one (3) before.
class YorvuAction_QuitNo : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};
