/*
 * Runs the reporter against real message boxes and real files: which box appears, what becomes of
 * its owner window, and which logs the purge deletes. A message box blocks its caller, so helpers
 * that close boxes by title are set up before the first report. The purge is given its current
 * time as an argument, so ages are made by moving that time and not by waiting.
 */
#include "core/error_reporter.h"
#include "support/client/message_box_dismisser.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A small window of a system class, so no class has to be registered; without WS_VISIBLE it stays
// hidden.
HWND MakeOwnerWindow()
{
    return CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Joins the two 32-bit halves of the file time into one number that can be compared and added to.
uint64_t CreationTime(const fs::path& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    EXPECT_TRUE(GetFileAttributesExA(file.string().c_str(), GetFileExInfoStandard, &data));
    ULARGE_INTEGER t;
    t.LowPart = data.ftCreationTime.dwLowDateTime;
    t.HighPart = data.ftCreationTime.dwHighDateTime;
    return t.QuadPart;
}

// 3600 seconds of 10,000,000 units each.
constexpr uint64_t kHour = 36000000000ULL; // 100 ns units

} // namespace

TEST(ReporterBoxes, ErrorShowsABoxThenDestroysItsOwnerWarningNever)
{
    ReporterInit();
    ErrorReporter().errorBoxes = true;
    ErrorReporter().warningBoxes = true;
    MessageBoxDismisser errors("Error");
    MessageBoxDismisser warnings("Warning");

    HWND owner = MakeOwnerWindow();
    ASSERT_NE(owner, nullptr);
    // The warning comes first because its owner must survive it; the error after it destroys the
    // same window.
    EXPECT_FALSE(ReportWarning("careful", owner));
    EXPECT_TRUE(IsWindow(owner));
    EXPECT_EQ(warnings.Dismissed(), 1);
    EXPECT_EQ(warnings.LastText(), "careful");

    EXPECT_FALSE(ReportError(owner, "broken"));
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_EQ(errors.Dismissed(), 1);
    EXPECT_EQ(errors.LastText(), "broken");
    ReporterInit();
}

TEST(ReporterSystemText, KnownCodeHasTextUnknownIsEmpty)
{
    EXPECT_GT(SystemErrorText(ERROR_FILE_NOT_FOUND).Length(), 0);
    EXPECT_EQ(SystemErrorText(0x2FFFFFFF).Length(), 0);
}

TEST(PurgeOldLogs, DeletesClientLogsADayOldAndNothingElse)
{
    // The file system may not keep a creation time that a test sets, so the
    // purge runs against a "now" placed relative to the files' own times.
    fs::path dir = fs::current_path() / "purge_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* names[] = {"client_2021-5-25 14-3-7.log", "client_old.log",
                           "20210525CrashLog_1_2021-05-20_10-00-00.txt", "other.log"};
    // Ages are measured from the newest file. At newest + 23 hours that file is 23 hours old, and
    // at newest + 24 hours each of the four is at least a day old.
    uint64_t newest = 0;
    for (const char* name : names) {
        std::ofstream(dir / name) << "x";
        newest = std::max(newest, CreationTime(dir / name));
    }
    // Fits the prefix and the extension but is a folder, which the purge must leave alone.
    fs::create_directories(dir / "client_folder.log");
    std::string folder = dir.string() + "\\";
    std::string prefix = folder + "client_";

    PurgeOldLogsAt(folder.c_str(), prefix.c_str(), newest + 23 * kHour);
    for (const char* name : names)
        EXPECT_TRUE(fs::exists(dir / name)) << name << " is younger than a day";

    // Exactly 24 hours already counts as a day old.
    PurgeOldLogsAt(folder.c_str(), prefix.c_str(), newest + 24 * kHour);
    EXPECT_FALSE(fs::exists(dir / names[0]));
    EXPECT_FALSE(fs::exists(dir / names[1]));
    EXPECT_TRUE(fs::exists(dir / names[2])) << "crash logs are never purged";
    EXPECT_TRUE(fs::exists(dir / names[3])) << "other names are never purged";
    EXPECT_TRUE(fs::exists(dir / "client_folder.log"));
}
