// The mouse poll fed by a scripted record stream: button states a frame at
// a time, the wheel, the cursor and its movement, the peak movement, and
// activation, deactivation and a lost device.
#include "ui/input/dx_input.h"

#include "support/client/scripted_mouse.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The cursor at (400, 300) on a screen with the client area at (100, 50),
// the clock at ten seconds.
std::unique_ptr<ScriptedMouse> PlacedMouse()
{
    auto mouse = std::make_unique<ScriptedMouse>();
    mouse->cursorX = 400;
    mouse->cursorY = 300;
    mouse->clientLeft = 100;
    mouse->clientTop = 50;
    mouse->now = 10.0f;
    return mouse;
}

struct MouseTest : ::testing::Test {
    void Create(bool exclusive = false)
    {
        auto source = PlacedMouse();
        mouse = source.get();
        input.UseMouse(std::move(source), 640, 480, exclusive);
    }
    void Poll(float seconds = 0.0f)
    {
        mouse->now += seconds;
        input.PollMouse();
    }
    DXInput input;
    ScriptedMouse* mouse = nullptr;
};

TEST_F(MouseTest, AtMostOneButtonChangeIsTakenAPoll)
{
    Create();
    ASSERT_TRUE(input.acquired);
    EXPECT_EQ(MouseReleased, input.mouse.left) << "a new record reads every button released";
    // A click within one frame, then a right press.
    mouse->Press(MouseOffsetButton0);
    mouse->Move();
    mouse->Release(MouseOffsetButton0);
    mouse->Press(MouseOffsetButton1);
    struct Expected {
        int32_t left, right, middle;
    } frames[] = {
        {MousePressed, MouseUp, MouseUp},  // the press, reading stops there
        {MouseReleased, MouseUp, MouseUp}, // the move is skipped, the release taken
        {MouseUp, MousePressed, MouseUp},
        {MouseUp, MouseHeld, MouseUp},
        {MouseUp, MouseHeld, MouseUp},
    };
    for (const Expected& e : frames) {
        Poll();
        EXPECT_EQ(e.left, input.mouse.left);
        EXPECT_EQ(e.right, input.mouse.right);
        EXPECT_EQ(e.middle, input.mouse.middle);
    }
    // A press of a held button and a release of an up one change nothing.
    mouse->Press(MouseOffsetButton1);
    mouse->Release(MouseOffsetButton2);
    Poll();
    EXPECT_EQ(MouseHeld, input.mouse.right);
    Poll();
    EXPECT_EQ(MouseUp, input.mouse.middle);
}

TEST_F(MouseTest, WheelNotchesBeforeAPressAddUpInItsFrame)
{
    Create();
    mouse->Wheel(120);
    mouse->Wheel(120);
    mouse->Press(MouseOffsetButton2);
    mouse->Wheel(-120);
    Poll();
    EXPECT_EQ(240, input.mouse.wheel);
    EXPECT_EQ(MousePressed, input.mouse.middle);
    Poll();
    EXPECT_EQ(-120, input.mouse.wheel);
    EXPECT_EQ(120, input.mouse.totalWheel);
    Poll();
    EXPECT_EQ(0, input.mouse.wheel);
}

TEST_F(MouseTest, TheCursorIsInClientCoordinatesUnlessExclusive)
{
    Create();
    EXPECT_EQ(300, input.mouse.x) << "where the cursor was at creation";
    EXPECT_EQ(1, input.mouse.clientCoordinates);
    EXPECT_EQ(624, input.mouse.maximumX);
    EXPECT_EQ(464, input.mouse.maximumY);
    EXPECT_EQ(100, input.mouse.values[1]);
    mouse->cursorX = 410;
    mouse->cursorY = 280;
    Poll();
    EXPECT_EQ(310, input.mouse.x);
    EXPECT_EQ(230, input.mouse.y);
    EXPECT_EQ(10, input.mouse.dx);
    EXPECT_EQ(-20, input.mouse.dy);
    EXPECT_EQ(410, input.mouse.lastX) << "the last position stays on the screen";

    Create(true);
    mouse->cursorX = 420;
    Poll();
    EXPECT_EQ(420, input.mouse.x) << "screen coordinates";
    EXPECT_EQ(0, input.mouse.clientCoordinates);

    // Mouse-look puts the cursor back to the centre after each poll.
    input.mouse.recentre = 1;
    mouse->cursorX = 330;
    mouse->cursorY = 230;
    Poll();
    EXPECT_EQ(10, input.mouse.dx);
    EXPECT_EQ(-10, input.mouse.dy);
    EXPECT_EQ(320, input.mouse.x);
    EXPECT_EQ(320, mouse->cursorX);
    EXPECT_EQ(240, mouse->cursorY);
}

TEST_F(MouseTest, ThePeakKeepsTheStrongestMoveOfItsAxisForAQuarterSecond)
{
    Create();
    Poll();
    struct Step {
        int32_t dx, dy;
        float seconds;
        float peakX, peakY;
    } steps[] = {
        {30, 5, 0.1f, 30.0f, 0.0f},    // sideways flick
        {10, 2, 0.1f, 30.0f, 0.0f},    // weaker: kept
        {-12, 3, 0.1f, 30.0f, 0.0f},   // 0.2 s after the peak: kept
        {0, 0, 0.1f, 0.0f, 0.0f},      // 0.3 s: gone
        {4, -40, 0.05f, 0.0f, -40.0f}, // mostly up
        {50, 0, 0.05f, 50.0f, 0.0f},   // stronger sideways takes over
    };
    for (const Step& s : steps) {
        mouse->cursorX += s.dx;
        mouse->cursorY += s.dy;
        Poll(s.seconds);
        EXPECT_EQ(s.peakX, input.mouse.peakX) << s.dx << "," << s.dy;
        EXPECT_EQ(s.peakY, input.mouse.peakY) << s.dx << "," << s.dy;
    }
}

TEST_F(MouseTest, LeavingTheWindowReleasesTheButtonsAndComingBackDropsWhatWaited)
{
    Create();
    mouse->Press(MouseOffsetButton0);
    Poll();
    Poll();
    EXPECT_EQ(MouseHeld, input.mouse.left);
    input.OnDeactivate();
    EXPECT_FALSE(input.acquired);
    EXPECT_EQ(MouseReleased, input.mouse.left);
    mouse->Press(MouseOffsetButton1);  // clicks while away
    mouse->cursorX += 50;
    Poll();
    EXPECT_EQ(MouseUp, input.mouse.left);
    EXPECT_EQ(0, input.mouse.dx) << "nothing is read while not acquired";
    input.OnActivate();
    EXPECT_TRUE(input.acquired);
    EXPECT_TRUE(mouse->buffer.empty()) << "thrown away";
    Poll();
    EXPECT_EQ(MouseUp, input.mouse.right);
    EXPECT_EQ(50, input.mouse.dx);
}

TEST_F(MouseTest, ALostDeviceIsAcquiredAgainNeverPolledWhileLost)
{
    Create();
    mouse->lost = true;
    mouse->acquirable = false;
    Poll();
    EXPECT_FALSE(input.acquired);
    const int readsAfterLoss = mouse->reads;
    for (int frame = 0; frame < 3; ++frame) {
        input.OnActivate();  // the frame offers it while the window is active
        Poll();
    }
    EXPECT_EQ(readsAfterLoss, mouse->reads) << "not read while it cannot be acquired";
    mouse->acquirable = true;
    mouse->Press(MouseOffsetButton0);  // arrived while lost: dropped
    input.OnActivate();
    EXPECT_TRUE(input.acquired);
    Poll();
    EXPECT_EQ(MouseUp, input.mouse.left);
    mouse->Press(MouseOffsetButton0);
    Poll();
    EXPECT_EQ(MousePressed, input.mouse.left);

    // A device that cannot be acquired at creation is taken later.
    DXInput later;
    auto source = PlacedMouse();
    ScriptedMouse* scripted = source.get();
    scripted->acquirable = false;
    later.UseMouse(std::move(source), 640, 480, false);
    EXPECT_FALSE(later.acquired);
    scripted->acquirable = true;
    later.OnActivate();
    EXPECT_TRUE(later.acquired);
}

} // namespace
