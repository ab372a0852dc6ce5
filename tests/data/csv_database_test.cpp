/*
 * Checks how CSV cells become numbers and how a CSV file is cut into rows. The cell cases compare
 * the lenient readers, which give some number for every cell tried, with the strict ones, which
 * can refuse. The database cases write raw bytes to a loose file, read them through
 * ReadCsvDatabase and compare the rows its callback receives, because rows come from counting
 * cells and not from lines.
 */
#include "data/csv_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/files/packer.h"
#include "support/writers/csv_writer.h"
#include "support/writers/pack_writer.h"

namespace {

TEST(CsvCells, IntegersReadAsTheCRuntimeDoes)
{
    struct Case {
        const char* cell;
        int32_t value;
    };
    // Reading skips leading blanks, takes one sign and stops at the first character that is not a
    // digit, so "3.9" gives 3 and "0x1F" gives 0. The sign must touch the digits, which is why "-
    // 4" gives 0. Numbers too large or too small stop at the int32_t limits.
    const Case cases[] = {
        {"42", 42},         {"  7", 7},        {"\t-5", -5},           {"+9", 9},
        {"12abc", 12},      {"3.9", 3},        {"abc", 0},             {"", 0},
        {"-", 0},           {"0x1F", 0},       {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},             {"-2147483649", INT32_MIN},
        {"99999999999999999999999", INT32_MAX}, {"7\r", 7},            {"- 4", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvInt(c.cell), c.value) << '"' << c.cell << '"';
    }
}

TEST(CsvCells, FloatsReadAsTheCRuntimeDoes)
{
    struct Case {
        const char* cell;
        float value;
    };
    // An exponent counts only with digits after it, so "2e" reads as 2. Hexadecimal and the words
    // inf and nan are not taken as numbers: "0x10" stops after its first 0.
    const Case cases[] = {
        {"1.5", 1.5f},     {" -0.25", -0.25f}, {"1.5abc", 1.5f}, {".5", 0.5f},
        {"5.", 5.0f},      {"2e3", 2000.0f},   {"2e", 2.0f},     {"1.25E-2x", 0.0125f},
        {"abc", 0.0f},     {".", 0.0f},        {"0x10", 0.0f},   {"inf", 0.0f},
        {"nan", 0.0f},     {"3\r", 3.0f},      {"", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CsvFloat(c.cell), c.value) << '"' << c.cell << '"';
    }
    // A number too large for a float becomes infinity here, while the strict reader below refuses
    // the same cell.
    EXPECT_TRUE(std::isinf(CsvFloat("1e60")));
}

TEST(CsvCells, StrictFormsRefuseCellsWithoutANumberOrOutOfRange)
{
    struct IntCase {
        const char* cell;
        bool read;
        int32_t value;
    };
    const IntCase ints[] = {
        {" 7", true, 7},   {"-12x", true, -12}, {"x7", false, 99},
        {"", false, 99},   {"4294967296", false, 99}, {"-2147483648", true, INT32_MIN},
    };
    for (const IntCase& c : ints) {
        // The output starts at 99, so a refused cell shows that it was left alone. Text after the
        // number is still accepted: "-12x" gives -12.
        int32_t out = 99;
        EXPECT_EQ(CsvDecimalInt(c.cell, out), c.read) << c.cell;
        EXPECT_EQ(out, c.value) << c.cell;
    }
    struct FloatCase {
        const char* cell;
        bool read;
        float value;
    };
    // Out of range is refused in both directions, and "inf" is refused because it holds no digits.
    const FloatCase floats[] = {
        {"1.5abc", true, 1.5f}, {" -3", true, -3.0f}, {"abc", false, 9.0f},
        {"1e60", false, 9.0f},  {"-1e60", false, 9.0f}, {"inf", false, 9.0f},
    };
    for (const FloatCase& c : floats) {
        float out = 9.0f;
        EXPECT_EQ(CsvDecimalFloat(c.cell, out), c.read) << c.cell;
        EXPECT_FLOAT_EQ(out, c.value) << c.cell;
    }
}

// The rows ReadCsvDatabase hands over for a file of the given bytes, read
// from a loose folder.
struct Read {
    CsvDatabaseResult result;
    std::vector<std::vector<std::string>> rows;
};

// With writeFile false the folder has no table.csv, which gives the missing-file case.
Read ReadBytes(const std::string& bytes, int32_t columns, bool writeFile = true)
{
    ScratchFolder folder;
    if (writeFile) {
        EXPECT_TRUE(WriteFixtureFile(folder.Path() + "table.csv", {bytes.begin(), bytes.end()}));
    }
    YDirPacker pack(folder.Path().c_str());
    Read read;
    // The cells are copied into plain strings, so the rows outlive the read and can be compared as
    // a whole.
    read.result = ReadCsvDatabase(pack, "table.csv", columns, [&read](const std::vector<YTextLong>& row) {
        std::vector<std::string> cells;
        for (const YTextLong& cell : row) {
            cells.push_back(cell.c_str());
        }
        read.rows.push_back(cells);
    });
    return read;
}

using Rows = std::vector<std::vector<std::string>>;

// A comma and a line end both just end a cell, and the header is skipped as the first 3 cells.
// With the header "a,b" the skip also swallows the 1 of the next line, so the first row is 2, 3, 4
// and the leftover 5 and 6 are dropped.
TEST(CsvDatabase, RowsAreReadByCellCountNotByLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        Rows rows;
    };
    const Case cases[] = {
        {"header only", "a,b,c\n", {}},
        {"header without line end", "a,b,c", {}},
        {"plain rows", "a,b,c\n1,2,3\n4,5,6\n", {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"last row without line end", "a,b,c\n1,2,3\n4,5,6", {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"empty cells read 0", "a,b,c\n5,,7\n", {{"5", "0", "7"}}},
        {"carriage returns stay in the last cell", "a,b,c\r\n1,2,3\r\n", {{"1", "2", "3\r"}}},
        // A short row borrows from the next line; the tail that is left
        // cannot make a whole row and is dropped.
        {"short row", "a,b,c\n1,2\n3,4,5\n", {{"1", "2", "3"}}},
        // A quoted cell is not one cell: its comma splits it and every later
        // row is shifted by one.
        {"quoted comma",
         "a,b,c\n1,\"Stone, Large\",9\n2,x,8\n",
         {{"1", "\"Stone", " Large\""}, {"9", "2", "x"}}},
        {"quotes without a comma stay in the cell", "a,b,c\n1,\"Stone\",9\n", {{"1", "\"Stone\"", "9"}}},
        {"a blank line ends in a half row", "a,b,c\n1,2,3\n\n4,5,6\n", {{"1", "2", "3"}, {"0", "4", "5"}}},
        {"header of other width shifts the rows", "a,b\n1,2,3\n4,5,6\n", {{"2", "3", "4"}}},
    };
    for (const Case& c : cases) {
        const Read read = ReadBytes(c.bytes, 3);
        // Odd widths and a file without data rows still count as read; only the rows differ.
        EXPECT_EQ(read.result, CsvDatabaseResult::Read) << c.name;
        EXPECT_EQ(read.rows, c.rows) << c.name;
    }
}

TEST(CsvDatabase, LongCellsAreCutAt1023Characters)
{
    const std::string longCell(1500, 'x');
    const Read read = ReadBytes("h,h\n" + longCell + ",2\n", 2);
    ASSERT_EQ(read.rows.size(), 1u);
    // The 477 characters over the limit are dropped and do not spill over, so the next cell is
    // still "2".
    EXPECT_EQ(read.rows[0][0], std::string(1023, 'x'));
    EXPECT_EQ(read.rows[0][1], "2");
}

TEST(CsvDatabase, FileThatGivesNoDataIsNotLoaded)
{
    EXPECT_EQ(ReadBytes("", 3, false).result, CsvDatabaseResult::NotLoaded);
    // A loose file must be read whole, so an empty one gives no data.
    EXPECT_EQ(ReadBytes("", 3).result, CsvDatabaseResult::NotLoaded);
}

} // namespace
