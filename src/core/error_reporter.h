// The process-wide error reporter: every failure in the client is reported
// here. A report writes a line to the client log, may show a message box and
// may be kept in a history of 64 texts (the first 64 kept, read back newest
// first).
//
// Any thread may report; the history and the log writes take the reporter's
// lock. A message box blocks only the reporting thread.
#pragma once

#include "core/text.h"

#include <cstdint>

class YLog;

// A window handle; null for none.
using YWindowHandle = void*;

enum class YReportIcon : uint8_t { Error, Warning };

struct YErrorReporter {
    static constexpr int32_t HistorySize = 64;

    bool logErrors = false;
    bool logWarnings = false;
    bool logSuccesses = false;
    bool errorBoxes = false;
    bool warningBoxes = false;
    bool successBoxes = false;
    bool keepHistory = false;
    int32_t historyCount = 0;
    YLog* log = nullptr;          // owned
    YTextLong captionPrefix;
    YTextLong history[HistorySize];
};

// The one reporter record.
YErrorReporter& ErrorReporter();

bool ReportError(YWindowHandle owner, YTextLong text);
bool ReportWarning(YTextLong text, YWindowHandle owner = nullptr);
bool ReportSystemError(uint32_t systemErrorCode);
bool ReportOutOfMemory(YWindowHandle owner, YTextLong text);
bool ReportSuccess(YWindowHandle owner, YTextLong text);

// Writes the text as one log line when a log exists; always true.
bool LogText(const char* text);

// Takes the newest kept text out into a 1024-character buffer; false when
// the history is empty.
bool PopReportHistory(char* out);

// Every switch off, no log, empty history.
void ReporterInit();
// The first six switches are fixed at on, on, on, on, off, off whatever is
// passed; keepHistory is taken as passed. Opens the log logName + date
// (+ ".log"). Returns whether the log opened (true when no log switch is on).
bool ReporterStart(bool logErrors, bool logWarnings, bool logSuccesses, bool errorBoxes,
                   bool warningBoxes, bool successBoxes, bool keepHistory, const char* logName,
                   const char* captionPrefix);
// Deletes the log and clears the history.
void ReporterShutdown();

// Deletes every file matching namePrefix + "*" + ".log" in folder that was
// created at least a day ago. Failures are ignored.
void PurgeOldLogs(const char* folder, const char* namePrefix);
// The same against a given current time (UTC, 100 ns units since 1601).
void PurgeOldLogsAt(const char* folder, const char* namePrefix, uint64_t now100ns);

// Platform edge of the reporter.
void ShowReportBox(YWindowHandle owner, const char* text, const char* caption, YReportIcon icon);
void DestroyOwnerWindow(YWindowHandle owner);
// The system's message for an error code, at most 1023 characters; empty
// when there is none.
YTextLong SystemErrorText(uint32_t code);
