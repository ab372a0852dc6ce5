/*
 * Checks the four equipment tables, one for each mix of the female and action flags: loading them
 * from CSV files and looking up a position and rotation by class and slot. Test numbers carry
 * their block, their place in the block and their file, so a value from the wrong column or table
 * can be recognised. The fixture tests run in each pack mode, write a pack, load it and then ask
 * GetEquipmentInfo. A last test parses one row directly, without a pack.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game_data_fixture.h"

namespace {

// The order matters: it is the order of loading, and a file's index plus one is its tag. The
// female flag adds 2 to the index and the action flag adds 1.
const char* const EquipmentFiles[] = {"data_equipment.csv", "data_equipment_action.csv",
                                      "data_equipment_female.csv", "data_equipment_female_action.csv"};

// Block b of a row holds b*10 + 1 .. b*10 + 6 plus the file's tag / 1000.
EquipmentCsv TaggedRow(int32_t classID, int tag)
{
    EquipmentCsv row;
    row.classID = std::to_string(classID);
    row.name = "tagged";
    for (size_t b = 0; b < EquipmentCsv::BlockCount; ++b) {
        std::vector<std::string> six;
        for (int k = 1; k <= 6; ++k) {
            // The third value of block 2 in the file tagged 4 is 23.004. A block has six values,
            // so the numbers of two blocks never meet.
            six.push_back(std::to_string(b * 10 + k + tag / 1000.0));
        }
        row.SetBlock(b, six);
    }
    return row;
}

// Gives the float expected back for a value written by TaggedRow, and must use the same formula.
float Tagged(int block, int k, int tag) { return static_cast<float>(block * 10 + k + tag / 1000.0); }

class EquipmentDatabaseTest : public ::testing::TestWithParam<PackMode> {
protected:
    EquipmentDatabaseTest() : m_mode(GetParam().loose), m_data(new YorvuGameData) {}

    std::string Pack(const std::vector<PackFixtureFile>& files)
    {
        const std::string name = UniquePackName("Source");
        // WritePack checks its writes with ASSERT_TRUE, which ends only that helper on failure, so
        // the name is returned either way.
        WritePack(m_files, GetParam(), name, files);
        return name;
    }

    // Four files; file f holds class 100 + f tagged f + 1, and class 50
    // tagged f + 1 in every file.
    std::vector<PackFixtureFile> FourFiles(int skip = -1)
    {
        // The default skip of -1 matches no index, so the four files are written.
        std::vector<PackFixtureFile> files;
        for (int f = 0; f < 4; ++f) {
            if (f == skip) {
                continue;
            }
            files.push_back(CsvFile(EquipmentFiles[f], {CsvHeader(86), TaggedRow(100 + f, f + 1).Row(),
                                                         TaggedRow(50, f + 1).Row()}));
        }
        return files;
    }

    // Members are built in this order and destroyed in reverse. The pack mode is thus set before
    // m_files exists and put back only after it is gone.
    ReportCapture m_reports;
    PackModeScope m_mode;
    StandardPackFiles m_files;
    std::unique_ptr<YorvuGameData> m_data;
};

void ExpectVector(const YVector3& v, float x, float y, float z, const std::string& where)
{
    EXPECT_FLOAT_EQ(v.x, x) << where;
    EXPECT_FLOAT_EQ(v.y, y) << where;
    EXPECT_FLOAT_EQ(v.z, z) << where;
}

TEST_P(EquipmentDatabaseTest, EachSlotReadsItsBlock)
{
    ASSERT_TRUE(m_data->LoadEquipment(Pack(FourFiles()).c_str()));
    // Pairs of slot and block. Slots do not follow block order, and 26 and 31 both read block 0,
    // so 15 slots cover the 14 blocks.
    const std::pair<int32_t, int> slotBlocks[] = {
        {20, 1}, {21, 2},  {22, 7},  {23, 8},  {24, 9},  {25, 10}, {26, 0}, {27, 3},
        {28, 4}, {29, 5},  {30, 6},  {31, 0},  {32, 11}, {33, 12}, {34, 13},
    };
    for (const auto& sb : slotBlocks) {
        YVector3 position;
        YVector3 rotation;
        // Class 100 exists only in the first file, whose tag is 1, and both flags false choose
        // that table.
        m_data->GetEquipmentInfo(100, sb.first, position, rotation, false, false);
        const std::string where = "slot " + std::to_string(sb.first);
        const int b = sb.second;
        ExpectVector(position, Tagged(b, 1, 1), Tagged(b, 2, 1), Tagged(b, 3, 1), where);
        ExpectVector(rotation, Tagged(b, 4, 1), Tagged(b, 5, 1), Tagged(b, 6, 1), where);
    }
    EXPECT_TRUE(m_reports.Take().empty());
}

TEST_P(EquipmentDatabaseTest, FlagsChooseTheTable)
{
    ASSERT_TRUE(m_data->LoadEquipment(Pack(FourFiles()).c_str()));
    struct Case {
        bool female;
        bool action;
        int tag;  // file index + 1
    };
    // Class 50 is in the four files with a different tag in each, so the thousandths of the result
    // tell which table answered.
    const Case cases[] = {{false, false, 1}, {false, true, 2}, {true, false, 3}, {true, true, 4}};
    for (const Case& c : cases) {
        const std::string where = std::string(c.female ? "female" : "male") + (c.action ? " action" : "");
        YVector3 position(9, 9, 9);
        YVector3 rotation(9, 9, 9);
        m_data->GetEquipmentInfo(50, 34, position, rotation, c.female, c.action);
        ExpectVector(position, Tagged(13, 1, c.tag), Tagged(13, 2, c.tag), Tagged(13, 3, c.tag), where);
        ExpectVector(rotation, Tagged(13, 4, c.tag), Tagged(13, 5, c.tag), Tagged(13, 6, c.tag), where);

        // Each table's own class: present only in that table; the others
        // give zero even though another table has the class.
        for (int f = 0; f < 4; ++f) {
            // The outputs are set to 9 before each lookup, so a zero must have been written by the
            // lookup itself.
            position = YVector3(9, 9, 9);
            rotation = YVector3(9, 9, 9);
            m_data->GetEquipmentInfo(100 + f, 20, position, rotation, c.female, c.action);
            const float expected = f + 1 == c.tag ? Tagged(1, 1, c.tag) : 0.0f;
            EXPECT_FLOAT_EQ(position.x, expected) << where << " class " << 100 + f;
            EXPECT_FLOAT_EQ(rotation.z, f + 1 == c.tag ? Tagged(1, 6, c.tag) : 0.0f) << where;
        }
    }
}

TEST_P(EquipmentDatabaseTest, SlotsOutsideTheRangeLeaveTheOutputs)
{
    ASSERT_TRUE(m_data->LoadEquipment(Pack(FourFiles()).c_str()));
    // An unknown slot leaves the outputs alone, unlike an unknown class, which zeroes them. 26 +
    // 256 would become the valid slot 26 if the number were cut to 8 bits.
    for (int32_t slot : {19, 35, 0, -1, 26 + 256}) {
        YVector3 position(1, 2, 3);
        YVector3 rotation(4, 5, 6);
        m_data->GetEquipmentInfo(50, slot, position, rotation, false, false);
        ExpectVector(position, 1, 2, 3, "slot " + std::to_string(slot));
        ExpectVector(rotation, 4, 5, 6, "slot " + std::to_string(slot));
    }
}

TEST_P(EquipmentDatabaseTest, CellsAreReadStrictlyAndLaterRowsReplace)
{
    EquipmentCsv odd;
    // The blank before the 7 is skipped, so the row is found as class 7.
    odd.classID = " 7";
    odd.SetBlock(0, {"1.5abc", "  -2", "x", "1e60", "", ".25"});
    EquipmentCsv replaced;
    replaced.classID = "8";
    replaced.SetBlock(0, {"1", "1", "1", "1", "1", "1"});
    EquipmentCsv replacing;
    replacing.classID = "8";
    replacing.SetBlock(0, {"2", "2", "2", "2", "2", "2"});
    EquipmentCsv zero;
    zero.classID = "0";
    zero.SetBlock(0, {"3", "0", "0", "0", "0", "0"});
    EquipmentCsv notNumber;
    notNumber.classID = "abc";
    notNumber.SetBlock(0, {"4", "0", "0", "0", "0", "0"});

    // The first file is left out of the usual four and replaced by one with these rows. It now
    // comes last in the pack, but is still found by its name. Its "\r\n" line ends leave a
    // carriage return in the last cell of each row.
    std::vector<PackFixtureFile> files = FourFiles(0);
    files.push_back(CsvFile(EquipmentFiles[0], {CsvHeader(86), odd.Row(), replaced.Row(), replacing.Row(),
                                                zero.Row(), notNumber.Row()},
                            "\r\n"));
    ASSERT_TRUE(m_data->LoadEquipment(Pack(files).c_str()));

    YVector3 position;
    YVector3 rotation;
    m_data->GetEquipmentInfo(7, 26, position, rotation, false, false);
    // "x", an out-of-range number and an empty cell ("0") read as 0.
    ExpectVector(position, 1.5f, -2.0f, 0.0f, "class 7 position");
    ExpectVector(rotation, 0.0f, 0.0f, 0.25f, "class 7 rotation");
    // Slot 31 reads block 0 just as slot 26 does, and the values are those of the second row with
    // class 8.
    m_data->GetEquipmentInfo(8, 31, position, rotation, false, false);
    ExpectVector(position, 2, 2, 2, "class 8");
    // Class 0 is stored like any other; a class id that is not a number
    // reads as 0 too and replaces it.
    m_data->GetEquipmentInfo(0, 26, position, rotation, false, false);
    ExpectVector(position, 4, 0, 0, "class 0");
}

TEST_P(EquipmentDatabaseTest, MissingFileStopsTheLoadAndKeepsTheTablesBefore)
{
    // Only the third file is missing. The fourth is in the pack, but its table must stay empty
    // too, because loading stops at the first failure.
    ASSERT_FALSE(m_data->LoadEquipment(Pack(FourFiles(2)).c_str()));
    EXPECT_EQ(m_reports.Take(), std::vector<std::string>{"Could not load: data_equipment_female.csv"});
    struct Case {
        bool female;
        bool action;
        float x;  // block 1's first value of class 50
    };
    const Case cases[] = {
        {false, false, Tagged(1, 1, 1)}, {false, true, Tagged(1, 1, 2)}, {true, false, 0.0f}, {true, true, 0.0f}};
    // Class 50 is in each file that was written, so a zero means that the table was never filled.
    for (const Case& c : cases) {
        YVector3 position(9, 9, 9);
        YVector3 rotation(9, 9, 9);
        m_data->GetEquipmentInfo(50, 20, position, rotation, c.female, c.action);
        EXPECT_FLOAT_EQ(position.x, c.x) << c.female << c.action;
    }
}

INSTANTIATE_TEST_SUITE_P(PackModes, EquipmentDatabaseTest, ::testing::ValuesIn(AllPackModes()), PackModeName);

TEST(EquipmentRow, ParseFillsClassNameAndBlocksInColumnOrder)
{
    std::vector<YTextLong> row;
    row.push_back("31");
    row.push_back("pick axe");
    // Each cell holds its own column number, so a parsed value names the column it came from. The
    // 86 columns are the class, the name and 14 blocks of 6.
    for (int c = 2; c < 86; ++c) {
        row.push_back(YTextLong().AppendInt(c));
    }
    EquipmentRecord record;
    ASSERT_TRUE(YorvuGameData::ParseEquipmentRow(row, record));
    EXPECT_EQ(record.classID, 31);
    EXPECT_STREQ(record.name, "pick axe");
    for (int b = 0; b < EquipmentRecord::BlockCount; ++b) {
        const EquipmentBlock& block = record.blocks[b];
        // Block b starts at column 2 + 6 * b, with three position cells before three rotation
        // cells. Block 2 starts at 14, so its rotation starts at 17.
        const float first = static_cast<float>(2 + 6 * b);
        EXPECT_EQ(block.position.x, first) << b;
        EXPECT_EQ(block.position.z, first + 2) << b;
        EXPECT_EQ(block.rotation.x, first + 3) << b;
        EXPECT_EQ(block.rotation.z, first + 5) << b;
    }
    // Block 13 is columns 80 to 85.
    EXPECT_EQ(record.blocks[13].rotation.z, 85.0f);
}

} // namespace
