// The chat line: the console window's one-line input (text input 1). After
// every key it takes, channel prefixes typed at the start of the line
// switch its channel, Up and Down walk its history, and a finished line is
// sent as a chat request, run as a player or game-master command, played
// as an emote, or shown locally.
//
// Main thread only (the window procedure's key handling).
#pragma once

#include "core/text.h"
#include "net/message_header.h"

#include <cstdint>

class DXFont;
class DXTextInput;
class KeyNameTable;

// Chat channels of the line.
constexpr int32_t ChatChannelGeneral = 0;
constexpr int32_t ChatChannelAnnounce = 6;
constexpr int32_t ChatChannelWhisper = 9;
constexpr int32_t ChatChannelGuide = 10;
// The longest whisper target a "/w " prefix accepts.
constexpr int32_t MaxWhisperNameLength = 32;

constexpr uint16_t ChatRequestId = 114;

// Chat request, 1104 bytes, little-endian:
//   +0  header          id 114, total length 1104
//   +12 u32             channel
//   +16 char[64]        whisper target, zero-filled (channel 9 only; at most
//                       its first 32 bytes)
//   +80 char[1024]      the line, zero-padded
#pragma pack(push, 1)
struct YMessage114 {
    YMessageHeader header;
    uint32_t channel;
    char whisperTarget[64];
    char text[1024];
};
#pragma pack(pop)
static_assert(sizeof(YMessage114) == 1104, "YMessage114 is 1104 bytes");

// The chat line as the console builds it: text input 1, one line of up to
// 1024 characters of any printable kind with blanks (so channel prefixes,
// '*' lines and sentences can be typed), clipboard allowed, on channel 0,
// unfocused. False without a font.
bool InitChatLine(DXTextInput& line, DXFont* font, float x, float y, float width);

// Every payload byte zero, then the channel, the target for channel 9 and
// the line (cut at 1023 characters).
YMessage114 MakeChatRequest(int32_t channel, const char* whisperTarget, const char* line);

// The label drawn in front of the line for a channel: "[General] " and so
// on, "[To " + target + "] " for a whisper; false for channels that leave
// the label as it is (7, 8 and unknown ones).
bool ChatChannelLabel(int32_t channel, const char* whisperTarget, YTextLong& label);

// What a finished line reaches. The game's is the engine
// (engine_chat_line_win32.cpp); tests give recorders.
class ChatLineServices {
public:
    virtual ~ChatLineServices() = default;
    // True when the line was one of the player's slash commands.
    virtual bool RunPlayerCommand(const YTextLong& line) = 0;
    virtual void PlayEmote(int32_t id) = 0;
    virtual void RunGMCommand(const YTextLong& line) = 0;
    virtual bool HasEnteredWorld() = 0;
    virtual void Send(const void* message) = 0;
    // Shows the line in the chat tabs that show the local channel (and the
    // log).
    virtual void Echo(const YTextLong& line) = 0;
};

// The chat line's step after it took a key-down; finished is the key
// editing's result.
void ChatLineKey(DXTextInput& line, uint32_t virtualKey, bool finished, bool gameMaster, KeyNameTable& keys,
                 ChatLineServices& services);
