/*
 * Checks YorvuGameData::Load as a whole: which databases it fills, in what order, and what remains
 * when one file is missing. Databases writes one row for class 10 into each file, and WhatIsLoaded
 * asks for that class through the public lookups and sums up the answers as flags. The
 * parameterised tests do this in each pack mode under their own pack names, while the last test
 * uses the default name "Source".
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game_data_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// Listed in the order Load reads them. Databases picks the row format by index and the failure
// cases name the missing file by index, so a change of order must be carried through to both.
const char* const DatabaseFiles[] = {
    "data_object_client.csv",    "data_equipment.csv",        "data_equipment_action.csv",
    "data_equipment_female.csv", "data_equipment_female_action.csv", "data_object_attached.csv",
    "data_object_signs.csv",
};

// A pack with one row in each database, without the file of index skip.
std::vector<PackFixtureFile> Databases(int skip = -1)
{
    // Class 10 is used in all the files, so one id is enough to ask each database.
    ObjectClassCsv classRow;
    classRow.classID = "10";
    classRow.catID = "3";
    classRow.className = "crate";
    EquipmentCsv equipment;
    equipment.classID = "10";
    // Block 0 is the one slot 26 reads: 1, 2, 3 are the position and 4, 5, 6 the rotation.
    equipment.SetBlock(0, {"1", "2", "3", "4", "5", "6"});

    std::vector<PackFixtureFile> files;
    for (int i = 0; i < 7; ++i) {
        if (i == skip) {
            continue;
        }
        const std::string name = DatabaseFiles[i];
        if (i == 0) {
            files.push_back(CsvFile(name, {CsvHeader(16), classRow.Row()}));
        } else if (i <= 4) {
            // Indexes 1 to 4 are the four equipment tables, which share one format and here one
            // row.
            files.push_back(CsvFile(name, {CsvHeader(86), equipment.Row()}));
        } else if (i == 5) {
            files.push_back(CsvFile(name, {CsvHeader(5), {"10", "11", "0", "1", "0"}}));
        } else {
            files.push_back(CsvFile(name, {CsvHeader(7), {"10", "", "", "90", "0", "2", "0"}}));
        }
    }
    return files;
}

// What of the fixture's one row per database a game-data object holds.
struct Loaded {
    bool classes;
    bool equipment;  // every table
    bool attachments;
    bool signs;
    bool skills;
};

// Asks each lookup for the fixture's row. On data without object classes the name lookup reports a
// warning, so a caller that checks reports must take its own first.
Loaded WhatIsLoaded(const YorvuGameData& data)
{
    Loaded loaded{};
    YTextShort name;
    loaded.classes = data.GetObjectClientClassName(10, name);
    loaded.equipment = true;
    // Counts the tables in file order: 2 and 3 are female, 1 and 3 are action. One table without
    // the row makes the whole equipment flag false, so a half-filled set counts as not loaded.
    for (int table = 0; table < 4; ++table) {
        YVector3 position;
        YVector3 rotation;
        data.GetEquipmentInfo(10, 26, position, rotation, table >= 2, table % 2 == 1);
        loaded.equipment = loaded.equipment && position.x == 1.0f && rotation.z == 6.0f;
    }
    loaded.attachments = data.FindAttached(10) != nullptr;
    YVector3 offset;
    float yaw = 0.0f;
    loaded.signs = data.GetSignPlacement(10, offset, yaw);
    // Needs no file: group 0 gives -1 until the built-in tables are there.
    loaded.skills = data.GetSkillGroup(0) != -1;
    return loaded;
}

class GameDataLoadTest : public ::testing::TestWithParam<PackMode> {
protected:
    GameDataLoadTest() : m_mode(GetParam().loose), m_data(new YorvuGameData) {}

    std::string Pack(const std::vector<PackFixtureFile>& files)
    {
        const std::string name = UniquePackName("Source");
        WritePack(m_files, GetParam(), name, files);
        return name;
    }

    ReportCapture m_reports;
    PackModeScope m_mode;
    StandardPackFiles m_files;
    std::unique_ptr<YorvuGameData> m_data;
};

TEST_P(GameDataLoadTest, EveryDatabaseAndTheBuiltInTablesLoad)
{
    ASSERT_TRUE(m_data->Load(Pack(Databases()).c_str()));
    const Loaded loaded = WhatIsLoaded(*m_data);
    EXPECT_TRUE(loaded.classes);
    EXPECT_TRUE(loaded.equipment);
    EXPECT_TRUE(loaded.attachments);
    EXPECT_TRUE(loaded.signs);
    EXPECT_TRUE(loaded.skills);
    // Holds for WhatIsLoaded too: with everything present, neither the load nor the lookups report
    // anything.
    EXPECT_TRUE(m_reports.Take().empty());
}

TEST_P(GameDataLoadTest, AFailedDatabaseStopsTheDatabasesAfterIt)
{
    // One missing file with the flags and the single warning expected after it. With 5 missing,
    // the classes and equipment before it are filled, and the signs stay empty although their file
    // is in the pack.
    struct Case {
        int missing;
        Loaded loaded;
        const char* warning;
    };
    // The built-in tables are built even when the object classes are
    // missing; the databases after a failed one stay empty.
    const Case cases[] = {
        {0, {false, false, false, false, true}, "Could not load data_object_client.csv file"},
        {3, {true, false, false, false, true}, "Could not load: data_equipment_female.csv"},
        {5, {true, true, false, false, true}, "Could not load: data_object_attached.csv"},
        {6, {true, true, true, false, true}, "Could not load: data_object_signs.csv"},
    };
    for (const Case& c : cases) {
        // Each case needs a new object, since tables filled in an earlier round would hide what
        // this load left empty.
        auto owned = std::make_unique<YorvuGameData>();
        YorvuGameData& data = *owned;
        EXPECT_FALSE(data.Load(Pack(Databases(c.missing)).c_str())) << c.missing;
        // Taken before WhatIsLoaded runs, so that the list holds the warning of the load and
        // nothing from the lookups.
        EXPECT_EQ(m_reports.Take(), Texts{c.warning});
        const Loaded loaded = WhatIsLoaded(data);
        m_reports.Take();  // the refused class id of the check
        EXPECT_EQ(loaded.classes, c.loaded.classes) << c.missing;
        EXPECT_EQ(loaded.attachments, c.loaded.attachments) << c.missing;
        EXPECT_EQ(loaded.signs, c.loaded.signs) << c.missing;
        EXPECT_EQ(loaded.skills, c.loaded.skills) << c.missing;
        // The equipment flag cannot show a partly filled set, so this case looks directly at the
        // action table, the last one read before the missing file.
        if (c.missing == 3) {
            // The two tables before the female file are filled.
            YVector3 position;
            YVector3 rotation;
            data.GetEquipmentInfo(10, 26, position, rotation, false, true);
            EXPECT_EQ(position.x, 1.0f);
        } else {
            EXPECT_EQ(loaded.equipment, c.loaded.equipment) << c.missing;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PackModes, GameDataLoadTest, ::testing::ValuesIn(AllPackModes()), PackModeName);

// The real pack name in loose-file mode: a folder is not cached, so the
// "Source" pack can be written here without touching other tests.
TEST(GameDataSourcePack, LoadReadsTheSourceFolderInLooseFileMode)
{
    // Collects reports over both loads below. The single warning expected at the end therefore
    // also shows that the first load reported nothing.
    ReportCapture reports;
    PackModeScope mode(true);
    {
        // The inner block ends the life of files, and the second load relies on the folder being
        // gone by then.
        StandardPackFiles files;
        WritePack(files, {"LooseFiles", true, PackFixtureStored}, "Source", Databases());
        auto data = std::make_unique<YorvuGameData>();
        // Without an argument, Load reads the pack named "Source", the folder just written.
        EXPECT_TRUE(data->Load());
        EXPECT_TRUE(WhatIsLoaded(*data).signs);
        EXPECT_EQ(data->GetObjectClientCatID(10), 3);
    }
    // Gone again: the first step fails.
    auto data = std::make_unique<YorvuGameData>();
    EXPECT_FALSE(data->Load());
    EXPECT_EQ(reports.Take(), Texts{"Could not load data_object_client.csv file"});
    // The built-in tables are there even though the very first database failed.
    EXPECT_TRUE(WhatIsLoaded(*data).skills);
}

} // namespace
