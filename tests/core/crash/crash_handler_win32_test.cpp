// The crash handler: the crash log it writes when called as the filter, and
// when a real program dies of an access violation.
#include "core/crash/crash_log.h"
#include "core/time/game_clock.h"
#include "support/client/client_process.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

LONG WINAPI CrashHandler(EXCEPTION_POINTERS* exception);

namespace fs = std::filesystem;

namespace {

const char* const Stars = "****************************************************";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines ended by CR LF; a line feed without its carriage return fails.
std::vector<std::string> CrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "last line without a line end";
        if (end == std::string::npos)
            break;
        EXPECT_TRUE(end > start && text[end - 1] == '\r') << "line feed without carriage return at " << end;
        lines.push_back(text.substr(start, end - start - (end > start && text[end - 1] == '\r' ? 1 : 0)));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> CrashLogNames(const fs::path& folder)
{
    std::vector<std::string> names;
    if (!fs::is_directory(folder))
        return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// The crash log names for every second from first to last.
std::set<std::string> NamesBetween(std::time_t first, std::time_t last)
{
    std::set<std::string> names;
    for (std::time_t t = first; t <= last; ++t) {
        char path[260];
        FormatCrashLogPath(path, sizeof(path), "", 20210525, UtcCalendar(static_cast<int64_t>(t)));
        names.insert(path);
    }
    return names;
}

// The address line for an address, at the architecture's full width.
std::string AddressLine(uint64_t address)
{
    char line[64];
    std::snprintf(line, sizeof(line), "***   Address: %0*llX", static_cast<int>(AddressDigits),
                  static_cast<unsigned long long>(address));
    return line;
}

// Checks lines 1 to 7, the empty line and that frame lines follow.
void ExpectCrashLog(const std::vector<std::string>& lines, const std::string& name, const char* codeLine,
                    const std::string* addressLine)
{
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Log\\" + name);
    EXPECT_EQ(lines[1], Stars);
    EXPECT_EQ(lines[2], "*** A Programm Fault occured:");
    EXPECT_EQ(lines[3], codeLine);
    EXPECT_EQ(lines[4], Stars);
    if (addressLine != nullptr) {
        EXPECT_EQ(lines[5], *addressLine);
    }
    EXPECT_EQ(lines[5].rfind("***   Address: ", 0), 0u) << lines[5];
    EXPECT_EQ(lines[5].size(), 15u + AddressDigits) << lines[5];
    EXPECT_EQ(lines[6], Stars);
    EXPECT_EQ(lines[7], "");
}

// Lines of the call stack: "0x" and the address's hex digits.
std::vector<std::string> FrameLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> frames;
    for (size_t i = 8; i < lines.size(); ++i)
        if (lines[i].rfind("0x", 0) == 0)
            frames.push_back(lines[i]);
    return frames;
}

// Runs the test in a folder of its own, made the working folder.
class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        m_dir = m_previous / "crash_handler" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
    }
    void TearDown() override
    {
        fs::current_path(m_previous);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // Calls the handler as the system would for an exception at address.
    LONG Crash(DWORD code, uintptr_t address)
    {
        EXCEPTION_RECORD record = {};
        record.ExceptionCode = code;
        record.ExceptionAddress = reinterpret_cast<void*>(address);
        CONTEXT context = {};
        context.ContextFlags = CONTEXT_FULL;
        RtlCaptureContext(&context);
        EXCEPTION_POINTERS pointers = {&record, &context};
        return CrashHandler(&pointers);
    }

    fs::path m_previous;
    fs::path m_dir;
};

TEST_F(CrashHandlerTest, WritesTheHeaderAndTheCallStackAndContinuesTheSearch)
{
    fs::create_directories("Log");
    const std::time_t before = std::time(nullptr);
    const uint64_t address = sizeof(void*) == 8 ? 0x00007FF612345678ull : 0x00401A2Bu;
    EXPECT_EQ(Crash(0xC0000094u, static_cast<uintptr_t>(address)), EXCEPTION_CONTINUE_SEARCH);
    const std::time_t after = std::time(nullptr);

    const std::vector<std::string> names = CrashLogNames("Log");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(NamesBetween(before, after).count(names[0]), 1u) << names[0];

    const std::vector<std::string> lines = CrLfLines(ReadFile(fs::path("Log") / names[0]));
    const std::string addressLine = AddressLine(address);
    ExpectCrashLog(lines, names[0], "*** Error code C0000094: INT DIVIDE BY ZERO", &addressLine);
    EXPECT_FALSE(FrameLines(lines).empty()) << ReadFile(fs::path("Log") / names[0]);
}

TEST_F(CrashHandlerTest, SecondCrashAppends)
{
    fs::create_directories("Log");
    Crash(0xC0000005u, 0x1000u);
    Crash(0xC00000FDu, 0x2000u);

    // Both headers, in the same file unless the second crossed a second.
    std::string all;
    for (const std::string& name : CrashLogNames("Log"))
        all += ReadFile(fs::path("Log") / name);
    EXPECT_NE(all.find("*** Error code C0000005: ACCESS VIOLATION\r\n"), std::string::npos);
    EXPECT_NE(all.find("*** Error code C00000FD: STACK OVERFLOW\r\n"), std::string::npos);
    EXPECT_LT(all.find("C0000005"), all.find("C00000FD"));
}

TEST_F(CrashHandlerTest, WithoutTheLogFolderNothingIsWritten)
{
    EXPECT_EQ(Crash(0xC0000005u, 0x1000u), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_TRUE(fs::is_empty(m_dir));
}

TEST(CrashHandlerProcess, FaultingProgramLeavesACrashLog)
{
    const fs::path folder = fs::current_path() / "crash_child_run";
    fs::remove_all(folder);
    fs::create_directories(folder / "Log");
    const fs::path exe = folder / "crash_child.exe";
    fs::copy_file(WindowsPath(TestPath("YORVU_CRASH_CHILD_EXE")), exe);

    std::string command = "\"" + exe.string() + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               folder.string().c_str(), &startup, &info));
    CloseHandle(info.hThread);
    const DWORD waited = WaitForSingleObject(info.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hProcess);
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the crashing program did not end";
    // The program ends with the exception code once the handler has asked to
    // continue the search.
    EXPECT_EQ(code, 0xC0000005u);

    const std::vector<std::string> names = CrashLogNames(folder / "Log");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(NamesBetween(before, after).count(names[0]), 1u) << names[0];
    const std::string text = ReadFile(folder / "Log" / names[0]);
    const std::vector<std::string> lines = CrLfLines(text);
    ExpectCrashLog(lines, names[0], "*** Error code C0000005: ACCESS VIOLATION", nullptr);
    EXPECT_NE(lines[5], AddressLine(0)) << text;

    // The innermost frame is the faulting function of the program.
    const std::vector<std::string> frames = FrameLines(lines);
    ASSERT_FALSE(frames.empty()) << text;
    EXPECT_NE(frames[0].find("crash_child.exe"), std::string::npos) << text;
    EXPECT_NE(frames[0].find("WriteThroughNull"), std::string::npos) << text;
    // The exception's address is the innermost frame's, both at full width.
    EXPECT_EQ(frames[0].substr(0, 2 + AddressDigits), "0x" + lines[5].substr(15)) << text;
    EXPECT_EQ(frames[0][2 + AddressDigits], ' ') << text;

    // Its caller was built without a frame pointer. On x86_64 the walk
    // unwinds through it by the image's function table and goes on to main;
    // on i686 the frame-pointer chain shows the function but skips a frame.
    ASSERT_GE(frames.size(), 2u) << text;
    EXPECT_NE(frames[1].find("CallWithoutFramePointer"), std::string::npos) << text;
#if defined(__x86_64__)
    ASSERT_GE(frames.size(), 3u) << text;
    EXPECT_NE(frames[2].find("!main+"), std::string::npos) << text;
#endif
}

} // namespace
