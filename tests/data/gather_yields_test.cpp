/*
 * Checks how resource ids turn into names and icons, and which yields a kind of work lists. The
 * table tests compare single lookups and whole lists with fixed rows, where a generator that
 * repeats one value makes the random choices predictable. The scrap tests call BuildGatherYields
 * several times on one YorvuGameData, because the drawn scrap is kept there between calls and
 * changes only with a reroll. Names turns an entry array into the list of names that the tests
 * compare.
 */
#include "data/game_data.h"

#include "core/math/numeric.h"
#include "data/gather/gather_yield.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A generator whose every draw is value.
YRandomGenerator ConstantDraws(int32_t value)
{
    YRandomGenerator generator;
    generator.SetRange(value, value);
    return generator;
}

// Entries with resource 0 are dropped wherever they stand, so a gap would not show in the result.
// ListByKindOfWork catches one by its tail check: with entries 0 and 2 filled, two names come back
// and entry 2 is then expected to be empty.
std::vector<std::string> Names(const GatherYield (&entries)[GatherYieldCount])
{
    std::vector<std::string> names;
    for (const GatherYield& entry : entries) {
        if (entry.resource != 0) {
            names.push_back(entry.name.c_str());
        }
    }
    return names;
}

// The four kinds a scrap draw can give. The lookup knows more scrap names, such as Scrap Ceramic
// (519) and Scrap Wood (526), but scavenging must not show them.
const std::set<std::string> ScrapNames = {"Scrap Cloth", "Scrap Leather", "Scrap Metal",
                                          "Scrap Plastic"};

}  // namespace

// One lookup and its outcome. A null name means that GetResourceInfo must return false and leave
// the entry as it was.
struct ResourceRow {
    int32_t id;
    const char* name;  // null: unknown
    const char* icon;
};

class ResourceTable : public ::testing::TestWithParam<ResourceRow> {};

TEST_P(ResourceTable, NameAndIcon)
{
    const ResourceRow& row = GetParam();
    GatherYield entry;
    entry.resource = row.id;
    // The old texts make an untouched entry visible: for an unknown id both must still be there
    // after the call, and for a known id both must be replaced.
    entry.name = "old name";
    entry.icon = "old icon";
    EXPECT_EQ(row.name != nullptr, YorvuGameData::GetResourceInfo(entry));
    EXPECT_STREQ(row.name ? row.name : "old name", entry.name);
    EXPECT_STREQ(row.icon ? row.icon : "old icon", entry.icon);
    EXPECT_EQ(row.id, entry.resource);
}

// The rows take ids at the edges of the id ranges and just outside them. For the branches 364 and
// 372 are known while 363 and 373 are not. The cones have holes inside their range: 433, 435, 439
// and 441 are known, 434 and 438 are not. The lowest int32 is written as -2147483647 - 1 because
// 2147483648 does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Families, ResourceTable,
    ::testing::Values(
        ResourceRow{2, "Ash", "icon_resource_ash"},
        ResourceRow{8, "Gasoline", "icon_resource_gasoline"},
        ResourceRow{15, "Reeds", "icon_resource_reeds"},
        ResourceRow{20, "Water", "icon_resource_water"},
        ResourceRow{22, "Granite", "icon_resource_rock_granite"},
        ResourceRow{28, "Flint", "icon_resource_rock_flint"},
        ResourceRow{364, "Branches", "icon_resource_branch_base"},
        ResourceRow{365, "Aspen Branches", "icon_resource_branch_aspen"},
        ResourceRow{372, "White Fir Branches", "icon_resource_branch_whitefir"},
        ResourceRow{381, "Twigs", "icon_resource_twigs_base"},
        ResourceRow{388, "Western Red Cedar Twigs", "icon_resource_twigs_westernredcedar"},
        ResourceRow{415, "Leaves", "icon_resource_leaves_base"},
        ResourceRow{416, "Needles", "icon_resource_needles_base"},
        ResourceRow{417, "Aspen Leaves", "icon_resource_leaves_aspen"},
        ResourceRow{418, "Douglas Fir Needles", "icon_resource_needles_douglasfir"},
        ResourceRow{421, "Weeping Willow Leaves", "icon_resource_leaves_weepingwillow"},
        ResourceRow{424, "White Fir Needles", "icon_resource_needles_whitefir"},
        ResourceRow{433, "Cones", "icon_resource_cones_base"},
        ResourceRow{435, "Douglas Fir Cones", "icon_resource_cones_douglasfir"},
        ResourceRow{439, "Western Juniper Cones", "icon_resource_cones_westernjuniper"},
        ResourceRow{441, "White Fir Cones", "icon_resource_cones_whitefir"},
        ResourceRow{450, "Seeds", "icon_resource_seeds_base"},
        ResourceRow{451, "Aspen Seeds", "icon_resource_seeds_aspen"},
        ResourceRow{458, "White Fir Seeds", "icon_resource_seeds_whitefir"},
        ResourceRow{467, "Sap", "icon_resource_sap_base"},
        ResourceRow{471, "Sugar Pine Sap", "icon_resource_sap_sugarpine"},
        ResourceRow{475, "White Fir Sap", "icon_resource_sap_whitefir"},
        ResourceRow{518, "Scavenge", "icon_resource_scrap"},
        ResourceRow{519, "Scrap Ceramic", "icon_resource_scrap_ceramic"},
        ResourceRow{523, "Scrap Metal", "icon_resource_scrap_metal"},
        ResourceRow{526, "Scrap Wood", "icon_resource_scrap_wood"},
        ResourceRow{-2147483647 - 1, nullptr, nullptr}, ResourceRow{2147483647, nullptr, nullptr},
        ResourceRow{-1, nullptr, nullptr}, ResourceRow{0, nullptr, nullptr},
        ResourceRow{1, nullptr, nullptr}, ResourceRow{21, nullptr, nullptr},
        ResourceRow{29, nullptr, nullptr}, ResourceRow{363, nullptr, nullptr},
        ResourceRow{373, nullptr, nullptr}, ResourceRow{380, nullptr, nullptr},
        ResourceRow{390, nullptr, nullptr}, ResourceRow{414, nullptr, nullptr},
        ResourceRow{425, nullptr, nullptr}, ResourceRow{432, nullptr, nullptr},
        ResourceRow{434, nullptr, nullptr}, ResourceRow{438, nullptr, nullptr},
        ResourceRow{442, nullptr, nullptr}, ResourceRow{449, nullptr, nullptr},
        ResourceRow{459, nullptr, nullptr}, ResourceRow{466, nullptr, nullptr},
        ResourceRow{476, nullptr, nullptr}, ResourceRow{517, nullptr, nullptr},
        ResourceRow{527, nullptr, nullptr}));

// Counts the known ids over a wide range, which also catches an id that became known or unknown
// without having a row in the table above. A new resource therefore needs the total changed here
// as well.
TEST(ResourceTable, KnownIdsAndTheConeTest)
{
    int known = 0;
    for (int32_t id = -10; id < 1000; ++id) {
        GatherYield entry;
        entry.resource = id;
        const bool found = YorvuGameData::GetResourceInfo(entry);
        known += found ? 1 : 0;
        // Inside this range the cone test must agree with the lookup, holes included. Id 438 has
        // no resource, so IsId435To441(438) must be false although 438 lies between the two
        // numbers in its name. The cones without a species, 433, are left out of the comparison.
        if (id > 433 && id <= 441) {
            EXPECT_EQ(found, YorvuGameData::IsId435To441(id)) << id;
        }
    }
    EXPECT_EQ(88, known);
}

// One call of BuildGatherYields and the names it must list, in order. The label becomes part of
// the test's name, so it has to be unique and may hold only letters and digits.
struct YieldRow {
    const char* label;
    // Decides the base of the list. In the rows 0, 1, 2, 40 and 43 start with twigs and branches,
    // 20 and 21 put grass before them, 22 gives grass alone, and 60 to 65 are rock.
    int32_t kind;
    // -1 stands for no tree and 0 gives names without a species, such as plain Twigs. 1 is aspen
    // and 8 is white fir; 9 and above, like -2, add nothing from a tree.
    int32_t species;
    // Without it a tree gives twigs and branches but no leaves, sap, seeds or cones, whatever the
    // draw.
    bool bonus;
    // Adds Water as the last entry if there is room. WillowAllExtras already has five names, so
    // its Water is dropped.
    bool water;
    // Lets rock and sand draw a second yield. Without it draw 4 gives Basalt alone; with it the
    // same draw adds Obsidian.
    bool reroll;
    // For kinds 0 and 1 draw 10 gives both leaves and sap. Undergrowth (20 and 21) gives one or
    // the other: 10 brings needles, 30 sap, 60 neither. For granite 9 is still Flint, 10 to 14
    // Obsidian, 15 nothing and 16 Quartz. Rows with 100 and more show that large draws land in
    // these bands too, as 110 does for Tar. Seeds and cones of a species need no lucky draw.
    int32_t draw;  // every random draw
    std::vector<std::string> names;
};

class GatherYields : public ::testing::TestWithParam<YieldRow> {};

TEST_P(GatherYields, ListByKindOfWork)
{
    const YieldRow& row = GetParam();
    auto data = std::make_unique<YorvuGameData>();
    YRandomGenerator generator = ConstantDraws(row.draw);
    GatherYield entries[GatherYieldCount];
    // The call returns true for unknown kinds and empty lists too, so the result does not tell
    // whether anything can be gathered.
    EXPECT_TRUE(data->BuildGatherYields(row.kind, entries, row.reroll, 0, row.species, row.bonus,
                                        row.water, generator));
    EXPECT_EQ(row.names, Names(entries));
    // The entries after the last name must be fully blank, with resource 0 and both texts empty.
    // This also fails if the filled entries are not in one run from the start.
    for (size_t i = row.names.size(); i < GatherYieldCount; ++i) {
        EXPECT_EQ(0, entries[i].resource);
        EXPECT_STREQ("", entries[i].name);
        EXPECT_STREQ("", entries[i].icon);
    }
}

// Draw 10 passes both 25 % tests, 30 only the second band, 60 none.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GatherYields,
    ::testing::Values(
        YieldRow{"NoTreeGivesWaterOnly", 0, -1, true, true, false, 10, {"Water"}},
        YieldRow{"NoTreeNoWater", 3, -1, false, false, false, 10, {}},
        YieldRow{"UnknownSpecies", 0, 9, true, true, false, 10, {"Water"}},
        YieldRow{"NegativeSpecies", 2, -2, true, false, false, 10, {}},
        YieldRow{"LargestSpecies", 1, 2147483647, true, false, false, 10, {}},
        YieldRow{"UndergrowthUnknownSpecies", 21, 200, true, false, false, 10, {"Grass"}},
        YieldRow{"WillowAllExtras", 0, 5, true, true, false, 10,
                 {"Weeping Willow Twigs", "Weeping Willow Branches", "Weeping Willow Leaves",
                  "Weeping Willow Sap", "Weeping Willow Seeds"}},
        YieldRow{"AnySpeciesNoExtras", 0, 0, true, false, false, 60, {"Twigs", "Branches"}},
        YieldRow{"AnySpeciesAllExtras", 1, 0, true, true, false, 10,
                 {"Twigs", "Branches", "Needles", "Sap", "Water"}},
        YieldRow{"FirConesAndWater", 2, 2, true, true, false, 60,
                 {"Douglas Fir Twigs", "Douglas Fir Branches", "Douglas Fir Cones", "Water"}},
        YieldRow{"NoBonusNoExtras", 43, 8, false, true, false, 10,
                 {"White Fir Twigs", "White Fir Branches", "Water"}},
        YieldRow{"AspenSeeds", 40, 1, true, false, false, 60,
                 {"Aspen Twigs", "Aspen Branches", "Aspen Seeds"}},
        YieldRow{"UndergrowthNeedles", 20, 3, true, true, false, 10,
                 {"Grass", "Jeffrey Pine Twigs", "Jeffrey Pine Branches", "Jeffrey Pine Needles",
                  "Jeffrey Pine Cones"}},
        YieldRow{"UndergrowthSap", 21, 3, true, false, false, 30,
                 {"Grass", "Jeffrey Pine Twigs", "Jeffrey Pine Branches", "Jeffrey Pine Sap",
                  "Jeffrey Pine Cones"}},
        YieldRow{"UndergrowthNoExtra", 20, 6, true, true, false, 60,
                 {"Grass", "Western Juniper Twigs", "Western Juniper Branches",
                  "Western Juniper Cones", "Water"}},
        YieldRow{"UndergrowthWillowSeeds", 21, 5, true, false, false, 50,
                 {"Grass", "Weeping Willow Twigs", "Weeping Willow Branches",
                  "Weeping Willow Seeds"}},
        YieldRow{"UndergrowthNoTree", 20, -1, true, true, false, 10, {"Grass", "Water"}},
        YieldRow{"Grass", 22, 4, true, false, false, 10, {"Grass"}},
        YieldRow{"GraniteWithoutReroll", 60, -1, false, false, false, 100, {"Granite"}},
        YieldRow{"GraniteFlint", 61, -1, false, false, true, 100, {"Granite", "Flint"}},
        YieldRow{"GraniteFlintLast", 60, -1, false, false, true, 9, {"Granite", "Flint"}},
        YieldRow{"GraniteObsidian", 60, -1, false, false, true, 10, {"Granite", "Obsidian"}},
        YieldRow{"GraniteObsidianLast", 60, -1, false, false, true, 14, {"Granite", "Obsidian"}},
        YieldRow{"GraniteDraw15", 60, -1, false, false, true, 15, {"Granite"}},
        YieldRow{"GraniteQuartz", 60, -1, false, true, true, 16, {"Granite", "Quartz", "Water"}},
        YieldRow{"GraniteDraw17", 60, -1, false, false, true, 17, {"Granite"}},
        YieldRow{"BasaltObsidian", 62, -1, false, false, true, 4, {"Basalt", "Obsidian"}},
        YieldRow{"BasaltFeldspar", 63, -1, false, false, true, 5, {"Basalt", "Feldspar"}},
        YieldRow{"BasaltFeldsparLast", 62, -1, false, false, true, 9, {"Basalt", "Feldspar"}},
        YieldRow{"BasaltTar", 62, -1, false, false, true, 110, {"Basalt", "Tar"}},
        YieldRow{"BasaltDraw11", 62, -1, false, false, true, 11, {"Basalt"}},
        YieldRow{"BasaltWithoutReroll", 62, -1, false, false, false, 4, {"Basalt"}},
        YieldRow{"LimestoneFlint", 64, -1, false, false, true, 101, {"Limestone", "Flint"}},
        YieldRow{"LimestoneChalk", 65, -1, false, false, true, 12, {"Limestone", "Chalk"}},
        YieldRow{"LimestoneDraw3", 64, -1, false, false, true, 3, {"Limestone"}},
        YieldRow{"LimestoneDraw10", 64, -1, false, false, true, 10, {"Limestone"}},
        YieldRow{"SandShells", 80, -1, false, false, true, 104, {"Sand", "Shells"}},
        YieldRow{"SandSalt", 81, -1, false, false, true, 5, {"Sand", "Salt"}},
        YieldRow{"SandDraw6", 80, -1, false, false, true, 6, {"Sand"}},
        YieldRow{"SandWithoutReroll", 80, -1, false, false, false, 1, {"Sand"}},
        YieldRow{"Salt", 83, -1, false, true, true, 1, {"Salt", "Water"}},
        YieldRow{"Tar", 84, -1, false, false, false, 1, {"Tar"}},
        YieldRow{"Limestone100", 100, -1, false, false, true, 1, {"Limestone"}},
        YieldRow{"Limestone101", 101, -1, false, false, false, 1, {"Limestone"}},
        YieldRow{"SandDigging", 102, -1, false, false, false, 1, {"Sand"}},
        YieldRow{"Ash", 123, -1, false, false, false, 1, {"Ash"}},
        YieldRow{"UnknownKind", 124, 3, true, false, true, 10, {}},
        YieldRow{"UnknownKindWater", 4, 3, true, true, true, 10, {"Water"}},
        YieldRow{"NegativeKind", -1, 3, true, false, true, 10, {}}),
    [](const ::testing::TestParamInfo<YieldRow>& info) { return info.param.label; });

// Rerolls draw the scrap count (1 to 4) and the four scrap kinds in random
// order; scavenging shows the first count of them.
TEST(GatherYields, ScavengingShowsTheDrawnScrap)
{
    auto data = std::make_unique<YorvuGameData>();
    YRandomGenerator generator;
    // A fixed seed makes the 400 rounds the same in each run, so the checks on the collected
    // counts and kinds after the loop cannot fail by chance.
    generator.Seed(1234);
    std::set<size_t> counts;
    std::set<std::string> firsts;
    for (int i = 0; i < 400; ++i) {
        GatherYield entries[GatherYieldCount];
        data->BuildGatherYields(121, entries, true, 0, -1, false, false, generator);
        const std::vector<std::string> names = Names(entries);
        ASSERT_GE(names.size(), 1u);
        ASSERT_LE(names.size(), 4u);
        const std::set<std::string> distinct(names.begin(), names.end());
        // A set drops duplicates, so equal sizes mean that no kind was listed twice.
        ASSERT_EQ(names.size(), distinct.size());
        for (const std::string& name : names) {
            ASSERT_EQ(1u, ScrapNames.count(name)) << name;
        }
        counts.insert(names.size());
        firsts.insert(names[0]);

        // Without a reroll the same scrap is shown again.
        GatherYield again[GatherYieldCount];
        // Kind 122 shows what kind 121 drew, so both read the same stored scrap. Water is asked
        // for here to show that it is added after the scrap without changing it.
        data->BuildGatherYields(122, again, false, 0, -1, false, true, generator);
        std::vector<std::string> expected = names;
        expected.push_back("Water");
        ASSERT_EQ(expected, Names(again));
    }
    // The sizes were held to 1 to 4 above, so four different ones mean that each of these counts
    // was drawn at least once.
    EXPECT_EQ(4u, counts.size());
    // Each of the four kinds must also have come first at some time; an order that never changed
    // would leave one name here.
    EXPECT_EQ(ScrapNames, firsts);
}

// A generator that keeps drawing the same kind still gives four distinct
// kinds, the drawn one first.
TEST(GatherYields, ScrapDrawEndsWithADegenerateGenerator)
{
    auto data = std::make_unique<YorvuGameData>();
    // The count is the draw plus one, so 3 asks for all four kinds while the generator can name
    // just one of them. Code that drew again until it met a new kind would never return; the other
    // three have to be found without a fresh value.
    YRandomGenerator generator = ConstantDraws(3);  // count 4, kind 522
    GatherYield entries[GatherYieldCount];
    data->BuildGatherYields(121, entries, true, 0, -1, false, true, generator);
    const std::vector<std::string> names = Names(entries);
    // An assertion that ends the test, because names[4] and begin() + 4 below would be out of
    // bounds in a shorter list.
    ASSERT_EQ(5u, names.size());
    EXPECT_EQ("Scrap Leather", names[0]);
    EXPECT_EQ(ScrapNames, std::set<std::string>(names.begin(), names.begin() + 4));
    EXPECT_EQ("Water", names[4]);
}

TEST(GatherYields, CountDrawnOnceThenOnEveryReroll)
{
    auto data = std::make_unique<YorvuGameData>();
    YRandomGenerator first = ConstantDraws(1);  // count 2, kind 520
    GatherYield entries[GatherYieldCount];
    data->BuildGatherYields(121, entries, true, 0, -1, false, false, first);
    EXPECT_EQ(2u, Names(entries).size());

    YRandomGenerator later = ConstantDraws(2);  // count 3 at a reroll
    GatherYield same[GatherYieldCount];
    // The new generator would give three kinds, so still seeing the first two proves that a call
    // without a reroll takes nothing from it.
    data->BuildGatherYields(121, same, false, 0, -1, false, false, later);
    EXPECT_EQ(Names(entries), Names(same));
    GatherYield rerolled[GatherYieldCount];
    // The same generator with a reroll replaces the stored count: draw 2 gives 3.
    data->BuildGatherYields(121, rerolled, true, 0, -1, false, false, later);
    EXPECT_EQ(3u, Names(rerolled).size());
}

// Compares the predicate with a full list over a range that starts below zero. Kind 27 is a hole
// between 24 and 28, so a plain range test would not do.
TEST(GatherYields, RerollTargets)
{
    for (int32_t kind = -2; kind < 60; ++kind) {
        const bool expected =
            kind == 4 || kind == 18 || kind == 24 || kind == 25 || kind == 26 || kind == 28;
        EXPECT_EQ(expected, YorvuGameData::IsRerollTarget(kind)) << kind;
    }
}
