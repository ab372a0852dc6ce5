// The texts the dispatcher makes of chat lines (id 114) and channel notices
// (id 116). Portable; no state.
#pragma once

#include "core/text.h"

#include <cstdint>

// time + the sender and recipient as the line shows them + ": " + text. An
// empty recipient with chat type 9 is an incoming whisper ("From ").
void BuildChatLine(const char* time, const char* sender, const char* recipient, uint32_t chatType, const char* text,
                   YTextLong& line);

// Chat type of incoming whispers.
constexpr uint32_t WhisperChatType = 9;
// Chat type of the System channel.
constexpr uint32_t SystemChatType = 8;

// The notice's text; false for a code without one.
bool ChannelNoticeText(uint32_t code, const char* name, YTextLong& text);
// Codes 4 and 5 also reset the chat input.
inline bool ChannelNoticeResetsInput(uint32_t code) { return code == 4 || code == 5; }
