/*
 * Checks how crash logs are named, formatted, searched, selected by age and uploaded as messages.
 * For uploads, a text goes through Upload, which wraps it in a YMemoryFile and hands SendCrashLog
 * the sink of a Recorder. The Recorder decodes and stores every message; ExpectFrame then checks
 * the messages around the lines, and Lines returns what was sent between the markers. The other
 * functions are run mostly over tables of inputs and expected results.
 */
#include "core/crash/crash_log.h"
#include "core/files/memory_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One message as the sink saw it, decoded from its bytes.
struct SentMessage {
    uint16_t id = 0;
    // Length of the whole message in bytes, the 12-byte header included.
    uint32_t totalLength = 0;
    uint32_t number = 0;  // id 21
    std::string line;     // id 22
    // Full copy of the message, for tests that compare the layout byte by byte.
    std::vector<uint8_t> bytes;
};

// Joins four bytes, lowest first: 0x0C, 0x04, 0, 0 gives 0x040C, or 1036. The caller must make
// sure that offset + 4 bytes exist.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Copies each message in full while the sink is being called, so the tests do not rely on how long
// the sender keeps its buffer.
class Recorder {
public:
    // The returned sink holds a pointer to this recorder, which must outlive it and stay at the
    // same address.
    CrashMessageSink Sink()
    {
        return [this](const void* message) {
            const uint8_t* p = static_cast<const uint8_t*>(message);
            // The header is read first because the length inside it tells how many bytes may be
            // copied.
            std::vector<uint8_t> head(p, p + 12);
            SentMessage sent;
            sent.id = static_cast<uint16_t>(head[0] | head[1] << 8);
            sent.totalLength = U32At(head, 4);
            sent.bytes.assign(p, p + sent.totalLength);
            // The number takes bytes 12 to 15, so a message must be at least 16 bytes long to have
            // one.
            if (sent.id == CrashLogBeginId && sent.totalLength >= 16)
                sent.number = U32At(sent.bytes, 12);
            // strnlen stops at the end of the message even if the text has no terminating zero.
            if (sent.id == CrashLogLineId && sent.totalLength >= 13)
                sent.line.assign(reinterpret_cast<const char*>(p + 12),
                                 strnlen(reinterpret_cast<const char*>(p + 12), sent.totalLength - 12));
            messages.push_back(sent);
        };
    }
    // The lines sent between the begin marker and the end marker, the first
    // line included.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        // Skips message 21 and the begin marker in front, and the end marker and message 23 at the
        // back. Five messages give exactly one line. Adding 2 to i, and not subtracting it from
        // the unsigned size, avoids a wrap when there are fewer than two messages.
        for (size_t i = 2; i + 2 < messages.size(); ++i)
            lines.push_back(messages[i].line);
        return lines;
    }

    std::vector<SentMessage> messages;
};

// Sends the log text through SendCrashLog; returns its result.
int32_t Upload(const std::string& text, Recorder& recorder)
{
    YMemoryFile file("crash", reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()),
                     false);
    return SendCrashLog(file, recorder.Sink());
}

// Checks the frame around the lines: 21, begin marker, ..., end marker, 23.
void ExpectFrame(const Recorder& recorder, uint32_t number)
{
    const std::vector<SentMessage>& m = recorder.messages;
    // The smallest upload has five messages: 21, begin marker, first line, end marker, 23. A
    // failed assertion leaves only this helper, so the calling test goes on.
    ASSERT_GE(m.size(), 5u);
    EXPECT_EQ(m.front().id, 21);
    EXPECT_EQ(m.front().number, number);
    EXPECT_EQ(m[1].id, 22);
    EXPECT_EQ(m[1].line, "----- Crash Log Begin -----");
    EXPECT_EQ(m[m.size() - 2].id, 22);
    EXPECT_EQ(m[m.size() - 2].line, "----- Crash Log End -----");
    EXPECT_EQ(m.back().id, 23);
    for (size_t i = 1; i + 1 < m.size(); ++i)
        EXPECT_EQ(m[i].id, 22) << "message " << i;
}

const char* const Stars = "****************************************************";

// A crash log as the handler writes it (CR LF line ends), with stack lines.
std::string CrashLogText(const std::vector<std::string>& stackLines)
{
    // Seven header lines and an empty one come before the stack lines. The empty line is one miss;
    // reading ends at the second, so the stack lines are still reached.
    std::string text = "Log\\CrashLog_20210525_2021-05-25_13-45-00.txt\r\n";
    text += std::string(Stars) + "\r\n*** A Programm Fault occured:\r\n";
    text += "*** Error code C0000005: ACCESS VIOLATION\r\n" + std::string(Stars) + "\r\n";
    text += "***   Address: 00401A2B\r\n" + std::string(Stars) + "\r\n\r\n";
    for (const std::string& line : stackLines)
        text += line + "\r\n";
    return text;
}

TEST(CrashLogText, ExceptionNamesByCode)
{
    // The codes next to known ones, such as 0xC0000007 and 0xC00000FE, show that only exact
    // matches get a name.
    const struct {
        uint32_t code;
        const char* name;
    } cases[] = {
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
        {0x00000000u, "(unknown)"},
        {0x80000000u, "(unknown)"},
        {0xC0000007u, "(unknown)"},
        {0xC00000FEu, "(unknown)"},
        {0xE06D7363u, "(unknown)"},
        {0xFFFFFFFFu, "(unknown)"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ExceptionName(c.code), c.name) << std::hex << c.code;
}

TEST(CrashLogText, FileNameHasTwoDigitFieldsAndTheFullYear)
{
    // The second calendar field is the day of the year counted from 0: 25 May 2021 is 31 + 28 + 31
    // + 30 + 24 = 144. It does not appear in the path.
    const struct {
        YCalendar utc;
        const char* path;
    } cases[] = {
        {{2021, 144, 5, 25, 13, 45, 0}, "Log\\CrashLog_20210525_2021-05-25_13-45-00.txt"},
        {{2022, 0, 1, 1, 0, 0, 9}, "Log\\CrashLog_20210525_2022-01-01_00-00-09.txt"},
        {{1999, 364, 12, 31, 23, 59, 59}, "Log\\CrashLog_20210525_1999-12-31_23-59-59.txt"},
        {{2038, 18, 1, 19, 3, 14, 7}, "Log\\CrashLog_20210525_2038-01-19_03-14-07.txt"},
    };
    for (const auto& c : cases) {
        char path[260];
        // 20210525 is passed separately and stays the same in every name, whatever the calendar
        // says.
        ASSERT_TRUE(FormatCrashLogPath(path, sizeof(path), CrashLogFolder, 20210525, c.utc));
        EXPECT_STREQ(path, c.path);
    }
}

TEST(CrashLogText, FileNameThatDoesNotFitIsCutAndRefused)
{
    const YCalendar utc = {2021, 144, 5, 25, 13, 45, 0};
    char path[20];
    // Filling the buffer first proves that the function itself writes the terminator when it cuts:
    // 19 characters and a zero in 20 bytes.
    std::memset(path, 'x', sizeof(path));
    EXPECT_FALSE(FormatCrashLogPath(path, sizeof(path), CrashLogFolder, 20210525, utc));
    EXPECT_STREQ(path, "Log\\CrashLog_202105");
    // The full path has 45 characters, so 46 bytes just hold it with its terminator and 45 are
    // refused.
    char exact[46];
    EXPECT_TRUE(FormatCrashLogPath(exact, sizeof(exact), CrashLogFolder, 20210525, utc));
    EXPECT_FALSE(FormatCrashLogPath(exact, sizeof(exact) - 1, CrashLogFolder, 20210525, utc));
}

TEST(CrashLogText, HeaderLinesOneToSevenAndAnEmptyLine)
{
    char header[1024];
    // The header is formatted with bare line feeds, unlike the CR LF of the log text above. The
    // result is its length without the terminator.
    const int32_t n = FormatCrashLogHeader(header, sizeof(header), "Log\\CrashLog_20210525_2021-05-25_13-45-00.txt",
                                           0xC0000005u, 0x00401A2Bu, 8);
    const std::string stars(Stars);
    const std::string expected = "Log\\CrashLog_20210525_2021-05-25_13-45-00.txt\n" + stars +
                                 "\n*** A Programm Fault occured:\n*** Error code C0000005: ACCESS VIOLATION\n" + stars +
                                 "\n***   Address: 00401A2B\n" + stars + "\n\n";
    EXPECT_EQ(std::string(header), expected);
    EXPECT_EQ(n, static_cast<int32_t>(expected.size()));

    // Code and address are padded with zeros to eight digits, so 0xABC becomes 00000ABC.
    FormatCrashLogHeader(header, sizeof(header), "p", 0x1u, 0xABCu, 8);
    EXPECT_NE(std::string(header).find("*** Error code 00000001: (unknown)\n"), std::string::npos);
    EXPECT_NE(std::string(header).find("***   Address: 00000ABC\n"), std::string::npos);
}

TEST(CrashLogText, AddressesAtTheFullWidthOfTheArchitecture)
{
    // The digit count sets the width, whatever the value: address 1 at 16 digits gets fifteen
    // leading zeros.
    const struct {
        uint64_t address;
        int32_t digits;
        const char* line;
    } cases[] = {
        {0x00401A2Bu, 8, "***   Address: 00401A2B\n"},
        {0x00007FF612345678ull, 16, "***   Address: 00007FF612345678\n"},
        {0xFFFFF80012345678ull, 16, "***   Address: FFFFF80012345678\n"},
        {0x1u, 16, "***   Address: 0000000000000001\n"},
    };
    for (const auto& c : cases) {
        char header[1024];
        ASSERT_GT(FormatCrashLogHeader(header, sizeof(header), "p", 0xC0000005u, c.address, c.digits), 0);
        EXPECT_NE(std::string(header).find(c.line), std::string::npos) << header;
    }
}

TEST(CrashLogText, HeaderThatDoesNotFitIsRefused)
{
    char header[64];
    // A header that does not fit returns -1, yet the buffer still holds the cut text, 63
    // characters and a terminator.
    EXPECT_EQ(FormatCrashLogHeader(header, sizeof(header), "Log\\x.txt", 0xC0000005u, 0, 8), -1);
    EXPECT_EQ(std::strlen(header), sizeof(header) - 1);
}

TEST(CrashLogText, TextContains)
{
    // In "ababac" the match for "abac" starts at index 2, inside a partial match that fails at
    // index 3; a search resuming after the failed part would miss it. An empty pattern is never
    // found, not even in an empty text.
    const struct {
        const char* text;
        const char* pattern;
        bool found;
    } cases[] = {
        {"Log\\CrashLog_1.txt", "CrashLog", true},
        {"Log\\crashlog_1.txt", "CrashLog", false},
        {"abc", "abc", true},
        {"abc", "c", true},
        {"aab", "ab", true},
        {"ababac", "abac", true},
        {"abc", "abcd", false},
        {"abc", "", false},
        {"", "a", false},
        {"", "", false},
        {nullptr, "a", false},
        {"a", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextContains(c.text, c.pattern), c.found)
            << (c.text ? c.text : "(null)") << " / " << (c.pattern ? c.pattern : "(null)");
}

TEST(CrashLogText, TextFromFirstDash)
{
    const struct {
        const char* text;
        const char* rest;
    } cases[] = {
        {"Log\\CrashLog_20210525_2021-05-25_13-45-00.txt", "-05-25_13-45-00.txt"},
        {"a-b-c", "-b-c"},
        {"-", "-"},
        {"-lead", "-lead"},
        {"tail-", "-"},
        {"no dash", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The text is changed in place. It keeps the dash itself, and a text without a dash
        // becomes empty.
        YTextLong text(c.text);
        TextFromFirstDash(text);
        EXPECT_STREQ(text, c.rest) << c.text;
    }
}

TEST(CrashLogText, CrashNumberReadsTheDigitsFromTheFirstDash)
{
    // The year lies before the first dash and drops out: "-05-25_13-45-00.txt" leaves the digits
    // 0525134500, read as 525134500. The largest month, day and time, 1231235959, still fits in 32
    // bits. Without a dash the number is 0, even for "12345".
    const struct {
        const char* firstLine;
        uint32_t number;
    } cases[] = {
        {"Log\\CrashLog_20210525_2021-05-25_13-45-00.txt", 525134500u},
        {"Log\\CrashLog_20210525_2021-12-31_23-59-59.txt", 1231235959u},
        {"Log\\CrashLog_20210525_2022-01-01_00-00-09.txt", 101000009u},
        {"Log\\CrashLog_20210525.txt", 0u},
        {"12345", 0u},
        {"x-", 0u},
        {"", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrashNumber(c.firstLine), c.number) << c.firstLine;
}

TEST(CrashLogUpload, WholeLogSendsHeaderLineAndMatchingStackLines)
{
    Recorder recorder;
    // Only the second stack line contains "yorvu" in lower case. The module line has just the
    // capitalised form and the third line has neither word, so both are left out.
    const int32_t selected = Upload(CrashLogText({"Module YorvuClient.exe base 0x00400000 size 0x00155000",
                                                  "0x00401A2B YorvuClient.exe!Crash+0x1B (Z:\\src\\yorvu\\a.cpp:42)",
                                                  "0x7B012345 kernel32.dll!BaseThreadInitThunk+0x5"}),
                                    recorder);
    ExpectFrame(recorder, 525134500u);
    const std::vector<std::string> expected = {"Log\\CrashLog_20210525_2021-05-25_13-45-00.txt",
                                               "0x00401A2BYorvuClient.exe!Crash+0x1B(Z:\\src\\yorvu\\a.cpp:42)"};
    EXPECT_EQ(recorder.Lines(), expected);
    // The first line is sent but not counted in the result.
    EXPECT_EQ(selected, 1);
}

TEST(CrashLogUpload, RecordsHaveTheirFixedLayouts)
{
    Recorder recorder;
    Upload("a-1\r\n", recorder);
    const std::vector<SentMessage>& m = recorder.messages;
    ASSERT_EQ(m.size(), 5u);

    // The id sits at offset 0, the length 16 at offset 4 and the crash number, 1 from "a-1", at
    // offset 12, all lowest byte first.
    const std::vector<uint8_t> begin = {21, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(m[0].bytes, begin);

    // The closing message is a bare header, so its length is 12.
    const std::vector<uint8_t> end = {23, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(m[4].bytes, end);

    // A line record: the header, the text, and zeros to the end of its
    // 1024-byte field.
    const std::vector<uint8_t>& line = m[2].bytes;
    ASSERT_EQ(line.size(), 1036u);
    // The length bytes 0x0C, 0x04 are 1036: a 12-byte header and the 1024-byte field. It stays the
    // same however short the text is.
    const std::vector<uint8_t> head = {22, 0, 0, 0, 0x0C, 0x04, 0, 0, 0, 0, 0, 0, 'a', '-', '1', 0};
    EXPECT_EQ(std::vector<uint8_t>(line.begin(), line.begin() + 16), head);
    for (size_t i = 16; i < line.size(); ++i)
        ASSERT_EQ(line[i], 0) << "byte " << i;
}

TEST(CrashLogUpload, OnlyThirtyTwoLinesFollowTheFirstLine)
{
    std::vector<std::string> stack;
    // Forty matching lines exceed the limit of 32. Together with the first line, 33 are sent, and
    // the last is Frame31.
    for (int i = 0; i < 40; ++i)
        stack.push_back("0x0040" + std::to_string(1000 + i) + " yorvu_client.exe!Frame" + std::to_string(i));
    Recorder recorder;
    EXPECT_EQ(Upload(CrashLogText(stack), recorder), 32);
    ExpectFrame(recorder, 525134500u);
    const std::vector<std::string> lines = recorder.Lines();
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[1], "0x00401000yorvu_client.exe!Frame0");
    EXPECT_EQ(lines[32], "0x00401031yorvu_client.exe!Frame31");
}

TEST(CrashLogUpload, LineWithBothWordsIsSentTwiceAndCountsTwice)
{
    Recorder recorder;
    // This line holds both "CrashLog" and "yorvu" and is sent once for each. That uses two of the
    // 32 sends, so yorvu29 is the last to fit and yorvu30 is dropped.
    std::vector<std::string> stack = {"Z:\\yorvu\\Log\\CrashLog_x.txt"};
    for (int i = 0; i < 31; ++i)
        stack.push_back("yorvu" + std::to_string(i));
    EXPECT_EQ(Upload(CrashLogText(stack), recorder), 32);
    const std::vector<std::string> lines = recorder.Lines();
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[1], "Z:\\yorvu\\Log\\CrashLog_x.txt");
    EXPECT_EQ(lines[2], "Z:\\yorvu\\Log\\CrashLog_x.txt");
    EXPECT_EQ(lines[3], "yorvu0");
    EXPECT_EQ(lines[32], "yorvu29");
}

TEST(CrashLogUpload, TheThirtySecondSendEndsTheLogEvenInsideALine)
{
    std::vector<std::string> stack;
    for (int i = 0; i < 31; ++i)
        stack.push_back("yorvu" + std::to_string(i));
    // The 31 lines before it leave one send, so this line goes out once although it matches both
    // words.
    stack.push_back("CrashLog yorvu both");
    Recorder recorder;
    EXPECT_EQ(Upload(CrashLogText(stack), recorder), 32);
    const std::vector<std::string> lines = recorder.Lines();
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[32], "CrashLogyorvuboth");
}

TEST(CrashLogUpload, BlanksAndTabsAreRemovedFromEveryLine)
{
    Recorder recorder;
    Upload("Log\\Crash Log\t2021-05-25 13.txt\r\n\t yorvu  frame\t\tone \r\n", recorder);
    // The digits from the first dash on are 05, 25 and 13, which read as 52513 without the leading
    // zero.
    ExpectFrame(recorder, 52513u);
    const std::vector<std::string> expected = {"Log\\CrashLog2021-05-2513.txt", "yorvuframeone"};
    EXPECT_EQ(recorder.Lines(), expected);
}

TEST(CrashLogUpload, ReadingStopsAtTheSecondMissEvenWhenApart)
{
    Recorder recorder;
    // The two empty lines are the misses. They add up although a match lies between them, so
    // "yorvu c" is never sent.
    Upload("first-1\nyorvu a\n\nyorvu b\n\nyorvu c\n", recorder);
    const std::vector<std::string> expected = {"first-1", "yorvua", "yorvub"};
    EXPECT_EQ(recorder.Lines(), expected);
}

TEST(CrashLogUpload, CommentLinesAreNotMissesAndNotSent)
{
    Recorder recorder;
    // The comment line contains "yorvu" and would be sent if it were treated like other lines.
    Upload("first-1\n// yorvu comment\nyorvu a\n", recorder);
    const std::vector<std::string> expected = {"first-1", "yorvua"};
    EXPECT_EQ(recorder.Lines(), expected);
}

TEST(CrashLogUpload, EmptyLogStillSendsTheFrame)
{
    Recorder recorder;
    // With nothing to read, the first line still goes out as an empty record and the crash number
    // is 0.
    EXPECT_EQ(Upload("", recorder), 0);
    ExpectFrame(recorder, 0u);
    const std::vector<std::string> expected = {""};
    EXPECT_EQ(recorder.Lines(), expected);
}

TEST(CrashLogUpload, LongestLineIsSentWholeAndTerminated)
{
    // 5 + 1018 = 1023 characters, which leaves one byte of the 1024-byte field for the terminator.
    const std::string longLine = "yorvu" + std::string(1018, 'x');
    ASSERT_EQ(longLine.size(), 1023u);
    Recorder recorder;
    Upload("first-2\n" + longLine + "\n", recorder);
    const std::vector<std::string> lines = recorder.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], longLine);
    // Message 3 is the long line, after message 21, the begin marker and the first line.
    EXPECT_EQ(recorder.messages[3].bytes.back(), 0);
}

TEST(CrashLogUpload, WithoutASinkTheLogIsStillRead)
{
    const std::string text = CrashLogText({"yorvu a", "yorvu b"});
    YMemoryFile file("crash", reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()), false);
    // Matching lines are counted even when there is no sink to call. The text has only one empty
    // line, so reading goes on to the end of the file.
    EXPECT_EQ(SendCrashLog(file, CrashMessageSink()), 2);
    EXPECT_EQ(file.Tell(), static_cast<int32_t>(text.size()));
}

TEST(CrashLogSelection, AgeFolderAndName)
{
    const int64_t second = 10000000;
    const int64_t day = 86400 * second;
    const int64_t now = 132663843000000000LL;
    const struct {
        const char* name;
        bool isFolder;
        int64_t age;
        bool selected;
    } cases[] = {
        {"CrashLog_20210525_2021-05-25_13-45-00.txt", false, 2 * day, true},
        {"CrashLog_20210525_2021-05-25_13-45-00.txt", false, 3 * day, true},
        {"CrashLog_20210525_2021-05-25_13-45-00.txt", false, 3 * day + 1, false},
        {"CrashLog_20210525_2021-05-25_13-45-00.txt", false, 3 * day + second, false},
        {"CrashLog_20210525_2021-05-25_13-45-00.txt", false, 0, true},
        {"CrashLog_20210525_2021-05-25_13-45-00.txt", false, -day, true},
        {"crashlog.txt", false, 0, false},
        {"CRASHLOG.txt", false, 0, false},
        {"MyCrash.txt", false, 0, true},
        {"notes.txt", false, 0, false},
        {"CrashLogs.txt", true, 0, false},
    };
    // The creation time is now minus the age, so a negative age means a file created after now,
    // which still counts as recent. At three days a single extra time step is enough to refuse the
    // log.
    for (const auto& c : cases)
        EXPECT_EQ(IsRecentCrashLog(c.name, c.isFolder, now - c.age, now), c.selected)
            << c.name << " age " << c.age << (c.isFolder ? " folder" : "");
    // now - INT64_MIN does not fit in a signed 64-bit value, so the extreme times show that the
    // age test holds there too: the earliest is too old, the latest is recent.
    EXPECT_FALSE(IsRecentCrashLog("CrashLog.txt", false, INT64_MIN, now));
    EXPECT_TRUE(IsRecentCrashLog("CrashLog.txt", false, INT64_MAX, now));
}

} // namespace
