// The local player's records that the server keeps up to date: schemes,
// recipes, pets, social lists and skills.
#include "entities/player.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets only what the scheme tests compare: the id, which must be unique, and the category, which
// several schemes may share.
SchemeRecord Scheme(int32_t id, int32_t category)
{
    SchemeRecord scheme;
    scheme.id = id;
    scheme.category = category;
    return scheme;
}

// Keeps the order of the list, so a comparison also shows that adding appends and that removing
// leaves the others in their order.
std::vector<int32_t> SchemeIds(const YorvuPlayer& player)
{
    std::vector<int32_t> ids;
    for (const SchemeRecord& s : player.schemes)
        ids.push_back(s.id);
    return ids;
}

struct PlayerRecordsTest : ::testing::Test {
    YorvuPlayer player{77};
};

// A second scheme with a known id is refused whole: its category 30 does not replace the 10 of the
// first. Removing by id reports whether there was something to remove, while removing by category
// returns true in either case.
TEST_F(PlayerRecordsTest, SchemesAreKeptOncePerIdAndRemovedByIdOrCategory)
{
    EXPECT_TRUE(player.AddScheme(Scheme(1, 10)));
    EXPECT_TRUE(player.AddScheme(Scheme(2, 20)));
    EXPECT_FALSE(player.AddScheme(Scheme(1, 30))) << "duplicate id";
    EXPECT_TRUE(player.AddScheme(Scheme(3, 10)));
    EXPECT_TRUE(player.AddScheme(Scheme(4, 20)));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4}), SchemeIds(player));
    EXPECT_EQ(10, player.schemes[0].category) << "the first copy stays";

    EXPECT_TRUE(player.RemoveScheme(2));
    EXPECT_FALSE(player.RemoveScheme(2));
    EXPECT_EQ((std::vector<int32_t>{1, 3, 4}), SchemeIds(player));

    // Schemes 1 and 3 both have category 10 and go together; 4 stays.
    EXPECT_TRUE(player.RemoveSchemeGroup(10));
    EXPECT_EQ((std::vector<int32_t>{4}), SchemeIds(player));
    EXPECT_TRUE(player.RemoveSchemeGroup(99)) << "nothing of the category: still true";
    EXPECT_EQ((std::vector<int32_t>{4}), SchemeIds(player));
}

// The first four bytes of a record, lowest byte first, are its key: 34 12 00 00 gives 0x1234. Only
// the key decides whether a recipe is already known, so other content or another name does not
// make a new one.
TEST_F(PlayerRecordsTest, RecipesAreKeptOncePerFirstValue)
{
    uint8_t record[YRecipe::RecordSize] = {};
    record[0] = 0x34;
    record[1] = 0x12;
    record[40] = 1;
    EXPECT_TRUE(player.AddRecipe(record, "Stew"));
    record[40] = 2;  // same first value, other content
    EXPECT_FALSE(player.AddRecipe(record, "Other"));
    // Changes the third byte, so a key read from only two bytes would wrongly find a duplicate
    // here.
    record[2] = 1;   // first value 0x11234
    EXPECT_TRUE(player.AddRecipe(record, "Soup"));
    ASSERT_EQ(2u, player.recipes.size());
    EXPECT_EQ(0x1234, player.recipes[0].Key());
    EXPECT_EQ(1, player.recipes[0].record[40]);
    EXPECT_STREQ("Stew", player.recipes[0].name.c_str());
    EXPECT_EQ(0x11234, player.recipes[1].Key());
}

// A pet becomes active when it is added with a state above 1 and is not stabled. Pet 6 has state 2
// but is stabled, so only pet 7 qualifies.
TEST_F(PlayerRecordsTest, PetsAndTheActivePet)
{
    player.AddPet(5, 900, 0, 1, 0, 1, 0, "Rex", "", "");       // state 1: not active
    player.AddPet(6, 901, 1, 1, 0, 2, 0, "Stabled", "", "");   // stabled
    player.AddPet(7, 902, 0, 1, 0, 3, 1, "Out", "b", "c");     // active
    ASSERT_EQ(3u, player.pets.size());
    EXPECT_EQ(7, player.activePet.petId);
    EXPECT_STREQ("Out", player.activePet.names[0].c_str());

    struct Case {
        int32_t petId;
        bool known;
    };
    // 0 is what petId holds when there is no active pet, so it must not pass for the id of a pet.
    for (const Case c : {Case{5, true}, Case{7, true}, Case{8, false}, Case{0, false}}) {
        EXPECT_EQ(c.known, player.SetPetState(c.petId, 9)) << c.petId;
    }
    EXPECT_EQ(9, player.pets[0].state);
    EXPECT_EQ(2, player.pets[1].state);
    EXPECT_EQ(9, player.activePet.state);

    player.ClearPets();
    EXPECT_TRUE(player.pets.empty());
    EXPECT_EQ(0, player.activePet.petId);
    EXPECT_FALSE(player.SetPetState(5, 1));
}

// Entries are found by list type and key together. Types 1 and 3 to 7 have a list; for any other
// type tried here the call returns false.
TEST_F(PlayerRecordsTest, SocialEntryStateByListType)
{
    for (int32_t type : {1, 3, 4, 5, 6, 7}) {
        YSocialListEntry entry;
        // A different key in each list, 101 to 107, so an entry found in the wrong list is
        // noticed.
        entry.key = 100 + type;
        ASSERT_NE(nullptr, player.SocialList(type)) << type;
        player.SocialList(type)->push_back(entry);
    }
    struct Case {
        int32_t type;
        int32_t key;
        bool set;
    };
    const Case cases[] = {
        {1, 101, true}, {3, 103, true}, {4, 104, true}, {5, 105, true}, {6, 106, true}, {7, 107, true},
        {3, 101, false},  // the key lives in another list
        {0, 101, false}, {2, 101, false}, {8, 101, false}, {-1, 101, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.set, player.SetSocialOnline(c.type, c.key, 1)) << c.type << " " << c.key;
    }
    for (int32_t type : {1, 3, 4, 5, 6, 7}) {
        EXPECT_EQ(1, (*player.SocialList(type))[0].online) << type;
    }
    EXPECT_EQ(nullptr, player.SocialList(2));

    // Party members live in the list of type 6, so 106 is the key added above. The last of the
    // four values ends up in vitals[3].
    EXPECT_TRUE(player.UpdatePartyMember(106, 1, 2, 3, 4));
    EXPECT_EQ(4, (*player.SocialList(6))[0].vitals[3]);
    EXPECT_TRUE(player.UpdatePartyMember(999, 1, 2, 3, 4)) << "absent: true all the same";
}

// Skill indexes come from the server: outside the 250 records nothing is
// written.
TEST_F(PlayerRecordsTest, SkillIndexesOutsideTheRecordsAreRefused)
{
    // A value that SetSkill has to overwrite with its fourth argument, 2.
    player.skills[0].lockState = 7;
    EXPECT_TRUE(player.SetSkill(0, 12.5f, 3, 2, 4, 5));
    EXPECT_FLOAT_EQ(12.5f, player.skills[0].value);
    EXPECT_EQ(3, player.skills[0].level);
    EXPECT_EQ(2, player.skills[0].lockState);
    EXPECT_EQ(4, player.skills[0].recentUses);
    EXPECT_EQ(5, player.skills[0].totalUses);
    EXPECT_TRUE(player.SetSkill(249, 1.0f, 1, 0, 0, 0));
    // The nearest indexes outside on both sides, then extreme ones.
    for (int32_t index : {-1, 250, 1 << 30, INT32_MIN}) {
        EXPECT_FALSE(player.SetSkill(index, 99.0f, 9, 9, 9, 9)) << index;
    }
    // The record next to the limit keeps the 1.0 written before the refused calls.
    EXPECT_FLOAT_EQ(1.0f, player.skills[249].value);
}

}  // namespace
