/*
 * Checks the request for an item's details and the reading of its answer. The request is compared
 * with bytes written out by hand. Answers are built from an ItemFixture, wrapped in a header and
 * an anchor, and read back through ReadItemDetails. The later cases shorten the answer or falsify
 * its text lengths, and expect either a refusal or texts that end inside their fields.
 */
#include "net/requests/item_details_messages.h"

#include "core/byte_writer.h"
#include "protocol/message_builder.h"
#include "protocol/record_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The two floats take +12 to +19, so the item starts at +20. With an item of 840 bytes the message
// is 860 long.
MessageBytes DetailsMessage(float x, float y, const RecordBytes& item)
{
    return BuildMessage(182, ByteWriter().F32(x).F32(y).Bytes(item.data(), item.size()));
}

} // namespace

TEST(ItemDetailsMessages, TheRequestIsSpelledByteForByte)
{
    // +0 u16 181, +4 u32 24, +8 u16 0, +12 item id, +16 f32 x, +20 f32 y.
    const std::vector<uint8_t> expected =
        ByteWriter().U16(181).U16(0).U32(24).U16(0).U16(0).I32(0x01020304).F32(412.5f).F32(-3.0f).Release();
    // The id 0x01020304 has four different bytes, so a swapped byte order would show.
    const ItemDetailsRequest request = MakeItemDetailsRequest(0x01020304, 412.5f, -3.0f);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&request);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof request), expected);
}

TEST(ItemDetailsMessages, TheAnswerGivesTheAnchorAndTheItem)
{
    ItemFixture item = SampleItem();
    item.name = "Stone Axe";
    item.owner = "Tamsin";
    item.text3 = "Water";
    item.description = "Sharp.\nHeavy.";
    // Spelled out: the header, the anchor at +12 and +16, the item from +20.
    MessageBytes message = ByteWriter()
                               .U16(182)
                               .U16(0)
                               .U32(860)
                               .U16(0)
                               .U16(0)
                               .F32(96.0f)
                               .F32(640.25f)
                               .Bytes(WriteItemMessage(item).data(), 840)
                               .Release();
    // Ties the helper to the layout written out above, so the tests below can rely on it.
    EXPECT_EQ(message, DetailsMessage(96.0f, 640.25f, WriteItemMessage(item))) << "the builder agrees";
    ItemDetails details;
    ASSERT_TRUE(ReadItemDetails(message.data(), message.size(), details));
    EXPECT_FLOAT_EQ(details.anchorX, 96.0f);
    EXPECT_FLOAT_EQ(details.anchorY, 640.25f);
    EXPECT_EQ(details.item.itemId, item.itemId);
    EXPECT_EQ(details.item.value4, item.value4);
    EXPECT_EQ(details.item.values3[1], item.values3[1]);
    EXPECT_STREQ(details.item.name, "Stone Axe");
    EXPECT_STREQ(details.item.ownerName, "Tamsin");
    EXPECT_STREQ(details.item.text3, "Water");
    EXPECT_STREQ(details.item.description, "Sharp.\nHeavy.");
}

// Short messages are refused and leave the details alone; text lengths past
// a field or past the text area are cut, every text terminated in its field.
TEST(ItemDetailsMessages, HostileAnswersAreRefusedOrKeptWithinTheFields)
{
    ItemFixture item = SampleItem();
    item.name = "Axe";
    const MessageBytes whole = DetailsMessage(1.0f, 2.0f, WriteItemMessage(item));
    // The sizes end inside the header (0, 11), inside the anchor (16, 19), right before the item
    // (20) and one byte short of its fixed part.
    const size_t shortSizes[] = {0, 11, 16, 19, 20, 20 + ItemMessage::FixedSize - 1};
    for (size_t size : shortSizes) {
        ItemDetails details;
        // A marker value: a reader that stored the anchor before checking the whole length would
        // overwrite it.
        details.anchorX = 7.0f;
        EXPECT_FALSE(ReadItemDetails(whole.data(), size, details)) << size;
        EXPECT_FLOAT_EQ(details.anchorX, 7.0f) << size;
        EXPECT_EQ(details.item.itemId, 0) << size;
    }
    ItemDetails none;
    // A null pointer is refused even with a full length beside it.
    EXPECT_FALSE(ReadItemDetails(nullptr, 860, none));

    // Every length 255: together far past the 608-byte area.
    ItemFixture flood = SampleItem();
    flood.name = std::string(300, 'n');
    flood.description = std::string(600, 'd');
    flood.owner = std::string(200, 'o');
    // Keeps the lengths set below in the message instead of ones that fit the texts.
    flood.rawLengths = true;
    for (uint8_t& length : flood.lengths)
        length = 255;
    const MessageBytes overlong = DetailsMessage(1.0f, 2.0f, WriteItemMessage(flood));
    ItemDetails details;
    ASSERT_TRUE(ReadItemDetails(overlong.data(), overlong.size(), details));
    // The name stops at 63 characters, which leaves the last byte of a 64-byte field for the
    // terminator.
    EXPECT_EQ(std::strlen(details.item.name), 63u);
    EXPECT_LT(std::strlen(details.item.description), sizeof details.item.description);
    // Searches only within the field, so a missing terminator fails the check instead of reading
    // on into the next member.
    EXPECT_NE(std::memchr(details.item.ownerName, 0, sizeof details.item.ownerName), nullptr);
    EXPECT_NE(std::memchr(details.item.permName2, 0, sizeof details.item.permName2), nullptr);

    // Text lengths that ask for more bytes than a cut message holds.
    ItemFixture longName = SampleItem();
    longName.name = std::string(200, 'x');
    const MessageBytes named = DetailsMessage(1.0f, 2.0f, WriteItemMessage(longName));
    ItemDetails cut;
    // The buffer stays whole and only the size passed is smaller: 100 bytes remain for texts after
    // the fixed part, fewer than the name of 200 asks for. The refusal must therefore come from
    // the size.
    EXPECT_FALSE(ReadItemDetails(named.data(), 20 + ItemMessage::FixedSize + 100, cut));
}
