// The exit window's key command (0, the Escape key): opens the exit window.
// Not built yet: its Run is the base's.
#pragma once

#include "actions/engine_command.h"

class YorvuAction_Quit : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};
