// Call-stack lines for crash logs: walks of the calling thread and of an
// exception's context record.
#include "platform/stack_walker.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Collect(const char* line, void* user)
{
    static_cast<std::vector<std::string>*>(user)->push_back(line);
}

std::vector<std::string> FrameLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> frames;
    for (const std::string& line : lines) {
        if (line.compare(0, 2, "0x") == 0) frames.push_back(line);
    }
    return frames;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// The address of a frame line; every address has the architecture's width.
uintptr_t LineAddress(const std::string& line)
{
    EXPECT_EQ(line.size() > 2 + 2 * sizeof(void*) ? line[2 + 2 * sizeof(void*)] : '\0', ' ') << line;
    return static_cast<uintptr_t>(std::strtoull(line.c_str(), nullptr, 16));
}

// The test program's image range.
void ProgramImage(uintptr_t& begin, uintptr_t& end)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(GetModuleHandleA(nullptr));
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    begin = reinterpret_cast<uintptr_t>(base);
    end = begin + nt->OptionalHeader.SizeOfImage;
}

std::string ProgramName()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string full(path, length);
    return full.substr(full.find_last_of("\\/") + 1);
}

__attribute__((noinline)) int WalkHere(uint32_t options, std::vector<std::string>* lines)
{
    YStackWalker walker(options);
    int frames = walker.ShowCallstack(nullptr, Collect, lines);
    asm volatile("" ::: "memory");  // keep the call from becoming a tail call
    return frames;
}

TEST(StackWalker, CurrentThreadWalkStartsAtTheCaller)
{
    std::vector<std::string> lines;
    const int frames = WalkHere(YStackWalker::kSymbols | YStackWalker::kSourceLines, &lines);
    ASSERT_GE(frames, 3) << Joined(lines);
    ASSERT_EQ(static_cast<size_t>(frames), lines.size()) << "lines other than frames without kModules";
    uintptr_t imageBegin = 0, imageEnd = 0;
    ProgramImage(imageBegin, imageEnd);

    // The first frame is WalkHere itself, the next ones its callers in this program.
    const uintptr_t walkHere = reinterpret_cast<uintptr_t>(&WalkHere);
    const uintptr_t first = LineAddress(lines[0]);
    EXPECT_GT(first, walkHere);
    EXPECT_LT(first, walkHere + 512) << Joined(lines);
    const std::string name = ProgramName();
    int inProgram = 0;
    for (const std::string& line : lines) {
        const uintptr_t address = LineAddress(line);
        if (address >= imageBegin && address < imageEnd) {
            ++inProgram;
            EXPECT_NE(line.find(" " + name), std::string::npos) << line;
        }
    }
    EXPECT_GE(inProgram, 2) << Joined(lines);
}

#if defined(__x86_64__)
// x86_64 frames unwind by the images' function tables: a function without a
// frame pointer does not end the walk.
__attribute__((noinline, optimize("omit-frame-pointer"))) int WalkWithoutFramePointer(
    std::vector<std::string>* lines)
{
    volatile char pad[64];
    pad[0] = 1;
    const int frames = WalkHere(0, lines);
    return frames + pad[0];
}

__attribute__((noinline)) int CallerOfTheFramelessFunction(std::vector<std::string>* lines)
{
    const int frames = WalkWithoutFramePointer(lines);
    asm volatile("" ::: "memory");
    return frames;
}

TEST(StackWalker, WalksThroughAFunctionWithoutFramePointer)
{
    std::vector<std::string> lines;
    CallerOfTheFramelessFunction(&lines);
    const struct {
        uintptr_t start;
        const char* name;
    } chain[] = {
        {reinterpret_cast<uintptr_t>(&WalkHere), "WalkHere"},
        {reinterpret_cast<uintptr_t>(&WalkWithoutFramePointer), "WalkWithoutFramePointer"},
        {reinterpret_cast<uintptr_t>(&CallerOfTheFramelessFunction), "CallerOfTheFramelessFunction"},
    };
    ASSERT_GE(lines.size(), 4u) << Joined(lines);
    for (size_t i = 0; i < 3; ++i) {
        const uintptr_t address = LineAddress(lines[i]);
        EXPECT_GT(address, chain[i].start) << chain[i].name << Joined(lines);
        EXPECT_LT(address, chain[i].start + 512) << chain[i].name << Joined(lines);
    }
}
#endif

TEST(StackWalker, OptionsChooseTheLines)
{
    std::vector<std::string> bare;
    WalkHere(0, &bare);
    ASSERT_FALSE(bare.empty());
    for (const std::string& line : bare) {
        EXPECT_EQ(line.compare(0, 2, "0x"), 0) << line;
        EXPECT_EQ(line.find('!'), std::string::npos) << "a symbol without kSymbols: " << line;
    }

    std::vector<std::string> withModules;
    WalkHere(YStackWalker::kModules | YStackWalker::kFileVersions, &withModules);
    const std::string programLine = "Module " + ProgramName() + " base 0x";
    bool programListed = false, kernelListed = false, versionShown = false;
    for (const std::string& line : withModules) {
        if (line.compare(0, programLine.size(), programLine) == 0) programListed = true;
        if (_strnicmp(line.c_str(), "Module kernel32.dll ", 20) == 0) {
            kernelListed = true;
            versionShown = line.find(" version ") != std::string::npos;
        }
    }
    EXPECT_TRUE(programListed);
    EXPECT_TRUE(kernelListed);
    EXPECT_TRUE(versionShown) << "kernel32.dll has a version resource";
    EXPECT_EQ(FrameLines(withModules).size(), bare.size());
}

// The crash handler's case: a walk from an exception's context record, made
// while the exception is being handled.
const DWORD kTestException = 0xE0570001;
std::vector<std::string>* g_exceptionLines = nullptr;

LONG CALLBACK WalkException(EXCEPTION_POINTERS* info)
{
    if (info->ExceptionRecord->ExceptionCode != kTestException || !g_exceptionLines) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    YStackWalker walker;
    walker.ShowCallstack(info->ContextRecord, Collect, g_exceptionLines);
    return EXCEPTION_CONTINUE_EXECUTION;
}

__attribute__((noinline)) void RaiseHere()
{
    RaiseException(kTestException, 0, 0, nullptr);
    asm volatile("" ::: "memory");
}

TEST(StackWalker, WalksAnExceptionContext)
{
    std::vector<std::string> lines;
    g_exceptionLines = &lines;
    PVOID handler = AddVectoredExceptionHandler(1, WalkException);
    ASSERT_NE(handler, nullptr);
    RaiseHere();
    RemoveVectoredExceptionHandler(handler);
    g_exceptionLines = nullptr;

    const std::vector<std::string> frames = FrameLines(lines);
    ASSERT_GE(frames.size(), 2u) << Joined(lines);
    const uintptr_t raiseHere = reinterpret_cast<uintptr_t>(&RaiseHere);
    bool reachedRaiseHere = false;
    for (const std::string& line : frames) {
        const uintptr_t address = LineAddress(line);
        if (address > raiseHere && address < raiseHere + 256) reachedRaiseHere = true;
    }
    EXPECT_TRUE(reachedRaiseHere) << "no frame in the function that raised" << Joined(frames);
}

}  // namespace
