/*
 * Fills in the login, chat and quit messages, reads the login reply, hashes the password and words
 * the outcome of a login. The builders start from a zeroed struct, add a header with the struct's
 * size and then the fields, so bytes they do not set go out as zero. Sending is left to the
 * caller. The digest that PasswordDigest produces is what MakeAccountLink expects.
 */
#include "net/session_messages.h"

#include "core/byte_reader.h"
#include "core/md5.h"

#include <algorithm>
#include <cstring>

namespace {

struct ReasonText {
    int32_t code;
    const char* text;
};

// LoginFailedText searches this table from the top, so the order is free but a code should appear
// once. A code without an entry, such as 15, gets the unknown-error text.
constexpr ReasonText LoginReasons[] = {
    {-1, ": No Connection"},
    {1, ": Incorrect Version"},
    {2, ": Incorrect User Name or Password"},
    {3, ": Incorrect User Name or Password"},
    {4, ": You must link and activate your account"},
    {5, ": This account is not active"},
    {6, ": Server Update In Progress"},
    {7, ": Server Is Full. Please Try Again Later or Another Server.\n"
        "Servers Are Being Added To Accomodate More Players"},
    {8, ": Invalid Socket"},
    {9, ": Server Down For Maintenance"},
    {10, ": Timed Out"},
    {11, ": Already Logged In"},
    {12, ": Host Already Logged In"},
    {13, ": Steam Incorrect Game Version. Please Restart Steam To Update."},
    {14, ": Steam Decryption Failed"},
    {16, ": Steam Incorrect Build. Please Restart Steam."},
};

// Copies text into a fixed field, cut so that the field stays terminated.
template <size_t N>
void CopyText(char (&field)[N], const char* text)
{
    TextCopy(field, text);
}

}  // namespace

YMessageHeader MakeMessageHeader(uint16_t id, uint32_t totalLength)
{
    YMessageHeader header;
    header.id = id;
    header.totalLength = totalLength;
    return header;
}

YMessage6 MakeTicketLogin(uint32_t clientVersion, const uint8_t (&ticket)[TicketCapacity], uint32_t ticketLength)
{
    YMessage6 message = {};
    message.header = MakeMessageHeader(TicketLoginId, sizeof(YMessage6));
    message.clientVersion = clientVersion;
    // Copies all 1024 bytes whatever ticketLength says, so the caller's buffer must hold nothing
    // private behind the ticket.
    std::memcpy(message.ticket, ticket, TicketCapacity);
    message.ticketLength = std::min(ticketLength, TicketCapacity);
    return message;
}

YMessage7 MakeAccountLink(const char* accountName, const char* digest, uint64_t steamId)
{
    YMessage7 message = {};
    message.header = MakeMessageHeader(AccountLinkId, sizeof(YMessage7));
    if (accountName != nullptr) {
        // The whole field, without a terminator when the name fills it.
        const size_t length = std::min(std::strlen(accountName), sizeof message.accountName);
        // Not CopyText: that would keep room for a terminator and lose the 16th character.
        std::memcpy(message.accountName, accountName, length);
    }
    if (digest != nullptr) {
        CopyText(message.passwordDigest, digest);
    }
    // The id travels as two halves: 0x1122334455667788 gives low 0x55667788 and high 0x11223344.
    message.steamIdLow = static_cast<uint32_t>(steamId & 0xffffffffu);
    message.steamIdHigh = static_cast<uint32_t>(steamId >> 32);
    return message;
}

YMessage18 MakeChatMessage(uint32_t chatType, const char* text)
{
    YMessage18 message = {};
    message.header = MakeMessageHeader(ChatMessageId, sizeof(YMessage18));
    message.chatType = chatType;
    if (text != nullptr) {
        CopyText(message.text, text);
    }
    return message;
}

YMessage2 MakeQuitRequest()
{
    YMessage2 message = {};
    message.header = MakeMessageHeader(QuitRequestId, sizeof(YMessage2));
    message.reason = 7;
    CopyText(message.text, "direct");
    message.flag = 1;
    message.value = 30.0f;
    return message;
}

bool ReadLoginReply(const uint8_t* message, uint32_t size, YLoginReply& out)
{
    ByteReader reader(message, size);
    reader.Seek(96);
    // Read into a local first, so a reply that is too short leaves out unchanged.
    YLoginReply reply;
    reply.result = reader.U8();
    reply.accessLevel = reader.U8();
    // Skips bytes 98 and 99, which puts the next read at offset 100.
    reader.Skip(2);
    reply.accountValue = reader.U32();
    if (!reader.Ok()) {
        return false;
    }
    out = reply;
    return true;
}

void PasswordDigest(const char* password, const char* salt, YTextLong& out)
{
    YTextLong cut(password);
    YTextLong inner;
    Md5HexOfText(inner, cut);
    inner.Append(salt);
    Md5HexOfText(out, inner);
    // Both working texts are wiped before they go out of scope; out is the caller's to wipe, as
    // LinkAccount does.
    WipeText(cut);
    WipeText(inner);
}

void WipeText(YTextLong& text)
{
    // Writes through a volatile pointer must be carried out, so the compiler cannot drop them for
    // a buffer that is not read again.
    volatile char* at = text.Buffer();
    // Covers the full capacity, not just the current text, so the tail of a longer earlier text
    // goes too.
    for (int32_t i = 0; i < YTextLong::Capacity; ++i) {
        at[i] = 0;
    }
}

YTextLong LoginAcceptedText(bool withAddress, const char* address, int32_t port)
{
    YTextLong text("Connected To Server ");
    if (withAddress) {
        text.Append(address);
        text.Append(":");
        text.AppendInt(port);
    }
    return text;
}

YTextLong LoginFailedText(int32_t code, bool withAddress, const char* address, int32_t port)
{
    YTextLong text("Unable To Connect To Server ");
    if (withAddress) {
        text.Append(address);
        text.Append(".");
        text.AppendInt(port);
    }
    // Stays in place when no entry matches. The reasons bring their own colon: code 10 without the
    // address gives "Unable To Connect To Server : Timed Out".
    const char* reason = ": Unknown Error";
    for (const ReasonText& entry : LoginReasons) {
        if (entry.code == code) {
            reason = entry.text;
            break;
        }
    }
    text.Append(reason);
    return text;
}
