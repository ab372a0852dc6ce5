// The messages of the login and the session: the two login requests, the
// login reply, the character-screen notice and the quit request; the password
// digest; and the texts that tell the player how a login went.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "net/message_header.h"

constexpr uint16_t QuitRequestId = 2;
constexpr uint16_t LoginReplyId = 5;
constexpr uint16_t TicketLoginId = 6;
constexpr uint16_t AccountLinkId = 7;
constexpr uint16_t ChatMessageId = 18;

constexpr uint32_t TicketCapacity = 1024;

// Login results the client itself produces while connecting.
constexpr int32_t LoginAccepted = 0;
constexpr int32_t LoginInvalidSocket = 8;  // a socket could not be created
constexpr int32_t LoginNoConnect = 9;      // a connection could not be made
constexpr int32_t LoginNoReply = 10;       // no login reply came
// Server results with a path of their own.
constexpr int32_t LoginMustLink = 17;
constexpr int32_t LoginAccountNotFound = 18;
constexpr int32_t LoginWrongPassword = 19;

#pragma pack(push, 1)

// Ticket login, 1048 bytes:
//   +0    header        id 6, total length 1048
//   +12   u32           client version
//   +16   u8[1024]      the encrypted application ticket, zero-padded
//   +1040 u32           the ticket's length in bytes
//   +1044 u8[4]         reserved, zero
struct YMessage6 {
    YMessageHeader header;
    uint32_t clientVersion;
    uint8_t ticket[TicketCapacity];
    uint32_t ticketLength;
    uint8_t reserved[4];
};
static_assert(sizeof(YMessage6) == 1048, "YMessage6 is 1048 bytes");

// Account link, 104 bytes:
//   +0  header          id 7, total length 104
//   +12 char[16]        account name: its first 16 characters, no terminator
//                       when it has 16 or more
//   +28 char[64]        password digest: 32 lower-case hex digits, zero-padded
//   +92 u8[4]           reserved, zero
//   +96 u32             Steam ID, low 32 bits
//   +100 u32            Steam ID, high 32 bits
struct YMessage7 {
    YMessageHeader header;
    char accountName[16];
    char passwordDigest[64];
    uint8_t reserved[4];
    uint32_t steamIdLow;
    uint32_t steamIdHigh;
};
static_assert(sizeof(YMessage7) == 104, "YMessage7 is 104 bytes");

// Chat line, 1040 bytes, sent as the character-screen notice:
//   +0  header          id 18, total length 1040
//   +12 u32             chat type
//   +16 char[1024]      text, zero-terminated
struct YMessage18 {
    YMessageHeader header;
    uint32_t chatType;
    char text[1024];
};
static_assert(sizeof(YMessage18) == 1040, "YMessage18 is 1040 bytes");

// Quit request, 1048 bytes:
//   +0    header        id 2, total length 1048
//   +12   u32           reason
//   +16   char[1024]    text, zero-terminated
//   +1040 u16           flag
//   +1042 u16           zero
//   +1044 f32           value
struct YMessage2 {
    YMessageHeader header;
    uint32_t reason;
    char text[1024];
    uint16_t flag;
    uint16_t unused;
    float value;
};
static_assert(sizeof(YMessage2) == 1048, "YMessage2 is 1048 bytes");

#pragma pack(pop)

// Login reply 5 as read: +96 result byte, +97 access level, +100 u32 a
// second account value (104 bytes at least).
struct YLoginReply {
    uint8_t result = 0;
    uint8_t accessLevel = 0;
    uint32_t accountValue = 0;
};
constexpr uint32_t LoginReplyMinLength = 104;

// A header with the id and total length set, the rest zero.
YMessageHeader MakeMessageHeader(uint16_t id, uint32_t totalLength);

// Message 6 with the ticket copied in full (its first TicketCapacity bytes)
// and its length; a length above TicketCapacity is sent as TicketCapacity.
YMessage6 MakeTicketLogin(uint32_t clientVersion, const uint8_t (&ticket)[TicketCapacity], uint32_t ticketLength);
// Message 7. digest is the 32-digit text of PasswordDigest.
YMessage7 MakeAccountLink(const char* accountName, const char* digest, uint64_t steamId);
// Message 18 with the type and the text (cut to 1023 characters).
YMessage18 MakeChatMessage(uint32_t chatType, const char* text);
// The quit request the disconnect sends: reason 7, "direct", flag 1, 30.0.
YMessage2 MakeQuitRequest();

// Reads the reply's fields; false when the message is too short for them.
bool ReadLoginReply(const uint8_t* message, uint32_t size, YLoginReply& out);

// MD5 of the password (cut to 1023 characters) as lower-case hex, followed by
// the salt, and the MD5 of that text as lower-case hex.
void PasswordDigest(const char* password, const char* salt, YTextLong& out);
// Overwrites the whole text with zeros, also when it is not read again: for
// passwords and digests.
void WipeText(YTextLong& text);

// "Connected To Server ", with the address, ":" and the port when
// withAddress is set.
YTextLong LoginAcceptedText(bool withAddress, const char* address, int32_t port);
// "Unable To Connect To Server ", with the address, "." and the port when
// withAddress is set, then the reason for the code.
YTextLong LoginFailedText(int32_t code, bool withAddress, const char* address, int32_t port);
