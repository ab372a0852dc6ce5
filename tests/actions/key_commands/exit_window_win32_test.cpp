// The exit and help windows in the running client: Escape opens the exit
// window, which the player sees; its buttons, clicked with the mouse,
// return to the game, quit (the main loop's end outside the server's world)
// and log out to the login window; a help page opens the checked address.
#include "actions/key_commands/key_commands_fixture.h"

#include "sample_world/sample_world.h"

namespace {

constexpr int32_t ExitMenuId = 3;
constexpr int32_t HelpMenuId = 11;

uint32_t ExitRgb(uint32_t argb) { return argb & 0xFFFFFFu; }

std::vector<std::string> openedPages;
bool RecordOpenedPage(const char* address)
{
    openedPages.push_back(address);
    return true;
}

} // namespace

// The steps of the exit window's tests, reaching the fixture's frame and
// mouse; never a fixture of its own (the suite's client is KeyCommands').
struct ExitMenuSteps : KeyCommands {
    // A real click on a window's button: the cursor on it, pressed in one
    // frame, released in the next (a button acts on its release). The
    // main loop's quit message, when a frame posted one, is taken off the
    // queue before the next frame's pump: its exit code, -1 when none.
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
    static DXPanel& ExitMenu() { return *Engine().renderer->ui->FindPanel(ExitMenuId); }
    // Escape, then the frames until the exit window is open in mode 5.
    static bool EscapeOpensTheMenu()
    {
        Press(VK_ESCAPE);
        return StepsUntil([] { return ExitMenu().open == 1 && Engine().clientState.GetTakenScreenMode() == 5; },
                          [] { RunFrame(); });
    }
    static void ClickSwitch(const DXSwitch& toggle)
    {
        const DXRect& s = toggle.drawRect;
        mouse->cursorX = static_cast<int32_t>((s.left + s.right) / 2.0f);
        mouse->cursorY = static_cast<int32_t>((s.top + s.bottom) / 2.0f);
        Frames(2);
        mouse->Press(MouseOffsetButton0);
        RunFrame();
        mouse->Release(MouseOffsetButton0);
        Frames(2);
    }
};

using Steps = ExitMenuSteps;

TEST_F(KeyCommands, ExitWindowOpensOnEscapeIsSeenAndReturnToGameClosesIt)
{
    YorvuEngine& e = Engine();
    ASSERT_NE(e.renderer->ui->FindPanel(ExitMenuId), nullptr);
    const WindowsClosed closed;
    DXPanel& menu = Steps::ExitMenu();
    ASSERT_EQ(menu.open, 0);
    ASSERT_TRUE(Steps::EscapeOpensTheMenu());
    EXPECT_EQ(menu.active, 1) << "in front";

    // The player sees it: its art below the buttons, a button's face.
    int32_t width = 0;
    const std::vector<uint32_t> shot = CaptureEngineFrame("exit_window_open.png", width);
    const DXRect& r = menu.windowRect;
    const float x = (r.left + r.right) / 2.0f;
    const float below = r.bottom - 12.0f;
    EXPECT_TRUE(PixelNear(PixelAt(shot, width, x, below), ExitRgb(SampleExitPanelColour), 40))
        << PixelRgb(PixelAt(shot, width, x, below));
    const DXRect& logout = menu.buttons[3]->drawRect;
    const float bx = logout.left + 8.0f, by = (logout.top + logout.bottom) / 2.0f;
    EXPECT_TRUE(PixelNear(PixelAt(shot, width, bx, by), ExitRgb(SampleButtonColour), 40))
        << PixelRgb(PixelAt(shot, width, bx, by));

    EXPECT_EQ(Steps::ClickButton(menu, 4), -1);
    EXPECT_EQ(menu.open, 0) << "Return To Game";
    EXPECT_EQ(e.clientState.GetTakenScreenMode(), 1);
    EXPECT_NE(e.world, nullptr);
}

// Outside the server's world, "Exit" ends the main loop at once: its quit
// message, exit code 0.
TEST_F(KeyCommands, ExitWindowExitOutsideTheServersWorldEndsTheMainLoop)
{
    YorvuEngine& e = Engine();
    const WindowsClosed closed;
    ASSERT_FALSE(e.clientState.HasEnteredWorld());
    ASSERT_TRUE(Steps::EscapeOpensTheMenu());
    EXPECT_EQ(Steps::ClickButton(Steps::ExitMenu(), 2), 0);
    Steps::ExitMenu().Close();
    e.clientState.RequestScreenMode(1);
    RunFrame();
}

// The help window, opened by the control bar's Help switch: "Get Help"
// opens the help desk on the web host setting, built as an https address;
// a hostile setting opens nothing.
TEST_F(KeyCommands, ExitWindowHelpPagesOpenOnlyTheCheckedAddress)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const WindowsClosed closed(6);
    DXPanel* help = ui.FindPanel(HelpMenuId);
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->linkedSwitch, nullptr);
    const YTextLong savedHost = e.webHost;
    e.openWebPage = RecordOpenedPage;
    const struct {
        const char* host;
        const char* opened;  // null: nothing
    } cases[] = {
        {"www.example.com", "https://www.example.com/helpdesk"},
        {"C:\\Windows\\System32\\calc.exe", nullptr},
        {"https://evil.example", nullptr},
        {"evil.example/x", nullptr},
        {"www.example.com -x", nullptr},
    };
    for (const auto& c : cases) {
        e.webHost = c.host;
        openedPages.clear();
        Steps::ClickSwitch(*help->linkedSwitch);
        ASSERT_EQ(help->open, 1) << c.host;
        EXPECT_EQ(Steps::ClickButton(*help, 1), -1) << c.host;
        EXPECT_EQ(help->open, 0) << c.host;
        EXPECT_EQ(help->linkedSwitch->state, 0) << c.host;
        EXPECT_EQ(openedPages, c.opened != nullptr ? std::vector<std::string>{c.opened} : std::vector<std::string>{})
            << c.host;
    }
    e.openWebPage = nullptr;
    e.webHost = savedHost;
    ASSERT_TRUE(CursorOverTheWorld());
}

// "Logout": the next frame closes the connection and the client is back
// at the login window without a world. The next test enters the offline
// world again.
TEST_F(KeyCommands, ExitWindowLogoutReturnsToTheLoginWindow)
{
    YorvuEngine& e = Engine();
    const WindowsClosed closed;
    ASSERT_TRUE(Steps::EscapeOpensTheMenu());
    EXPECT_EQ(Steps::ClickButton(Steps::ExitMenu(), 3), -1);
    EXPECT_TRUE(StepsUntil([&e] { return e.world == nullptr; }, [] { RunFrame(); }));
    DXPanel* login = e.renderer->ui->FindPanel(1);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->open, 1) << "the login window";
    EXPECT_FALSE(e.clientState.HasEnteredWorld());
}
