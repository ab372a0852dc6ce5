/*
 * Joins the pieces of a chat line or a channel notice into the text object that the caller passes
 * in.
 */
#include "net/requests/chat_texts.h"

// With time "T ", sender "A", recipient "B" and text "hi" the line reads "T A To B: hi". Without a
// recipient it reads "T A: hi", or "T From A: hi" for chat type 9. The time brings its own
// spacing, since none is added after it.
void BuildChatLine(const char* time, const char* sender, const char* recipient, uint32_t chatType, const char* text,
                   YTextLong& line)
{
    line = YTextLong(time);
    const bool hasSender = sender[0] != '\0';
    if (recipient[0] != '\0') {
        if (hasSender) {
            line.Append(sender);
        }
        line.Append(" To ");
        line.Append(recipient);
    } else {
        if (chatType == WhisperChatType) {
            line.Append("From ");
        }
        if (hasSender) {
            line.Append(sender);
        }
    }
    line.Append(": ");
    line.Append(text);
}

bool ChannelNoticeText(uint32_t code, const char* name, YTextLong& text)
{
    switch (code) {
    case 1:
        text = YTextLong("Channel ");
        text.Append(name);
        text.Append(" already exists");
        return true;
    case 2:
        text = YTextLong("No such channel: ");
        text.Append(name);
        return true;
    case 3:
        text = YTextLong("You are not subscribed to ");
        text.Append(name);
        return true;
    case 4:
        text = YTextLong("You are not in a ");
        text.Append(name);
        return true;
    case 5:
        text = YTextLong("Player '");
        text.Append(name);
        text.Append("' not found");
        return true;
    default:
        // An unlisted code leaves text untouched.
        return false;
    }
}
