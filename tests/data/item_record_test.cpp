/*
 * Checks how item, compact item and object messages are read from bytes, how they fill an
 * ItemRecord, and how containers and the inventory store such records. Fixtures hold the expected
 * values and the writer functions turn them into bytes; Assign reads these into a message, and a
 * record takes its fields from the message. The layout tests pin the byte offsets first, since the
 * reading tests rely on the same writers. Texts travel packed without terminators, so their length
 * bytes and their order decide where each one starts.
 */
#include "data/records/item_record.h"

#include "support/writers/record_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Gives n characters that cycle through 26 values from first. Different starting characters let a
// text read from the wrong offset show up. From 'o' on the cycle passes 'z', up to the value 136,
// so such texts hold more than plain letters.
std::string Chars(size_t n, char first = 'a')
{
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        text += static_cast<char>(first + i % 26);
    }
    return text;
}

// Copies the four bytes instead of casting the pointer, so the offset need not be aligned. The
// value comes in the byte order of the machine.
uint32_t U32At(const RecordBytes& bytes, size_t offset)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// The values are copied and never computed, so they are compared exactly, without a tolerance.
void ExpectPosition(const YPosition& expected, const YPosition& actual)
{
    EXPECT_EQ(expected.sector, actual.sector);
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.z, actual.z);
    EXPECT_EQ(expected.pitch, actual.pitch);
    EXPECT_EQ(expected.yaw, actual.yaw);
    EXPECT_EQ(expected.roll, actual.roll);
}

// Every fixed field of the sample item but reals[0] and the position.
void ExpectCommonFields(const ItemFixture& f, const ItemRecord& r)
{
    EXPECT_EQ(f.itemId, r.itemId);
    EXPECT_EQ(f.classId, r.classId);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(f.values[i], r.values[i]) << i;
    }
    EXPECT_EQ(f.value10, r.value10);
    EXPECT_EQ(f.colour, r.colour);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.flags[i], r.flags[i]) << i;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.values2[i], r.values2[i]) << i;
    }
    EXPECT_EQ(f.reals[1], r.reals[1]);
    EXPECT_EQ(f.reals[2], r.reals[2]);
    EXPECT_EQ(f.slot, r.slot);
    EXPECT_EQ(f.link, r.link);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.values3[i], r.values3[i]) << i;
    }
    EXPECT_EQ(f.value4, r.value4);
    EXPECT_EQ(f.real4, r.real4);
    EXPECT_EQ(f.value5, r.value5);
    EXPECT_EQ(f.flag5, r.flag5);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(f.values6[i], r.values6[i]) << i;
    }
    EXPECT_EQ(f.flag6, r.flag6);
    // The message carries six 32-bit values and the record keeps the low 16 bits of each:
    // 0x00011234 on the wire becomes 0x1234.
    const int16_t lowHalves[6] = {0x1234, -32767, -1, 7, 0, 0x7FFF};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lowHalves[i], r.shorts[i]) << i;
    }
}

std::unique_ptr<ItemMessage> MessageFrom(const RecordBytes& bytes)
{
    auto message = std::make_unique<ItemMessage>();
    // The fatal ASSERT form works only in functions that return void, so a refused source is
    // reported here and the cleared message is still returned.
    EXPECT_TRUE(message->Assign(bytes.data(), bytes.size()));
    return message;
}

std::unique_ptr<ItemRecord> RecordFrom(const ItemFixture& fixture)
{
    auto record = std::make_unique<ItemRecord>();
    record->SetFromMessage(*MessageFrom(WriteItemMessage(fixture)));
    return record;
}

}  // namespace

// The fixture writer against the wire table: offsets of the fixed fields,
// the length bytes in their order and the texts in theirs.
TEST(ItemMessageFixture, LaysOutTheWireTable)
{
    ItemFixture f = SampleItem();
    f.name = "N";
    f.text2 = "TT";
    f.text3 = "CCC";
    f.owner = "OOOO";
    f.description = "DDDDD";
    f.perm1 = "111111";
    f.perm2 = "2222222";
    const RecordBytes bytes = WriteItemMessage(f);
    // 224 bytes of fields, 7 length bytes and a text area of 608 bytes make 839; one more byte
    // rounds the record up to 840.
    ASSERT_EQ(840u, bytes.size());
    EXPECT_EQ(70001u, U32At(bytes, 0));
    EXPECT_EQ(2155u, U32At(bytes, 4));
    // The array of ten values starts at byte 8, so this is values[6], the one the record reports
    // as its quantity.
    EXPECT_EQ(106u, U32At(bytes, 8 + 6 * 4));
    EXPECT_EQ(0x80402010u, U32At(bytes, 52));
    EXPECT_EQ(255, bytes[58]);
    EXPECT_EQ(200u, U32At(bytes, 60));
    EXPECT_EQ(3241u, U32At(bytes, 96));
    EXPECT_EQ(27u, U32At(bytes, 124));
    EXPECT_EQ(4u, U32At(bytes, 128));
    EXPECT_EQ(500u, U32At(bytes, 152));
    EXPECT_EQ(5, bytes[156]);
    EXPECT_EQ(600u, U32At(bytes, 160));
    EXPECT_EQ(6, bytes[196]);
    EXPECT_EQ(0x00011234u, U32At(bytes, 200));
    // The lengths and the texts come in different orders. The owner's length is the fourth, yet
    // its characters stand last, after both permission names. A reader that took the texts in
    // length order would give the description's characters to the owner.
    const uint8_t lengths[7] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(0, std::memcmp(lengths, bytes.data() + 224, 7));
    const std::string packed = "NTTCCCDDDDD1111112222222OOOO";
    EXPECT_EQ(packed, std::string(reinterpret_cast<const char*>(bytes.data()) + 231, packed.size()));
}

TEST(ItemRecordFromMessage, CopiesEveryFixedField)
{
    ItemFixture f = SampleItem();
    f.filler = 0xEE;  // padding and the unused text area are not read
    const auto record = RecordFrom(f);
    ExpectCommonFields(f, *record);
    EXPECT_EQ(f.reals[0], record->reals[0]);
    ExpectPosition(f.position, record->position);
    EXPECT_STREQ("", record->name);
    EXPECT_STREQ("", record->ownerName);
    EXPECT_STREQ("", record->description);
}

// The number of characters written for each text. A length is one byte, so 255 is the most a text
// can have, and each case here fits the 608 bytes of the area.
struct PackedTextCase {
    const char* label;
    size_t name, text2, text3, owner, description, perm1, perm2;  // characters sent
};

class ItemPackedTexts : public ::testing::TestWithParam<PackedTextCase> {};

// Each text is read from its own characters, cut at its field; the texts
// after it start right after all of its characters.
TEST_P(ItemPackedTexts, EachTextGetsItsOwnCharacters)
{
    const PackedTextCase& c = GetParam();
    ItemFixture f = SampleItem();
    f.name = Chars(c.name, 'a');
    f.text2 = Chars(c.text2, 'b');
    f.text3 = Chars(c.text3, 'c');
    f.owner = Chars(c.owner, 'o');
    f.description = Chars(c.description, 'd');
    f.perm1 = Chars(c.perm1, 'p');
    f.perm2 = Chars(c.perm2, 'q');
    const auto record = RecordFrom(f);
    // A name field keeps 63 characters and its terminator, the description 1023. In case Name64
    // the last character is dropped, yet text2 must be read from byte 64 of the area, not 63: the
    // reader has to move on by the length sent and not by the length stored.
    EXPECT_EQ(f.name.substr(0, 63), record->name);
    EXPECT_EQ(f.text2.substr(0, 63), record->text2);
    EXPECT_EQ(f.text3.substr(0, 63), record->text3);
    EXPECT_EQ(f.owner.substr(0, 63), record->ownerName);
    EXPECT_EQ(f.description.substr(0, 1023), record->description);
    EXPECT_EQ(f.perm1.substr(0, 63), record->permName1);
    EXPECT_EQ(f.perm2.substr(0, 63), record->permName2);
    ExpectCommonFields(f, *record);
}

// FillsTheArea sends 6 * 60 + 248 = 608 characters and AllAtTheLimit 255 + 63 + 64 + 70 + 156 =
// 608, so both use the area to its last byte.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ItemPackedTexts,
    ::testing::Values(PackedTextCase{"AllEmpty", 0, 0, 0, 0, 0, 0, 0},
                      PackedTextCase{"Short", 3, 0, 0, 2, 5, 0, 0},
                      PackedTextCase{"Name63", 63, 1, 1, 1, 1, 1, 1},
                      PackedTextCase{"Name64", 64, 2, 0, 3, 0, 0, 0},
                      PackedTextCase{"Name70", 70, 5, 5, 5, 5, 5, 5},
                      PackedTextCase{"OnlyOwner", 0, 0, 0, 40, 0, 0, 0},
                      PackedTextCase{"LongDescription", 10, 10, 10, 10, 255, 10, 10},
                      PackedTextCase{"FillsTheArea", 60, 60, 60, 60, 248, 60, 60},
                      PackedTextCase{"AllAtTheLimit", 255, 63, 64, 70, 156, 0, 0}),
    [](const ::testing::TestParamInfo<PackedTextCase>& info) { return info.param.label; });

// Lengths that add up past the text area: the read stops at the area's end.
TEST(ItemRecordFromMessage, StopsAtTheEndOfTheTextArea)
{
    ItemFixture f = SampleItem();
    f.name = Chars(255, 'a');
    f.text2 = Chars(255, 'b');
    f.text3 = Chars(255, 'c');
    f.description = Chars(255, 'd');
    f.owner = Chars(255, 'o');
    f.perm1 = Chars(255, 'p');
    f.perm2 = Chars(255, 'q');
    const auto record = RecordFrom(f);
    EXPECT_EQ(f.name.substr(0, 63), record->name);
    EXPECT_EQ(f.text2.substr(0, 63), record->text2);
    // 98 bytes of the area are left for text 3.
    EXPECT_EQ(f.text3.substr(0, 63), record->text3);
    // The first three texts use up the area. The remaining four stay empty although each length
    // says 255, the owner among them because it is read last.
    EXPECT_STREQ("", record->description);
    EXPECT_STREQ("", record->permName1);
    EXPECT_STREQ("", record->permName2);
    EXPECT_STREQ("", record->ownerName);
}

TEST(ItemRecordFromMessage, EmptiesTheTextsFirst)
{
    ItemFixture f = SampleItem();
    f.name = "Axe";
    auto record = std::make_unique<ItemRecord>();
    // Gives the record texts from earlier use. SetFromMessage must replace them, while
    // SetFromObject, tested next, appends to what is there.
    record->Set(1, 2, "Old name", 0, 1, 0);
    std::strcpy(record->ownerName, "Old owner");
    record->SetFromMessage(*MessageFrom(WriteItemMessage(f)));
    EXPECT_STREQ("Axe", record->name);
    EXPECT_STREQ("", record->ownerName);
}

TEST(ItemRecordFromObject, KeepsFirstRealAndPositionAndAppendsTexts)
{
    ItemFixture f = SampleItem();
    f.name = "Log";
    f.text2 = "T2";
    f.text3 = "T3";
    f.description = "A log.";
    f.owner = "Ann";
    auto record = std::make_unique<ItemRecord>();
    // The first real and the position are set to values the message does not have, to show that
    // SetFromObject leaves them alone.
    record->reals[0] = 9.0f;
    record->position = SamplePosition(17);
    // The new name is added to this text, which gives "Old Log". A caller that reuses a record and
    // wants just the new texts has to empty the old ones first.
    std::strcpy(record->name, "Old ");
    std::strcpy(record->permName1, "keep1");
    record->SetFromObject(*MessageFrom(WriteItemMessage(f)));
    ExpectCommonFields(f, *record);
    EXPECT_EQ(9.0f, record->reals[0]);
    ExpectPosition(SamplePosition(17), record->position);
    EXPECT_STREQ("Old Log", record->name);
    EXPECT_STREQ("T2", record->text2);
    EXPECT_STREQ("T3", record->text3);
    EXPECT_STREQ("A log.", record->description);
    EXPECT_STREQ("Ann", record->ownerName);
    EXPECT_STREQ("keep1", record->permName1);
}

// The owner's characters follow both permission names; they are passed over
// so that the owner is read from its own bytes.
TEST(ItemRecordFromObject, ReadsTheOwnerAfterThePermissionNames)
{
    // The texts before the owner take 5 + 7 + 5 + 3 = 20 bytes, so "Bea" starts at byte 20 of the
    // area. The permission names are counted but not stored.
    ItemFixture f = SampleItem();
    f.name = "Chest";
    f.description = "Wooden.";
    f.perm1 = "Guild";
    f.perm2 = "Kin";
    f.owner = "Bea";
    auto record = std::make_unique<ItemRecord>();
    record->SetFromObject(*MessageFrom(WriteItemMessage(f)));
    EXPECT_STREQ("Bea", record->ownerName);
    EXPECT_STREQ("Wooden.", record->description);
    EXPECT_STREQ("", record->permName1);
    EXPECT_STREQ("", record->permName2);
}

// A source cut or extended to a given size, with length bytes chosen apart from the texts, and
// whether Assign must accept it.
struct AssignCase {
    const char* label;
    uint8_t lengths[7];
    size_t size;  // bytes given to Assign
    bool ok;
};

class ItemMessageAssignBytes : public ::testing::TestWithParam<AssignCase> {};

// The source is read no further than the fixed fields and the text bytes the
// lengths ask for; a source shorter than that is refused and the message is
// left cleared.
TEST_P(ItemMessageAssignBytes, ReadsOnlyWhatTheLengthsAskFor)
{
    const AssignCase& c = GetParam();
    ItemFixture f = SampleItem();
    // Writes the case's own length bytes instead of the sizes of the texts, so the lengths can
    // claim more than the area holds.
    f.rawLengths = true;
    std::memcpy(f.lengths, c.lengths, 7);
    f.name = std::string(608, 'x');  // fills the area
    RecordBytes bytes = WriteItemMessage(f);
    bytes.resize(c.size, 'y');  // exactly the bytes given, so a read past them is caught
    auto message = std::make_unique<ItemMessage>();
    // A value from earlier use; a refused source must wipe it rather than leave a message half
    // old.
    message->itemId = 55;
    EXPECT_EQ(c.ok, message->Assign(bytes.data(), bytes.size()));
    if (c.ok) {
        EXPECT_EQ(f.itemId, message->itemId);
        EXPECT_EQ(0, std::memcmp(c.lengths, message->lengths, 7));
        const size_t copied = message->TextByteCount();
        // The source has 'x' in the bytes after the asked ones too when it is long enough, so
        // zeros there show that the copy stopped at the count. TextByteCount has to stay within
        // the area for lengths that add up to more.
        for (size_t i = 0; i < ItemMessage::TextAreaSize; ++i) {
            ASSERT_EQ(i < copied ? 'x' : 0, message->texts[i]) << i;
        }
    } else {
        EXPECT_EQ(0, message->itemId);
        EXPECT_EQ(-1, message->slot);
        EXPECT_EQ(-1, message->link);
        EXPECT_EQ(0, message->lengths[0]);
    }
}

// The smallest accepted size is 231 plus the text bytes, with these held to the area's 608.
// Lengths 3, 2 and 5 need 241 bytes, so 240 is refused. Seven lengths of 255 ask for 1785
// characters but need no more than 231 + 608 = 839 bytes.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ItemMessageAssignBytes,
    ::testing::Values(AssignCase{"Empty", {0, 0, 0, 0, 0, 0, 0}, 0, false},
                      AssignCase{"ShortOfTheLengths", {0, 0, 0, 0, 0, 0, 0}, 230, false},
                      AssignCase{"FixedFieldsOnly", {0, 0, 0, 0, 0, 0, 0}, 231, true},
                      AssignCase{"OneTextByteShort", {3, 0, 0, 2, 5, 0, 0}, 240, false},
                      AssignCase{"ExactlyTheTextBytes", {3, 0, 0, 2, 5, 0, 0}, 241, true},
                      AssignCase{"WholeRecord", {3, 0, 0, 2, 5, 0, 0}, 840, true},
                      AssignCase{"LongerSource", {3, 0, 0, 2, 5, 0, 0}, 2000, true},
                      AssignCase{"LengthsPastTheArea", {255, 255, 255, 255, 255, 255, 255}, 839,
                                 true},
                      AssignCase{"PastTheAreaButShort", {255, 255, 255, 255, 255, 255, 255}, 838,
                                 false},
                      AssignCase{"AreaExactlyFull", {200, 200, 200, 8, 0, 0, 0}, 839, true}),
    [](const ::testing::TestParamInfo<AssignCase>& info) { return info.param.label; });

TEST(ItemMessageAssignBytes, RefusesNullSource)
{
    // The size claims a whole record, so it is the null pointer alone that must cause the refusal.
    ItemMessage message;
    EXPECT_FALSE(message.Assign(nullptr, 840));
}

TEST(ItemMessageAssign, CopiesExactlyTheTextBytesOfTheLengths)
{
    auto source = std::make_unique<ItemMessage>();
    source->itemId = 12;
    source->slot = 3;
    const uint8_t lengths[7] = {3, 0, 0, 2, 5, 0, 0};
    std::memcpy(source->lengths, lengths, 7);
    std::memset(source->texts, 'x', sizeof(source->texts));
    auto copy = std::make_unique<ItemMessage>();
    // Copying from another message differs from reading bytes: the target's text bytes past the
    // lengths are not cleared. Only the first 3 + 2 + 5 = 10 may change, and code that reads the
    // copy has to stop at its lengths.
    std::memset(copy->texts, 'z', sizeof(copy->texts));
    copy->Assign(*source);
    EXPECT_EQ(12, copy->itemId);
    EXPECT_EQ(3, copy->slot);
    EXPECT_EQ(0, std::memcmp(lengths, copy->lengths, 7));
    for (size_t i = 0; i < ItemMessage::TextAreaSize; ++i) {
        ASSERT_EQ(i < 10 ? 'x' : 'z', copy->texts[i]) << i;
    }
}

TEST(ItemMessage, NewMessageIsClearedWithSlotAndLinkUnset)
{
    ItemMessage message;
    EXPECT_EQ(0, message.itemId);
    // Slot and link start at -1, not 0, and a cleared message goes back to the same state.
    EXPECT_EQ(-1, message.slot);
    EXPECT_EQ(-1, message.link);
    EXPECT_EQ(0, message.position.sector);
    EXPECT_EQ(0u, message.TextByteCount());
    for (uint8_t b : message.texts) {
        ASSERT_EQ(0, b);
    }
}

// Clear wipes the fields and the text bytes but leaves the position. Code that reuses a message
// for another item has to set the position itself.
TEST(ItemMessage, ClearKeepsThePosition)
{
    ItemMessage message;
    message.position = SamplePosition(9);
    message.values[6] = 4;
    message.texts[0] = 'x';
    message.Clear();
    EXPECT_EQ(0, message.values[6]);
    EXPECT_EQ(0, message.texts[0]);
    ExpectPosition(SamplePosition(9), message.position);
}

TEST(ItemRecord, NewRecordIsEmpty)
{
    const auto record = std::make_unique<ItemRecord>();
    EXPECT_EQ(-1, record->slot);
    EXPECT_EQ(-1, record->link);
    EXPECT_EQ(0, record->itemId);
    EXPECT_EQ(0, record->GetQuantity());
    EXPECT_EQ(0u, record->colour);
    EXPECT_EQ(0, record->position.sector);
    for (const char* text : {record->name, record->text2, record->text3, record->description,
                             record->ownerName, record->permName1, record->permName2}) {
        EXPECT_STREQ("", text);
    }
}

// A record's Clear leaves more behind than a message's: the texts stay as well as the position.
// Since SetFromObject and UpdateFromMessage append, clearing a record before them does not prevent
// old text from staying in front.
TEST(ItemRecord, ClearKeepsTextsAndPosition)
{
    auto record = RecordFrom([] {
        ItemFixture f = SampleItem();
        f.name = "Bowl";
        f.description = "Clay.";
        return f;
    }());
    record->Clear();
    EXPECT_STREQ("Bowl", record->name);
    EXPECT_STREQ("Clay.", record->description);
    ExpectPosition(SampleItem().position, record->position);
    EXPECT_EQ(-1, record->slot);
    EXPECT_EQ(-1, record->link);
    EXPECT_EQ(0, record->itemId);
    EXPECT_EQ(0, record->classId);
    EXPECT_EQ(0, record->values[6]);
    EXPECT_EQ(0, record->values6[8]);
    EXPECT_EQ(0, record->shorts[0]);
    EXPECT_EQ(0u, record->colour);
    EXPECT_EQ(0.0f, record->reals[1]);
}

TEST(ItemRecord, SetStoresIdsNameQuantityAndFlagOnly)
{
    auto record = std::make_unique<ItemRecord>();
    record->values[0] = 77;
    record->value10 = 5;
    // A null name is allowed and gives an empty one. The last three arguments go to link, to the
    // quantity and to values6[4].
    record->Set(10, 20, nullptr, 3, 12, 200);
    EXPECT_EQ(10, record->itemId);
    EXPECT_EQ(20, record->classId);
    EXPECT_STREQ("", record->name);
    EXPECT_EQ(3, record->link);
    EXPECT_EQ(12, record->GetQuantity());
    EXPECT_EQ(200, record->values6[4]);
    // Set also resets value10 and gives the colour a fixed start value. Other fields, such as
    // values[0] and slot, keep what they had, so Set is no substitute for Clear.
    EXPECT_EQ(0, record->value10);
    EXPECT_EQ(0xFFF8F8FFu, record->colour);
    EXPECT_EQ(77, record->values[0]);
    EXPECT_EQ(-1, record->slot);

    const std::string longName = Chars(70);
    // A name of 70 characters is cut to the 63 that fit, and the earlier name is replaced, not
    // extended.
    record->Set(10, 20, longName.c_str(), 3, 12, 0);
    EXPECT_EQ(longName.substr(0, 63), record->name);
}

TEST(ItemRecord, SlotLinkAndQuantity)
{
    auto record = std::make_unique<ItemRecord>();
    // Despite the name no slot or link is passed here: after the two ids the arguments land in
    // values2[3], values2[4] and reals[1]. The slot comes from SetSlot below.
    record->SetSlotLink(5, 6, 7, 8, 2.5f);
    record->SetSlot(33);
    record->SetQuantity(40);
    EXPECT_EQ(5, record->itemId);
    EXPECT_EQ(6, record->classId);
    EXPECT_EQ(7, record->values2[3]);
    EXPECT_EQ(8, record->values2[4]);
    EXPECT_EQ(2.5f, record->reals[1]);
    EXPECT_EQ(33, record->slot);
    EXPECT_EQ(40, record->values[6]);
    // There is no setter for the capacity in this test; GetCapacity simply reads values2[2].
    record->values2[2] = 16;
    EXPECT_EQ(16, record->GetCapacity());
}

TEST(ItemRecord, CopiesByValue)
{
    ItemFixture f = SampleItem();
    f.name = "Knife";
    f.owner = "Cy";
    const auto original = RecordFrom(f);
    auto copy = std::make_unique<ItemRecord>();
    *copy = *original;
    ExpectCommonFields(f, *copy);
    EXPECT_STREQ("Knife", copy->name);
    EXPECT_STREQ("Cy", copy->ownerName);
}

TEST(CompactItemMessageFixture, LaysOutTheWireTable)
{
    CompactItemFixture f;
    f.itemId = 1;
    f.value6Ninth = 0x01020304;
    f.position = SamplePosition(99);
    f.text2 = "A";
    f.owner = "BB";
    f.description = "CCC";
    const RecordBytes bytes = WriteCompactItem(f);
    // The position takes bytes 52 to 79, the three lengths 80 to 82 and the text area 448 bytes
    // from 83. That ends at 531, and one more byte rounds the entry up to 532.
    ASSERT_EQ(532u, bytes.size());
    EXPECT_EQ(0x01020304u, U32At(bytes, 40));
    EXPECT_EQ(99u, U32At(bytes, 52));
    EXPECT_EQ(1, bytes[80]);
    EXPECT_EQ(2, bytes[81]);
    EXPECT_EQ(3, bytes[82]);
    // Here the texts follow the order of their lengths, with the owner in the middle. The full
    // item message puts the owner last, so the two readers cannot share one order.
    EXPECT_EQ("ABBCCC", std::string(reinterpret_cast<const char*>(bytes.data()) + 83, 6));
}

TEST(ItemRecordFromCompact, CopiesTheEntryFieldsAndAppendsTheTexts)
{
    CompactItemFixture f;
    f.itemId = 801;
    f.classId = 3300;
    f.quantity = 25;
    f.value10 = 4;
    f.colour = 0xFF112233u;
    f.value5 = 1500;
    // The ordinals in the fixture's names count from one, the record's arrays from zero:
    // value3Second arrives in values3[1] and value6Ninth in values6[8].
    f.value3Second = 80;
    f.value3Third = 100;
    f.value4 = 65;
    f.value6Third = 1;
    f.value6Ninth = 12;
    f.realSecond = 10.0f;
    f.realThird = 245.5f;
    f.position = SamplePosition(4100);
    f.text2 = "Fine";
    f.owner = "Trading Post";
    f.description = "A good bowl.";
    f.filler = 0xEE;
    CompactItemMessage message;
    const RecordBytes bytes = WriteCompactItem(f);
    ASSERT_TRUE(message.Assign(bytes.data(), bytes.size()));

    auto record = std::make_unique<ItemRecord>();
    // An entry has no name and no value for values[0], so both must survive the update. The text2
    // set below is extended to "Very Fine".
    record->values[0] = 9;
    std::strcpy(record->name, "Bowl");
    std::strcpy(record->text2, "Very ");
    record->UpdateFromMessage(message);
    EXPECT_EQ(801, record->itemId);
    EXPECT_EQ(3300, record->classId);
    EXPECT_EQ(25, record->GetQuantity());
    EXPECT_EQ(4, record->value10);
    EXPECT_EQ(0xFF112233u, record->colour);
    EXPECT_EQ(1500, record->value5);
    EXPECT_EQ(0, record->values3[0]);
    EXPECT_EQ(80, record->values3[1]);
    EXPECT_EQ(100, record->values3[2]);
    EXPECT_EQ(65, record->value4);
    EXPECT_EQ(1, record->values6[2]);
    EXPECT_EQ(12, record->values6[8]);
    EXPECT_EQ(0.0f, record->reals[0]);
    EXPECT_EQ(10.0f, record->reals[1]);
    EXPECT_EQ(245.5f, record->reals[2]);
    ExpectPosition(SamplePosition(4100), record->position);
    EXPECT_EQ(9, record->values[0]);
    EXPECT_STREQ("Bowl", record->name);
    EXPECT_STREQ("Very Fine", record->text2);
    EXPECT_STREQ("Trading Post", record->ownerName);
    EXPECT_STREQ("A good bowl.", record->description);
}

// Lengths past 255 together are read on along the 448-byte area, never
// wrapping back to its start, and stop at its end.
TEST(ItemRecordFromCompact, ReadsOnPastByte255AndStopsAtTheAreaEnd)
{
    CompactItemFixture f;
    f.text2 = Chars(200, 'a');
    f.owner = Chars(200, 'n');
    f.description = Chars(200, 'A');
    f.filler = 'Z';
    CompactItemMessage message;
    const RecordBytes bytes = WriteCompactItem(f);
    ASSERT_TRUE(message.Assign(bytes.data(), bytes.size()));
    auto record = std::make_unique<ItemRecord>();
    record->UpdateFromMessage(message);
    EXPECT_EQ(f.text2.substr(0, 63), record->text2);
    EXPECT_EQ(f.owner.substr(0, 63), record->ownerName);
    // The first two texts take 400 of the 448 bytes, which leaves 48 for the description although
    // its length says 200. An offset kept in one byte would wrap from 400 to 144 and read the
    // owner's characters again.
    EXPECT_EQ(f.description.substr(0, 48), record->description);
}

TEST(CompactItemMessage, NewEntryIsZero)
{
    CompactItemMessage message;
    EXPECT_EQ(0, message.itemId);
    EXPECT_EQ(0, message.value6Ninth);
    EXPECT_EQ(0, message.position.sector);
    EXPECT_EQ(0, message.text2Length + message.ownerLength + message.descriptionLength);
}

TEST(CompactItemMessage, RefusesAShortEntry)
{
    CompactItemFixture f;
    f.itemId = 5;
    const RecordBytes bytes = WriteCompactItem(f);
    CompactItemMessage message;
    // One byte short is refused even though this entry has no texts. Unlike the full item message,
    // a compact entry needs its whole fixed size.
    EXPECT_FALSE(message.Assign(bytes.data(), 531));
    EXPECT_EQ(0, message.itemId);
    EXPECT_FALSE(message.Assign(nullptr, 532));
    // The same message is used again after two refusals, which must not keep it from taking a good
    // entry.
    EXPECT_TRUE(message.Assign(bytes.data(), 532));
    EXPECT_EQ(5, message.itemId);
}

TEST(YObjectRecord, NewRecord)
{
    YObjectRecord object;
    // The scale starts at 1, the other numbers at 0, so an object without data keeps its normal
    // size.
    EXPECT_EQ(1.0f, object.scale);
    EXPECT_EQ(-1, object.item.slot);
    EXPECT_EQ(0, object.item.itemId);
    EXPECT_EQ(0, object.position.sector);
    EXPECT_EQ(0, object.value1);
    EXPECT_EQ(0, object.value2);
    EXPECT_EQ(0u, object.lightColour);
    EXPECT_EQ(0.0f, object.lightRange);
    EXPECT_EQ(0.0f, object.lightFade);
}

TEST(YObjectRecord, ReadsTheItemAndTheTrailingFields)
{
    ObjectFixture f;
    f.item = SampleItem();
    f.item.name = "Campfire";
    f.item.owner = "Dee";
    f.position = SamplePosition(650);
    f.scale = 1.25f;
    f.value1 = 3;
    f.value2 = 44;
    f.lightColour = 0xFFFFAA00u;
    f.lightRange = 12.0f;
    f.lightFade = 0.5f;
    const RecordBytes bytes = WriteObjectRecord(f);
    // The item takes 840 bytes, the object's own position 7 * 4 = 28 and the six trailing fields
    // 24, together 892.
    ASSERT_EQ(892u, bytes.size());
    auto object = std::make_unique<YObjectRecord>();
    ASSERT_TRUE(object->Assign(bytes.data(), bytes.size()));
    // The object has a position apart from the one inside its item; this one comes from the
    // trailing bytes.
    ExpectPosition(SamplePosition(650), object->position);
    EXPECT_EQ(1.25f, object->scale);
    EXPECT_EQ(3, object->value1);
    EXPECT_EQ(44, object->value2);
    EXPECT_EQ(0xFFFFAA00u, object->lightColour);
    EXPECT_EQ(12.0f, object->lightRange);
    EXPECT_EQ(0.5f, object->lightFade);

    auto record = std::make_unique<ItemRecord>();
    // Goes through SetFromObject, which does not take the first real and the position from the
    // item. ExpectCommonFields leaves out just these two, so it serves both ways of filling a
    // record.
    record->SetFromObject(object->item);
    ExpectCommonFields(f.item, *record);
    EXPECT_STREQ("Campfire", record->name);
    EXPECT_STREQ("Dee", record->ownerName);
}

TEST(YObjectRecord, RefusesAShortEntry)
{
    ObjectFixture f;
    f.item = SampleItem();
    const RecordBytes bytes = WriteObjectRecord(f);
    auto object = std::make_unique<YObjectRecord>();
    // One byte short of 892. The refused object must still look like a new one, with scale 1 and
    // item id 0.
    EXPECT_FALSE(object->Assign(bytes.data(), 891));
    EXPECT_EQ(0, object->item.itemId);
    EXPECT_EQ(1.0f, object->scale);
    EXPECT_FALSE(object->Assign(nullptr, 892));
}

TEST(YObjectRecord, CopyTakesTheWholeTextArea)
{
    auto source = std::make_unique<YObjectRecord>();
    // The lengths stay zero here, so Assign from one item message to another would copy none of
    // these bytes. Copying the whole object must take them all the same.
    std::memset(source->item.texts, 'x', sizeof(source->item.texts));
    source->lightFade = 2.0f;
    const YObjectRecord copy(*source);
    for (uint8_t b : copy.item.texts) {
        ASSERT_EQ('x', b);
    }
    EXPECT_EQ(2.0f, copy.lightFade);
}

TEST(ItemContainer, EmptyRestoresFreeToCapacity)
{
    auto container = std::make_unique<ItemContainer>();
    // Capacity 12 with 3 free. Empty must raise free to the capacity, not to the number of item
    // slots in the array, and keep the ids.
    container->Set(500, 2155, 12, 3, 0.0f, 0.0f, 0.0f, 0.0f);
    ItemRecord item;
    item.Set(9, 10, "Stone", 0, 4, 0);
    ASSERT_TRUE(container->SetItem(item, 5));
    container->Empty();
    EXPECT_EQ(12, container->free);
    EXPECT_EQ(12, container->capacity);
    EXPECT_EQ(500, container->containerId);
    // Goes over the whole array, beyond the capacity of 12, since an item can be stored there too.
    for (const ItemRecord& slot : container->items) {
        ASSERT_EQ(0, slot.itemId);
        ASSERT_EQ(-1, slot.slot);
    }
}

TEST(ItemContainer, SetClearsThenStoresTheHeader)
{
    auto container = std::make_unique<ItemContainer>();
    ItemRecord item;
    item.Set(9, 10, "Stone", 0, 4, 0);
    // An item from before, which must be gone after Set: a new header never comes with the old
    // contents.
    container->SetItem(item, 0);
    container->Set(1, 2, 30, 29, 0.5f, 1.5f, 2.5f, 3.5f);
    EXPECT_EQ(1, container->containerId);
    EXPECT_EQ(2, container->classId);
    EXPECT_EQ(30, container->capacity);
    EXPECT_EQ(29, container->free);
    EXPECT_EQ(3.5f, container->reals[3]);
    EXPECT_EQ(0, container->items[0].itemId);

    // Clear drops the header too, while Empty keeps the ids and the capacity and frees the slots.
    container->Clear();
    EXPECT_EQ(0, container->containerId);
    EXPECT_EQ(0, container->capacity);
    EXPECT_EQ(0.0f, container->reals[0]);
}

TEST(ItemContainer, SetItemOnlyWithinTheSlots)
{
    auto container = std::make_unique<ItemContainer>();
    ItemRecord item;
    item.Set(9, 10, "Stone", 0, 4, 0);
    struct Row {
        int32_t index;
        bool stored;
    };
    // The limit is the array's 64 slots, not the capacity. This container has capacity 0 and still
    // takes an item at 63, so a caller that cares about the capacity has to check it first.
    for (const Row& row : {Row{-1, false}, Row{0, true}, Row{63, true}, Row{64, false},
                           Row{1000000, false}}) {
        EXPECT_EQ(row.stored, container->SetItem(item, row.index)) << row.index;
    }
    EXPECT_EQ(9, container->items[63].itemId);
    EXPECT_STREQ("Stone", container->items[63].name);
}

TEST(InventoryRecord, ClearAndUpdatedFlag)
{
    auto inventory = std::make_unique<InventoryRecord>();
    EXPECT_EQ(0, GetByteFlag(*inventory));
    EXPECT_EQ(-1, inventory->items[36].slot);
    EXPECT_EQ(0, inventory->containers[9].capacity);

    SetUpdatedFlag(*inventory);
    EXPECT_EQ(1, GetByteFlag(*inventory));
    inventory->freeContainerSlots = 20;
    inventory->items[26].Set(1, 2, "Pack", 0, 1, 0);
    inventory->containers[0].Set(1, 2, 20, 20, 0, 0, 0, 0);
    // Clear resets the updated flag along with the items and containers. Code that wants a cleared
    // inventory to count as updated has to set the flag after clearing, not before.
    inventory->Clear();
    EXPECT_EQ(0, GetByteFlag(*inventory));
    EXPECT_EQ(0, inventory->freeContainerSlots);
    EXPECT_EQ(0, inventory->items[26].itemId);
    EXPECT_EQ(0, inventory->containers[0].capacity);

    SetUpdatedFlag(*inventory);
    ClearUpdatedFlag(*inventory);
    EXPECT_EQ(0, GetByteFlag(*inventory));
}
