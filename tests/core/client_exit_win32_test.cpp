// The client program left through its exit window: started for offline play
// in the sample world, the Escape key pressed into its window opens the exit
// window, and a click of the system's mouse on "Exit" ends the process with
// exit code 0, its log closed and every line of it whole. What the desktop
// shows of the window is kept as client_exit_*.png in the test's folder.
#include "support/client/client_process.h"
#include "support/client/engine_frames.h"
#include "support/client/pixel_checks.h"
#include "support/client/sample_world_client.h"
#include "support/client/window_capture.h"
#include "support/test_paths.h"
#include "sample_world/sample_world.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool WaitUntil(const std::function<bool()>& condition, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
}

void SendMouse(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void SendKey(WORD vk, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

bool Near(uint32_t pixel, uint32_t argb) { return PixelNear(pixel, argb & 0xFFFFFF, 24); }

bool IsButton(uint32_t pixel)
{
    return Near(pixel, SampleButtonColour) || Near(pixel, SampleButtonHovered) || Near(pixel, SampleButtonPressed);
}

// The client's log file in the folder's Log folder; empty when none.
fs::path LogFile(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder / "Log")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("client_", 0) == 0 && entry.path().extension() == ".log")
            return entry.path();
    }
    return {};
}

// Whether no handle holds the file open any more: it opens without sharing.
bool OpensAlone(const fs::path& file)
{
    HANDLE handle = CreateFileA(file.string().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
}

} // namespace

TEST(ClientExit, EscapeAndTheExitButtonEndTheProcessWithItsLogComplete)
{
    const fs::path folder = fs::current_path() / "client_exit_run";
    std::string error;
    ASSERT_TRUE(WriteSampleWorld(folder.string(), error)) << error;

    ClientProcess client(TestPath("YORVU_CLIENT_EXE"), folder.string(), "-offline");
    ASSERT_TRUE(client.Started());
    ASSERT_TRUE(client.WaitForWindow(HangGuardMs)) << client.ReadLog();
    HWND window = static_cast<HWND>(client.Window());
    int32_t width = 0, height = 0;
    ASSERT_TRUE(client.WindowClientSize(width, height));
    // The world has taken over from the loading screen once the player's
    // entry is logged.
    ASSERT_TRUE(WaitUntil([&] { return client.ReadLog().find("Entering Yorvu as: ") != std::string::npos; },
                          HangGuardMs / 1000))
        << client.ReadLog();

    // The exit window at the default interface scale: 256 square, centred,
    // its bottom edge at the middle of the screen; "Exit", its third button
    // (32 high, 38 apart, the first 16 below the top), 164 above the middle.
    const int32_t cx = width / 2, cy = height / 2;
    // The art is looked at clear of the cursor, which rests at the middle.
    const int32_t panelX = cx - 100, panelY = cy - 20, exitY = cy - 256 + 16 + 2 * 38 + 16;
    WindowPicture shown;
    // The exit window's art and its Exit button in the colour (any of the
    // button's when 0).
    auto exitButtonShows = [&](uint32_t argb) {
        if (GetForegroundWindow() != window)
            SetForegroundWindow(window);
        return CaptureWindow(window, TestPath("YORVU_SCREEN_GRAB"), "client_exit_grab.bin", shown) &&
               Near(shown.At(panelX, panelY), SampleExitPanelColour) &&
               (argb == 0 ? IsButton(shown.At(cx, exitY)) : Near(shown.At(cx, exitY), argb));
    };
    // A slow frame misses a key pressed and released between two frames:
    // Escape is held until the window shows, and pressed again when it went
    // down before the world's first frame.
    const bool opened = WaitUntil(
        [&] {
            SetForegroundWindow(window);
            SendKey(VK_ESCAPE, 0);
            const bool seen = WaitUntil([&] { return exitButtonShows(0); }, 10);
            SendKey(VK_ESCAPE, KEYEVENTF_KEYUP);
            return seen;
        },
        HangGuardMs / 1000);
    SavePicture(shown, "client_exit_menu.png");
    ASSERT_TRUE(opened) << "no exit window; its art shows " << PixelRgb(shown.At(panelX, panelY)) << ", its Exit button "
                        << PixelRgb(shown.At(cx, exitY)) << "\n"
                        << client.ReadLog();

    // The system's cursor on "Exit" until the button shows it, the left
    // button held until the button shows pressed, then released.
    POINT at = {cx, exitY};
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
    EXPECT_TRUE(WaitUntil([&] { return exitButtonShows(SampleButtonHovered); }, HangGuardMs / 1000))
        << PixelRgb(shown.At(cx, exitY));
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(WaitUntil([&] { return exitButtonShows(SampleButtonPressed); }, HangGuardMs / 1000))
        << PixelRgb(shown.At(cx, exitY));
    SavePicture(shown, "client_exit_pressed.png");
    SendMouse(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(client.WaitForExit(HangGuardMs), 0);

    // The log: closed, begun with its first line, every line whole, the
    // offline world's entry in it and nothing reported from start to end.
    const fs::path log = LogFile(folder);
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(OpensAlone(log)) << log;
    const std::string text = client.ReadLog();
    EXPECT_EQ(text.rfind("// Log File Created At: ", 0), 0u) << text;
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last line is whole:\n" << text;
    const std::vector<std::string> lines = ClientLogTexts(folder.string());
    for (const char* milestone : {"Command Line: Offline Play", "World loaded"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), milestone), lines.end()) << milestone << "\n" << text;
    for (const std::string& line : lines)
        EXPECT_FALSE(IsUnexpectedReport(line)) << line;
}
