// Quitting from the world in the running client, online against the
// scripted server peer: Escape opens the exit window, a mouse click on
// "Exit" sends the quit request the peer reads byte for byte, and the game
// goes on until the server answers with the logoff dialog; its "Log off now"
// clicked sends the dialog's quit request and ends the main loop with exit
// code 0.
#include "actions/key_commands/key_commands_fixture.h"

namespace quit_test {

constexpr int32_t ExitWindowId = 3;
constexpr int32_t PlayerDialogId = 12;
constexpr size_t ExitButton = 2;
constexpr size_t LogOffNowButton = 3;
// Message 138: the player dialog with the wide button, the logoff value.
constexpr uint32_t WideButtonKind = 6;
constexpr int32_t LogoffValue = 2;

// The quit request as the exit window's "Exit" lays it out.
MessageBytes ExitQuitRequest()
{
    ByteWriter layout;
    layout.U32(7);                            // +12 reason 7
    layout.Text("direct dialog init", 1024);  // +16 text, zero-filled
    layout.U16(0).U16(0);                     // +1040 flag 0, +1042 zero
    layout.F32(-1.0f);                        // +1044 no logout countdown
    return BuildMessage(2, layout);
}

// The quit request of the logoff dialog's leave button: flag 1 and what is
// left of the 30-second countdown; every other byte as the layout gives it.
bool IsDialogQuitRequest(const MessageBytes& m)
{
    if (m.size() != 1048)
        return false;
    float left = 0.0f;
    std::memcpy(&left, m.data() + 1044, 4);
    ByteWriter layout;
    layout.U32(7).Text("direct from dialog", 1024).U16(1).U16(0).F32(left);
    return m == BuildMessage(2, layout) && left > 0.0f && left <= 30.0f;
}

// The steps reaching the fixture's frame and mouse; never a fixture of its
// own (the suite's client is KeyCommands').
struct QuitSteps : KeyCommands {
    // A real click on a window's button: the cursor on it, pressed in one
    // frame, released in the next. The quit message a frame posted is taken
    // off the queue before the next frame's pump: its exit code, -1 when
    // none.
    static int32_t ClickButton(const DXPanel& window, size_t index)
    {
        const DXRect& r = window.buttons[index]->drawRect;
        mouse->cursorX = static_cast<int32_t>((r.left + r.right) / 2.0f);
        mouse->cursorY = static_cast<int32_t>((r.top + r.bottom) / 2.0f);
        int32_t quit = FrameTakingQuit();
        mouse->Press(MouseOffsetButton0);
        quit = std::max(quit, FrameTakingQuit());
        mouse->Release(MouseOffsetButton0);
        quit = std::max(quit, FrameTakingQuit());
        return std::max(quit, FrameTakingQuit());
    }
    static int32_t FrameTakingQuit()
    {
        RunFrame();
        MSG message;
        if (!PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            return -1;
        return static_cast<int32_t>(message.wParam);
    }
};

// What the quit leaves behind in the suite's client, put back at the end:
// the connection state the leave button sets and the logoff countdown.
class QuitUndone {
public:
    QuitUndone() = default;
    ~QuitUndone()
    {
        YorvuEngine& e = Engine();
        e.clientState.SetConnectionState(YClientState::ConnectionNormal);
        if (e.player != nullptr)
            e.player->logoutTimer = -1.0f;
        if (DXPanel* dialog = e.renderer->ui->FindPanel(PlayerDialogId))
            dialog->Close();
        e.clientState.RequestScreenMode(1);
    }
    QuitUndone(const QuitUndone&) = delete;
    QuitUndone& operator=(const QuitUndone&) = delete;
};

} // namespace quit_test

TEST_F(KeyCommands, QuitFromTheWorldSendsTheQuitRequestAndTheServersLogoffEndsTheMainLoop)
{
    using namespace quit_test;
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const MessageBytes exitQuit = ExitQuitRequest();
    ASSERT_EQ(exitQuit.size(), 1048u);

    std::string mismatch;
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id) {
        if (id != 2)
            peer.Ignore(id);
    }
    peer.Timeout(HangGuardMs)
        .Expect(2, ScriptedServerPeer::Exactly(exitQuit, &mismatch))
        .Send(BuildMessage(138, ByteWriter().U32(WideButtonKind).I32(LogoffValue)))
        .Expect(2, IsDialogQuitRequest);
    const QuitUndone undone;
    const WindowsClosed closed;
    PeerSession session(peer, true);
    ASSERT_TRUE(session.connected);
    ASSERT_TRUE(e.clientState.HasEnteredWorld());
    ASSERT_FALSE(e.options.offlineMode) << "the peer's online world";

    // Escape opens the exit window in the exit-menu mode.
    DXPanel* exitWindow = ui.FindPanel(ExitWindowId);
    ASSERT_NE(exitWindow, nullptr);
    ASSERT_EQ(exitWindow->open, 0);
    Press(VK_ESCAPE);
    ASSERT_TRUE(StepsUntil(
        [&] { return exitWindow->open == 1 && e.clientState.GetTakenScreenMode() == 5; }, [] { RunFrame(); }));

    // "Exit": the window closes, the world mode returns, the quit request
    // goes out and the game goes on.
    EXPECT_EQ(QuitSteps::ClickButton(*exitWindow, ExitButton), -1) << "the game goes on until the server lets go";
    EXPECT_EQ(exitWindow->open, 0);
    EXPECT_EQ(e.clientState.GetTakenScreenMode(), 1);

    // The server's answer: the logoff dialog with its countdown.
    DXPanel* dialog = ui.FindPanel(PlayerDialogId);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(StepsUntil([dialog] { return dialog->open == 1; }, [] { RunFrame(); }))
        << "message 138 after the quit request; " << mismatch;
    ASSERT_GT(dialog->buttons.size(), LogOffNowButton);
    EXPECT_EQ(dialog->buttons[LogOffNowButton]->visible, 1);
    EXPECT_GT(e.player->logoutTimer, 0.0f);

    // "Log off now": the main loop's quit message, exit code 0.
    EXPECT_EQ(QuitSteps::ClickButton(*dialog, LogOffNowButton), 0);
    EXPECT_EQ(dialog->open, 0);
    EXPECT_EQ(e.clientState.GetConnectionState(), YClientState::ConnectionQuitSent);
    ASSERT_TRUE(peer.Finish()) << mismatch;

    std::vector<MessageBytes> quits;
    for (const PeerMessage& m : peer.Received()) {
        if (m.Id() == 2)
            quits.push_back(m.message);
    }
    ASSERT_EQ(quits.size(), 2u);
    EXPECT_EQ(quits[0], exitQuit);
    EXPECT_TRUE(IsDialogQuitRequest(quits[1]));
}
