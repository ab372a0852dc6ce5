// The exit (3) and help (11) windows as their builders make them, the
// Escape key's command and the exit window's commands on an interface of
// test windows; the quit request read by the scripted server peer.
#include "ui/engine_interface_fixture.h"

#include "actions/exit_actions.h"
#include "actions/login_actions.h"
#include "core/byte_writer.h"
#include "entities/player.h"
#include "entities/player/player_reports.h"
#include "support/writers/message_builder.h"
#include "ui/widgets/button.h"
#include "ui/widgets/switch.h"

#include <windows.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr int32_t ExitTestWindowId = 3;
constexpr int32_t HelpTestWindowId = 11;
constexpr uint16_t ExitTestLoginId = 6;

class ExitWindow : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        renderer.window.width = 1024;
        renderer.window.height = 768;
        Engine().options.uiScale = 100.0f;
        takenBefore = Engine().clientState.GetTakenScreenMode();
        AskedMode();
    }
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        e.options.uiScale = 100.0f;
        e.clientState.SetWorldReady(false);
        e.clientState.RequestScreenMode(takenBefore);
        e.clientState.TakeScreenModeRequest();
        DropQuitMessage();
        EngineInterfaceTest::TearDown();
    }
    // The screen mode the commands asked for since the last look; 0 none.
    // A mode no command asks for stands taken in between.
    static int32_t AskedMode()
    {
        YClientState& state = Engine().clientState;
        state.TakeScreenModeRequest();
        const int32_t asked = state.GetTakenScreenMode();
        state.RequestScreenMode(NoMode);
        state.TakeScreenModeRequest();
        return asked == NoMode ? 0 : asked;
    }
    static constexpr int32_t NoMode = 99;
    int32_t takenBefore = 0;
    // Takes the main loop's quit message off the thread's queue: its exit
    // code, -1 when none was posted.
    static int32_t DropQuitMessage()
    {
        MSG message;
        if (!PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            return -1;
        return static_cast<int32_t>(message.wParam);
    }
    static std::vector<std::string> Captions(const DXPanel& window)
    {
        std::vector<std::string> captions;
        for (const DXButton* button : window.buttons)
            captions.push_back(button->mainText.text.c_str());
        return captions;
    }
};

// Both windows: 256 x 256 scaled, centred horizontally with the bottom at
// the screen's centre, closed, without a close button; their buttons
// 128 x 32 scaled, one under the other in the upper half.
TEST_F(ExitWindow, TheBuildersMakeBothWindowsClosedWithTheirButtons)
{
    YorvuEngine& e = Engine();
    for (float scale : {100.0f, 150.0f}) {
        t.ui.Clear();
        e.options.uiScale = scale;
        const float s = scale / 100.0f;
        AddWindow(6, {});
        const DXRect r = MakeRect(0.0f, 0.0f, 10.0f, 10.0f);
        t.ui.AddSwitch(0, nullptr, nullptr, "help", r, r, 11, 11, false);
        ASSERT_TRUE(e.BuildExitPanel());
        ASSERT_TRUE(e.BuildHelpPanel());
        for (int32_t id : {ExitTestWindowId, HelpTestWindowId}) {
            const DXPanel* window = t.ui.FindPanel(id);
            ASSERT_NE(window, nullptr) << id;
            EXPECT_EQ(window->open, 0) << id;
            EXPECT_FLOAT_EQ(window->windowRect.left, 512.0f - 128.0f * s) << id;
            EXPECT_FLOAT_EQ(window->windowRect.right, 512.0f + 128.0f * s) << id;
            EXPECT_FLOAT_EQ(window->windowRect.top, 384.0f - 256.0f * s) << id;
            EXPECT_FLOAT_EQ(window->windowRect.bottom, 384.0f) << id;
            for (const DXButton* button : window->buttons) {
                EXPECT_FLOAT_EQ(button->drawRect.right - button->drawRect.left, 128.0f * s) << id;
                EXPECT_FLOAT_EQ(button->drawRect.bottom - button->drawRect.top, 32.0f * s) << id;
                EXPECT_FLOAT_EQ((button->drawRect.left + button->drawRect.right) / 2.0f, 512.0f) << id;
                EXPECT_LE(button->drawRect.bottom, window->windowRect.bottom) << id;
            }
            for (size_t i = 1; i < window->buttons.size(); ++i)
                EXPECT_GE(window->buttons[i]->drawRect.top, window->buttons[i - 1]->drawRect.bottom) << id;
        }
        const DXPanel& exitWindow = *t.ui.FindPanel(ExitTestWindowId);
        EXPECT_EQ(Captions(exitWindow),
                  (std::vector<std::string>{"Options", "Bind Keys", "Exit", "Logout", "Return To Game"}));
        const struct {
            const std::type_info& type;
            int32_t number;
            int32_t first;
        } commands[] = {
            {typeid(YorvuAction_Panel_Options), 46, 0}, {typeid(YorvuAction_Panel_Keybinds), 47, 0},
            {typeid(YorvuAction_QuitYes), 1, 1},        {typeid(YorvuAction_QuitLogout), 3, 1},
            {typeid(YorvuAction_QuitNo), 2, 1},
        };
        for (size_t i = 0; i < exitWindow.buttons.size() && i < 5; ++i) {
            const YAction& command = *exitWindow.buttons[i]->clickAction;
            EXPECT_EQ(typeid(command), commands[i].type) << i;
            EXPECT_EQ(command.commandNumber, commands[i].number) << i;
            EXPECT_EQ(command.argument1, commands[i].first) << i;
        }
        const DXPanel& help = *t.ui.FindPanel(HelpTestWindowId);
        EXPECT_EQ(Captions(help), (std::vector<std::string>{"Tutorial", "Get Help", "Report Bug", "Report Player",
                                                            "Account", "Return To Game"}));
        const int32_t codes[] = {1, 2, 3, 4, 5, 7};
        for (size_t i = 0; i < help.buttons.size() && i < 6; ++i) {
            const auto* command = dynamic_cast<const YorvuAction_Help*>(help.buttons[i]->clickAction);
            ASSERT_NE(command, nullptr) << i;
            EXPECT_EQ(command->argument1, codes[i]) << i;
        }
        EXPECT_EQ(help.linkedSwitch, t.ui.FindPanel(6)->switches[0]);
    }
}

// Escape opens the exit window in front, leaves combat mode and asks for
// the exit-menu mode (5); "Return To Game" closes it and asks for the
// world's mode once the world is ready, the login screens' before.
TEST_F(ExitWindow, EscapeOpensItAndReturnToGameClosesIt)
{
    YorvuEngine& e = Engine();
    EXPECT_FALSE(YorvuAction_Quit(e).Run()) << "no window 3";
    EXPECT_FALSE(YorvuAction_QuitNo(e).Run()) << "no window 3";
    EXPECT_EQ(AskedMode(), 0);
    AddWindow(4, {});
    ASSERT_TRUE(e.BuildExitPanel());
    DXPanel& window = *t.ui.FindPanel(ExitTestWindowId);
    for (bool worldReady : {false, true}) {
        e.player->combatMode = 1;
        t.ui.FocusPanel(4);
        ASSERT_TRUE(YorvuAction_Quit(e).Run());
        EXPECT_EQ(window.open, 1);
        EXPECT_EQ(window.active, 1);
        EXPECT_EQ(t.ui.FindPanel(4)->active, 0) << "in front of the others";
        EXPECT_EQ(e.player->combatMode, 0);
        EXPECT_EQ(AskedMode(), 5);
        e.clientState.SetWorldReady(worldReady);
        EXPECT_TRUE(YorvuAction_QuitNo(e).Run());
        EXPECT_EQ(window.open, 0);
        EXPECT_EQ(AskedMode(), worldReady ? 1 : 3);
    }
}

// "Exit" outside the world ends the main loop at once (its quit message,
// code 0) and sends nothing; in the world it closes the exit window, asks
// for mode 1 and sends exactly one quit request as its layout gives it.
TEST_F(ExitWindow, ExitEndsAtOnceOutsideTheWorldElseSendsOneQuitRequest)
{
    YorvuEngine& e = Engine();
    ByteWriter layout;
    layout.U32(7);                             // +12 reason 7
    layout.Text("direct dialog init", 1024);   // +16 text, zero-filled
    layout.U16(0).U16(0);                      // +1040 flag 0 (u16)
    layout.F32(-1.0f);                         // +1044 no logout countdown
    const MessageBytes quit = BuildMessage(2, layout);
    ASSERT_EQ(quit.size(), 1048u);
    const QuitRequest built = MakePlayerQuitRequest("direct dialog init", 0);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&built);
    EXPECT_EQ(quit, MessageBytes(at, at + sizeof built));

    std::string mismatch;
    ScriptedServerPeer peer;
    Accepted(peer).Ignore(1).Expect(2, ScriptedServerPeer::Exactly(quit, &mismatch));
    ASSERT_EQ(DropQuitMessage(), -1);
    ASSERT_TRUE(e.BuildExitPanel());
    DXPanel& window = *t.ui.FindPanel(ExitTestWindowId);
    YorvuAction_QuitYes& exit = dynamic_cast<YorvuAction_QuitYes&>(*window.buttons[2]->clickAction);

    // Not connected, then connected but on the character screen.
    EXPECT_TRUE(exit.Run());
    EXPECT_EQ(DropQuitMessage(), 0);
    Login(peer);
    EXPECT_TRUE(exit.Run());
    EXPECT_EQ(DropQuitMessage(), 0);

    e.clientState.SetEnteredWorld(true);
    window.open = 1;
    EXPECT_TRUE(exit.Run());
    EXPECT_EQ(DropQuitMessage(), -1) << "the game goes on until the server lets go";
    EXPECT_EQ(window.open, 0);
    EXPECT_EQ(AskedMode(), 1);
    ASSERT_TRUE(peer.Finish()) << mismatch;
    std::vector<MessageBytes> received;
    for (const PeerMessage& m : peer.Received()) {
        if (m.Id() != 1 && m.Id() != ExitTestLoginId)
            received.push_back(m.message);
    }
    EXPECT_EQ(received, std::vector<MessageBytes>{quit});
}

} // namespace
