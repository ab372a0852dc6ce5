// The chat console's key command (7): starts a private reply to the last
// player who whispered.
#pragma once

#include "actions/engine_command.h"

// With a world, a connection and a player whose last whisperer is known,
// the chat line takes the whisper channel (9), that name and its prefix
// "[To name] ", and the keyboard. False in every case.
class YorvuAction_ChatReply : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};
