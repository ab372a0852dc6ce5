// The client program as a whole: start-up, window, main loop and shutdown.
#include "support/writers/client_data_writer.h"
#include "support/client/client_process.h"
#include "support/client/engine_frames.h"
#include "support/client/message_box_dismisser.h"
#include "support/client/sample_world_client.h"
#include "support/test_paths.h"
#include "sample_world/sample_world.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A working folder with the game data a start-up needs.
std::string RunFolder(const char* name)
{
    // The folder is emptied first, so that a log or settings file left by an earlier run cannot
    // decide the outcome of this one.
    fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(WriteClientSourcePack(folder.string()));
    return folder.string();
}

// Protocol settings of the tests' own; no server is reached.
void WriteProtocolConfig(const std::string& folder)
{
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before a client is started.
    std::ofstream(fs::path(folder) / "protocol.cfg") << "scramble_key=k3Y.f0r+t3sts_0nly!\n"
                                                        "password_salt=t3st-salt-12\n"
                                                        "ticket_user_data=0a0b0c0d\n";
}

// The lines of a log, each without its time stamp (24 characters and a blank).
std::vector<std::string> LogTexts(const std::string& log)
{
    std::vector<std::string> texts;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        std::string line = log.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The stamp is cut only where a blank stands at index 24 and text follows it; other lines
        // stay whole. "Please Log In To Your Steam Account." has an 'e' there, so it comes through
        // unchanged even if it carries no stamp.
        texts.push_back(line.size() > 25 && line[24] == ' ' ? line.substr(25) : line);
        if (end == std::string::npos)
            break;
        // Reached only when a line break was found. For a last line without one, end is npos and
        // end + 1 would wrap to 0, starting the log over without end; the break above prevents
        // that.
        start = end + 1;
    }
    return texts;
}

} // namespace

// Runs the real program in its own folder: wait for the window, ask it to close, wait for the
// process to end, and only then judge the log, when shutdown can add nothing more to it.
TEST(ClientProgram, StartsOpensItsWindowAndQuitsCleanlyOnClose)
{
    std::string folder = RunFolder("client_run");
    WriteProtocolConfig(folder);
    ClientProcess client(TestPath("YORVU_CLIENT_EXE"), folder);
    ASSERT_TRUE(client.Started());
    ASSERT_TRUE(client.WaitForWindow(HangGuardMs)) << client.ReadLog();
    // No size in the settings: the desktop's. The system keeps the framed
    // window on the screen, which may take its caption off the height.
    int32_t width = 0, height = 0;
    EXPECT_TRUE(client.WindowClientSize(width, height));
    EXPECT_EQ(width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(height, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GE(height, GetSystemMetrics(SM_CYSCREEN) - 64);
    client.CloseWindow();
    EXPECT_EQ(client.WaitForExit(HangGuardMs), 0);

    std::string log = client.ReadLog();
    // rfind with position 0 tries only the start of the text, so this asks whether the log begins
    // with that line.
    ASSERT_EQ(log.rfind("// Log File Created At: ", 0), 0u) << log;
    std::vector<std::string> texts = LogTexts(log);
    const std::vector<std::string> milestones = {"Yorvu Version: 20210525", "Mode: Windowed",
                                                 "Data Initialized", "Player Initialized",
                                                 "Creating Graphics",
                                                 "Success: Vertex Shader 2.0 Loaded",
                                                 "Success: Pixel Shader 2.0 Loaded",
                                                 "DirectGraphics Initalized"};
    size_t next = 0;
    // Matches the milestones in order and lets other lines stand between them. If "Player
    // Initialized" came before "Data Initialized", it would be passed over while the latter is
    // awaited, and next would stop at 3.
    for (const std::string& text : texts)
        if (next < milestones.size() && text == milestones[next])
            ++next;
    EXPECT_EQ(next, milestones.size()) << "milestones missing or out of order:\n" << log;
}

TEST(ClientProgram, FatalStartUpStepReportsAndExitsWithFailure)
{
    std::string folder = RunFolder("client_no_steam");
    WriteProtocolConfig(folder);
    // The protocol settings written above are complete, so the Steam step is the one left to fail.
    std::ofstream(fs::path(folder) / "steam.cfg") << "init=fail\n";
    // A message box holds up its process until it is answered. The dismisser therefore exists
    // before the client starts and is then given its process id; an unanswered box would keep
    // WaitForExit waiting up to its limit.
    MessageBoxDismisser errors("Error");
    ClientProcess client(TestPath("YORVU_CLIENT_EXE"), folder);
    errors.AlsoAnswer(client.ProcessId());
    ASSERT_TRUE(client.Started());
    int32_t code = client.WaitForExit(HangGuardMs);
    EXPECT_NE(code, 0);
    // WaitForExit's -1 would also pass the check for a non-zero code, so a client that hangs has
    // to be told apart from one that ends with a failure.
    EXPECT_NE(code, -1) << "the client did not end";
    EXPECT_EQ(errors.Dismissed(), 1);
    EXPECT_EQ(errors.LastText(),
              "Unable To Initialize Steam!\nPlease Log In To Your Steam Account.");

    std::vector<std::string> texts = LogTexts(client.ReadLog());
    // ASSERT, because the fixed indexes below would read past the end of a shorter log. Those
    // indexes also demand that the error follows the mode line directly, with no later start-up
    // step in between.
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[1], "Yorvu Version: 20210525");
    EXPECT_EQ(texts[2], "Mode: Windowed");
    // The report's line break splits it over two lines of the log.
    EXPECT_EQ(texts[3], "Error: Unable To Initialize Steam!");
    EXPECT_EQ(texts[4], "Please Log In To Your Steam Account.");
}

TEST(ClientProgram, StartsWithoutProtocolSettingsForOfflinePlay)
{
    // RunFolder writes no protocol.cfg, and its absence is the case under test.
    std::string folder = RunFolder("client_no_protocol");
    MessageBoxDismisser errors("Error");
    ClientProcess client(TestPath("YORVU_CLIENT_EXE"), folder);
    errors.AlsoAnswer(client.ProcessId());
    ASSERT_TRUE(client.Started());
    ASSERT_TRUE(client.WaitForWindow(HangGuardMs)) << client.ReadLog();
    client.CloseWindow();
    EXPECT_EQ(client.WaitForExit(HangGuardMs), 0);
    // Counted after the process has ended, so a box shown during shutdown would be noticed as
    // well.
    EXPECT_EQ(errors.Dismissed(), 0) << errors.LastText();

    std::vector<std::string> texts = LogTexts(client.ReadLog());
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[2], "Mode: Windowed");
    EXPECT_EQ(texts[3], "No Protocol Settings: Offline Play Only");
    EXPECT_EQ(texts[4], "Data Initialized");
}

TEST(ClientProgram, ProtocolSettingsThatAreThereMustBeSound)
{
    std::string folder = RunFolder("client_bad_protocol");
    // Unlike the missing file above, one that is present but holds only this setting must stop the
    // start-up.
    std::ofstream(fs::path(folder) / "protocol.cfg") << "scramble_key=short\n";
    MessageBoxDismisser errors("Error");
    ClientProcess client(TestPath("YORVU_CLIENT_EXE"), folder);
    errors.AlsoAnswer(client.ProcessId());
    ASSERT_TRUE(client.Started());
    int32_t code = client.WaitForExit(HangGuardMs);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1) << "the client did not end";
    EXPECT_EQ(errors.Dismissed(), 1);
    // Only the start of the message is fixed: it has to name the file, while the wording of the
    // complaint may change.
    EXPECT_EQ(errors.LastText().rfind("protocol.cfg: ", 0), 0u) << errors.LastText();

    std::vector<std::string> texts = LogTexts(client.ReadLog());
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[3].rfind("Error: protocol.cfg: ", 0), 0u) << texts[3];
}

// The newcomer's start (scripts/run without protocol.cfg): the -offline
// switch goes on from the login window into the sample world.
TEST(ClientProgram, OfflineSwitchGoesFromTheLoginWindowIntoTheSampleWorld)
{
    fs::path folder = fs::current_path() / "client_offline";
    std::string error;
    ASSERT_TRUE(WriteSampleWorld(folder.string(), error)) << error;
    MessageBoxDismisser errors("Error");
    ClientProcess client(TestPath("YORVU_CLIENT_EXE"), folder.string(), "-offline");
    errors.AlsoAnswer(client.ProcessId());
    ASSERT_TRUE(client.Started());
    ASSERT_TRUE(client.WaitForWindow(HangGuardMs)) << client.ReadLog();
    // Reads the log afresh at each call while the client is still writing it. Only the beginning
    // of the line is searched for, as a name follows it.
    auto entered = [&] { return client.ReadLog().find("Entering Yorvu as: ") != std::string::npos; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(HangGuardMs);
    // Running out of time is not reported here. The client is still closed in the normal way, and
    // the missing entry shows up in the check of world at the end, together with the log.
    while (!entered() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    client.CloseWindow();
    EXPECT_EQ(client.WaitForExit(HangGuardMs), 0);
    EXPECT_EQ(errors.Dismissed(), 0) << errors.LastText();

    std::vector<std::string> texts = LogTexts(client.ReadLog());
    const std::vector<std::string> milestones = {"No Protocol Settings: Offline Play Only", "Command Line: Offline Play"};
    size_t next = 0;
    bool world = false;
    for (const std::string& text : texts) {
        if (next < milestones.size() && text == milestones[next])
            ++next;
        // The entry counts only once both milestones have been seen, so an earlier one would leave
        // world false. Once set, it stays set for the remaining lines.
        world = world || (next == milestones.size() && text.rfind("Entering Yorvu as: ", 0) == 0);
    }
    EXPECT_EQ(next, milestones.size()) << client.ReadLog();
    EXPECT_TRUE(world) << client.ReadLog();
}
