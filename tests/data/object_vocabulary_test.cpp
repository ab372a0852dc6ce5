/*
 * Pins down static lookups and predicates of YorvuGameData, which need neither an object nor
 * loaded tables. Each test walks a table of inputs with the expected answers, including values
 * just outside the accepted ones. Where a function writes into a text argument, the buffer is
 * prefilled, so a call that should leave it alone can be told from one that wrote. Facility
 * lookups return their text directly instead and answer an unknown type with a fallback string.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(WearGender, RestrictionsAcceptOneGenderAndLeaveTheMessageOtherwise)
{
    struct Case {
        int32_t restriction;
        int32_t gender;
        bool accepted;
        const char* message;
    };
    // The two numberings do not line up: restriction 1 wants gender 1, but restriction 2 wants
    // gender 0. Under a restriction, other genders such as 2 or -1 are refused too. Restrictions
    // 0, 3 and -1 let the tested genders through and write no message.
    const Case cases[] = {
        {1, 1, true, "untouched"},  {1, 0, false, "Only females can wear this."},
        {1, 2, false, "Only females can wear this."},
        {2, 0, true, "untouched"},  {2, 1, false, "Only males can wear this."},
        {2, -1, false, "Only males can wear this."},
        {0, 1, true, "untouched"},  {0, 0, true, "untouched"},
        {3, 1, true, "untouched"},  {-1, 0, true, "untouched"},
    };
    for (const Case& c : cases) {
        // A new buffer for each case, so a refusal text cannot carry over into a later "untouched"
        // check.
        YTextLong message("untouched");
        EXPECT_EQ(YorvuGameData::CheckWearGender(c.restriction, c.gender, message), c.accepted)
            << c.restriction << "/" << c.gender;
        EXPECT_STREQ(message, c.message) << c.restriction << "/" << c.gender;
    }
}

TEST(Facilities, NamesAndDescriptions)
{
    // The long texts are compared whole, so a change to the wording or the blank lines has to be
    // made here as well.
    const char* infirmary =
        "Infirmary\n\nSet the Use Fee to activate your Infirmary.\n\nMake sure there is a clear path from "
        "your Infirmary to public land.\n\nBlocked Infirmaries will be deactivated and require Guide "
        "approval to reactivate.";
    const char* station =
        "Welcome Station\n\nRequires Trade Totem (10 items)\nRequires Quest Totem (10 quests)\n\nMake sure "
        "there is a clear path from your Station to public land.\n\nBlocked Stations will be deactivated "
        "and require Guide approval to reactivate.";
    struct Case {
        int32_t type;
        const char* name;
        const char* description;
    };
    // Types 3 and 4 have a description of their own; the other rows get their name back as the
    // description, and so does the "No Use" fallback.
    const Case cases[] = {
        {1, "Commissary", "Commissary"},
        {2, "Trading Post", "Trading Post"},
        {3, "Infirmary", infirmary},
        {4, "Welcome Station", station},
        {5, "Stables", "Stables"},
        {6, "Soul Extractor", "Soul Extractor"},
        {7, "Hall Of Heroes", "Hall Of Heroes"},
        {8, "Hall Of Legends", "Hall Of Legends"},
        {0, "No Use", "No Use"},
        {9, "No Use", "No Use"},
        {-3, "No Use", "No Use"},
        {INT32_MIN, "No Use", "No Use"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(YorvuGameData::GetFacilityName(c.type), c.name) << c.type;
        EXPECT_STREQ(YorvuGameData::GetFacilityDescription(c.type), c.description) << c.type;
    }
}

TEST(ItemActions, EveryCodeHasItsLabelAndOthersHaveNone)
{
    // The codes have gaps, such as 23 to 29, 37, 42 and 57, which must stay without a label.
    // Labels repeat: 5, 21, 22, 171 and 190 all read "Use", so a label cannot be turned back into
    // a code.
    const std::map<int32_t, std::string> labels = {
        {1, "Pick Up"}, {2, "To Cart"}, {3, "Destroy"}, {4, "Examine"}, {5, "Use"}, {6, "Open"},
        {7, "Permissions"}, {8, "Lock"}, {9, "Label"}, {10, "Sort"}, {11, "Eat"}, {12, "Drink"},
        {13, "Learn"}, {14, "Read"}, {15, "Fill"}, {16, "Empty"}, {17, "Fill From"}, {18, "Empty To"},
        {19, "Extract"}, {20, "Extract All"}, {21, "Use"}, {22, "Use"}, {30, "Friend"}, {31, "Foe"},
        {32, "Family"}, {33, "Invite to Tribe"}, {34, "Invite to Party"}, {35, "Trade"}, {36, "Loot"},
        {38, "Tribe Ally"}, {39, "Tribe Enemy"}, {40, "Skin"}, {41, "Decapitate"}, {43, "Flat Bones"},
        {44, "Ribs"}, {45, "Round Bones"}, {46, "Small Bones"}, {47, "Spine"}, {48, "Gut"},
        {49, "Butcher"}, {50, "Foot"}, {51, "Dissect"}, {52, "Dissect"}, {55, "Tame"}, {56, "Feed"},
        {58, "Groom"}, {59, "Fetch"}, {60, "Play"}, {61, "Mount"}, {62, "Dismount"}, {63, "Set Free"},
        {64, "Give Name"}, {70, "Roast"}, {71, "Grill"}, {72, "Boil"}, {73, "Smoke"}, {74, "Bake"},
        {75, "Fry"}, {76, "Deep Fry"}, {80, "Chop Small"}, {81, "Chop Large"}, {82, "Chop Firewood"},
        {83, "Destroy Stump"}, {84, "Destroy Rock"}, {85, "Chop Small"}, {86, "Destroy Tree"},
        {90, "Add Fuel"}, {91, "Set Fire"}, {92, "Extinguish"}, {110, "Plant"}, {111, "Plant"},
        {112, "Water Plant"}, {113, "Clear Weeds"}, {114, "Clear Pests"}, {115, "Fertilize"},
        {116, "Harvest Plant"}, {117, "Create Fertilizer"}, {121, "Place Project"},
        {122, "Cancel Project"}, {123, "Move"}, {124, "Move"}, {125, "Open Project"}, {127, "Build"},
        {128, "Dismantle"}, {131, "Rotate"}, {132, "Join"}, {133, "Unjoin"}, {151, "Tribe Info"},
        {152, "Territory Info"}, {153, "Quests"}, {154, "Trade"}, {155, "Honor Boards"},
        {156, "Remove"}, {171, "Use"}, {174, "Assign Use"}, {175, "Trade"}, {176, "Infirmary"},
        {177, "Welcome Station"}, {178, "Hall Of Heroes"}, {179, "Hall Of Legends"}, {180, "Stables"},
        {190, "Use"},
    };
    // A map silently drops a repeated key from its initializer, so the count catches a code that
    // was entered twice.
    ASSERT_EQ(labels.size(), 102u);
    // The sweep starts below zero and runs well past 190, the highest code, so the gaps and both
    // ends are checked along with the labels.
    for (int32_t code = -5; code <= 300; ++code) {
        YTextShort out("unchanged");
        const auto label = labels.find(code);
        const bool known = label != labels.end();
        EXPECT_EQ(YorvuGameData::GetItemActionName(code, out), known) << code;
        EXPECT_STREQ(out, known ? label->second.c_str() : "unchanged") << code;
    }
}

TEST(Predicates, MatchesAnyOfIgnoresZeroAlternatives)
{
    struct Case {
        int32_t value, a, b, c;
        bool result;
    };
    // The first alternative is compared even when it is 0, so value 0 matches 0, 0, 0. In the
    // second and third place 0 means no alternative, so value 0 does not match 5, 0, 0. A zero in
    // first place does not end the search: -1 is still found in second place.
    const Case cases[] = {
        {0, 0, 0, 0, true},  {0, 5, 0, 0, false}, {5, 5, 0, 0, true},  {7, 5, 7, 0, true},
        {9, 5, 7, 9, true},  {0, 5, 7, 9, false}, {8, 5, 7, 9, false}, {-1, 0, -1, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(YorvuGameData::MatchesAnyOf(c.value, c.a, c.b, c.c), c.result)
            << c.value << " " << c.a << " " << c.b << " " << c.c;
    }
}

TEST(Predicates, RangesAreInclusiveAndUnsigned)
{
    using Test = bool (*)(int32_t);
    struct Case {
        const char* name;
        Test test;
        int32_t low, high;
    };
    const Case cases[] = {
        {"IsClassId4330To4382", &YorvuGameData::IsClassId4330To4382, 4330, 4382},
        {"IsFoodType", &YorvuGameData::IsFoodType, 1, 10},
        {"IsDamageItemType", &YorvuGameData::IsDamageItemType, 20, 33},
    };
    for (const Case& c : cases) {
        // Probes both ends, their outer neighbours and the middle; for 1 to 10 that is 0, 1, 5, 10
        // and 11. The negative values catch a range test that drops the sign or wraps around.
        for (int32_t v : {c.low - 1, c.low, (c.low + c.high) / 2, c.high, c.high + 1, -1, -c.low, INT32_MIN, 0}) {
            EXPECT_EQ(c.test(v), v >= c.low && v <= c.high) << c.name << " " << v;
        }
    }
    // The range has a hole: 438 is refused, which leaves six accepted ids.
    for (int32_t id = 430; id <= 446; ++id) {
        EXPECT_EQ(YorvuGameData::IsId435To441(id), id >= 435 && id <= 441 && id != 438) << id;
    }
    EXPECT_FALSE(YorvuGameData::IsId435To441(-438));
}

} // namespace
