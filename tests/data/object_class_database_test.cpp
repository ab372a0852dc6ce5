/*
 * Drives the object table loaders of YorvuGameData from file to getter: rows are built as CSV
 * cells, written into a pack, loaded by pack name and read back. The TEST_P cases run once per
 * pack mode, so a result has to hold for each way of storing the pack. The tables follow different
 * rules: classes and signs drop id 0 and keep the last row of a repeated id, while attachments
 * accept 0 and keep all rows. Reports accumulate until Take() empties them, so tests that expect
 * silence take them before provoking a refusal. The sign board test at the end needs no pack.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game_data_fixture.h"

namespace {

// The loaders are given just a pack name, so these must be the exact names they look for inside
// it. The missing-file reports repeat them.
const char* const ClassFile = "data_object_client.csv";
const char* const AttachedFile = "data_object_attached.csv";
const char* const SignFile = "data_object_signs.csv";

// The parameter decides both how the pack is written and the mode set for loading. The object is
// new for each test, so no table carries over between tests or modes.
class ObjectDatabaseTest : public ::testing::TestWithParam<PackMode> {
protected:
    // The mode scope takes its flag from the same parameter that Pack() hands to WritePack, so the
    // two stay in step.
    ObjectDatabaseTest() : m_mode(GetParam().loose), m_data(new YorvuGameData) {}

    // Writes the files as a pack of its own and gives its name.
    std::string Pack(const std::vector<PackFixtureFile>& files)
    {
        const std::string name = UniquePackName("Source");
        WritePack(m_files, GetParam(), name, files);
        return name;
    }

    // Drops the getter's bool: a result of "unset" means it wrote nothing. An id above the largest
    // one also leaves two warnings in m_reports.
    YTextShort ClassName(int32_t classID)
    {
        YTextShort name("unset");
        m_data->GetObjectClientClassName(classID, name);
        return name;
    }

    ReportCapture m_reports;
    PackModeScope m_mode;
    StandardPackFiles m_files;
    std::unique_ptr<YorvuGameData> m_data;
};

// Sets the three cells most tests care about; the rest keep whatever ObjectClassCsv starts with.
ObjectClassCsv Class(const std::string& id, const std::string& cat, const std::string& name)
{
    ObjectClassCsv row;
    row.classID = id;
    row.catID = cat;
    row.className = name;
    return row;
}

TEST_P(ObjectDatabaseTest, ObjectClassRowsFillEveryField)
{
    // The cell values all differ, so a value read from the wrong column cannot pass unnoticed.
    ObjectClassCsv full;
    full.classID = "10";
    full.catID = "4";
    full.className = "barrel_oak";
    full.displayName = "Oak Barrel";
    full.colName = "col";
    full.volName = "vol";
    full.rooName = "roo";
    full.placeName = "place";
    full.matchName = "match";
    full.supportName = "support";
    full.trussName = "truss";
    full.rClassID = "11";
    full.conMode = "1";
    // CRLF row ends are asked for here, while the other tests leave that argument out. The cells
    // must come back just as clean.
    const std::string pack = Pack({CsvFile(ClassFile, {CsvHeader(16), full.Row()}, "\r\n")});

    ASSERT_TRUE(m_data->LoadObjectClasses(pack.c_str()));
    EXPECT_EQ(m_data->GetObjectClientCatID(10), 4);
    EXPECT_EQ(m_data->GetObjectClientConMode(10), 1);
    EXPECT_EQ(m_data->GetObjectClientRClassID(10), 11);
    using Getter = bool (YorvuGameData::*)(int32_t, YTextShort&) const;
    const std::pair<Getter, const char*> names[] = {
        {&YorvuGameData::GetObjectClientClassName, "barrel_oak"},
        {&YorvuGameData::GetObjectClientDisplayName, "Oak Barrel"},
        {&YorvuGameData::GetObjectClientColName, "col"},
        {&YorvuGameData::GetObjectClientVolName, "vol"},
        {&YorvuGameData::GetObjectClientRooName, "roo"},
        {&YorvuGameData::GetObjectClientPlaceName, "place"},
        {&YorvuGameData::GetObjectClientMatchName, "match"},
        {&YorvuGameData::GetObjectClientSupportName, "support"},
        {&YorvuGameData::GetObjectClientTrussName, "truss"},
    };
    for (const auto& name : names) {
        YTextShort out;
        EXPECT_TRUE((m_data.get()->*name.first)(10, out));
        EXPECT_STREQ(out, name.second);
    }
    EXPECT_TRUE(m_reports.Take().empty());
}

TEST_P(ObjectDatabaseTest, ObjectClassCellsAreConvertedAsTheFileHoldsThem)
{
    // Longer than a stored name can be: of the 70 characters the first 63 are expected back.
    const std::string seventy(70, 'n');
    std::vector<CsvRow> rows = {CsvHeader(16)};
    rows.push_back(Class("7", "1", "first").Row());
    // A class id of 0 drops the row, which is why ClassName(0) stays "unset" below.
    rows.push_back(Class("0", "9", "skipped").Row());
    // The leading blank is skipped when the id is converted, so this row is class 12.
    rows.push_back(Class(" 12", "2", seventy).Row());
    rows.push_back(Class("7", "3", "second").Row());
    // A value above zero is stored as 1 and anything else as 0. So "2" becomes 1, "1.9" becomes 1,
    // and "-1" becomes 0, which a plain nonzero test would get wrong; "x" has no number and reads
    // as 0.
    const char* conModes[] = {"2", "-1", "0", "1.9", "x"};
    const uint8_t expected[] = {1, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        ObjectClassCsv row = Class(std::to_string(30 + i), "0", "mode");
        row.conMode = conModes[i];
        rows.push_back(row.Row());
    }
    const std::string pack = Pack({CsvFile(ClassFile, rows)});

    ASSERT_TRUE(m_data->LoadObjectClasses(pack.c_str()));
    // The later row of class 7 replaced the earlier one whole.
    EXPECT_STREQ(ClassName(7), "second");
    EXPECT_EQ(m_data->GetObjectClientCatID(7), 3);
    EXPECT_STREQ(ClassName(12), seventy.substr(0, 63).c_str());
    EXPECT_STREQ(ClassName(0), "unset");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_data->GetObjectClientConMode(30 + i), expected[i]) << conModes[i];
    }
    // The largest class id is 34.
    EXPECT_TRUE(m_data->CheckClassID(34));
    // Taken before the next call, because refusing 35 files a warning of its own.
    EXPECT_TRUE(m_reports.Take().empty());
    EXPECT_FALSE(m_data->CheckClassID(35));
}

TEST_P(ObjectDatabaseTest, NegativeClassIdRaisesTheLargestIdAsUnsigned)
{
    const std::string pack =
        Pack({CsvFile(ClassFile, {CsvHeader(16), Class("3", "1", "a").Row(), Class("-5", "2", "b").Row()})});
    ASSERT_TRUE(m_data->LoadObjectClasses(pack.c_str()));
    // Largest is 4294967291: -5 and every id up to it pass, -4 does not.
    EXPECT_EQ(m_data->GetObjectClientCatID(-5), 2);
    // No row has this id. It passes because it is below 4294967291, so one negative id in the file
    // opens the range to nearly all ids.
    EXPECT_TRUE(m_data->CheckClassID(2000000000));
    EXPECT_TRUE(m_data->CheckClassID(-5));
    EXPECT_TRUE(m_reports.Take().empty());
    EXPECT_FALSE(m_data->CheckClassID(-4));
}

// The first row counts as the header. A file with nothing else still loads with true, so success
// means that the file was read, not that it held rows.
TEST_P(ObjectDatabaseTest, HeaderOnlyFilesGiveEmptyTables)
{
    const std::string pack = Pack({CsvFile(ClassFile, {CsvHeader(16)}), CsvFile(AttachedFile, {CsvHeader(5)}),
                                   CsvFile(SignFile, {CsvHeader(7)})});
    EXPECT_TRUE(m_data->LoadObjectClasses(pack.c_str()));
    EXPECT_TRUE(m_data->LoadAttachedObjects(pack.c_str()));
    EXPECT_TRUE(m_data->LoadSignPlacements(pack.c_str()));
    // The largest class id stayed 0: only 0 passes the check.
    EXPECT_TRUE(m_data->CheckClassID(0));
    // A class without attachments gives a null pointer, not an empty list, so callers have to test
    // the pointer first.
    EXPECT_EQ(m_data->FindAttached(0), nullptr);
    EXPECT_TRUE(m_reports.Take().empty());
    EXPECT_FALSE(m_data->CheckClassID(1));
}

TEST_P(ObjectDatabaseTest, QuotedCellWithACommaShiftsTheRestOfTheFile)
{
    ObjectClassCsv quoted = Class("10", "1", "stone");
    // Quotes have no meaning to the parser. The comma splits this cell in two, which gives the row
    // one cell more than the 16 columns and pushes the second half into the ColName column.
    quoted.displayName = "\"Stone, Large\"";
    quoted.colName = "col";
    const std::string pack =
        Pack({CsvFile(ClassFile, {CsvHeader(16), quoted.Row(), Class("20", "2", "other").Row(),
                                  Class("30", "3", "third").Row()})});
    ASSERT_TRUE(m_data->LoadObjectClasses(pack.c_str()));

    YTextShort display;
    ASSERT_TRUE(m_data->GetObjectClientDisplayName(10, display));
    EXPECT_STREQ(display, "\"Stone");
    YTextShort col;
    ASSERT_TRUE(m_data->GetObjectClientColName(10, col));
    EXPECT_STREQ(col, " Large\"");
    // Row 10's last cell starts the next row: its class id reads 0 and the
    // row is dropped, and so is every later row.
    EXPECT_FALSE(m_data->CheckClassID(20));
    // Nothing realigns the cells at a line end, so class 30 is lost too although its own row is
    // well formed.
    EXPECT_STREQ(ClassName(20), "unset");
    EXPECT_STREQ(ClassName(30), "unset");
}

TEST_P(ObjectDatabaseTest, AttachmentsListEveryRowOfAClassInFileOrder)
{
    // The cells are class id, attached class id and the x, y and z offsets. Rows of class 900 are
    // split up by other classes on purpose, to show that they are gathered into one list.
    const std::string pack = Pack({CsvFile(AttachedFile, {
                                                             CsvHeader(5),
                                                             {"900", "5001", "1.5", "0", "-2"},
                                                             {"902", "6000", "0", "0", "0"},
                                                             {"900", "5002", "0", "3.25", "0"},
                                                             {"0", "7", "1", "1", "1"},
                                                             {"900", "5003", "x", "4e1", " 1"},
                                                         })});
    ASSERT_TRUE(m_data->LoadAttachedObjects(pack.c_str()));

    const AttachmentList* list = m_data->FindAttached(900);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    // The third entry shows the number conversion: "x" reads as 0, "4e1" as 40 and " 1" as 1.
    const AttachmentEntry expected[] = {
        {5001, 0.0f, {1.5f, 0.0f, -2.0f}},
        {5002, 0.0f, {0.0f, 3.25f, 0.0f}},
        {5003, 0.0f, {0.0f, 40.0f, 1.0f}},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*list)[i].attachedClassID, expected[i].attachedClassID);
        // None of the five cells feeds this member, so it stays zero.
        EXPECT_EQ((*list)[i].unused, 0.0f);
        EXPECT_FLOAT_EQ((*list)[i].offset.x, expected[i].offset.x);
        EXPECT_FLOAT_EQ((*list)[i].offset.y, expected[i].offset.y);
        EXPECT_FLOAT_EQ((*list)[i].offset.z, expected[i].offset.z);
    }
    ASSERT_NE(m_data->FindAttached(902), nullptr);
    EXPECT_EQ(m_data->FindAttached(902)->size(), 1u);
    // Key 0 is stored like any other.
    ASSERT_NE(m_data->FindAttached(0), nullptr);
    EXPECT_EQ(m_data->FindAttached(0)->at(0).attachedClassID, 7);
    EXPECT_EQ(m_data->FindAttached(901), nullptr);
}

// The fourth cell is the yaw and the last three are the offset; the "a" and "b" cells are not
// looked at here. Class 600 appears twice, and its later row replaces yaw 90 with 180 and the
// offset with 4, 5, 6.
TEST_P(ObjectDatabaseTest, SignPlacementsKeepTheLastRowOfAClass)
{
    const std::string pack = Pack({CsvFile(SignFile, {
                                                         CsvHeader(7),
                                                         {"600", "a", "b", "90", "1", "2", "3"},
                                                         {"0", "a", "b", "45", "9", "9", "9"},
                                                         {"601", "a", "b", "-12.5", "0.5", "0", "-1"},
                                                         {"600", "a", "b", "180", "4", "5", "6"},
                                                     })});
    ASSERT_TRUE(m_data->LoadSignPlacements(pack.c_str()));

    struct Case {
        int32_t classID;
        bool found;
        float yaw;
        YVector3 offset;
    };
    // The 77 and 7 values occur in no row. They are the starting values set in the loop, so a miss
    // must return false and leave both outputs alone.
    const Case cases[] = {
        {600, true, 180.0f, {4, 5, 6}},
        {601, true, -12.5f, {0.5f, 0, -1}},
        {0, false, 77.0f, {7, 7, 7}},
        {602, false, 77.0f, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        YVector3 offset(7, 7, 7);
        float yaw = 77.0f;
        EXPECT_EQ(m_data->GetSignPlacement(c.classID, offset, yaw), c.found) << c.classID;
        EXPECT_FLOAT_EQ(yaw, c.yaw) << c.classID;
        EXPECT_FLOAT_EQ(offset.x, c.offset.x) << c.classID;
        EXPECT_FLOAT_EQ(offset.y, c.offset.y) << c.classID;
        EXPECT_FLOAT_EQ(offset.z, c.offset.z) << c.classID;
    }
}

// The pack exists here but holds none of the three tables, so each loader fails on its own file.
TEST_P(ObjectDatabaseTest, MissingFilesAreReportedAndGiveFalse)
{
    const std::string pack = Pack({CsvFile("other.csv", {CsvHeader(3)})});
    EXPECT_FALSE(m_data->LoadObjectClasses(pack.c_str()));
    EXPECT_FALSE(m_data->LoadAttachedObjects(pack.c_str()));
    EXPECT_FALSE(m_data->LoadSignPlacements(pack.c_str()));
    // The reports come in call order. The class loader words its message differently from the
    // other two, and the comparison is exact.
    EXPECT_EQ(m_reports.Take(), (std::vector<std::string>{
                                    "Could not load data_object_client.csv file",
                                    "Could not load: data_object_attached.csv",
                                    "Could not load: data_object_signs.csv",
                                }));
}

// A missing pack gives the same messages as a missing file, so the report alone does not tell a
// caller which of the two it was.
TEST_P(ObjectDatabaseTest, MissingPackIsReportedAsAFileThatCannotBeLoaded)
{
    const std::string pack = UniquePackName("NoSuchPack");
    EXPECT_FALSE(m_data->LoadObjectClasses(pack.c_str()));
    EXPECT_FALSE(m_data->LoadSignPlacements(pack.c_str()));
    EXPECT_EQ(m_reports.Take(), (std::vector<std::string>{
                                    "Could not load data_object_client.csv file",
                                    "Could not load: data_object_signs.csv",
                                }));
}

// Runs each TEST_P above for each mode; PackModeName supplies the suffix that shows in the test's
// name.
INSTANTIATE_TEST_SUITE_P(PackModes, ObjectDatabaseTest, ::testing::ValuesIn(AllPackModes()), PackModeName);

// For styles 1 to 4 the id is 11843 plus the style, so style 3 gives 11846. Other styles give 0.
// INT32_MIN is included because subtracting from it before the range check would overflow.
TEST(SignBoardClass, StylesOneToFourHaveABoard)
{
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},     {1, 11844}, {2, 11845}, {3, 11846},
                                                 {4, 11847}, {5, 0},     {-1, 0},    {INT32_MIN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(YorvuGameData::GetSignBoardClassID(c.first), c.second) << c.first;
    }
}

} // namespace
