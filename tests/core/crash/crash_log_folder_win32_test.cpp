// Finding recent crash logs on disk: the listing, the age by creation time
// and the name rule, over real files.
#include "core/crash/crash_log_folder.h"
#include "support/client/client_process.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Windows file times count steps of 100 nanoseconds, so ten million make one second.
const int64_t Second = 10000000;
const int64_t Day = 86400 * Second;

class CrashLogFolderTest : public ::testing::Test {
protected:
    // Gives each test an empty folder named after it, clearing what an earlier run may have left.
    // The trailing backslash on m_folder lets file names be appended directly, as CreationTime
    // does.
    void SetUp() override
    {
        m_dir = fs::current_path() / "crash_log_folder" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_folder = WindowsPath(m_dir.string()) + "\\";
    }
    void TearDown() override
    {
        // With an error code, a failed removal does not throw out of the tear-down.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // Writes a crash log whose first line carries the name, so the upload
    // tells which file it read.
    void Write(const std::string& name)
    {
        // Binary mode keeps CR LF as written. The temporary stream closes at the end of the
        // statement, so the file is complete before a test sends it.
        std::ofstream(m_dir / name, std::ios::binary) << "Log\\" << name << "\r\n\r\nyorvu frame\r\n";
    }

    // The creation time the system lists for the file.
    int64_t CreationTime(const std::string& name) const
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        // A result of 0 stands for failure, so callers must check for it before computing ages.
        if (!GetFileAttributesExA((m_folder + name).c_str(), GetFileExInfoStandard, &data))
            return 0;
        ULARGE_INTEGER value;
        value.LowPart = data.ftCreationTime.dwLowDateTime;
        value.HighPart = data.ftCreationTime.dwHighDateTime;
        return static_cast<int64_t>(value.QuadPart);
    }

    // First lines of the logs sent at now, in any order, and the count of
    // logs read.
    std::multiset<std::string> SentAt(int64_t now, int32_t* read = nullptr)
    {
        std::multiset<std::string> firsts;
        int line = 0;
        // The sink runs once per message and finds the kind in the first two bytes. The counter
        // restarts at each begin message, which keeps several logs apart.
        const int32_t n = SendRecentCrashLogs(m_folder.c_str(), now, [&](const void* message) {
            uint16_t id = 0;
            std::memcpy(&id, message, sizeof(id));
            if (id == CrashLogBeginId)
                line = 0;
            // The first line record of a log is the begin marker, so the second one carries the
            // file's first line.
            if (id == CrashLogLineId && ++line == 2)
                firsts.insert(static_cast<const CrashLogLineMessage*>(message)->line);
        });
        if (read != nullptr)
            *read = n;
        return firsts;
    }

    fs::path m_dir;
    std::string m_folder;
};

TEST_F(CrashLogFolderTest, AgeCountsFromTheCreationTimeUpToThreeDaysIncluded)
{
    const std::string name = "CrashLog_20210525_2021-05-25_13-45-00.txt";
    Write(name);
    const int64_t created = CreationTime(name);
    ASSERT_NE(created, 0);

    const std::multiset<std::string> sent = {"Log\\" + name};
    const struct {
        int64_t age;
        bool sent;
    } cases[] = {
        {0, true},
        {2 * Day, true},
        {3 * Day, true},
        {3 * Day + Second, false},
        {30 * Day, false},
    };
    // The time is passed in, so age is simulated by moving now and not by waiting. At exactly
    // three days the log is sent; one second later nothing is.
    for (const auto& c : cases)
        EXPECT_EQ(SentAt(created + c.age), c.sent ? sent : std::multiset<std::string>()) << "age " << c.age;
}

TEST_F(CrashLogFolderTest, OnlyTextFilesNamedCrashAreSent)
{
    // Only the first two names qualify: the others have the wrong letter case, lack the word, or
    // do not end in .txt.
    for (const char* name : {"CrashLog_a.txt", "OtherCrash.txt", "crashlog.txt", "notes.txt", "CrashLog_b.log",
                             "CrashLog_c.txt.bak"})
        Write(name);
    // A folder whose name fits must still be passed over.
    fs::create_directories(m_dir / "CrashLog_folder.txt");

    int32_t read = 0;
    const std::multiset<std::string> sent = SentAt(CurrentFileTime(), &read);
    EXPECT_EQ(sent, (std::multiset<std::string>{"Log\\CrashLog_a.txt", "Log\\OtherCrash.txt"}));
    EXPECT_EQ(read, 2);
}

TEST_F(CrashLogFolderTest, EveryRecentLogIsSentAsItsOwnFramedSequence)
{
    Write("CrashLog_1.txt");
    Write("CrashLog_2.txt");
    std::vector<uint16_t> ids;
    // Both logs give the same ids, so the order in which the folder lists them does not matter.
    SendRecentCrashLogs(m_folder.c_str(), CurrentFileTime(), [&](const void* message) {
        uint16_t id = 0;
        std::memcpy(&id, message, sizeof(id));
        ids.push_back(id);
    });
    // 21, begin, first line, one stack line, end, 23: twice.
    const std::vector<uint16_t> expected = {21, 22, 22, 22, 22, 23, 21, 22, 22, 22, 22, 23};
    EXPECT_EQ(ids, expected);
}

TEST_F(CrashLogFolderTest, MissingFolderSendsNothing)
{
    const std::string missing = m_folder + "absent\\";
    int calls = 0;
    EXPECT_EQ(SendRecentCrashLogs(missing.c_str(), CurrentFileTime(), [&](const void*) { ++calls; }), 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(CrashLogFolderTest, CurrentFileTimeFollowsTheSystemClock)
{
    FILETIME before;
    GetSystemTimeAsFileTime(&before);
    const int64_t now = CurrentFileTime();
    // The high half is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    const int64_t earlier = static_cast<int64_t>(static_cast<uint64_t>(before.dwHighDateTime) << 32 | before.dwLowDateTime);
    EXPECT_GE(now, earlier);
    EXPECT_LT(now - earlier, 10 * Second);
}

} // namespace
