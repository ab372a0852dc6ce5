// Finding the recent crash logs in a folder and sending them. Windows only
// (the listing and the file times are the system's).
#pragma once

#include <cstdint>

#include "core/crash/crash_log.h"

// The current UTC time in file-time units (100 ns since 1601-01-01).
int64_t CurrentFileTime();

// Lists folder + "*.txt" ("Log\\" gives "Log\\*.txt") and sends, in the
// order the system lists them, every entry that IsRecentCrashLog accepts at
// nowFileTime (SendCrashLog). A file that does not open is skipped. Returns
// the number of crash logs read.
int32_t SendRecentCrashLogs(const char* folder, int64_t nowFileTime, const CrashMessageSink& send);
