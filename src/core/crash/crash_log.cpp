/*
 * Formats the text of a crash log and later turns such a log back into messages for a sink. The
 * path built first also becomes the log's first line, and SendCrashLog reads it back to derive the
 * crash number, so the file name format and CrashNumber depend on each other. The upload filters
 * the remaining lines by the words they contain and frames them with begin and end messages. The
 * formatting functions write only to the caller's buffer and keep no state between calls.
 */
#include "core/crash/crash_log.h"

#include <cstdio>
#include <cstring>

#include "core/files/file_reader.h"
#include "core/math/numeric.h"

namespace {

struct ExceptionNameEntry {
    uint32_t code;
    const char* name;
};

// ExceptionName scans this table from the top and returns the first match, so the order is free
// but a code should appear only once.
const ExceptionNameEntry ExceptionNames[] = {
    {0x80000001u, "GUARD PAGE"},
    {0x80000002u, "DATATYPE MISALIGNMENT"},
    {0x80000003u, "BREAKPOINT"},
    {0x80000004u, "SINGLE STEP"},
    {0xC0000005u, "ACCESS VIOLATION"},
    {0xC0000006u, "IN PAGE ERROR"},
    {0xC000001Du, "ILLEGAL INSTRUCTION"},
    {0xC0000025u, "NONCONTINUABLE EXCEPTION"},
    {0xC0000026u, "INVALID DISPOSITION"},
    {0xC000008Cu, "ARRAY BOUNDS EXCEEDED"},
    {0xC000008Du, "FLT DENORMAL OPERAND"},
    {0xC000008Eu, "FLT DIVIDE BY ZERO"},
    {0xC000008Fu, "FLT INEXACT RESULT"},
    {0xC0000090u, "FLT INVALID OPERATION"},
    {0xC0000091u, "FLT OVERFLOW"},
    {0xC0000092u, "FLT STACK CHECK"},
    {0xC0000093u, "FLT UNDERFLOW"},
    {0xC0000094u, "INT DIVIDE BY ZERO"},
    {0xC0000095u, "INT OVERFLOW"},
    {0xC0000096u, "PRIV INSTRUCTION"},
    {0xC00000FDu, "STACK OVERFLOW"},
};

const char* const StarLine = "****************************************************";

const char* const BeginMarker = "----- Crash Log Begin -----";
const char* const EndMarker = "----- Crash Log End -----";

YMessageHeader Header(uint16_t id, uint32_t totalLength)
{
    YMessageHeader header;
    header.id = id;
    header.totalLength = totalLength;
    return header;
}

void SendLine(const CrashMessageSink& send, const char* text)
{
    if (!send)
        return;
    // The braces zero the whole record, so no leftover stack bytes go out behind a short text. The
    // record lives only until this function returns; a sink that needs it longer has to copy it.
    CrashLogLineMessage message{};
    message.header = Header(CrashLogLineId, sizeof(message));
    TextCopy(message.line, text);
    send(&message);
}

} // namespace

const char* ExceptionName(uint32_t code)
{
    for (const ExceptionNameEntry& entry : ExceptionNames) {
        if (entry.code == code)
            return entry.name;
    }
    return "(unknown)";
}

bool FormatCrashLogPath(char* out, size_t outSize, const char* folder, uint32_t version,
                        const YCalendar& utc)
{
    const int n = std::snprintf(out, outSize, "%sCrashLog_%u_%u-%02u-%02u_%02u-%02u-%02u.txt",
                                folder != nullptr ? folder : "", static_cast<unsigned>(version),
                                static_cast<unsigned>(utc.year), static_cast<unsigned>(utc.month),
                                static_cast<unsigned>(utc.day), static_cast<unsigned>(utc.hour),
                                static_cast<unsigned>(utc.minute), static_cast<unsigned>(utc.second));
    // snprintf returns the length the full text needs, without the terminator. A result equal to
    // outSize therefore means the last character was cut, and counts as not fitting.
    return n >= 0 && static_cast<size_t>(n) < outSize;
}

int32_t FormatCrashLogHeader(char* out, size_t outSize, const char* path, uint32_t code,
                             uint64_t address, int32_t addressDigits)
{
    const int n = std::snprintf(out, outSize,
                                "%s\n"
                                "%s\n"
                                "*** A Programm Fault occured:\n"
                                "*** Error code %08X: %s\n"
                                "%s\n"
                                "***   Address: %0*llX\n"
                                "%s\n"
                                "\n",
                                path != nullptr ? path : "", StarLine, static_cast<unsigned>(code),
                                ExceptionName(code), StarLine, static_cast<int>(addressDigits),
                                static_cast<unsigned long long>(address), StarLine);
    if (n < 0 || static_cast<size_t>(n) >= outSize)
        return -1;
    return n;
}

bool TextContains(const char* text, const char* pattern)
{
    // strstr finds an empty pattern in every text, so without this test an empty pattern would
    // count as contained.
    if (!HasText(text) || !HasText(pattern))
        return false;
    return std::strstr(text, pattern) != nullptr;
}

void TextFromFirstDash(YTextLong& text)
{
    const char* dash = std::strchr(text.c_str(), '-');
    if (dash == nullptr) {
        text = "";
        return;
    }
    // dash points into text's own buffer, so the tail is copied out first; assigning it directly
    // would read from the buffer being overwritten.
    const YTextLong rest(dash);
    text = rest;
}

uint32_t CrashNumber(const char* firstLine)
{
    YTextLong copy(firstLine);
    // In a path from FormatCrashLogPath under CrashLogFolder the first dash follows the year, so
    // the folder, version and year drop out and the digits from month to second remain. Their
    // largest value, 1231235959, fits in 32 bits.
    TextFromFirstDash(copy);
    return static_cast<uint32_t>(DigitsToInt(copy.c_str()));
}

int32_t SendCrashLog(YFileReader& log, const CrashMessageSink& send)
{
    YTextLong first;
    log.ReadTextLine(first, true);

    if (send) {
        CrashLogBeginMessage begin{};
        begin.header = Header(CrashLogBeginId, sizeof(begin));
        begin.crashNumber = CrashNumber(first.c_str());
        send(&begin);
    }
    // The two markers and the first line do not count toward CrashLogMaxLines, so a full log makes
    // 32 + 3 = 35 line messages.
    SendLine(send, BeginMarker);
    SendLine(send, first.c_str());

    // An empty line or the end of the file is a miss; the second one ends
    // the log (the blank line after the header is usually the first).
    int32_t sent = 0;
    // Never reset after a good line: one blank line near the top and another much later still end
    // the log. This also ends the loop at the end of the file, where every further read misses.
    int32_t misses = 0;
    YTextLong line;
    while (sent < CrashLogMaxLines) {
        if (!log.ReadTextLine(line, true)) {
            if (++misses >= 2)
                break;
            continue;
        }
        if (TextContains(line.c_str(), "CrashLog")) {
            SendLine(send, line.c_str());
            ++sent;
        }
        // Tested apart from the check above, so a line with both words is sent twice and counts as
        // 2. The limit is checked again because the first send may have used the last place: at
        // sent = 31 such a line goes out once.
        if (sent < CrashLogMaxLines && TextContains(line.c_str(), "yorvu")) {
            SendLine(send, line.c_str());
            ++sent;
        }
    }

    SendLine(send, EndMarker);
    if (send) {
        CrashLogEndMessage end{};
        end.header = Header(CrashLogEndId, sizeof(end));
        send(&end);
    }
    return sent;
}

bool IsRecentCrashLog(const char* name, bool isFolder, int64_t createdFileTime, int64_t nowFileTime)
{
    if (isFolder)
        return false;
    // Written so that no subtraction involving the listed time can overflow.
    if (createdFileTime < nowFileTime - CrashLogMaxAge)
        return false;
    // Only the age has a bound above; an entry created after nowFileTime passes it and is judged
    // by its name alone.
    return TextContains(name, "Crash");
}
