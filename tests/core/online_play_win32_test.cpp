// The client program online against the sample server: the server (a native
// program of the host, which Wine starts as it starts any program) writes the
// client's settings into a working folder that holds the sample world and
// listens on the client's port, at a loopback address of its own so that a
// second server on the machine holds no port it needs; the client started
// there is driven by the system's mouse: "Play Peace (PvE)" at the login
// window, "Enter Yorvu" at the character screen. What the desktop shows of
// the window is kept as online_*.png in the test's folder and checked in its
// pixels: the login window, the character screen, and the sample world
// before and after the server's grove arrives; the walkers' pictures are
// kept for a person.
#include "support/client/client_process.h"
#include "support/client/engine_frames.h"
#include "support/client/pixel_checks.h"
#include "support/client/sample_world_client.h"
#include "support/client/window_capture.h"
#include "support/test_paths.h"
#include "sample_world/sample_world.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The grove and the walkers come this long after the client's world-ready
// answer: the test looks at the world without them first.
constexpr int GroveDelaySeconds = 12;
constexpr int WalkerDelaySeconds = 32;

// 127.x.y.z with x, y and z drawn anew by each run.
std::string LoopbackAddress()
{
    std::random_device random;
    std::uniform_int_distribution<int> part(1, 254);
    return "127." + std::to_string(part(random)) + "." + std::to_string(part(random)) + "." +
           std::to_string(part(random));
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

// The system's cursor on the client pixel, the left button pressed and
// released there with pauses the client's frames see.
void Click(HWND window, int32_t x, int32_t y)
{
    SetForegroundWindow(window);
    POINT at = {x, y};
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SendMouse(MOUSEEVENTF_LEFTUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

bool IsButton(uint32_t pixel)
{
    return PixelNear(pixel, SampleButtonColour & 0xFFFFFF, 24) || PixelNear(pixel, SampleButtonHovered & 0xFFFFFF, 24) ||
           PixelNear(pixel, SampleButtonPressed & 0xFFFFFF, 24);
}

size_t CountNear(const WindowPicture& picture, uint32_t rgb, int32_t tolerance)
{
    size_t count = 0;
    for (uint32_t p : picture.pixels)
        if (PixelNear(p, rgb, tolerance))
            ++count;
    return count;
}

// Pixels that differ between two pictures in rows from top to bottom (parts
// of the height), greener than red where they changed (leaves), and the
// others.
struct Change {
    size_t greener = 0;
    size_t other = 0;
};
Change Changed(const WindowPicture& before, const WindowPicture& after, float top = 0.0f, float bottom = 1.0f)
{
    Change change;
    const size_t first = static_cast<size_t>(top * static_cast<float>(before.height)) * before.width;
    const size_t last = static_cast<size_t>(bottom * static_cast<float>(before.height)) * before.width;
    for (size_t i = first; i < last && i < before.pixels.size() && i < after.pixels.size(); ++i) {
        const uint32_t a = before.pixels[i] & 0xFFFFFF, b = after.pixels[i] & 0xFFFFFF;
        if (PixelNear(a, b, 12))
            continue;
        if (((b >> 8) & 0xFF) > ((b >> 16) & 0xFF) + 8)
            ++change.greener;
        else
            ++change.other;
    }
    return change;
}

// The server, started by its Linux path; Wine hands a host program no process
// handle to wait on, so it is stopped through its stop file.
class SampleServerProcess {
public:
    SampleServerProcess(const fs::path& folder, const fs::path& log, const std::string& address)
        : m_stopFile(folder / "sample_server.stop")
    {
        fs::remove(m_stopFile);
        std::string command = "\"" + WindowsPath(TestPath("YORVU_SAMPLE_SERVER")) + "\" --once --limit 600";
        command += " --address " + address;
        command += " --log \"" + HostPath(log.string()) + "\" --stop-file \"" + HostPath(m_stopFile.string()) + "\"";
        command += " --grove-delay " + std::to_string(GroveDelaySeconds);
        command += " --walker-delay " + std::to_string(WalkerDelaySeconds);
        command += " \"" + HostPath(folder.string()) + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        m_started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &info) != 0;
        if (m_started) {
            CloseHandle(info.hThread);
            CloseHandle(info.hProcess);
        }
    }
    ~SampleServerProcess() { std::ofstream(m_stopFile) << "stop\n"; }
    bool Started() const { return m_started; }

private:
    fs::path m_stopFile;
    bool m_started = false;
};

} // namespace

TEST(OnlinePlay, LogsInThroughTheWindowsAndEntersTheSampleWorldOnline)
{
    const fs::path folder = fs::current_path() / "online_run";
    std::string error;
    ASSERT_TRUE(WriteSampleWorld(folder.string(), error)) << error;
    const fs::path serverLog = fs::current_path() / "online_sample_server.log";
    fs::remove(serverLog);
    const std::string address = LoopbackAddress();
    SampleServerProcess server(folder, serverLog, address);
    ASSERT_TRUE(server.Started()) << TestPath("YORVU_SAMPLE_SERVER");
    auto logged = [&serverLog](const std::string& line) {
        return ReadFile(serverLog).find(line) != std::string::npos;
    };
    ASSERT_TRUE(WaitUntil([&] { return logged("listening on " + address + ":2013"); }, 30)) << ReadFile(serverLog);
    ASSERT_TRUE(fs::exists(folder / "protocol.cfg"));
    ASSERT_TRUE(fs::exists(folder / "steam.cfg"));

    ClientProcess client(TestPath("YORVU_CLIENT_EXE"), folder.string());
    ASSERT_TRUE(client.Started());
    ASSERT_TRUE(client.WaitForWindow(HangGuardMs)) << client.ReadLog();
    HWND window = static_cast<HWND>(client.Window());
    int32_t width = 0, height = 0;
    ASSERT_TRUE(client.WindowClientSize(width, height));
    // The login window's and the character screen's buttons, by their layout
    // at the default interface scale: "Play Peace (PvE)" 204 above the
    // bottom, "Enter Yorvu" 128 above it, both at the centre.
    const int32_t cx = width / 2;
    const int32_t peaceY = height - 204, enterY = height - 128, switchY = height - 176;

    // The client draws its frames while its window is the active one.
    auto capture = [window](WindowPicture& picture) {
        if (GetForegroundWindow() != window)
            SetForegroundWindow(window);
        return CaptureWindow(window, TestPath("YORVU_SCREEN_GRAB"), "online_grab.bin", picture);
    };
    WindowPicture login;
    const bool loginShown = WaitUntil([&] { return capture(login) && IsButton(login.At(cx, peaceY)); }, 120);
    SavePicture(login, "online_login.png");
    ASSERT_TRUE(loginShown) << "no login window; the centre of its button shows " << PixelRgb(login.At(cx, peaceY))
                            << "\n" << client.ReadLog();
    EXPECT_GT(CountNear(login, SampleLoginPanelColour & 0xFFFFFF, 16), 1000u) << "the login window's art";

    Click(window, cx, peaceY);
    ASSERT_TRUE(WaitUntil([&] { return logged("sent character list complete (9)"); }, 60))
        << ReadFile(serverLog) << client.ReadLog();
    WindowPicture characters;
    ASSERT_TRUE(WaitUntil(
        [&] {
            return capture(characters) &&
                   PixelNear(characters.At(cx, switchY), SampleSwitchOnColour & 0xFFFFFF, 24) &&
                   IsButton(characters.At(cx, enterY));
        },
        60))
        << "the character screen with the first character chosen: the switch shows "
        << PixelRgb(characters.At(cx, switchY)) << ", the enter button " << PixelRgb(characters.At(cx, enterY));
    SavePicture(characters, "online_characters.png");
    EXPECT_GT(CountNear(characters, SampleCharacterBackground & 0xFFFFFF, 16),
              static_cast<size_t>(width) * static_cast<size_t>(height) / 10)
        << "the character screen's background";

    Click(window, cx, enterY);
    ASSERT_TRUE(WaitUntil([&] { return logged("received world-ready answer (30)"); }, 300))
        << ReadFile(serverLog) << client.ReadLog();
    const auto ready = std::chrono::steady_clock::now();
    auto at = [&ready](int seconds) { std::this_thread::sleep_until(ready + std::chrono::seconds(seconds)); };
    WindowPicture bare, grove, walkers, walkersLater;
    at(GroveDelaySeconds - 4);
    ASSERT_TRUE(capture(bare));
    SavePicture(bare, "online_world_bare.png");
    // The forest takes a few seconds to grow its trees after their messages.
    at(WalkerDelaySeconds - 4);
    ASSERT_TRUE(logged("sent trees (40)")) << ReadFile(serverLog);
    ASSERT_TRUE(capture(grove));
    SavePicture(grove, "online_world_grove.png");
    at(WalkerDelaySeconds + 10);
    ASSERT_TRUE(logged("sent character spawn (102)")) << ReadFile(serverLog);
    ASSERT_TRUE(capture(walkers));
    SavePicture(walkers, "online_world_walkers.png");
    at(WalkerDelaySeconds + 12);
    ASSERT_TRUE(capture(walkersLater));
    SavePicture(walkersLater, "online_world_walkers_later.png");

    // The world is drawn, not the character screen: most of the picture
    // changed from the character screen's (an evening sky comes near the
    // colour of its background).
    const Change entered = Changed(characters, bare);
    EXPECT_GT(entered.greener + entered.other, bare.pixels.size() / 2) << "the world replaced the character screen";
    // The grove's leaves cover at least 2 % of the picture.
    const Change trees = Changed(bare, grove);
    EXPECT_GT(trees.greener, grove.pixels.size() / 50) << "the grove";
    // The walkers' spawns and snapshots reached the client (the server's
    // log); their pictures are kept for a person to look at.
    EXPECT_TRUE(logged("sent character snapshot (105)"));

    client.CloseWindow();
    EXPECT_EQ(client.WaitForExit(HangGuardMs), 0);
    // The server logged what it read and sent by name, and ended with the
    // client.
    for (const char* line : {"received ticket login (6)", "sent login reply (5)", "sent character (15)",
                             "sent character (59)", "received enter world (28)", "sent enter world (29)",
                             "sent player record (16)", "sent zone load (32)", "sent world ready (31)",
                             "sent inventory set (123)", "sent character snapshot (105)", "received quit (2)"})
        EXPECT_TRUE(logged(line)) << line;
    EXPECT_TRUE(WaitUntil([&] { return logged("sample server: stopped"); }, 30));
    // Everything the sample characters and their world ask for is there:
    // the client reports nothing missing from the login to the exit.
    for (const std::string& line : ClientLogTexts(folder.string()))
        EXPECT_FALSE(IsUnexpectedReport(line)) << line;
}
