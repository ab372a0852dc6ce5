/*
 * Runs every kind of report through one routine, steered by a constant record that names its
 * label, switches, icon and result. Under a single lock the routine builds the caption, writes the
 * log line and keeps the text; the message box follows after the lock is released. The public
 * report functions only pick the record, and the fixed result lets a caller report and return in
 * one statement. All state sits in one global record whose switches start off, so nothing is
 * logged until ReporterStart has run.
 */
#include "core/error_reporter.h"

#include "core/critical_section.h"
#include "core/log.h"

#include <cstring>

namespace {

YErrorReporter g_reporter;

// Guards the history and the log pointer; reports come from every thread.
YCriticalSection& ReporterLock()
{
    // Created on first use, so a report made while other globals are still being constructed
    // already finds a working lock.
    static YCriticalSection lock;
    return lock;
}

// The switches are pointers to members, so each report reads the reporter's current setting and
// these records can stay constant.
struct ReportKind {
    const char* label;
    bool YErrorReporter::*logSwitch;
    bool YErrorReporter::*boxSwitch;
    YReportIcon icon;
    bool result;
};

const ReportKind kError = {"Error", &YErrorReporter::logErrors, &YErrorReporter::errorBoxes,
                           YReportIcon::Error, false};
const ReportKind kWarning = {"Warning", &YErrorReporter::logWarnings,
                             &YErrorReporter::warningBoxes, YReportIcon::Warning, false};
// Shares the switches of errors but shows the warning icon.
const ReportKind kOutOfMemory = {"Out Of Memory", &YErrorReporter::logErrors,
                                 &YErrorReporter::errorBoxes, YReportIcon::Warning, false};
const ReportKind kSuccess = {"Success", &YErrorReporter::logSuccesses,
                             &YErrorReporter::successBoxes, YReportIcon::Warning, true};

// destroysOwner matters only if a box was shown and an owner was given; with the box switched off
// the window stays.
bool Report(const ReportKind& kind, YWindowHandle owner, const YTextLong& text,
            bool destroysOwner)
{
    bool showBox;
    YTextLong caption;
    {
        YScopedLock hold(ReporterLock());
        YErrorReporter& r = g_reporter;
        caption = r.captionPrefix;
        caption.Append(kind.label);
        if (r.*kind.logSwitch && r.log != nullptr) {
            // Gives lines such as "Error: Unable to Create Graphics".
            YTextLong line(kind.label);
            line.Append(": ");
            line.Append(text);
            r.log->WriteLine(line);
        }
        // Copied while the lock is held, because the decision is used after its release.
        showBox = r.*kind.boxSwitch;
        if (r.keepHistory && r.historyCount < YErrorReporter::HistorySize) {
            r.history[r.historyCount] = text;
            ++r.historyCount;
        }
    }
    // The box is shown outside the lock: it blocks only this thread.
    if (showBox) {
        ShowReportBox(owner, text, caption, kind.icon);
        if (destroysOwner && owner != nullptr)
            DestroyOwnerWindow(owner);
    }
    return kind.result;
}

} // namespace

YErrorReporter& ErrorReporter() { return g_reporter; }

bool ReportError(YWindowHandle owner, YTextLong text) { return Report(kError, owner, text, true); }

bool ReportWarning(YTextLong text, YWindowHandle owner)
{
    return Report(kWarning, owner, text, false);
}

bool ReportSystemError(uint32_t systemErrorCode)
{
    return Report(kWarning, nullptr, SystemErrorText(systemErrorCode), false);
}

bool ReportOutOfMemory(YWindowHandle owner, YTextLong text)
{
    return Report(kOutOfMemory, owner, text, false);
}

bool ReportSuccess(YWindowHandle owner, YTextLong text)
{
    return Report(kSuccess, owner, text, false);
}

bool LogText(const char* text)
{
    YScopedLock hold(ReporterLock());
    if (g_reporter.log != nullptr)
        g_reporter.log->WriteLine(text);
    return true;
}

bool PopReportHistory(char* out)
{
    YScopedLock hold(ReporterLock());
    YErrorReporter& r = g_reporter;
    if (r.historyCount <= 0)
        return false;
    // Lowering the count first makes it the index of the newest text: with three kept, slot 2 is
    // read and then blanked.
    --r.historyCount;
    TextCopy(out, YTextLong::Capacity, r.history[r.historyCount]);
    r.history[r.historyCount] = YTextLong();
    return true;
}

void ReporterInit()
{
    YScopedLock hold(ReporterLock());
    YErrorReporter& r = g_reporter;
    // The record does not delete its log itself, so this must come before the assignment that
    // overwrites the pointer with null.
    delete r.log;
    r = YErrorReporter();
}

bool ReporterStart(bool, bool, bool, bool, bool, bool, bool keepHistory, const char* logName,
                   const char* captionPrefix)
{
    YScopedLock hold(ReporterLock());
    YErrorReporter& r = g_reporter;
    r.logErrors = true;
    r.logWarnings = true;
    r.logSuccesses = true;
    r.errorBoxes = true;
    r.warningBoxes = false;
    r.successBoxes = false;
    r.keepHistory = keepHistory;
    r.captionPrefix = captionPrefix;
    // Lets the reporter be started again under another log name. If Open fails, the new log object
    // still stays in place.
    delete r.log;
    r.log = new YLog();
    return r.log->Open(logName, "");
}

void ReporterShutdown()
{
    YScopedLock hold(ReporterLock());
    YErrorReporter& r = g_reporter;
    // The switches keep their values, so a later error can still show its box; the null log
    // pointer just stops the writing.
    delete r.log;
    r.log = nullptr;
    r.historyCount = 0;
    for (YTextLong& t : r.history)
        t = YTextLong();
}
