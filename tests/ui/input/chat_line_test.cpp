// The chat line typed key by key: channel prefixes and whispers, finished
// lines (sent, echoed, emotes, player and game-master commands), the
// history, and the chat request's bytes.
#include "render/font/font_test_support.h"
#include "ui/input/chat_line.h"
#include "ui/input/virtual_keys.h"
#include "ui/text/text_input.h"
#include "ui/text/typing_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace VirtualKey;

// Calls of every kind go into one log in the order they arrive, so a test can check that a line
// was offered as a command before it was sent or echoed, and not only that both happened.
struct RecordingChatServices : ChatLineServices {
    bool RunPlayerCommand(const YTextLong& line) override
    {
        log.push_back(std::string("command ") + line.c_str());
        // True means the line was handled as a command. The finished-line table shows the effect:
        // "/unstuck" is then echoed and goes no further, while a refused "/wave" moves on to the
        // emote.
        return TextEqualsNoCase(line, "/unstuck");
    }
    void PlayEmote(int32_t id) override { log.push_back("emote " + std::to_string(id)); }
    void RunGMCommand(const YTextLong& line) override { log.push_back(std::string("gm ") + line.c_str()); }
    bool HasEnteredWorld() override { return enteredWorld; }
    void Send(const void* message) override
    {
        // The interface passes an untyped pointer, so this cast holds only while chat requests are
        // all that is sent through it. The request is copied, so its bytes can be examined after
        // the call returns.
        const auto* request = static_cast<const YMessage114*>(message);
        sent.push_back(*request);
        log.push_back("send " + std::to_string(request->channel) + " " + request->text);
    }
    void Echo(const YTextLong& line) override { log.push_back(std::string("echo ") + line.c_str()); }

    bool enteredWorld = true;
    std::vector<std::string> log;
    std::vector<YMessage114> sent;
};

struct ChatLine : ::testing::Test {
    ChatLine()
    {
        InitChatLine(line, &font, 0.0f, 400.0f, 600.0f);
        line.focused = 1;
    }
    // One key-down as the key routing hands it over: editing, then the chat
    // line's step.
    void Key(uint32_t code, bool shift = false)
    {
        // Set before EditKey, which reads the platform, and set on every key so that a shifted
        // character doesn't leave shift held for the next one.
        platform.shift = shift;
        const bool finished = line.EditKey(code, nullptr, false, line.characterClass, line.spacesAllowed != 0, keys,
                                           platform);
        // Runs after the edit so that it sees the text with the new character in it: the space
        // that ends "/p " is what completes the prefix.
        ChatLineKey(line, code, finished, gameMaster, keys, services);
    }
    void Type(const std::string& text)
    {
        for (char c : text) {
            const TypedKey key = KeyForCharacter(c);
            Key(key.code, key.shift);
        }
    }
    void Enter(const std::string& text)
    {
        Type(text);
        Key(Return);
    }

    TestFont font;
    // Passed to both steps of every key, and changed by them, so its state carries over from one
    // key to the next within a test.
    KeyNameTable keys = UsKeys();
    FakePlatform platform;
    RecordingChatServices services;
    DXTextInput line;
    bool gameMaster = false;
};

TEST_F(ChatLine, PrefixesTypedAsTheWholeLineSwitchTheChannel)
{
    // A recognised prefix vanishes from the text and changes the label; anything else stays as
    // typed on channel 0. The rows cover a prefix after other text, the two that need a game
    // master, a whisper without a name, and names of 32 characters (accepted) and 33 (refused).
    const struct {
        const char* typed;
        bool gameMaster;
        int32_t channel;
        const char* label;
        const char* text;
    } cases[] = {
        {"/s ", false, 0, "[General] ", ""},
        {"/t ", false, 1, "[Tribe] ", ""},
        {"/T ", false, 1, "[Tribe] ", ""},
        {"/a ", false, 2, "[Ally] ", ""},
        {"/p ", false, 3, "[Party] ", ""},
        {"/h ", false, 4, "[Help] ", ""},
        {"/y ", false, 5, "[Global] ", ""},
        {"hi /t ", false, 0, "[General] ", "hi /t "},
        {"/n ", false, 0, "[General] ", "/n "},
        {"/n ", true, 6, "[Announce] ", ""},
        {"/x ", false, 0, "[General] ", "/x "},
        {"/x ", true, 10, "[Guide] ", ""},
        {"/W Bob ", false, 9, "[To Bob] ", ""},
        {"/w ", false, 0, "[General] ", "/w "},
        {"/w 12345678901234567890123456789012 ", false, 9, "[To 12345678901234567890123456789012] ", ""},
        {"/w 123456789012345678901234567890123 ", false, 0, "[General] ", "/w 123456789012345678901234567890123 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // All rows share one fixture and a chosen channel persists, so each row must start afresh:
        // the refused "/x " expects channel 0 right after a row that ended on 6.
        InitChatLine(line, &font, 0.0f, 400.0f, 600.0f);
        line.ClearLine();
        // Keeps Bob from the row before out of the "/w " row, which must find no target.
        line.whisperTarget = "";
        gameMaster = c.gameMaster;
        Type(c.typed);
        EXPECT_EQ(c.channel, line.channel);
        EXPECT_STREQ(c.label, line.label);
        EXPECT_STREQ(c.text, line.text);
    }
}

TEST_F(ChatLine, FinishedLinesAreSentRunOrShownByTheirStart)
{
    // The expected log is in call order. Plain text is sent in the world and echoed outside it; a
    // line starting with "*" is echoed either way, and run only for a game master.
    const struct {
        const char* typed;
        bool gameMaster;
        bool inWorld;
        std::vector<std::string> log;
    } cases[] = {
        {"hello", false, true, {"send 0 hello"}},
        {"Hello, world.", false, true, {"send 0 Hello, world."}},
        {"Hello, world.", false, false, {"echo Hello, world."}},
        {"(1+2)=3? 50% & \"it's\" ~_#<>!:;", false, false, {"echo (1+2)=3? 50% & \"it's\" ~_#<>!:;"}},
        {"/wave", false, true, {"command /wave", "emote 4001"}},
        {"/WaVe", false, true, {"command /WaVe", "emote 4001"}},
        {"/wave hello", false, true, {"command /wave hello", "send 0 wave hello"}},
        {"/unstuck", false, true, {"command /unstuck", "echo /unstuck"}},
        {"*setlat 5", true, true, {"echo *setlat 5", "gm *setlat 5"}},
        {"*setlat 5", false, true, {"echo *setlat 5"}},
        {"hello", false, false, {"echo hello"}},
        {"*setlat 5", true, false, {"echo *setlat 5", "gm *setlat 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        services.log.clear();
        gameMaster = c.gameMaster;
        services.enteredWorld = c.inWorld;
        Enter(c.typed);
        EXPECT_EQ(c.log, services.log);
        // The next row types into the same line without clearing it, so leftover text would spoil
        // that row too.
        EXPECT_STREQ("", line.text);
    }
}

TEST_F(ChatLine, AnEmptyLineSendsNothingAndKeepsTheChannel)
{
    Type("/p ");
    // A marker edge on an unrelated key. Return on an empty line must wipe it and yet leave Return
    // itself down, and the fixture's Key writes neither entry.
    keys.edges[Escape] = KeyNameTable::EdgePressed;
    Key(Return);
    EXPECT_TRUE(services.log.empty());
    EXPECT_EQ(3, line.channel);
    EXPECT_STREQ("[Party] ", line.label);
    EXPECT_EQ(KeyNameTable::StateDown, keys.states[Return]);
    EXPECT_EQ(0, keys.edges[Escape]);

    Enter("ready");
    EXPECT_EQ((std::vector<std::string>{"send 3 ready"}), services.log) << "the next line goes to the same channel";
}

TEST_F(ChatLine, AWhisperCarriesItsTargetInTheRequest)
{
    Type("/w Bob ");
    Enter("hi");
    // Stops the test here if nothing was sent, since the next line indexes the first request.
    ASSERT_EQ(1u, services.sent.size());
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&services.sent[0]);

    // The request's layout: header (id, total length), channel, target, line.
    std::vector<uint8_t> expected(1104, 0);
    // Multi-byte values are little-endian. Every byte not set below must be zero in the request,
    // including the unused tails of the target and the text.
    expected[0] = 114;
    expected[4] = 0x50;  // 1104 = 0x450
    expected[5] = 0x04;
    expected[12] = 9;
    // The target takes bytes 16 to 79, 64 in all, and the text starts at 80. No terminators are
    // copied because the buffer is already zero.
    std::memcpy(&expected[16], "Bob", 3);
    std::memcpy(&expected[80], "hi", 2);
    EXPECT_EQ(expected, std::vector<uint8_t>(bytes, bytes + 1104));

    const YMessage114 general = MakeChatRequest(0, "Bob", "hi");
    EXPECT_EQ(0, general.whisperTarget[0]) << "only a whisper carries the target";
    // The name has 40 characters, so the last eight must be cut. The strnlen below is bounded by
    // the field's 64 bytes and can't run past it.
    const YMessage114 longTarget = MakeChatRequest(9, "1234567890123456789012345678901234567890", "x");
    EXPECT_EQ(std::string("12345678901234567890123456789012"),
              std::string(longTarget.whisperTarget, strnlen(longTarget.whisperTarget, 64)))
        << "at most the target's first 32 bytes";
}

TEST_F(ChatLine, UpAndDownWalkTheLastTenLines)
{
    for (int i = 1; i <= 12; ++i)
        Enter("line " + std::to_string(i));
    Key(Up);
    EXPECT_STREQ("line 12", line.text);
    for (int i = 0; i < 12; ++i)
        Key(Up);
    EXPECT_STREQ("line 3", line.text) << "the oldest of the ten kept";
    Key(Down);
    EXPECT_STREQ("line 4", line.text);
}

} // namespace
