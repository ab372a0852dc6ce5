// The DirectInput mouse of the system, made and acquired on a real window,
// and its two creation failures.
#include "ui/input/dx_input.h"

#include "platform/test_window.h"
#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Runs the system's DirectInput mouse through its whole life on a real window: creation,
// activation, two polls around set cursor positions, deactivation and release. A second test
// covers the two ways creation fails.
TEST(DirectInputMouse, IsMadeAcquiredAndPolledOnTheGameWindow)
{
    TestWindow window(320, 240);
    ASSERT_NE(window.Handle(), nullptr);
    // The activation below counts on this window being in the foreground, so it is raised and its
    // messages are handled first.
    SetForegroundWindow(window.Handle());
    window.PumpMessages();
    ReportCapture reports;
    DXInput input;
    ASSERT_TRUE(input.Create(window.Handle(), GetModuleHandleA(nullptr), false));
    EXPECT_TRUE(reports.Take().empty());
    EXPECT_EQ(320, input.clientWidth);
    EXPECT_EQ(240, input.clientHeight);
    EXPECT_EQ(1, input.mouse.clientCoordinates);
    input.OnActivate();
    EXPECT_TRUE(input.acquired) << "a foreground window's mouse";

    // The cursor read in client coordinates.
    POINT corner = {0, 0};
    ClientToScreen(window.Handle(), &corner);
    ASSERT_TRUE(SetCursorPos(corner.x + 50, corner.y + 60));
    input.PollMouse();
    EXPECT_EQ(50, input.mouse.x);
    EXPECT_EQ(60, input.mouse.y);
    EXPECT_EQ(corner.x + 50, input.mouse.lastX);
    // The movement is measured from the poll before: from (50, 60) to (70, 40) gives 20 and -20.
    ASSERT_TRUE(SetCursorPos(corner.x + 70, corner.y + 40));
    input.PollMouse();
    EXPECT_EQ(20, input.mouse.dx);
    EXPECT_EQ(-20, input.mouse.dy);
    EXPECT_EQ(MouseUp, input.mouse.left);

    input.OnDeactivate();
    EXPECT_FALSE(input.acquired);
    // No button was down, yet deactivation leaves the released state rather than MouseUp.
    EXPECT_EQ(MouseReleased, input.mouse.left);
    input.Release();
    input.OnActivate();
    EXPECT_FALSE(input.acquired) << "no device after the release";
}

TEST(DirectInputMouse, CreationFailuresAreReported)
{
    ReportCapture reports;
    {
        // No program instance: DirectInput itself is refused.
        TestWindow window(64, 64);
        DXInput input;
        EXPECT_FALSE(input.Create(window.Handle(), nullptr, false));
        EXPECT_EQ(std::vector<std::string>{"Create Input Device Failed!"}, reports.Take());
        // The window is kept even though creation failed.
        EXPECT_EQ(static_cast<void*>(window.Handle()), input.window);
    }
    // No window: the mouse cannot be made.
    DXInput input;
    EXPECT_FALSE(input.Create(nullptr, GetModuleHandleA(nullptr), false));
    EXPECT_EQ(std::vector<std::string>{"Create Mouse Failed!"}, reports.Take());
    // Polling without a mouse must do nothing and leave the input unacquired.
    input.PollMouse();
    EXPECT_FALSE(input.acquired);
}

} // namespace
