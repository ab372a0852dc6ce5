/*
 * Decides what a key or a finished line means for the chat input. ChatLineKey is the entry point:
 * it walks the history, hands a finished line to FinishLine, or looks for a channel or whisper
 * prefix when a space was typed. The chosen channel and whisper target stay on the input object,
 * where the label and the next chat request pick them up. Commands, emotes, echoes and sending go
 * out through ChatLineServices.
 */
#include "ui/input/chat_line.h"

#include "data/game_data.h"
#include "net/session_messages.h"
#include "ui/input/key_name_table.h"
#include "ui/input/key_routing.h"
#include "ui/input/virtual_keys.h"
#include "ui/text/text_input.h"

#include <cstring>

namespace {

struct ChannelPrefix {
    const char* typed;
    int32_t channel;
    bool gameMasterOnly;
};

// The trailing blank is part of each prefix, because the check runs just after Space has been
// added to the line.
constexpr ChannelPrefix ChannelPrefixes[] = {
    {"/s ", 0, false}, {"/t ", 1, false}, {"/a ", 2, false}, {"/p ", 3, false},
    {"/h ", 4, false}, {"/y ", 5, false}, {"/n ", ChatChannelAnnounce, true}, {"/x ", ChatChannelGuide, true},
};

// Indexed by channel number, 0 to ChatChannelAnnounce; ChatChannelLabel relies on there being an
// entry for each.
constexpr const char* ChannelLabels[] = {"[General] ", "[Tribe] ", "[Ally] ",     "[Party] ",
                                         "[Help] ",    "[Global] ", "[Announce] "};

// The prefix typed as the whole line: a channel switch.
bool SwitchChannel(DXTextInput& line, bool gameMaster)
{
    for (const ChannelPrefix& prefix : ChannelPrefixes) {
        // For other players a game-master prefix does not match, so the typed text stays in the
        // line.
        if ((gameMaster || !prefix.gameMasterOnly) && TextEqualsNoCase(line.text, prefix.typed)) {
            line.channel = prefix.channel;
            line.whisperTarget = "";
            line.ClearLine();
            return true;
        }
    }
    return false;
}

// "/w " + name + " ": a whisper to the name when it is short enough.
void SwitchToWhisper(DXTextInput& line)
{
    // The length test makes the three character reads below valid, and a bare "/w " has no name
    // yet.
    if (line.text.Length() < 3 || TextEqualsNoCase(line.text, "/w "))
        return;
    char start[4] = {line.text[0], line.text[1], line.text[2], '\0'};
    if (!TextEqualsNoCase(start, "/w "))
        return;
    YTextShort name(line.text);
    // Both ends of the range are erased: "/w Bob " becomes "Bob " and then, without its last
    // blank, "Bob".
    name.EraseRange(0, 2);
    name.EraseRange(name.Length() - 1, name.Length() - 1);
    line.whisperTarget = name;
    if (name.Length() <= MaxWhisperNameLength) {
        line.channel = ChatChannelWhisper;
        line.ClearLine();
    }
}

void FinishLine(DXTextInput& input, bool gameMaster, KeyNameTable& keys, ChatLineServices& services)
{
    // The order of the tests matters: player command, emote, game-master command, local echo, then
    // sending. TakeLine comes first, so the branches work on the taken text.
    YTextLong line = input.TakeLine();
    if (line.IsEmpty()) {
        keys.states[VirtualKey::Return] = KeyNameTable::StateDown;
        keys.edges[VirtualKey::Escape] = 0;
        return;
    }
    if (line[0] == '/') {
        if (services.RunPlayerCommand(line)) {
            services.Echo(line);
            return;
        }
        int32_t emote = -1;
        if (YorvuGameData::FindEmote(YTextShort(line), emote)) {
            services.PlayEmote(emote);
            return;
        }
        // An unknown slash word is treated as ordinary text without its slash, so "/hello" goes on
        // as "hello".
        TextEraseRange(line, 0, 0);
    }
    // Tested before HasEnteredWorld, so game-master commands also run outside the world. For other
    // players a '*' line is merely echoed, further down.
    if (gameMaster && line[0] == '*') {
        services.Echo(line);
        services.RunGMCommand(line);
        return;
    }
    if (!services.HasEnteredWorld()) {
        services.Echo(line);
        return;
    }
    if (line[0] == '*') {
        services.Echo(line);
        return;
    }
    const YMessage114 request = MakeChatRequest(input.channel, input.whisperTarget, line);
    // The request is a local, so Send must be finished with the pointer when it returns.
    services.Send(&request);
}

} // namespace

bool InitChatLine(DXTextInput& line, DXFont* font, float x, float y, float width)
{
    return line.Init(font, x, y, 0.0f, width, 1024, 1, TextClassAny, true, false, false, true,
                     KeyRoutingIds::ChatLineInput, false);
}

YMessage114 MakeChatRequest(int32_t channel, const char* whisperTarget, const char* line)
{
    YMessage114 message = {};
    message.header = MakeMessageHeader(ChatRequestId, sizeof(YMessage114));
    message.channel = static_cast<uint32_t>(channel);
    // At most 32 of the 64 bytes are filled, so the zeroed remainder ends the name. On other
    // channels a given target is ignored.
    if (channel == ChatChannelWhisper && whisperTarget != nullptr)
        std::memcpy(message.whisperTarget, whisperTarget, strnlen(whisperTarget, MaxWhisperNameLength));
    if (line != nullptr)
        TextCopy(message.text, line);
    return message;
}

bool ChatChannelLabel(int32_t channel, const char* whisperTarget, YTextLong& label)
{
    if (channel >= 0 && channel <= ChatChannelAnnounce) {
        label = ChannelLabels[channel];
        return true;
    }
    if (channel == ChatChannelGuide) {
        label = "[Guide] ";
        return true;
    }
    if (channel == ChatChannelWhisper) {
        label = "[To ";
        if (HasText(whisperTarget))
            label.Append(whisperTarget);
        label.Append("] ");
        return true;
    }
    return false;
}

void ChatLineKey(DXTextInput& line, uint32_t virtualKey, bool finished, bool gameMaster, KeyNameTable& keys,
                 ChatLineServices& services)
{
    if (virtualKey == VirtualKey::Down) {
        line.HistoryNext();
        return;
    }
    if (virtualKey == VirtualKey::Up) {
        line.HistoryPrevious();
        return;
    }
    if (finished) {
        FinishLine(line, gameMaster, keys, services);
        return;
    }
    // SwitchChannel clears the line when it matches, so the whisper test runs only after it found
    // nothing.
    if (virtualKey == VirtualKey::Space && !SwitchChannel(line, gameMaster))
        SwitchToWhisper(line);
    // Refreshed after the prefix checks so that a channel switched by this key shows at once.
    ChatChannelLabel(line.channel, line.whisperTarget, line.label);
}
