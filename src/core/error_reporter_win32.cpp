/*
 * Shows reports in Windows message boxes, turns system error codes into text and deletes old logs.
 * PurgeOldLogs only supplies the current time; the search, the age test and the deletion are in
 * PurgeOldLogsAt, which also accepts a time chosen by the caller.
 */
#include "core/error_reporter.h"

#include <windows.h>
#include <shellapi.h>

void ShowReportBox(YWindowHandle owner, const char* text, const char* caption, YReportIcon icon)
{
    UINT style = MB_OK | (icon == YReportIcon::Error ? MB_ICONERROR : MB_ICONWARNING);
    MessageBoxA(static_cast<HWND>(owner), HasText(text) ? text : nullptr,
                HasText(caption) ? caption : nullptr, style);
}

void DestroyOwnerWindow(YWindowHandle owner) { DestroyWindow(static_cast<HWND>(owner)); }

YTextLong SystemErrorText(uint32_t code)
{
    YTextLong text;
    // IGNORE_INSERTS is needed because some system messages hold placeholders such as %1 and no
    // arguments are passed for them.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text.Buffer(),
                             YTextLong::Capacity - 1, nullptr);
    if (n == 0)
        return YTextLong();
    text.Buffer()[n < YTextLong::Capacity ? n : YTextLong::Capacity - 1] = '\0';
    return text;
}

void PurgeOldLogs(const char* folder, const char* namePrefix)
{
    FILETIME nowTime;
    GetSystemTimeAsFileTime(&nowTime);
    ULARGE_INTEGER now;
    now.LowPart = nowTime.dwLowDateTime;
    now.HighPart = nowTime.dwHighDateTime;
    PurgeOldLogsAt(folder, namePrefix, now.QuadPart);
}

void PurgeOldLogsAt(const char* folder, const char* namePrefix, uint64_t now)
{
    // The search uses namePrefix as given. folder is only put in front of the names found, with no
    // separator added.
    YTextLong pattern(namePrefix);
    pattern.Append("*");
    pattern.Append(".log");
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    constexpr unsigned long long kDay = 864000000000ULL; // 100 ns units
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        ULARGE_INTEGER created;
        created.LowPart = found.ftCreationTime.dwLowDateTime;
        created.HighPart = found.ftCreationTime.dwHighDateTime;
        // The first test keeps the unsigned difference from wrapping when the creation time lies
        // in the future. Whole days count: an age of 23 hours gives 0 and the file stays, 36 hours
        // gives 1 and it goes.
        if (now < created.QuadPart || (now - created.QuadPart) / kDay < 1)
            continue;
        YTextLong path(folder);
        path.Append(found.cFileName);
        // At most 258 characters pass, so the zeroed 261-byte array keeps at least two zeros
        // behind the path.
        if (path.Length() >= MAX_PATH - 1)
            continue;
        // The shell's file operation wants a double-zero-terminated list.
        char from[MAX_PATH + 1] = {};
        TextCopy(from, MAX_PATH, path);
        SHFILEOPSTRUCTA op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = from;
        op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        SHFileOperationA(&op);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}
