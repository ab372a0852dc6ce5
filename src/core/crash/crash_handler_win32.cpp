// The unhandled-exception filter that writes crash logs.
//
// It runs on the faulting thread of a broken process while other threads may
// still run: it takes no lock, keeps its buffers on the stack and writes
// through the system's file calls rather than the C runtime's streams.
#include "core/crash/crash_log.h"
#include "core/engine.h"
#include "core/time/game_clock.h"
#include "platform/stack_walker.h"

#include <windows.h>

#include <cstring>
#include <ctime>

namespace {

// Appends text to the file in text mode: every "\n" goes out as "\r\n".
void WriteText(HANDLE file, const char* text, size_t length)
{
    static const char LineEnd[2] = {'\r', '\n'};
    size_t start = 0;
    while (start < length) {
        const char* newline = static_cast<const char*>(std::memchr(text + start, '\n', length - start));
        const size_t end = newline != nullptr ? static_cast<size_t>(newline - text) : length;
        DWORD written = 0;
        if (end > start)
            WriteFile(file, text + start, static_cast<DWORD>(end - start), &written, nullptr);
        if (newline == nullptr)
            break;
        WriteFile(file, LineEnd, sizeof(LineEnd), &written, nullptr);
        start = end + 1;
    }
}

// Each stack line the walker produces, as one line of the log.
void WriteStackLine(const char* line, void* user)
{
    HANDLE file = static_cast<HANDLE>(user);
    WriteText(file, line, std::strlen(line));
    WriteText(file, "\n", 1);
}

} // namespace

LONG WINAPI CrashHandler(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD* record = exception != nullptr ? exception->ExceptionRecord : nullptr;
    const CONTEXT* context = exception != nullptr ? exception->ContextRecord : nullptr;

    char path[MAX_PATH];
    const YCalendar utc = UtcCalendar(static_cast<int64_t>(std::time(nullptr)));
    if (!FormatCrashLogPath(path, sizeof(path), CrashLogFolder, YorvuEngine::OptionsFileVersion, utc))
        return EXCEPTION_CONTINUE_SEARCH;

    // Appending, so two crashes in the same second share one file. Without
    // the folder nothing is written at all.
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return EXCEPTION_CONTINUE_SEARCH;

    const uint32_t code = record != nullptr ? static_cast<uint32_t>(record->ExceptionCode) : 0;
    const uint64_t address = record != nullptr ? reinterpret_cast<uintptr_t>(record->ExceptionAddress) : 0;
    char header[MAX_PATH + 512];
    const int32_t length = FormatCrashLogHeader(header, sizeof(header), path, code, address, AddressDigits);
    if (length > 0)
        WriteText(file, header, static_cast<size_t>(length));

    // The walker reads symbols from local files only; it never asks a symbol
    // server.
    {
        YStackWalker walker(YStackWalker::kAllOptions);
        walker.ShowCallstack(context, WriteStackLine, file);
    }
    CloseHandle(file);
    return EXCEPTION_CONTINUE_SEARCH;
}
