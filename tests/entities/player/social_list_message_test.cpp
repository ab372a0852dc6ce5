// Message 62 into the player's lists: the layout spelled byte by byte, the
// short and hostile messages, and what add, remove and clear do per kind.
#include "entities/player.h"
#include "entities/player/social_list_message.h"

#include "protocol/server_messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds message 62 from SocialListFields, reads it into a SocialListChange and applies that to a
// player's lists. Reading checks the bytes and size, while applying decides whether the kind has a
// list and what add, remove or clear does to it. The first test covers reading alone against
// hand-written bytes; the others go through both steps and look at the player afterwards.
constexpr uint32_t ListOwnerId = 42;

// Returns the keys in list order, so comparing the result also checks the order of entries.
// SocialList is dereferenced without a null check, so pass a kind that has a list, such as 6 or 4.
// The const_cast is there to call SocialList on a const player; the loop only reads.
std::vector<int32_t> PartyKeys(const YorvuPlayer& player, int32_t kind)
{
    std::vector<int32_t> keys;
    for (const YSocialListEntry& e : *const_cast<YorvuPlayer&>(player).SocialList(kind))
        keys.push_back(e.key);
    return keys;
}

// True when the message was both read and applied. The && keeps a change that failed to read from
// reaching the player, but a false result does not tell which step refused.
bool ApplyChange(YorvuPlayer& player, const SocialListFields& fields)
{
    const MessageBytes m = SocialListMessage(fields);
    SocialListChange change;
    return ReadSocialListChange(m.data(), static_cast<uint32_t>(m.size()), change) &&
           ApplySocialListChange(player, change);
}

} // namespace

TEST(SocialListMessage, TheLayoutSpelledByteByByteReadsBackAndOurBuilderMakesIt)
{
    // Numbers are little-endian: 0x39, 0x30 is 57 + 48 * 256 = 12345.
    const uint8_t spelled[72] = {
        62, 0, 0, 0, 72, 0, 0, 0, 0, 0, 0, 0,         // header: id 62, length 72
        0x39, 0x30, 0, 0,                              // +12 character id 12345
        6, 0, 0, 0,                                    // +16 kind 6, the party
        0xFF, 0xFF, 0xFF, 0xFF,                        // +20 class id -1
        3, 0, 0, 0,                                    // +24 days 3
        'B', 'r', 'a', 'n', 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // +28 name
        'E', 'l', 'd', 'e', 'r', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // +44 second name
        7, 0, 0, 0,                                    // +60 rank id
        9, 0, 0, 0,                                    // +64 rank power
        1, 1, 0, 1,                                    // +68 leader, add, clear, online
    };
    // Kind, class id, add, clear and online are left unset, so the byte comparison also pins the
    // builder's defaults: 6, -1, 1, 0 and 1. The later tests rely on them.
    SocialListFields fields;
    fields.characterId = 12345;
    fields.days = 3;
    fields.name = "Brann";
    fields.secondName = "Elder";
    fields.rankId = 7;
    fields.rankPower = 9;
    fields.leader = 1;
    EXPECT_EQ(MessageBytes(spelled, spelled + sizeof spelled), SocialListMessage(fields));

    SocialListChange change;
    ASSERT_TRUE(ReadSocialListChange(spelled, sizeof spelled, change));
    EXPECT_EQ(change.characterId, 12345u);
    EXPECT_EQ(change.kind, 6u);
    EXPECT_EQ(change.classId, -1);
    EXPECT_EQ(change.days, 3);
    EXPECT_STREQ(change.name.c_str(), "Brann");
    EXPECT_STREQ(change.secondName.c_str(), "Elder");
    EXPECT_EQ(change.rankId, 7u);
    EXPECT_EQ(change.rankPower, 9u);
    EXPECT_EQ(change.leader, 1);
    EXPECT_EQ(change.add, 1);
    EXPECT_EQ(change.clear, 0);
    EXPECT_EQ(change.online, 1);

    // A name filling its 16 bytes without a zero stops at the field.
    uint8_t full[72];
    std::copy(spelled, spelled + 72, full);
    // Overwrites bytes 28 to 43, including every zero of the name. Byte 44 is the 'E' of the
    // second name, so a reader looking for a terminator would run on into "Elder".
    for (int i = 0; i < 16; ++i)
        full[28 + i] = 'x';
    ASSERT_TRUE(ReadSocialListChange(full, sizeof full, change));
    EXPECT_EQ(change.name.Length(), 16);
    EXPECT_STREQ(change.secondName.c_str(), "Elder");

    // Short messages are refused and leave the record alone.
    change.characterId = 1;
    // 12 is a bare header and 71 is one byte short of the full message. The id set to 1 would
    // become 12345 if a refused read wrote to the record.
    for (uint32_t size : {0u, 12u, 71u})
        EXPECT_FALSE(ReadSocialListChange(spelled, size, change)) << size;
    EXPECT_FALSE(ReadSocialListChange(nullptr, 72, change));
    EXPECT_EQ(change.characterId, 1u);
}

TEST(SocialListMessage, AddRemoveAndClearChangeTheListOfTheirKindOnly)
{
    YorvuPlayer player(ListOwnerId);
    SocialListFields member;
    member.characterId = 7;
    member.name = "Ada";
    member.classId = 50000;
    member.days = 2;
    member.leader = 1;
    member.online = 0;
    ASSERT_TRUE(ApplyChange(player, member));
    // A reference into the list itself, so it is used up before the steps below change that list.
    const YSocialListEntry& added = player.SocialList(6)->front();
    EXPECT_STREQ(added.name.c_str(), "Ada");
    EXPECT_EQ(added.value, 1) << "the leader flag";
    EXPECT_EQ(added.ids[0], 2) << "days";
    EXPECT_EQ(added.ids[1], 50000) << "class id";
    EXPECT_EQ(added.values[0], static_cast<int32_t>(ListOwnerId)) << "the owner";
    EXPECT_EQ(added.online, 0);

    // The steps build on each other, starting from a party of {7}; party and friends are the full
    // lists of kinds 6 and 4 after each step. Reordering or inserting a step changes what the
    // later ones must expect. Applied is true even when nothing changes, as with a duplicate add
    // or a missing id, and false when the kind is refused.
    const struct {
        uint32_t id;
        uint32_t kind;
        uint8_t add;
        uint8_t clear;
        bool applied;
        std::vector<int32_t> party;
        std::vector<int32_t> friends;
    } steps[] = {
        {8, 6, 1, 0, true, {7, 8}, {}},
        {7, 6, 1, 0, true, {7, 8}, {}},       // present: ignored
        {9, 4, 1, 0, true, {7, 8}, {9}},      // another kind's list
        {7, 6, 0, 0, true, {8}, {9}},         // removed
        {5, 6, 0, 0, true, {8}, {9}},         // not there: nothing
        {1, 2, 1, 0, false, {8}, {9}},        // rank list: not a social list
        {1, 99, 1, 0, false, {8}, {9}},       // unknown kind
        {0, 0xFFFFFFFFu, 0, 1, false, {8}, {9}},
        {0, 6, 0, 1, true, {}, {9}},          // the party emptied
    };
    for (const auto& step : steps) {
        SocialListFields change;
        change.characterId = step.id;
        change.kind = step.kind;
        change.add = step.add;
        change.clear = step.clear;
        EXPECT_EQ(ApplyChange(player, change), step.applied) << step.id << " " << step.kind;
        EXPECT_EQ(PartyKeys(player, 6), step.party) << step.id << " " << step.kind;
        EXPECT_EQ(PartyKeys(player, 4), step.friends) << step.id << " " << step.kind;
    }
}

TEST(SocialListMessage, ClearingThePartyClearsTheLeaderFlag)
{
    YorvuPlayer player(ListOwnerId);
    player.partyFlag = 1;
    SocialListFields clear;
    // Add keeps its default of 1, so the message carries both flags. The list is already empty
    // here, which shows the flag is reset even with no entries to remove.
    clear.clear = 1;
    ASSERT_TRUE(ApplyChange(player, clear));
    EXPECT_EQ(player.partyFlag, 0);
}
