// The keyboard through the engine's window procedure with the system's
// keyboard layout: after a login to the scripted server peer, Enter opens
// the chat line, a typed "/t " switches it to the tribe channel and Enter
// sends the line as a chat request that the peer reads byte for byte; on
// the login screen Tab moves between the account-link inputs.
#include "ui/engine_interface_fixture.h"

#include "core/byte_writer.h"
#include "ui/input/chat_line.h"
#include "ui/input/key_routing.h"
#include "ui/input/virtual_keys.h"
#include "ui/widgets/text_list.h"
#include "world/world.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

class EngineKeyboard : public EngineInterfaceTest {
protected:
    // A key as the window procedure receives it, with its scan code.
    static void Key(uint32_t key, bool up)
    {
        const intptr_t lParam = static_cast<intptr_t>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
        Engine().WindowProc(Engine().renderer->window.handle, up ? WM_KEYUP : WM_KEYDOWN, key, lParam);
    }
    static void Press(uint32_t key)
    {
        Key(key, false);
        Key(key, true);
    }
    static void Type(const char* text)
    {
        for (const char* p = text; *p != '\0'; ++p)
            Press(static_cast<uint32_t>(VkKeyScanA(*p) & 0xFF));
    }
};

TEST_F(EngineKeyboard, EnterInTheChatLineSendsTheChatRequestToTheServer)
{
    YorvuEngine& e = Engine();
    ByteWriter payload;
    payload.U32(1).Zeros(64).Bytes("hello peer", 10).Zeros(1024 - 10);
    std::string mismatch;
    ScriptedServerPeer peer;
    Accepted(peer).Expect(ChatRequestId,
                          ScriptedServerPeer::Exactly(BuildMessage(ChatRequestId, payload), &mismatch));
    Login(peer);
    e.clientState.SetEnteredWorld(true);

    DXTextInput& line = AddChatConsole();

    Press(VK_RETURN);
    ASSERT_EQ(1, line.focused) << "Enter opens the chat line";
    Type("/t ");
    EXPECT_EQ(1, line.channel);
    EXPECT_STREQ("[Tribe] ", line.label);
    Type("hello peer");
    EXPECT_EQ(0, e.keyStates['H']) << "typed keys never reach the raw flags";
    Key(VK_RETURN, false);
    EXPECT_TRUE(peer.Finish()) << mismatch;
    Key(VK_RETURN, true);
    EXPECT_EQ(0, line.focused) << "the Enter key-up gives the focus up";
    EXPECT_STREQ("hello peer", line.history[0]);
}

// The engine's own filters from its construction: the Local tab shows the
// Local channel, the Global tab does not.
TEST_F(EngineKeyboard, BeforeTheWorldALineIsShownInTheTabsThatShowTheLocalChannel)
{
    YorvuEngine& e = Engine();
    DXTextInput& line = AddChatConsole();
    DXTextList tabs[2];
    for (DXTextList& tab : tabs)
        ASSERT_TRUE(tab.Init(16, 8, 1, 0.0f, 0.0f, 600.0f, 16.0f, &font, 0xFFFFFFFFu, false, false, false));
    DXTextList* savedLists[4];
    std::copy(std::begin(e.consoleLists), std::end(e.consoleLists), savedLists);
    e.consoleLists[0] = &tabs[0];
    e.consoleLists[1] = &tabs[1];

    line.focused = 1;
    Type("hello, world.");
    Press(VK_RETURN);
    ASSERT_EQ(1, tabs[0].rowCount);
    EXPECT_STREQ("hello, world.", tabs[0].rows[0].columns[0]);
    EXPECT_EQ(0, tabs[1].rowCount);
    std::copy(std::begin(savedLists), std::end(savedLists), e.consoleLists);
}

TEST_F(EngineKeyboard, TabOnTheLoginScreenMovesBetweenTheAccountLinkInputs)
{
    YorvuEngine& e = Engine();
    e.clientState.SetScreenMode(LoginScreenMode);
    AddWindow(2, {KeyRoutingIds::LinkNameInput, KeyRoutingIds::LinkPasswordInput});
    DXTextInput& name = *t.ui.FindTextInput(KeyRoutingIds::LinkNameInput);
    DXTextInput& password = *t.ui.FindTextInput(KeyRoutingIds::LinkPasswordInput);
    t.ui.FocusTextInput(KeyRoutingIds::LinkNameInput, false);
    Type("ann");
    Press(VK_TAB);
    Type("pw");
    EXPECT_STREQ("ann", name.text);
    EXPECT_STREQ("pw", password.text);
    EXPECT_EQ(1, password.focused);
    Press(VK_TAB);
    EXPECT_EQ(1, name.focused);

    // Right Alt and the numeric pad's Enter as the window procedure gets them.
    t.ui.FocusTextInput(-1, false);
    e.WindowProc(nullptr, WM_SYSKEYDOWN, VK_MENU, (0x38 << 16) | (1 << 24));
    e.WindowProc(nullptr, WM_KEYDOWN, VK_RETURN, (0x1C << 16) | (1 << 24));
    EXPECT_EQ(1, e.keyStates[VK_RMENU]);
    EXPECT_EQ(1, e.keyStates[VirtualKey::NumpadEnter]);
    e.WindowProc(nullptr, WM_KEYDOWN, VK_SHIFT, 0x36 << 16);
    EXPECT_EQ(1, e.keyStates[VK_RSHIFT]) << "the system's scan-code map tells the right Shift";
}

// A game master's "*" line reaches the world's console words.
TEST_F(EngineKeyboard, AGameMasterLineReachesTheWorld)
{
    YorvuEngine& e = Engine();
    YorvuWorld world;
    e.world = &world;
    e.options.gmMode = true;
    DXTextInput& line = AddChatConsole();

    line.focused = 1;
    line.text = "*nightvision on";
    Press(VK_RETURN);
    EXPECT_EQ(1, world.postProcessSettings.nightVision);
    line.focused = 1;
    line.text = "*bloomScale 2";
    Press(VK_RETURN);
    EXPECT_EQ(2.0f, world.postProcessSettings.bloomScale);
    e.options.gmMode = false;
    e.world = nullptr;
}

} // namespace
