// The chat console's key command (7): starts a reply to the last private
// message. Not built yet: its Run is the base's.
#pragma once

#include "actions/engine_command.h"

class YorvuAction_ChatReply : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};
