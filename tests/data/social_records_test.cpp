/*
 * Checks the records behind social, infirmary, town, tribe and building lists. The record writer
 * turns a sample record into message bytes and Assign reads them back, so each round trip proves
 * that both sides agree on the layout. Assign gives false for too few bytes and leaves the record
 * empty, even if it held data before. The value operations of social entries work beside the names
 * and leave those as they were.
 */
#include "data/records/social_records.h"

#include "support/writers/record_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

SocialEntry SampleSocialEntry()
{
    SocialEntry entry;
    entry.value1 = 41;
    entry.value2 = -42;
    std::strcpy(entry.name, "Ann Hale");
    entry.value3 = 43;
    entry.bytes[0] = 1;
    entry.bytes[1] = 2;
    entry.bytes[2] = 3;
    // Each flag holds its index plus one, so a shifted copy is noticed: flags[29] is 30 and
    // flags[54] is 55.
    for (int i = 0; i < 55; ++i) {
        entry.flags[i] = static_cast<uint8_t>(i + 1);
    }
    return entry;
}

}  // namespace

TEST(SocialEntry, NewEntryIsEmpty)
{
    SocialEntry entry;
    EXPECT_EQ(0, entry.value1);
    EXPECT_EQ(0, entry.value3);
    EXPECT_STREQ("", entry.name);
    for (uint8_t f : entry.flags) {
        ASSERT_EQ(0, f);
    }
}

TEST(SocialEntry, RoundTripFromTheWire)
{
    const RecordBytes bytes = WriteSocialEntry(SampleSocialEntry(), 0xEE);
    ASSERT_EQ(136u, bytes.size());
    // The offsets add up from the field sizes: two 4-byte values and a 64-byte name put value3 at
    // 72, its 4 bytes put the small bytes at 76, and three of those put the flags at 79 to 133.
    // Two bytes remain to make 136.
    EXPECT_EQ(43, bytes[72]);
    EXPECT_EQ(1, bytes[76]);
    EXPECT_EQ(1, bytes[79]);
    EXPECT_EQ(55, bytes[133]);
    SocialEntry entry;
    ASSERT_TRUE(entry.Assign(bytes.data(), bytes.size()));
    EXPECT_EQ(41, entry.value1);
    EXPECT_EQ(-42, entry.value2);
    EXPECT_STREQ("Ann Hale", entry.name);
    EXPECT_EQ(43, entry.value3);
    EXPECT_EQ(3, entry.bytes[2]);
    EXPECT_EQ(55, entry.flags[54]);
    // The writer was handed 0xEE as well, yet nothing of it may turn up in the padding.
    EXPECT_EQ(0, entry.padding[0]);
}

TEST(SocialEntry, HostileSources)
{
    SocialEntry sent = SampleSocialEntry();
    std::memset(sent.name, 'n', sizeof(sent.name));  // no terminator
    const RecordBytes bytes = WriteSocialEntry(sent);
    SocialEntry entry;
    ASSERT_TRUE(entry.Assign(bytes.data(), bytes.size()));
    // All 64 bytes of the name were 'n'. The last one gives way to the terminator, so 63 remain,
    // and value3 right behind the name is unharmed.
    EXPECT_EQ(std::string(63, 'n'), entry.name);
    EXPECT_EQ(43, entry.value3);

    // The entry is still full from the call before, so the zeros below prove that a failed Assign
    // clears it. One byte short is enough to fail.
    EXPECT_FALSE(entry.Assign(bytes.data(), 135));
    EXPECT_EQ(0, entry.value1);
    EXPECT_STREQ("", entry.name);
    // A null source is refused even when the size is right.
    EXPECT_FALSE(entry.Assign(nullptr, 136));
}

TEST(SocialEntry, ClearAndAssignValuesKeepTheName)
{
    SocialEntry entry = SampleSocialEntry();
    entry.ClearValues();
    EXPECT_EQ(0, entry.value1);
    EXPECT_EQ(0, entry.value2);
    EXPECT_EQ(0, entry.value3);
    EXPECT_EQ(0, entry.flags[54]);
    EXPECT_STREQ("Ann Hale", entry.name);

    SocialEntry other;
    // The target has a name of its own, which shows that AssignValues neither copies the source's
    // name nor empties this one.
    std::strcpy(other.name, "Bo");
    other.AssignValues(SampleSocialEntry());
    EXPECT_EQ(41, other.value1);
    EXPECT_EQ(-42, other.value2);
    EXPECT_EQ(43, other.value3);
    EXPECT_EQ(30, other.flags[29]);
    EXPECT_STREQ("Bo", other.name);
}

TEST(SocialEntryWithTag, AssignValuesCopiesTheTagAsItIs)
{
    SocialEntryWithTag source;
    source.entry = SampleSocialEntry();
    std::memcpy(source.tag, "0123456789abcdef", 16);  // all 16 bytes, no terminator
    SocialEntryWithTag target;
    std::strcpy(target.entry.name, "Cy");
    target.AssignValues(source);
    // Compared as bytes, since a string comparison would run past the 16 bytes looking for a
    // terminator.
    EXPECT_EQ(0, std::memcmp("0123456789abcdef", target.tag, 16));
    EXPECT_EQ(41, target.entry.value1);
    EXPECT_STREQ("Cy", target.entry.name);
}

TEST(InfirmaryEntry, RoundTripAndHostileSources)
{
    InfirmaryEntry sent;
    sent.value1 = 7;
    sent.value2 = 8;
    std::strcpy(sent.name1, "Dee");
    // Only the second name lacks its terminator; the first must come through whole beside it.
    std::memset(sent.name2, 'm', sizeof(sent.name2));  // no terminator
    const RecordBytes bytes = WriteInfirmaryEntry(sent);
    ASSERT_EQ(136u, bytes.size());
    InfirmaryEntry entry;
    ASSERT_TRUE(entry.Assign(bytes.data(), bytes.size()));
    EXPECT_EQ(7, entry.value1);
    EXPECT_EQ(8, entry.value2);
    EXPECT_STREQ("Dee", entry.name1);
    EXPECT_EQ(std::string(63, 'm'), entry.name2);

    EXPECT_FALSE(entry.Assign(bytes.data(), 135));
    EXPECT_EQ(0, entry.value1);
    EXPECT_STREQ("", entry.name1);
}

TEST(ListEntries, NewEntriesAreEmpty)
{
    const TownListEntry town;
    EXPECT_EQ(0, town.id);
    EXPECT_EQ(0, town.value);
    EXPECT_STREQ("", town.name);
    EXPECT_STREQ("", town.text);
    const TribeListEntry tribe;
    EXPECT_EQ(0, tribe.id);
    EXPECT_STREQ("", tribe.name);
}

TEST(BuildingListRow, TakesTheMessageRowAndEmptiesTheName)
{
    BuildingListRow sent;
    sent.id = 300;
    sent.position = SamplePosition(812);
    for (int i = 0; i < 5; ++i) {
        sent.values[i] = 10 + i;
    }
    const RecordBytes bytes = WriteBuildingRow(sent);
    ASSERT_EQ(52u, bytes.size());
    BuildingListRow row;
    // The message row brings no tribe name, so a reused row must lose its old one, or it would
    // show the name of another building's tribe.
    std::strcpy(row.tribeName, "Old");
    ASSERT_TRUE(row.Assign(bytes.data(), bytes.size()));
    EXPECT_EQ(300, row.id);
    EXPECT_EQ(812, row.position.sector);
    EXPECT_EQ(511.75f, row.position.z);
    EXPECT_EQ(-0.5f, row.position.roll);
    EXPECT_EQ(14, row.values[4]);
    EXPECT_STREQ("", row.tribeName);

    EXPECT_FALSE(row.Assign(bytes.data(), 51));
    EXPECT_EQ(0, row.id);
}

TEST(BuildingListRow, StatusText)
{
    struct Row {
        int32_t type;
        int32_t first, second;  // the two state codes
        const char* text;
    };
    // The type picks the code that counts: type 3 reads the first, type 4 the second, and other
    // types give "none". The unused code often differs, as in {4, 1, 2}, where reading the first
    // would give "active" in place of "inactive".
    for (const Row& row : {Row{3, 0, 1, "none"}, Row{3, 1, 0, "active"}, Row{3, 2, 0, "inactive"},
                           Row{3, 3, 0, "blocked"}, Row{3, 4, 0, "none"}, Row{3, -1, 0, "none"},
                           Row{4, 1, 2, "inactive"}, Row{4, 2, 3, "blocked"},
                           Row{5, 1, 1, "none"}, Row{0, 2, 2, "none"}}) {
        BuildingListRow building;
        building.values[1] = row.first;
        building.values[2] = row.second;
        // The old text must go in every row, also where the answer is "none".
        YTextShort text("old");
        building.GetStatusText(row.type, text);
        EXPECT_STREQ(row.text, text) << row.type << " " << row.first << " " << row.second;
    }
}
