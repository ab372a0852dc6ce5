/*
 * Feeds small inputs to the CSV, token and plain-text readers and compares what they return up to
 * the first failing call. The fixture's parameter chooses the source, a memory file or a disk
 * file, and every parameterised test runs once with each. Open stores the bytes, builds the reader
 * and returns a reference that is valid until the next Open or TearDown. Output variables mostly
 * start with stale text, so a reader that leaves them untouched is noticed.
 */
#include "core/files/file.h"
#include "core/files/file_reader.h"
#include "core/files/memory_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The text readers are run over a memory file and over a disk file with the
// same bytes: both must read alike.
class TextReaderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The clock value gives each test a folder name of its own, so a folder left by an earlier
        // run does not get in the way.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_dir = fs::temp_directory_path() / ("yorvu_reader_test_" + std::to_string(stamp));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // The reader goes first, since Windows may refuse to delete a file that is still open.
        m_reader.reset();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    YFileReader& Open(const std::string& bytes)
    {
        m_reader.reset();
        // Kept in a member because the memory file is given a pointer to these bytes, and the
        // caller's string may be a temporary that ends before the reading does.
        m_bytes = bytes;
        if (GetParam()) {
            const std::string path = (m_dir / "input.txt").string();
            {
                // The inner block closes the stream, so the bytes are on disk before YFile opens
                // the path.
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
            m_reader.reset(new YFile(path.c_str(), YFile::ReadBinary));
        } else {
            m_reader.reset(new YMemoryFile("input", reinterpret_cast<const uint8_t*>(m_bytes.data()),
                                           static_cast<int32_t>(m_bytes.size()), false));
        }
        EXPECT_TRUE(m_reader->IsOpen());
        return *m_reader;
    }

    fs::path m_dir;
    std::string m_bytes;
    std::unique_ptr<YFileReader> m_reader;
};

// Turns cells into plain strings, which compare by content and print readably when a check fails.
std::vector<std::string> Strings(const std::vector<YTextLong>& row)
{
    std::vector<std::string> out;
    for (const YTextLong& cell : row) {
        out.emplace_back(cell.c_str());
    }
    return out;
}

TEST_P(TextReaderTest, CsvCellsAndRows)
{
    using Row = std::vector<std::string>;
    struct Case {
        std::string input;
        int32_t count;
        std::vector<Row> rows;  // rows read until one fails
    };
    // An empty cell reads as "0", so "5,,7" gives 5, 0, 7. Line feeds separate cells just as
    // commas do, which is why a short row runs on into the next line.
    const Case cases[] = {
        {"5,,7\n", 3, {Row{"5", "0", "7"}}},
        {"a,b\r\nc,d\r\n", 2, {Row{"a", "b\r"}, Row{"c", "d\r"}}},  // carriage return kept
        {" x , y\n", 2, {Row{" x ", " y"}}},                        // blanks kept
        {"1,2\n3,4\n", 3, {Row{"1", "2", "3"}}},  // a short row takes the next line's cells
        {"\n,\n", 3, {Row{"0", "0", "0"}}},
        {"last,cell", 2, {Row{"last", "cell"}}},  // the end of data ends a cell
        {"", 1, {}},
        {"a,b", 3, {}},  // too few cells: the row fails
        {"\"q,1\",2\n", 3, {Row{"\"q", "1\"", "2"}}},  // no quoting
    };
    for (const Case& c : cases) {
        YFileReader& reader = Open(c.input);
        // One stale cell, whatever the count asked for: the reader has to replace the old content
        // and set the row's size itself.
        std::vector<YTextLong> row(1, YTextLong("stale"));
        std::vector<Row> rows;
        while (reader.ReadCsvRow(c.count, row)) {
            rows.push_back(Strings(row));
        }
        EXPECT_EQ(rows, c.rows) << c.input;
    }

    // A cell keeps at most 1023 characters; the rest up to the comma is dropped.
    YFileReader& reader = Open(std::string(1500, 'c') + ",next\n");
    std::vector<YTextLong> row;
    ASSERT_TRUE(reader.ReadCsvRow(2, row));
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(std::string(row[0].c_str()), std::string(1023, 'c'));
    EXPECT_STREQ(row[1], "next");
}

TEST_P(TextReaderTest, TokenLines)
{
    struct Case {
        std::string input;
        std::vector<std::string> tokens;  // tokens read until ReadLine fails
    };
    // Tabs and line ends separate tokens, and leading tabs are skipped. A comment swallows its own
    // line feed, so "value" and "more" become one token. The input with a zero byte needs its
    // length of 5 stated, or the string would end at the zero.
    const Case cases[] = {
        {"// a comment\nvalue\n", {"value"}},
        {"one\ttwo\n", {"one", "two"}},
        {"\t\tindented\r\nnext\n", {"indented", "next"}},
        {"with blanks \n", {"with blanks "}},
        {"a\n\nb\n", {"a"}},  // an empty line ends the reading
        {"value/ comment\nmore\n", {"valuemore"}},  // a comment joins the next line
        {"no line feed", {"no line feed"}},
        {"\t\t", {}},
        {"/only a comment", {}},
        {std::string("z\0e\r\n", 5), {"ze"}},
    };
    for (const Case& c : cases) {
        YFileReader& reader = Open(c.input);
        YTextLong token("stale");
        std::vector<std::string> tokens;
        while (reader.ReadLine(token)) {
            tokens.emplace_back(token.c_str());
        }
        EXPECT_EQ(tokens, c.tokens) << c.input;
        // The failing call must also clear the token, so no text of an earlier call is left in it.
        EXPECT_STREQ(token, "");
    }

    // Of the 1100 characters 1023 are kept and 77 dropped; the next call starts after the line
    // feed and not inside the dropped part.
    YFileReader& overlong = Open(std::string(1100, 't') + "\nafter\n");
    YTextLong token;
    ASSERT_TRUE(overlong.ReadLine(token));
    EXPECT_EQ(token.Length(), 1023);
    ASSERT_TRUE(overlong.ReadLine(token));
    EXPECT_STREQ(token, "after");
}

TEST_P(TextReaderTest, TokenLineGroups)
{
    YTextLong lines[4] = {"x", "x", "x", "x"};
    YFileReader& reader = Open("/ header\nfirst\tsecond\nthird\n\nfourth\n");
    // Three tokens out of four are enough for true; the empty one ends the group and is stored as
    // "". With no token before the empty one, or with a count of 0, the result is false.
    ASSERT_TRUE(reader.ReadLines(4, lines));
    EXPECT_STREQ(lines[0], "first");
    EXPECT_STREQ(lines[1], "second");
    EXPECT_STREQ(lines[2], "third");
    EXPECT_STREQ(lines[3], "");  // stopped at the empty token
    EXPECT_FALSE(Open("\n").ReadLines(4, lines));
    EXPECT_FALSE(Open("a\n").ReadLines(0, lines));

    std::vector<YTextLong> list(2, YTextLong("stale"));
    ASSERT_TRUE(Open("a\tb\nc\n").ReadLineList(3, list));
    EXPECT_EQ(Strings(list), (std::vector<std::string>{"a", "b", "c"}));
    // Unlike ReadLines, the list form fails when it gets fewer tokens than asked for, but it keeps
    // those it has read, here "a", and drops the stale entries.
    EXPECT_FALSE(Open("a\n\nc\n").ReadLineList(3, list));
    EXPECT_EQ(Strings(list), (std::vector<std::string>{"a"}));
}

TEST_P(TextReaderTest, PlainTextLines)
{
    struct Line {
        bool result;
        std::string text;
    };
    struct Case {
        std::string input;
        bool skipBlanks;
        std::vector<Line> lines;  // every call up to and including the first false
    };
    // A comment line returns true with an empty text, while an empty line returns false, so
    // callers must go by the result and not the text. Bytes such as 0xC3 end a line: "ab" and "cd"
    // come out apart, and a line that starts with one counts as empty. The literal is split after
    // \xC3 because "cd" would otherwise be read as more hex digits.
    const Case cases[] = {
        {"/ comment\nnext line\n", false, {{true, ""}, {true, "next line"}, {false, ""}}},
        {"a b\tc\r\n", false, {{true, "a b\tc"}, {false, ""}}},
        {"a b\tc\r\n", true, {{true, "abc"}, {false, ""}}},
        {"one\n\nthree\n", false, {{true, "one"}, {false, ""}}},
        {"ab\xC3" "cd\nef\n", false, {{true, "ab"}, {true, "cd"}, {true, "ef"}, {false, ""}}},
        {"\xE9t\xE9\n", false, {{false, ""}}},
        {"tail", false, {{true, "tail"}, {false, ""}}},
        {"   \n", true, {{false, ""}}},
        {"/", false, {{true, ""}, {false, ""}}},
    };
    for (const Case& c : cases) {
        YFileReader& reader = Open(c.input);
        std::vector<Line> lines;
        YTextLong out("stale");
        for (;;) {
            const bool result = reader.ReadTextLine(out, c.skipBlanks);
            lines.push_back({result, out.c_str()});
            // The longest case takes four calls, so the limit just keeps a reader that never
            // returns false from looping forever.
            if (!result || lines.size() > 8) {
                break;
            }
        }
        // Stops here on a different count, because the loop below indexes both lists.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.input;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].result, c.lines[i].result) << c.input << " line " << i;
            EXPECT_EQ(lines[i].text, c.lines[i].text) << c.input << " line " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MemoryAndDisk, TextReaderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the runs by their source, so a failure shows which reader it
                             // came from.
                             return info.param ? "DiskFile" : "MemoryFile";
                         });

}  // namespace
