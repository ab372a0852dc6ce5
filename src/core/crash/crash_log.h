// Crash logs: the text the crash handler writes, and the short message
// sequence that sends a recent crash log to the game server at login.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/time/game_clock.h"
#include "core/text.h"
#include "net/message_header.h"

class YFileReader;

// Folder of the crash logs, relative to the working folder. Kept relative:
// the path is the log's first line and is uploaded.
constexpr const char* CrashLogFolder = "Log\\";

// Crash logs are uploaded while their creation time is at most this old, in
// file-time units (100 ns): three days.
constexpr int64_t CrashLogMaxAge = 259200LL * 10000000LL;
// Text lines sent between the begin and end markers of one crash log.
constexpr int32_t CrashLogMaxLines = 32;

// Message ids of the upload.
constexpr uint16_t CrashLogBeginId = 21;
constexpr uint16_t CrashLogLineId = 22;
constexpr uint16_t CrashLogEndId = 23;

// Id 21, 16 bytes: +0 header, +12 u32 crash number.
struct CrashLogBeginMessage {
    YMessageHeader header;
    uint32_t crashNumber;
};
// Id 22, 1036 bytes: +0 header, +12 char[1024] one line, zero-terminated.
struct CrashLogLineMessage {
    YMessageHeader header;
    char line[1024];
};
// Id 23, 12 bytes: the header alone; ends one crash log.
struct CrashLogEndMessage {
    YMessageHeader header;
};
static_assert(sizeof(CrashLogBeginMessage) == 16, "CrashLogBeginMessage is 16 bytes");
static_assert(sizeof(CrashLogLineMessage) == 1036, "CrashLogLineMessage is 1036 bytes");
static_assert(sizeof(CrashLogEndMessage) == 12, "CrashLogEndMessage is 12 bytes");

// Name of an exception code ("ACCESS VIOLATION"); "(unknown)" for codes
// without one. The result is a literal.
const char* ExceptionName(uint32_t code);

// folder + "CrashLog_<version>_<year>-<mm>-<dd>_<hh>-<mm>-<ss>.txt" from the
// UTC calendar fields. False when it does not fit (out is then cut).
bool FormatCrashLogPath(char* out, size_t outSize, const char* folder, uint32_t version,
                        const YCalendar& utc);

// Lines 1 to 7 of a crash log, each ended by "\n", the last followed by an
// empty line: the path, a frame of stars around the error code and name, and
// the exception address in addressDigits hex digits (the architecture's
// address width: 8 on 32-bit Windows, 16 on 64-bit). Returns the length
// written, or -1 when it does not fit (out is then cut). No heap use: the
// crash handler calls it.
int32_t FormatCrashLogHeader(char* out, size_t outSize, const char* path, uint32_t code,
                             uint64_t address, int32_t addressDigits);

// Hex digits of an address on the platform the code runs on.
constexpr int32_t AddressDigits = static_cast<int32_t>(2 * sizeof(void*));

// True when pattern occurs in text (case-sensitive); false when either is
// null or empty.
bool TextContains(const char* text, const char* pattern);

// Drops everything before the first "-" (the dash stays); a text without a
// dash becomes empty.
void TextFromFirstDash(YTextLong& text);

// The digits of the line from its first "-" onward as one integer; 0 when
// the line has no dash or no digits after it.
uint32_t CrashNumber(const char* firstLine);

// Receives one message record (header first; its total length says how many
// bytes).
using CrashMessageSink = std::function<void(const void* message)>;

// Reads one crash log by plain lines with blanks dropped and sends: 21 with
// the crash number of the first line, 22 "----- Crash Log Begin -----", 22
// the first line, then 22 for every further line that contains "CrashLog"
// and again for one that contains "yorvu" (at most CrashLogMaxLines sends,
// reading stops at the second empty or missing line), 22 "----- Crash Log
// End -----" and 23. A null sink sends nothing; the log is read all the
// same. Returns the number of lines sent between the markers after the
// first line.
int32_t SendCrashLog(YFileReader& log, const CrashMessageSink& send);

// Whether a listed entry is a crash log to upload: not a folder, created at
// most CrashLogMaxAge before now (file-time units; exactly that age still
// counts), and a name that contains "Crash" (case-sensitive).
bool IsRecentCrashLog(const char* name, bool isFolder, int64_t createdFileTime, int64_t nowFileTime);
