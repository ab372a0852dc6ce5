// The crash-log upload at login: the engine sends the recent crash logs of
// its log folder through the real socket to a scripted server.
#include "core/client_state.h"
#include "core/crash/crash_log.h"
#include "core/critical_section.h"
#include "core/engine.h"
#include "net/message_frame.h"
#include "net/session_messages.h"
#include "net/socket.h"
#include "support/writers/message_builder.h"
#include "support/client/scripted_server_peer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* TestKey = "k3Y.f0r+t3sts_0nly!";

// Gives the socket a working client state and lock, and drops pings, alerts and router messages,
// so a test needs no user interface behind the session.
class QuietHost : public YSessionHost {
public:
    YClientState& ClientState() override { return m_state; }
    YCriticalSection& EngineLock() override { return m_lock; }
    void StorePing(int32_t) override {}
    void ShowAlert(const char*, int32_t) override {}
    void HandleRouterMessage(const uint8_t*, uint32_t) override {}

private:
    YClientState m_state;
    YCriticalSection m_lock;
};

// The text of a line message (id 22).
std::string LineOf(const MessageBytes& message)
{
    // The size test comes before the text is read and keeps the read inside the message. A message
    // of another size yields a text that equals none of the expected lines, so the predicate
    // fails.
    if (message.size() != sizeof(CrashLogLineMessage))
        return "(not a line record)";
    const char* text = reinterpret_cast<const char*>(message.data() + MessageHeaderSize);
    // strnlen stops at the end of the field, so a line that fills it without a terminating zero is
    // still read within bounds.
    return std::string(text, strnlen(text, sizeof(CrashLogLineMessage::line)));
}

ScriptedServerPeer::Predicate LineIs(const std::string& text)
{
    // The text is captured by value because the predicate runs after LineIs has returned.
    return [text](const MessageBytes& message) { return LineOf(message) == text; };
}

class CrashLogUploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log folder is a relative path, so the test moves into a folder of its own and keeps
        // the old directory for TearDown. Leftovers of an aborted run are deleted first.
        m_previous = fs::current_path();
        m_dir = m_previous / "crash_log_upload";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "Log");
        fs::current_path(m_dir);
        ASSERT_TRUE(SetScrambleKey(TestKey));
        ASSERT_TRUE(StartWinSock());
    }
    void TearDown() override
    {
        // Engine() outlives the test, while the socket is a local of the test body, so the pointer
        // must not stay behind.
        Engine().socket = nullptr;
        StopWinSock();
        ClearScrambleKey();
        // The folder is left before it is deleted, because Windows does not remove the current
        // directory of a running process.
        fs::current_path(m_previous);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path m_previous;
    fs::path m_dir;
};

TEST_F(CrashLogUploadTest, LoginSendsTheRecentCrashLogToTheServer)
{
    const std::string first = "Log\\CrashLog_20210525_2021-05-25_13-45-00.txt";
    // The stream is a temporary: it closes at the end of this statement, so the whole file is on
    // disk before the upload reads it.
    std::ofstream(fs::path("Log") / "CrashLog_20210525_2021-05-25_13-45-00.txt", std::ios::binary)
        << first << "\r\n****\r\n*** A Programm Fault occured:\r\n\r\n"
        << "Module ntdll.dll base 0x7BC00000 size 0x002BA000\r\n"
        << "0x00401A2B YorvuClient.exe!yorvu_frame+0x1B\r\n";

    ScriptedServerPeer peer;
    // The login exchange comes first, then a second connection, then the crash log. Of the file's
    // text the script expects the path line and the stack line, the latter without its blank; the
    // fault and module lines are not expected.
    peer.Expect(AccountLinkId)
        .Send(BuildMessage(LoginReplyId, MessageBytes(LoginReplyMinLength - MessageHeaderSize, 0)))
        .Accept(2)
        .Expect(CrashLogBeginId,
                [](const MessageBytes& m) {
                    // The number sits in the four bytes after the first 12. 525134500 is month 5,
                    // day 25 and time 13:45:00 of the file name run together, without the year.
                    uint32_t number = 0;
                    std::memcpy(&number, m.data() + 12, sizeof(number));
                    return m.size() == 16 && number == 525134500u;
                })
        .Expect(CrashLogLineId, LineIs("----- Crash Log Begin -----"))
        .Expect(CrashLogLineId, LineIs(first))
        .Expect(CrashLogLineId, LineIs("0x00401A2BYorvuClient.exe!yorvu_frame+0x1B"))
        .Expect(CrashLogLineId, LineIs("----- Crash Log End -----"))
        .Expect(CrashLogEndId, [](const MessageBytes& m) { return m.size() == 12; })
        .Close(1)
        .Close(2);
    ASSERT_TRUE(peer.Start());

    // Declared before the socket, so it is destroyed after it.
    QuietHost host;
    YorvuSocket socket(host);
    ASSERT_EQ(socket.ConnectWithAccount("127.0.0.1", peer.Port(), "tester", "digest", 1), 0);
    Engine().socket = &socket;
    EXPECT_TRUE(Engine().UploadCrashLogs());
    Engine().socket = nullptr;

    EXPECT_TRUE(peer.Finish());
    socket.DisconnectServer();
}

TEST_F(CrashLogUploadTest, WithoutASocketNothingIsSentAndTheResultIsTrue)
{
    // A log is present, so the true result does not come from an empty folder.
    std::ofstream(fs::path("Log") / "CrashLog_1.txt", std::ios::binary) << "Log\\CrashLog_1.txt\r\n";
    Engine().socket = nullptr;
    EXPECT_TRUE(Engine().UploadCrashLogs());
}

} // namespace
