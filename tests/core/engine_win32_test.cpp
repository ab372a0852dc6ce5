// The engine in this process: start-up, the frame, the input hand-over, the
// main loop's pacing and shutdown, on the real window and device.
#include "core/engine.h"
#include "support/writers/client_data_writer.h"
#include "core/error_reporter.h"
#include "environment/lighting/hdr.h"
#include "render/renderer.h"
#include "ui/input/dx_input.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "render/cursor.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Runs its tests on one engine that is started once for the suite. State left by one test is seen
// by the next, so tests put back what they change, and the test that closes the window has to come
// last.
class EngineTest : public ::testing::Test {
protected:
    // The folders, the settings file and the source pack must exist, and the current directory
    // must be engine_run, before Initialize runs. Its result is kept in started, since an
    // assertion here would not name the test that suffers.
    static void SetUpTestSuite()
    {
        fs::create_directories("engine_run/Log");
        fs::create_directories("engine_run/Save");
        std::ofstream("engine_run/protocol.cfg") << "scramble_key=k3Y.f0r+t3sts_0nly!\n"
                                                    "password_salt=t3st-salt-12\n"
                                                    "ticket_user_data=0a0b0c0d\n";
        WriteClientSourcePack("engine_run");
        fs::current_path("engine_run");
        started = Engine().Initialize(GetModuleHandleA(nullptr));
        // Boxes would block the run.
        ErrorReporter().errorBoxes = false;
    }
    static void TearDownTestSuite()
    {
        Engine().Shutdown();
        // The window's end posts the quit that ends the client's loop; this
        // program goes on, and a message box would take the quit and close.
        MSG quit;
        // Removes a waiting WM_QUIT without blocking if there is none.
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        fs::current_path("..");
    }
    // A failed start-up fails each test here, before its body touches engine pointers that may be
    // null.
    void SetUp() override { ASSERT_TRUE(started); }

    static HWND Window() { return static_cast<HWND>(Engine().renderer->window.handle); }

    static bool started;
};

bool EngineTest::started = false;

} // namespace

TEST_F(EngineTest, StartUpLeavesTheLoginScreenRequested)
{
    YorvuEngine& e = Engine();
    EXPECT_NE(e.renderer, nullptr);
    EXPECT_NE(e.device, nullptr);
    EXPECT_NE(e.input, nullptr);
    EXPECT_NE(e.alertList, nullptr);
    EXPECT_EQ(e.shadowMap, nullptr) << "no shadow map can be made yet";
    // Mode 3 is the state the later tests start from; HandOverTakesRequestsAndMouseLook requests
    // it again at its end.
    EXPECT_EQ(e.clientState.GetTakenScreenMode(), 3);
    EXPECT_FALSE(e.clientState.IsWorldReady());
    EXPECT_STREQ(ShaderMacroValue("DEF_MIP_FILTER"), "Linear");
    EXPECT_STREQ(ShaderMacroValue("DEF_MAG_FILTER"), "Linear");
    EXPECT_STREQ(ShaderMacroValue("HAS_SCENEDEPTH"), "1");
    EXPECT_TRUE(IsWindowVisible(Window()));
}

TEST_F(EngineTest, ConnectionEndFrameDoesNothingElse)
{
    YorvuEngine& e = Engine();
    // Both timer values are taken before the frame. Connection state 2 makes Frame reset the state
    // to 0 and return true before the timer advances, so the values must be unchanged afterwards.
    uint32_t ticks = e.frameTimer->totalMilliseconds;
    uint32_t frames = e.frameTimer->frameCount;
    e.clientState.SetConnectionState(2);
    EXPECT_TRUE(e.Frame());
    EXPECT_EQ(e.clientState.GetConnectionState(), 0);
    EXPECT_EQ(e.frameTimer->frameCount, frames);
    EXPECT_EQ(e.frameTimer->totalMilliseconds, ticks);
}

TEST_F(EngineTest, HandOverTakesRequestsAndMouseLook)
{
    YorvuEngine& e = Engine();
    // A request has no effect on the current mode until HandOverInput takes it. The mode it
    // replaces, 3 from start-up, is then found in previousMode.
    e.clientState.RequestScreenMode(1);
    e.HandOverInput();
    EXPECT_EQ(e.clientState.GetScreenMode(), 1);
    EXPECT_EQ(e.clientState.previousMode.load(), 3);

    // Right button held over the world: mouse-look, cursor held.
    e.interfaceTookMouse = false;
    // In this test 3 stands for a held button and 1 for a released one. Mouse-look shows as mode 2
    // on top of the taken mode 1, which is not lost and returns on release.
    e.input->mouse.right = 3;
    e.HandOverInput();
    EXPECT_EQ(e.clientState.GetScreenMode(), 2);
    EXPECT_TRUE(e.mouseHeld);
    EXPECT_FALSE(e.renderer->cursorShown);

    // Released: the taken mode (1) applies again and the cursor comes back.
    e.input->mouse.right = 1;
    e.HandOverInput();
    EXPECT_EQ(e.clientState.GetScreenMode(), 1);
    EXPECT_FALSE(e.mouseHeld);
    EXPECT_TRUE(e.renderer->cursorShown);

    // The interface holding the mouse keeps mode 1.
    e.interfaceTookMouse = true;
    // The middle button is held here, but with interfaceTookMouse set the hand-over does not go to
    // mode 2.
    e.input->mouse.middle = 3;
    e.HandOverInput();
    EXPECT_EQ(e.clientState.GetScreenMode(), 1);
    // The button and the flag are put back by hand, because the engine is shared with the tests
    // that follow.
    e.input->mouse.middle = 1;
    e.interfaceTookMouse = false;

    e.clientState.RequestScreenMode(3);
    e.HandOverInput();
    EXPECT_EQ(e.clientState.GetScreenMode(), 3);
}

TEST_F(EngineTest, DeactivationClearsEveryKeyState)
{
    YorvuEngine& e = Engine();
    // SendMessageA returns after the window procedure has handled the message, so the key state
    // can be checked at once, without running a frame.
    SendMessageA(Window(), WM_KEYDOWN, 'W', 0);
    EXPECT_EQ(e.keyStates['W'], 1);
    // Minimised while inactive is still an activation: only a whole 0
    // deactivates.
    SendMessageA(Window(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
    EXPECT_TRUE(e.windowActive);
    // Here the whole parameter is 0: the window goes inactive, the input device is given up, and
    // the mouse button and the held W are released, so no key stays stuck while the window is
    // away.
    SendMessageA(Window(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(e.windowActive);
    EXPECT_FALSE(e.input->acquired);
    EXPECT_EQ(MouseReleased, e.input->mouse.left);
    for (uint8_t state : e.keyStates)
        ASSERT_EQ(state, 0);
    // Activates the window again for the tests that follow.
    SendMessageA(Window(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(e.windowActive);
}

TEST_F(EngineTest, StartUpMakesThePointerRecordTheMouseAndTheKeyNames)
{
    YorvuEngine& e = Engine();
    ASSERT_NE(e.renderer->cursor, nullptr);
    EXPECT_STREQ("cursor", e.renderer->cursor->name.c_str());
    EXPECT_EQ(32.0f, e.renderer->cursor->rectangle[2]);
    EXPECT_EQ(32.0f, e.renderer->cursor->rectangle[3]);
    ASSERT_NE(e.input, nullptr);
    EXPECT_EQ(static_cast<void*>(Window()), e.input->window);
    EXPECT_EQ(1, e.input->mouse.clientCoordinates) << "windowed: not exclusive";
    EXPECT_STREQ("a", e.keyNames.GetName('A').c_str());
    EXPECT_EQ('A', e.keyNames.Character('A', true));
    EXPECT_STREQ("NEnt", e.keyNames.GetName(58).c_str());
}

TEST_F(EngineTest, TheFramePollsTheMouseIntoThePointerRecordAndAdvancesTheKeys)
{
    YorvuEngine& e = Engine();
    // The window is brought to the front first, so that the polled mouse belongs to it.
    SetForegroundWindow(Window());
    POINT corner = {0, 0};
    // SetCursorPos takes screen coordinates. Converting the client corner first makes the offsets
    // 30 and 40 come out as client coordinates, wherever the window stands and however thick its
    // frame is.
    ClientToScreen(Window(), &corner);
    ASSERT_TRUE(SetCursorPos(corner.x + 30, corner.y + 40));
    ASSERT_TRUE(e.Frame());
    EXPECT_EQ(30, e.input->mouse.x);
    EXPECT_EQ(40, e.input->mouse.y);
    EXPECT_EQ(30, e.renderer->cursor->pointerX);
    EXPECT_EQ(-40, e.renderer->cursor->pointerY) << "kept negated";

    // The message alone does not change the key table; the next Frame turns it into a state and an
    // edge. One frame later the edge is gone, and the release makes an edge of its own.
    SendMessageA(Window(), WM_KEYDOWN, 'W', 0);
    ASSERT_TRUE(e.Frame());
    EXPECT_EQ(KeyNameTable::StateDown, e.keyNames.states['W']);
    EXPECT_EQ(KeyNameTable::EdgePressed, e.keyNames.edges['W']);
    ASSERT_TRUE(e.Frame());
    EXPECT_EQ(0, e.keyNames.edges['W']) << "the edge lasts one frame";
    SendMessageA(Window(), WM_KEYUP, 'W', 0);
    ASSERT_TRUE(e.Frame());
    EXPECT_EQ(KeyNameTable::StateUp, e.keyNames.states['W']);
    EXPECT_EQ(KeyNameTable::EdgeReleased, e.keyNames.edges['W']);
}

TEST_F(EngineTest, FrameSwitchesTheHdrStageByItsOptionAndGivesItTheHourOfDay)
{
    YorvuEngine& e = Engine();
    // A local stage replaces the renderer's own, so that ready and enabled can be set freely. The
    // renderer's pointer must be put back before this function returns, or it would point to a
    // dead local.
    DXHdr stage;
    DXHdr* const own = e.renderer->hdr;
    e.renderer->hdr = &stage;
    const bool savedOption = e.options.hdr;
    // 3000 real seconds after the epoch are 27000 game seconds: 07:30.
    e.gameClock.SetTime(YGameClock::Epoch + 3000);
    struct Case {
        bool option;
        // In the table, after is 1 just when the option is on and ready is 1; the value before has
        // no influence.
        uint8_t ready, before, after;
    };
    const Case cases[] = {
        {true, 1, 0, 1},   // on when able to
        {true, 0, 0, 0},   // not ready: stays off
        {true, 0, 1, 0},   // not ready (targets missing after a failed reset): off
        {false, 1, 1, 0},  // off with the option
        {false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        e.options.hdr = c.option;
        stage.ready = c.ready;
        stage.enabled = c.before;
        // A value no frame time can have, so the check below fails unless the frame writes the
        // field.
        stage.elapsedTime = -1.0f;
        // EXPECT rather than ASSERT: a failure must not leave the function before the option and
        // the stage are restored.
        EXPECT_TRUE(e.Frame());
        EXPECT_EQ(stage.enabled, c.after) << c.option << " " << int(c.ready) << " " << int(c.before);
        EXPECT_EQ(stage.elapsedTime, e.frameTimer->frameSeconds);
        EXPECT_EQ(stage.hour, 7.5f);
    }
    e.options.hdr = savedOption;
    e.renderer->hdr = own;
}

TEST_F(EngineTest, MainLoopRunsAtMostAbout100FramesASecond)
{
    YorvuEngine& e = Engine();
    HWND window = Window();
    // Run the loop for a while, then close the window like a player would.
    std::thread closer([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    auto start = std::chrono::steady_clock::now();
    uint32_t before = e.frameTimer->totalMilliseconds;
    EXPECT_TRUE(e.MainLoop());
    closer.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The close comes after 2.5 seconds; the lower limit of 2.0 leaves some room and still spans a
    // full second of frame counting.
    EXPECT_GE(seconds, 2.0);
    EXPECT_GT(e.frameTimer->totalMilliseconds, before);
    // The last full second's count; a loaded machine may run far fewer frames, never more.
    EXPECT_GT(e.frameTimer->framesPerSecond, 0u);
    // One frame above 100 is allowed for.
    EXPECT_LE(e.frameTimer->framesPerSecond, 101u);
    EXPECT_FALSE(IsWindow(window)) << "closing the window destroys it";
}
