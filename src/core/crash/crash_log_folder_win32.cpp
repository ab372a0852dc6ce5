/*
 * Walks the text files of a folder once, hands those that IsRecentCrashLog accepts to SendCrashLog
 * and counts them. Times are 64-bit counts of 100-nanosecond units, so the caller's clock and a
 * file's creation time compare directly.
 */
#include "core/crash/crash_log_folder.h"

#include "core/files/file.h"

#include <windows.h>

#include <cstdio>

namespace {

int64_t FileTimeValue(const FILETIME& time)
{
    // Joined by halves because a FILETIME need not be 8-byte aligned; high 1 with low 0 gives
    // 4294967296.
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return static_cast<int64_t>(value.QuadPart);
}

} // namespace

int64_t CurrentFileTime()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return FileTimeValue(now);
}

int32_t SendRecentCrashLogs(const char* folder, int64_t nowFileTime, const CrashMessageSink& send)
{
    char pattern[MAX_PATH];
    // The folder must bring its own trailing separator, since the file pattern is appended
    // directly.
    const int patternLength = std::snprintf(pattern, sizeof(pattern), "%s*.txt", folder);
    if (patternLength < 0 || patternLength >= static_cast<int>(sizeof(pattern)))
        return 0;

    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int32_t read = 0;
    do {
        const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // In this do-while, continue still runs FindNextFileA, so a skipped entry cannot stall the
        // walk.
        if (!IsRecentCrashLog(entry.cFileName, isFolder, FileTimeValue(entry.ftCreationTime), nowFileTime))
            continue;
        char path[MAX_PATH];
        const int pathLength = std::snprintf(path, sizeof(path), "%s%s", folder, entry.cFileName);
        if (pathLength < 0 || pathLength >= static_cast<int>(sizeof(path)))
            continue;
        YFile log(path, YFile::ReadBinary);
        if (!log.IsOpen())
            continue;
        SendCrashLog(log, send);
        ++read;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return read;
}
