/*
 * Starts the reporter on a log file in a fresh folder, sends it reports and checks the lines
 * written, the results returned and the history kept in memory. The reporter is one object shared
 * by the process, so the fixture resets it around each of its tests. Reading the log shuts the
 * reporter down, so checks on the history have to come before it. The remaining tests cover the
 * date texts and the lock without the fixture.
 */
#include "core/critical_section.h"
#include "core/error_reporter.h"
#include "core/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Starts the reporter on a log in a fresh folder; boxes stay off so nothing
// blocks the run.
class ReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::current_path() / "reporter_test";
        fs::remove_all(folder);
        fs::create_directories(folder);
        prefix = (folder / "client_").string();
        ReporterInit();
    }
    // Shutdown also runs when LogLines has already done it, so it must bear a second call.
    // ReporterInit then gives the next test an unstarted reporter.
    void TearDown() override { ReporterShutdown(); ReporterInit(); }

    void Start(bool keepHistory = false)
    {
        ASSERT_TRUE(ReporterStart(false, false, false, false, false, false, keepHistory,
                                  prefix.c_str(), ""));
        // Has to follow ReporterStart, since error boxes can be on after a start, as
        // StartFixesTheSwitches shows.
        ErrorReporter().errorBoxes = false;
    }

    // Returns the lines of the files in the folder. It ends the reporter, so a test calls it once,
    // after its last report.
    std::vector<std::string> LogLines()
    {
        ReporterShutdown(); // closes the file
        std::vector<std::string> lines;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                // The file is read in binary mode, so getline leaves the carriage return of each
                // CR LF pair on the line.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                lines.push_back(line);
            }
        }
        return lines;
    }

    fs::path folder;
    std::string prefix;
};

} // namespace

TEST_F(ReporterTest, StartFixesTheSwitches)
{
    // Logging and error boxes come out on although their arguments look like false, and the other
    // boxes come out off after two true arguments.
    ASSERT_TRUE(ReporterStart(false, false, false, false, true, true, true, prefix.c_str(), ""));
    const YErrorReporter& r = ErrorReporter();
    EXPECT_TRUE(r.logErrors && r.logWarnings && r.logSuccesses && r.errorBoxes);
    EXPECT_FALSE(r.warningBoxes || r.successBoxes);
    EXPECT_TRUE(r.keepHistory);
    ErrorReporter().errorBoxes = false;
}

TEST_F(ReporterTest, ReportsWriteLabelledLinesAndReturnTheirResults)
{
    Start();
    EXPECT_FALSE(ReportError(nullptr, "disk gone"));
    EXPECT_FALSE(ReportWarning("odd value"));
    EXPECT_FALSE(ReportOutOfMemory(nullptr, "textures"));
    EXPECT_TRUE(ReportSuccess(nullptr, "saved"));
    LogText("Data Initialized");

    std::vector<std::string> lines = LogLines();
    // The creation line plus five reports. A wrong count stops the test here, before the loop
    // indexes the lines.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("// Log File Created At: ", 0), 0u);
    const char* expected[] = {"Error: disk gone", "Warning: odd value", "Out Of Memory: textures",
                              "Success: saved", "Data Initialized"};
    for (int i = 0; i < 5; ++i) {
        // 24-character time stamp, a blank, the text.
        ASSERT_GT(lines[i + 1].size(), 25u);
        EXPECT_EQ(lines[i + 1][24], ' ');
        EXPECT_EQ(lines[i + 1].substr(25), expected[i]);
    }
}

TEST_F(ReporterTest, ReportsBeforeStartShowAndKeepNothing)
{
    // SetUp has called ReporterInit but not ReporterStart. The results are the same as after a
    // start.
    EXPECT_FALSE(ReportError(nullptr, "early"));
    EXPECT_TRUE(ReportSuccess(nullptr, "early"));
    char out[1024];
    EXPECT_FALSE(PopReportHistory(out));
}

TEST_F(ReporterTest, HistoryKeepsTheFirst64AndPopsNewestFirst)
{
    Start(true);
    // 64 reports fill the history and the 65th is dropped, so the first pop gives "report 64". Two
    // pops make room again, and "again" goes on top.
    for (int i = 1; i <= 65; ++i) {
        YTextLong text("report ");
        text.AppendInt(i);
        ReportWarning(text);
    }
    EXPECT_EQ(ErrorReporter().historyCount, 64);
    char out[1024];
    ASSERT_TRUE(PopReportHistory(out));
    EXPECT_STREQ(out, "report 64");
    ASSERT_TRUE(PopReportHistory(out));
    EXPECT_STREQ(out, "report 63");
    ReportWarning("again");
    ASSERT_TRUE(PopReportHistory(out));
    EXPECT_STREQ(out, "again");
}

TEST_F(ReporterTest, HistoryFromManyThreadsLosesNothing)
{
    Start(true);
    std::vector<std::thread> threads;
    // Four threads with 16 reports each make 64, exactly the history's capacity, so a lost update
    // shows as a lower count. The log has one line more, its creation line.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 16; ++i)
                ReportWarning("threaded");
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(ErrorReporter().historyCount, 64);
    EXPECT_EQ(LogLines().size(), 65u);
}

TEST_F(ReporterTest, NullLockReportsAndHoldsNothing)
{
    Start();
    {
        // A null lock is reported as an error and not entered; the scope ends before the log is
        // read.
        YScopedLock hold(static_cast<YCriticalSection*>(nullptr));
        EXPECT_FALSE(hold.IsHeld());
    }
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(25), "Error: Lock requires critical section");
}

TEST(LogText, DateTextHasNoLeadingZeros)
{
    // The fields are year, month, day, weekday, hour, minute and second; weekday 2 is a Tuesday,
    // with Sunday as 0.
    YLocalTime t{2021, 5, 25, 2, 14, 3, 7};
    EXPECT_STREQ(LogDateText(t), "2021-5-25 14-3-7");
}

TEST(LogText, TimeStampIsTheAscTimeForm)
{
    YLocalTime t{2021, 5, 25, 2, 14, 3, 7};
    EXPECT_STREQ(AscTimeText(t), "Tue May 25 14:03:07 2021");
    // A one-digit day is padded with a blank, not a zero, which keeps the text at 24 characters.
    YLocalTime early{2021, 1, 5, 0, 9, 0, 0};
    EXPECT_STREQ(AscTimeText(early), "Sun Jan  5 09:00:00 2021");
    EXPECT_EQ(AscTimeText(CurrentLocalTime()).Length(), 24);
}

TEST(Locks, SameThreadReentersAndOtherThreadsWait)
{
    YCriticalSection section;
    std::atomic<int> inside{0};
    // Declared outside the block so that it can be joined after both locks are released. Joining
    // inside would wait forever for a thread that waits for the section.
    std::thread other;
    {
        YScopedLock outer(section);
        YScopedLock inner(section); // re-entrant on one thread
        other = std::thread([&] {
            YScopedLock hold(section);
            inside = 1;
        });
        // Gives the other thread time to reach the lock. If it is slower than this, the check
        // below still holds.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(inside.load(), 0);
    }
    // Both holds are gone: the other thread gets in.
    other.join();
    EXPECT_EQ(inside.load(), 1);
}
