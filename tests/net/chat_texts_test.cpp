/*
 * Checks the text of chat lines and of channel notices, both written into a caller's YTextLong.
 * Chat lines depend on the message type and on which names are empty; notices depend on a code.
 */
#include "net/requests/chat_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Type 9 without a recipient reads "From Ann", while a recipient gives "To Bob" under either type.
// An empty sender still leaves its space, hence the two before "To".
TEST(ChatTextsTest, ChatLines)
{
    struct Case {
        const char* sender;
        const char* recipient;
        uint32_t type;
        const char* expected;
    };
    const Case cases[] = {
        {"Ann", "Bob", 9, "12:00:01 Ann To Bob: hi"},
        {"Ann", "", 9, "12:00:01 From Ann: hi"},
        {"Ann", "", 1, "12:00:01 Ann: hi"},
        {"", "", 1, "12:00:01 : hi"},
        {"", "Bob", 1, "12:00:01  To Bob: hi"},
    };
    for (const Case& c : cases) {
        YTextLong line;
        BuildChatLine("12:00:01 ", c.sender, c.recipient, c.type, "hi", line);
        EXPECT_EQ(std::string(c.expected), line.c_str());
    }
    YTextLong longLine;
    const std::string text(2000, 'x');
    BuildChatLine("12:00:01 ", "Ann", "", 1, text.c_str(), longLine);
    // The time and "Ann: " take 14 characters, which leaves room for 1009 of the 2000.
    EXPECT_EQ(1023, longLine.Length());
}

TEST(ChatTextsTest, ChannelNotices)
{
    // Indexed by code. The null ends, 0 and 6, must return false and leave the text as it was.
    const char* expected[] = {nullptr,
                              "Channel Trade already exists",
                              "No such channel: Trade",
                              "You are not subscribed to Trade",
                              "You are not in a Trade",
                              "Player 'Trade' not found",
                              nullptr};
    for (uint32_t code = 0; code <= 6; ++code) {
        YTextLong text("unchanged");
        EXPECT_EQ(expected[code] != nullptr, ChannelNoticeText(code, "Trade", text)) << code;
        EXPECT_EQ(std::string(expected[code] != nullptr ? expected[code] : "unchanged"), text.c_str()) << code;
    }
    EXPECT_TRUE(ChannelNoticeResetsInput(4));
    EXPECT_TRUE(ChannelNoticeResetsInput(5));
    EXPECT_FALSE(ChannelNoticeResetsInput(1));
}

}  // namespace
