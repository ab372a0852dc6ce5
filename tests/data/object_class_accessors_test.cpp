/*
 * Checks how the object class getters of YorvuGameData answer for ids that are loaded, inside the
 * range but absent, or out of range. The fixture writes a pack holding classes 10 and 20, loads it
 * and drains the report capture, so a fixture test starts with no pending reports. The tests then
 * compare a getter's result and the reports that Take() hands back. Reports pile up until they are
 * taken, so a missed Take() spills messages into the next comparison. The last test skips the
 * fixture to see the state before loading.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game_data_fixture.h"

namespace {

using Texts = std::vector<std::string>;
using NameGetter = bool (YorvuGameData::*)(int32_t, YTextShort&) const;

// The name does double duty: it is the prefix of the cell text the fixture writes and the tail of
// the getter's refusal message. "ColName" gives the cell "ColName10" for class 10.
struct NameAccessor {
    const char* name;
    NameGetter get;
};

// The prefixes differ by column, so a getter that reads a neighbouring column fails the text
// comparison.
const NameAccessor NameAccessors[] = {
    {"ClassName", &YorvuGameData::GetObjectClientClassName},
    {"DisplayName", &YorvuGameData::GetObjectClientDisplayName},
    {"ColName", &YorvuGameData::GetObjectClientColName},
    {"VolName", &YorvuGameData::GetObjectClientVolName},
    {"RooName", &YorvuGameData::GetObjectClientRooName},
    {"PlaceName", &YorvuGameData::GetObjectClientPlaceName},
    {"MatchName", &YorvuGameData::GetObjectClientMatchName},
    {"SupportName", &YorvuGameData::GetObjectClientSupportName},
    {"TrussName", &YorvuGameData::GetObjectClientTrussName},
};

// Classes 10 and 20 loaded; the largest class id is 20.
class ObjectClassAccessorTest : public ::testing::Test {
protected:
    // The false is the same loose setting that SetUp gives to WritePack.
    ObjectClassAccessorTest() : m_mode(false), m_data(new YorvuGameData) {}

    void SetUp() override
    {
        std::vector<CsvRow> rows = {CsvHeader(16)};
        // The gap between the two ids leaves values such as 15, which pass the range check but
        // have no row.
        for (int32_t id : {10, 20}) {
            ObjectClassCsv row;
            const std::string n = std::to_string(id);
            row.classID = n;
            // Offsets from the id keep the numeric columns apart: class 10 gets category 11 and
            // RClassID 12, so a swapped column shows.
            row.catID = std::to_string(id + 1);
            row.className = "ClassName" + n;
            row.displayName = "DisplayName" + n;
            row.colName = "ColName" + n;
            row.volName = "VolName" + n;
            row.rooName = "RooName" + n;
            row.placeName = "PlaceName" + n;
            row.matchName = "MatchName" + n;
            row.supportName = "SupportName" + n;
            row.trussName = "TrussName" + n;
            row.rClassID = std::to_string(id + 2);
            row.conMode = id == 20 ? "1" : "0";
            rows.push_back(row.Row());
        }
        const std::string pack = UniquePackName("Source");
        WritePack(m_files, {"ArchiveLzw", false, PackFixtureLzw}, pack,
                  {CsvFile("data_object_client.csv", rows)});
        // A fatal failure here skips the test body, which would otherwise run against an empty
        // table.
        ASSERT_TRUE(m_data->LoadObjectClasses(pack.c_str()));
        ASSERT_TRUE(m_reports.Take().empty());
    }

    // Members are destroyed in reverse order, so m_data goes first, while the pack files, the mode
    // and the report capture still exist.
    ReportCapture m_reports;
    PackModeScope m_mode;
    StandardPackFiles m_files;
    std::unique_ptr<YorvuGameData> m_data;
};

// A refused id gives two reports in this order: the range check's own, then the one naming the
// getter.
Texts Refused(int32_t id, const std::string& accessor)
{
    return {"Invalid ClassID Sought: " + std::to_string(id), "Invalid classID in GetObjectClient" + accessor + "."};
}

TEST_F(ObjectClassAccessorTest, CheckClassIdComparesUnsignedAgainstTheLargestId)
{
    // As unsigned, -1 is 4294967295 and INT32_MIN is 2147483648, both above 20. Id 15 passes
    // although it has no row, so passing does not mean loaded.
    const std::pair<int32_t, bool> cases[] = {{0, true},      {10, true},  {15, true}, {20, true},
                                              {21, false},    {-1, false}, {INT32_MIN, false},
                                              {INT32_MAX, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_data->CheckClassID(c.first), c.second) << c.first;
        const Texts expected = c.second ? Texts{} : Texts{"Invalid ClassID Sought: " + std::to_string(c.first)};
        EXPECT_EQ(m_reports.Take(), expected) << c.first;
    }
}

TEST_F(ObjectClassAccessorTest, NumberAccessors)
{
    struct Case {
        int32_t id;
        int32_t cat;
        uint8_t conMode;
        int32_t rClass;
        Texts catReports;
        Texts conModeReports;
        Texts rClassReports;
    };
    // An absent or refused id reads 0, the same value as the stored ConMode of class 10; the
    // reports tell those cases apart.
    const Case cases[] = {
        {10, 11, 0, 12, {}, {}, {}},
        {20, 21, 1, 22, {}, {}, {}},
        // Within the range but not loaded: the category is silent.
        {15,
         0,
         0,
         0,
         {},
         {"Missing classID sought in GetObjectClientConMode."},
         {"Missing classID sought in GetObjectClientRClassID."}},
        {0,
         0,
         0,
         0,
         {},
         {"Missing classID sought in GetObjectClientConMode."},
         {"Missing classID sought in GetObjectClientRClassID."}},
        {21, 0, 0, 0, Refused(21, "CatID"), Refused(21, "ConMode"), Refused(21, "RClassID")},
        {-1, 0, 0, 0, Refused(-1, "CatID"), Refused(-1, "ConMode"), Refused(-1, "RClassID")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_data->GetObjectClientCatID(c.id), c.cat) << c.id;
        EXPECT_EQ(m_reports.Take(), c.catReports) << c.id;
        EXPECT_EQ(m_data->GetObjectClientConMode(c.id), c.conMode) << c.id;
        EXPECT_EQ(m_reports.Take(), c.conModeReports) << c.id;
        EXPECT_EQ(m_data->GetObjectClientRClassID(c.id), c.rClass) << c.id;
        EXPECT_EQ(m_reports.Take(), c.rClassReports) << c.id;
    }
}

TEST_F(ObjectClassAccessorTest, NameAccessors)
{
    for (const NameAccessor& accessor : NameAccessors) {
        for (int32_t id : {10, 20}) {
            YTextShort out("before");
            EXPECT_TRUE((m_data.get()->*accessor.get)(id, out));
            // The prefilled text catches a getter that returns true without writing.
            EXPECT_EQ(std::string(out), accessor.name + std::to_string(id));
        }
        // Not loaded: false, silent, out unchanged.
        for (int32_t id : {0, 15}) {
            YTextShort out("before");
            EXPECT_FALSE((m_data.get()->*accessor.get)(id, out)) << accessor.name;
            EXPECT_STREQ(out, "before") << accessor.name;
        }
        // Nothing has been taken since this accessor's turn began, so this covers the loaded ids
        // as well as the absent ones.
        EXPECT_TRUE(m_reports.Take().empty()) << accessor.name;
        // Refused: two warnings, out unchanged.
        for (int32_t id : {21, -1}) {
            YTextShort out("before");
            EXPECT_FALSE((m_data.get()->*accessor.get)(id, out)) << accessor.name;
            EXPECT_STREQ(out, "before") << accessor.name;
            EXPECT_EQ(m_reports.Take(), Refused(id, accessor.name)) << accessor.name;
        }
    }
}

// With nothing loaded the largest id is 0, so 0 passes the range check and is merely absent, while
// 1 is already too large.
TEST(ObjectClassAccessorsBeforeLoading, EveryPositiveIdIsRefusedAndZeroIsNotFound)
{
    ReportCapture reports;
    auto owned = std::make_unique<YorvuGameData>();
    const YorvuGameData& data = *owned;
    EXPECT_EQ(data.GetObjectClientCatID(1), 0);
    EXPECT_EQ(reports.Take(), Refused(1, "CatID"));
    EXPECT_EQ(data.GetObjectClientCatID(0), 0);
    EXPECT_TRUE(reports.Take().empty());
    EXPECT_EQ(data.GetObjectClientConMode(0), 0);
    EXPECT_EQ(reports.Take(), Texts{"Missing classID sought in GetObjectClientConMode."});
    YTextShort out("kept");
    EXPECT_FALSE(data.GetObjectClientDisplayName(0, out));
    EXPECT_STREQ(out, "kept");
    EXPECT_TRUE(reports.Take().empty());
}

} // namespace
