// The lists the server keeps for the local player: keys kept once, removal
// keeping the order, the caps of the vendor lists, the stats' order.
#include "entities/player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t OwnId = 42;

std::vector<int32_t> Keys(const std::vector<YSocialListEntry>& list)
{
    std::vector<int32_t> keys;
    for (const YSocialListEntry& e : list)
        keys.push_back(e.key);
    return keys;
}

ItemRecord Listed(int32_t id)
{
    ItemRecord item;
    item.itemId = id;
    return item;
}

// Every test gets a fresh player whose own id is 42, so entries under that key exercise the own-id
// rules.
struct PlayerListsTest : ::testing::Test {
    // Only kind, key and online vary; the texts and the four numbers are the same for each entry.
    // The result is that of AddSocialEntry, which is true for a key already present and false for
    // a kind that has no list.
    bool AddSocial(int32_t kind, int32_t key, int32_t online = 0)
    {
        return player.AddSocialEntry(kind, key, "Name", "Two", "Three", 1, 2, 3, 4, online);
    }
    YorvuPlayer player{OwnId};
};

TEST_F(PlayerListsTest, SocialEntriesAreKeptOnceAndRemovedInOrder)
{
    for (int32_t key : {10, 11, 12, 13})
        EXPECT_TRUE(AddSocial(4, key));
    EXPECT_TRUE(AddSocial(4, 11, 7)) << "present: true, nothing added";
    EXPECT_TRUE(AddSocial(4, static_cast<int32_t>(OwnId), 0));
    // A reference to the live list, not a copy: the removals and online changes below show through
    // it, and its indexes shift with them.
    const std::vector<YSocialListEntry>& list = *player.SocialList(4);
    EXPECT_EQ((std::vector<int32_t>{10, 11, 12, 13, 42}), Keys(list));
    EXPECT_EQ(0, list[1].online) << "the first entry stays";
    EXPECT_EQ(1, list[4].online) << "the player's own id is online";
    // The helper passes 1, 2, 3 and 4, yet the first id of a kind 4 entry reads -1.
    EXPECT_EQ(-1, list[0].ids[0]);
    EXPECT_STREQ("Three", list[0].text3.c_str());

    EXPECT_TRUE(player.RemoveSocialEntry(4, 11));
    EXPECT_FALSE(player.RemoveSocialEntry(4, 11));
    EXPECT_TRUE(player.RemoveSocialEntry(4, 10));
    EXPECT_EQ((std::vector<int32_t>{12, 13, 42}), Keys(list));
    EXPECT_FALSE(AddSocial(2, 1)) << "kind 2 is no social list";
    EXPECT_FALSE(AddSocial(8, 1));

    // Online: the player's own id is always 1 in kinds 1 to 4.
    EXPECT_TRUE(player.SetSocialOnline(4, 12, 5));
    // After the removals the list is 12, 13, 42, so index 2 is the player's own entry; the 0
    // passed here is overridden.
    EXPECT_TRUE(player.SetSocialOnline(4, static_cast<int32_t>(OwnId), 0));
    EXPECT_EQ(5, list[0].online);
    EXPECT_EQ(1, list[2].online);
    // Kind 5 lies outside the own-id rule, so the same id keeps the 0 it is given.
    EXPECT_TRUE(AddSocial(5, static_cast<int32_t>(OwnId)));
    EXPECT_TRUE(player.SetSocialOnline(5, static_cast<int32_t>(OwnId), 0));
    EXPECT_EQ(0, (*player.SocialList(5))[0].online);
    EXPECT_FALSE(player.SetSocialOnline(4, 99, 1));
}

TEST_F(PlayerListsTest, FindSocialKindSearchesKindsInOrder)
{
    // Key 7 goes into kind 6 before kind 3, so the answer 3 shows that the lower kind wins and not
    // the earlier insertion. A result of 0 means the key was not found.
    AddSocial(6, 7);
    AddSocial(3, 7);
    AddSocial(7, 8);
    EXPECT_EQ(3, player.FindSocialKind(7));
    EXPECT_EQ(0, player.FindSocialKind(8)) << "kind 7 is not searched";
    EXPECT_EQ(0, player.FindSocialKind(9));
}

TEST_F(PlayerListsTest, ClearListByKind)
{
    for (int32_t kind : {1, 3, 4, 5, 6, 7})
        AddSocial(kind, 1);
    // Each piece of state is made non-empty first, so that the checks after the loop prove a clear
    // took place.
    player.partyFlag = 1;
    player.AddRankName(1, "Chief", 0);
    player.AddTribeMember(1, "Member", 0);
    player.AddTextEntry(1, "Title", "Text");
    player.AddName(1, "Name");
    // Kinds 2, 8, 9 and 10 have no social list here, but ClearList accepts them as well; between
    // them the ten kinds empty the other lists and reset the party flag.
    for (int32_t kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
        EXPECT_TRUE(player.ClearList(kind)) << kind;
    for (int32_t kind : {1, 3, 4, 5, 6, 7})
        EXPECT_TRUE(player.SocialList(kind)->empty()) << kind;
    EXPECT_EQ(0, player.partyFlag);
    EXPECT_TRUE(player.rankNames.empty());
    EXPECT_TRUE(player.tribeMembers.empty());
    EXPECT_TRUE(player.textEntries.empty());
    EXPECT_TRUE(player.names.empty());
    for (int32_t kind : {0, 11, -1})
        EXPECT_FALSE(player.ClearList(kind)) << kind;
}

TEST_F(PlayerListsTest, NamedEntriesAndNames)
{
    EXPECT_TRUE(player.AddRankName(3, "Elder", 1));
    EXPECT_FALSE(player.AddRankName(3, "Other", 2));
    char name[64];
    // The buffer is filled beforehand to show that a failed lookup leaves the caller's text as it
    // was.
    std::strcpy(name, "unchanged");
    EXPECT_FALSE(player.FindRankName(4, name));
    EXPECT_STREQ("unchanged", name);
    EXPECT_TRUE(player.FindRankName(3, name));
    EXPECT_STREQ("Elder", name);
    EXPECT_TRUE(player.RemoveRankName(3));
    EXPECT_FALSE(player.FindRankName(3, name));

    // The character picks the list: '&' is tribeNames[0] and the apostrophe tribeNames[1]. Ids are
    // unique within one list only, so id 1 fits in both, while another character is refused.
    EXPECT_TRUE(player.AddTribeName(1, "First", '&'));
    EXPECT_TRUE(player.AddTribeName(1, "Second", '\''));
    EXPECT_FALSE(player.AddTribeName(1, "Again", '&'));
    EXPECT_FALSE(player.AddTribeName(2, "Nowhere", 'x'));
    EXPECT_EQ(1u, player.tribeNames[0].size());
    EXPECT_STREQ("Second", player.tribeNames[1][0].name.c_str());

    EXPECT_TRUE(player.AddTextEntry(5, "Notice", "Long text"));
    EXPECT_FALSE(player.AddTextEntry(5, "Again", ""));
    EXPECT_TRUE(player.RemoveTextEntry(5));
    EXPECT_FALSE(player.RemoveTextEntry(5));
}

// A 501st sale listing is ignored, the search list takes 5000; an item id
// is listed once.
TEST_F(PlayerListsTest, VendorListsAreCappedAndKeyed)
{
    // The 501st call also returns true although nothing is stored, so the result does not tell
    // whether a listing was kept; the size and the last item do.
    for (int32_t id = 1; id <= 501; ++id)
        EXPECT_TRUE(player.AddSaleListing(Listed(id)));
    EXPECT_EQ(500u, player.vendorSales.Size());
    EXPECT_EQ(500, player.vendorSales.Items().back().itemId);

    for (int32_t id = 1; id <= 5001; ++id)
        player.AddMarketListing(Listed(id));
    EXPECT_EQ(5000u, player.vendorSearch.Size());
    // The list is full at this point, so it is emptied to let the duplicate check run below the
    // cap. 7, 8, 7, 9, 8 leaves 7, 8, 9, and the repeats still return true.
    player.vendorSearch.Clear();
    for (int32_t id : {7, 8, 7, 9, 8})
        EXPECT_TRUE(player.AddMarketListing(Listed(id)));
    ASSERT_EQ(3u, player.vendorSearch.Size());
    EXPECT_EQ(9, player.vendorSearch.Items()[2].itemId);

    VendorHistoryEntry sale;
    for (int32_t key = 0; key < 500; ++key) {
        // The first value is the entry's key.
        sale.values[0] = key;
        EXPECT_TRUE(player.AddHistoryEntry(sale)) << key;
    }
    sale.values[0] = 500;
    EXPECT_FALSE(player.AddHistoryEntry(sale)) << "full";
    // Dropping key 0 leaves 499 entries, so the refusal of key 3 below comes from the duplicate
    // key and not from the cap.
    player.salesHistory.erase(player.salesHistory.begin());
    sale.values[0] = 3;
    EXPECT_FALSE(player.AddHistoryEntry(sale)) << "key present";
}

TEST_F(PlayerListsTest, SchemeGroupsLeaveFromEveryPosition)
{
    SchemeRecord scheme;
    for (int32_t id : {1, 2, 3, 4, 5}) {
        scheme.id = id;
        // Odd ids go to category 7 and even ones to 8. Removing group 7 therefore takes the first,
        // middle and last of the five records, and the survivors 2 and 4 must keep their order.
        scheme.category = id % 2 == 1 ? 7 : 8;
        ASSERT_TRUE(player.AddScheme(scheme));
    }
    // Scheme 2 belongs to category 8: it survives the removal of group 7, and the construction
    // scheme stops being known once group 8 goes.
    player.constructionScheme = 2;
    EXPECT_TRUE(player.KnowsConstructionScheme());
    EXPECT_TRUE(player.RemoveSchemeGroup(7));
    ASSERT_EQ(2u, player.schemes.size());
    EXPECT_EQ(2, player.schemes[0].id);
    EXPECT_EQ(4, player.schemes[1].id);
    EXPECT_TRUE(player.RemoveSchemeGroup(8));
    EXPECT_FALSE(player.KnowsConstructionScheme());
}

// Message 206 orders the current values and maxima 0-4, 6, 7, 5 and the
// use counts 0-7; the third value stays.
TEST_F(PlayerListsTest, StatsTakeThePermutedOrder)
{
    // Three runs of eight: 100 to 107 are current values, 108 to 115 maxima and 116 to 123 use
    // counts.
    float values[24];
    for (int32_t i = 0; i < 24; ++i)
        values[i] = static_cast<float>(100 + i);
    // A marker in a field that SetStats must not write; it is checked again at the end.
    player.stats[5].extra[0] = 3.5f;
    player.SetStats(values);
    // Index is the position in the message, value is the stat it lands in: 105 becomes the current
    // value of stat 6 and 107 that of stat 5. The use counts skip this table, so 121 goes straight
    // to stat 5.
    const int32_t statOfValue[8] = {0, 1, 2, 3, 4, 6, 7, 5};
    for (int32_t k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(static_cast<float>(100 + k), player.stats[statOfValue[k]].current) << k;
        EXPECT_FLOAT_EQ(static_cast<float>(108 + k), player.stats[statOfValue[k]].maximum) << k;
        EXPECT_FLOAT_EQ(static_cast<float>(116 + k), player.stats[k].extra[1]) << k;
    }
    EXPECT_FLOAT_EQ(3.5f, player.stats[5].extra[0]);
}

TEST_F(PlayerListsTest, PetsStablesAndQuests)
{
    player.AddPet(5, 900, 0, 1, 9, 3, 1, "Out", "b", "c");
    EXPECT_EQ(5, player.activePet.petId);
    EXPECT_EQ(0, player.activePet.flag);
    EXPECT_EQ(1, player.activePet.unconscious);
    // The capacity follows the value of skill 101 at the time of the call: 30 gives 4 and 12.4
    // gives 2.
    player.skills[101].value = 30.0f;
    EXPECT_EQ(4, player.StableCapacity());
    player.skills[101].value = 12.4f;
    EXPECT_EQ(2, player.StableCapacity());

    YQuestEntry quest;
    quest.id = 3;
    EXPECT_TRUE(player.AddBoardQuest(quest));
    EXPECT_FALSE(player.AddBoardQuest(quest));
    // Board and tribe quests are keyed separately, so an id refused as a duplicate on the board is
    // accepted here.
    EXPECT_TRUE(player.AddTribeQuest(quest));
}

TEST_F(PlayerListsTest, CarriedContainersAndOpenContainers)
{
    EXPECT_FALSE(player.HasItemInPacks(5));
    YPlayerItems& items = player.Items();
    items.inventory.containers[2].Set(300, 1, 4, 4, 0, 0, 0, 0);
    items.inventory.containers[2].items[1].itemId = 5;
    // The item is placed without calling Set, so the container has no id and the search passes
    // over it.
    items.inventory.containers[3].items[0].itemId = 6;  // no container id
    EXPECT_TRUE(player.HasItemInPacks(5));
    EXPECT_FALSE(player.HasItemInPacks(6));
    EXPECT_FALSE(player.HasItemInPacks(0));

    items.openContainers[1].Set(700, 1, 4, 4, 0, 0, 0, 0);
    EXPECT_TRUE(player.ForgetOpenContainer(700));
    // Forgetting zeroes the container id, which is why the second call for 700 finds nothing.
    EXPECT_EQ(0, items.openContainers[1].containerId);
    EXPECT_FALSE(player.ForgetOpenContainer(700));

    player.useTarget.flags[32] = 1;
    // The flag is cleared even though the call returns false, so the result must not be read as
    // "nothing was changed".
    EXPECT_FALSE(player.ClearUseTarget());
    EXPECT_EQ(0, player.useTarget.flags[32]);
}

} // namespace
