/*
 * Checks the session's message builders, the login reply reader, the password digest and the login
 * texts without any connection. Expected messages are written field by field with ByteWriter and
 * framed by BuildMessage, then compared byte for byte with the memory of the record that the code
 * under test returns. A moved field, a changed size or stray padding in a record therefore fails
 * here, before it could reach a server.
 */
#include "net/session_messages.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/md5.h"
#include "support/writers/message_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies the object's memory as it stands, padding included, so Record has to be a plain structure
// without pointers to its content.
template <typename Record>
MessageBytes BytesOf(const Record& record)
{
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&record);
    return MessageBytes(at, at + sizeof record);
}

TEST(SessionMessages, TicketLoginLayout)
{
    uint8_t ticket[TicketCapacity] = {};
    for (size_t i = 0; i < 300; ++i) {
        // The pattern 1, 8, 15 and so on wraps at 256. Neighbouring bytes differ, so a ticket
        // copied one byte off would show.
        ticket[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    const MessageBytes bytes = BytesOf(MakeTicketLogin(20210525, ticket, 300));
    const MessageBytes expected =
        BuildMessage(6, ByteWriter().U32(20210525).Bytes(ticket, TicketCapacity).U32(300).U32(0));
    EXPECT_EQ(expected, bytes);
    // A length above the field is capped at the field.
    EXPECT_EQ(TicketCapacity, MakeTicketLogin(1, ticket, 5000).ticketLength);
}

TEST(SessionMessages, AccountLinkLayoutAndNameField)
{
    const char* digest = "0123456789abcdef0123456789abcdef";
    // The name field has 16 bytes. A short name is filled with zeros, one of exactly 16 characters
    // has no terminator, and a longer one keeps its first 16.
    const struct {
        const char* name;
        MessageBytes field;
    } cases[] = {
        {"ann", ByteWriter().Bytes("ann", 3).Zeros(13).Release()},
        {"exactly16chars!!", ByteWriter().Bytes("exactly16chars!!", 16).Release()},
        {"a name longer than sixteen", ByteWriter().Bytes("a name longer th", 16).Release()},
    };
    for (const auto& c : cases) {
        // The 64-bit id is expected as two 32-bit halves, low half first: 0x0110000100ABCDEF gives
        // 0x00ABCDEF and then 0x01100001.
        const MessageBytes bytes = BytesOf(MakeAccountLink(c.name, digest, 0x0110000100ABCDEFull));
        const MessageBytes expected = BuildMessage(7, ByteWriter()
                                                          .Bytes(c.field.data(), c.field.size())
                                                          .Text(digest, 64)
                                                          .U32(0)
                                                          .U32(0x00ABCDEFu)
                                                          .U32(0x01100001u));
        EXPECT_EQ(expected, bytes) << c.name;
    }
}

TEST(SessionMessages, NoticeAndQuitRequestLayouts)
{
    EXPECT_EQ(BuildMessage(18, ByteWriter().U32(7).Text("enters the character screen", 1024)),
              BytesOf(MakeChatMessage(7, "enters the character screen")));
    EXPECT_EQ(BuildMessage(2, ByteWriter().U32(7).Text("direct", 1024).U16(1).U16(0).F32(30.0f)),
              BytesOf(MakeQuitRequest()));
}

TEST(SessionMessages, LoginReplyNeedsItsFields)
{
    // With the 12-byte header the result lies at offset 96, the access level at 97 and the account
    // value at 100, which makes 104 bytes in all.
    const MessageBytes reply = BuildMessage(5, ByteWriter().Zeros(84).U8(0).U8(6).Zeros(2).U32(0xDEADBEEF));
    YLoginReply values;
    ASSERT_TRUE(ReadLoginReply(reply.data(), static_cast<uint32_t>(reply.size()), values));
    EXPECT_EQ(0, values.result);
    EXPECT_EQ(6, values.accessLevel);
    EXPECT_EQ(0xDEADBEEFu, values.accountValue);

    YLoginReply untouched;
    untouched.result = 99;
    // One byte short of the 104. The 99 set beforehand shows that a refused reply leaves the
    // caller's values as they were.
    EXPECT_FALSE(ReadLoginReply(reply.data(), 103, untouched));
    EXPECT_EQ(99, untouched.result);
}

TEST(SessionMessages, PasswordDigestIsTheSaltedDoubleMd5)
{
    YTextLong inner;
    Md5HexOfText(inner, "secret");
    ASSERT_STREQ("5ebe2294ecd0e0f08eab7690d2a6ee69", inner.c_str());
    YTextLong digest;
    // The salt is appended to the 32 hex characters of the first hash, not to its 16 raw bytes,
    // and that text is hashed again.
    PasswordDigest("secret", "salt-of-12ch", digest);
    YTextLong expected;
    Md5HexOfText(expected, "5ebe2294ecd0e0f08eab7690d2a6ee69salt-of-12ch");
    EXPECT_STREQ(expected.c_str(), digest.c_str());
    EXPECT_EQ(32, digest.Length());

    // The password is cut at 1023 characters before hashing.
    const std::string longer(1100, 'p');
    // 1100 characters and their first 1023 must give the same digest.
    YTextLong cut;
    PasswordDigest(longer.c_str(), "s", cut);
    YTextLong ofCut;
    PasswordDigest(std::string(1023, 'p').c_str(), "s", ofCut);
    EXPECT_STREQ(ofCut.c_str(), cut.c_str());

    WipeText(digest);
    EXPECT_TRUE(digest.IsEmpty());
}

TEST(SessionMessages, LoginResultTexts)
{
    // Codes 2 and 3 share a text, and codes without a text of their own, such as 20 and 255, fall
    // back to the unknown error. 17, 18 and 19 are left out here; the session tests cover what
    // they show.
    const struct {
        int32_t code;
        const char* reason;
    } cases[] = {
        {-1, ": No Connection"},
        {1, ": Incorrect Version"},
        {2, ": Incorrect User Name or Password"},
        {3, ": Incorrect User Name or Password"},
        {4, ": You must link and activate your account"},
        {5, ": This account is not active"},
        {6, ": Server Update In Progress"},
        {7, ": Server Is Full. Please Try Again Later or Another Server.\nServers Are Being Added To Accomodate More "
            "Players"},
        {8, ": Invalid Socket"},
        {9, ": Server Down For Maintenance"},
        {10, ": Timed Out"},
        {11, ": Already Logged In"},
        {12, ": Host Already Logged In"},
        {13, ": Steam Incorrect Game Version. Please Restart Steam To Update."},
        {14, ": Steam Decryption Failed"},
        {15, ": Unknown Error"},
        {16, ": Steam Incorrect Build. Please Restart Steam."},
        {20, ": Unknown Error"},
        {255, ": Unknown Error"},
    };
    for (const auto& c : cases) {
        // The reason brings its own colon, so the text without an address reads "Server : No
        // Connection". With an address, a dot joins it to the port, while the accepted text below
        // uses a colon.
        EXPECT_EQ(std::string("Unable To Connect To Server ") + c.reason,
                  LoginFailedText(c.code, false, "10.0.0.1", 2013).c_str())
            << c.code;
        EXPECT_EQ(std::string("Unable To Connect To Server 10.0.0.1.2013") + c.reason,
                  LoginFailedText(c.code, true, "10.0.0.1", 2013).c_str())
            << c.code;
    }
    EXPECT_STREQ("Connected To Server ", LoginAcceptedText(false, "10.0.0.1", 2013).c_str());
    EXPECT_STREQ("Connected To Server 10.0.0.1:2013", LoginAcceptedText(true, "10.0.0.1", 2013).c_str());
}

}  // namespace
