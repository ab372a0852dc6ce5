// Queued records built from server messages.
#include "net/message_records.h"

#include "core/byte_writer.h"
#include "data/records/item_record.h"
#include "support/writers/message_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// memcpy reads at offsets that need not be aligned for a uint32_t. There is no bounds check, so a
// caller must know that the record holds at least at + 4 bytes.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Sets header bytes that a rebuilt record must not carry, so a record whose header is merely
// copied fails the checks on offsets 0 and 8.
MessageBytes WithHeaderNoise(MessageBytes message)
{
    message[2] = 0x55;   // unused
    message[8] = 0x34;   // packed length
    message[10] = 0x77;  // unused
    return message;
}

TEST(MessageRecordsTest, LengthsAndHeaders)
{
    struct Case {
        const char* what;
        MessageBytes message;
        bool built;
        size_t length;
    };
    // For counted messages the length follows from the count: two pets are 12 + 4 + 2 * 220 = 456
    // bytes, three trees 12 + 8 + 3 * 24 = 92. The count 0xffffffff must be refused; multiplied in
    // 32 bits it could wrap round to a small length that seems to fit.
    const Case cases[] = {
        {"18 plain copy", BuildMessage(18, ByteWriter().Zeros(1028)), true, 1040},
        {"18 short", BuildMessage(18, ByteWriter().Zeros(100)), false, 0},
        {"165 count 0", BuildMessage(165, ByteWriter().U32(0)), true, 16},
        {"165 two pets", BuildMessage(165, ByteWriter().U32(2).Zeros(440)), true, 456},
        {"165 a pet missing", BuildMessage(165, ByteWriter().U32(2).Zeros(220)), false, 0},
        {"40 three trees", BuildMessage(40, ByteWriter().U16(3).Zeros(6).Zeros(72)), true, 92},
        {"163 a count past any length", BuildMessage(163, ByteWriter().Zeros(56).U32(0xffffffffu).Zeros(64)), false, 0},
        {"42 whole message", BuildMessage(42, ByteWriter().U32(7).U16(2).Zeros(2).Zeros(24)), true, 44},
        {"29", BuildMessage(29, ByteWriter().Zeros(44)), true, 56},
        {"50 ten objects", BuildMessage(50, ByteWriter().U32(10).Zeros(8920)), true, 8936},
        {"186", BuildMessage(186, ByteWriter().Zeros(3796)), true, 3808},
        {"205", BuildMessage(205, ByteWriter().Zeros(2272)), true, 2284},
        {"198", BuildMessage(198, ByteWriter().Zeros(1380)), true, 1392},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> record;
        EXPECT_EQ(c.built, BuildMessageRecord(c.message.data(), static_cast<uint32_t>(c.message.size()), record))
            << c.what;
        EXPECT_EQ(c.length, record.size()) << c.what;
    }
}

TEST(MessageRecordsTest, TextsAreCutAt63Characters)
{
    // 64 characters fill the field and leave no room for a terminator. The record gives up the
    // last one: the text starts at 16, and byte 16 + 63 = 79 must be 0.
    const std::string long64(64, 'a');
    const MessageBytes message = BuildMessage(58, ByteWriter().U32(9).Text(long64.c_str(), 64));
    ASSERT_EQ(80u, message.size());
    std::vector<uint8_t> record;
    ASSERT_TRUE(BuildMessageRecord(message.data(), 80, record));
    EXPECT_EQ(std::string(63, 'a'), std::string(reinterpret_cast<const char*>(record.data() + 16)));
    EXPECT_EQ(0, record[79]);
    EXPECT_EQ(9u, U32At(record, 12));

    // Bytes after a terminator are not carried.
    MessageBytes shortName = BuildMessage(58, ByteWriter().U32(9).Text("bob", 64));
    shortName[16 + 10] = 'x';
    // The record still holds the long name from above, with an 'a' at this offset, so the zero
    // expected there also rules out leftovers from the earlier build.
    ASSERT_TRUE(BuildMessageRecord(shortName.data(), 80, record));
    EXPECT_EQ(0, record[16 + 10]);
}

TEST(MessageRecordsTest, RebuiltHeadersAndSkippedBytes)
{
    std::vector<uint8_t> record;
    MessageBytes owner = WithHeaderNoise(BuildMessage(57, ByteWriter().U32(1).U32(2).Zeros(64)));
    ASSERT_TRUE(BuildMessageRecord(owner.data(), 84, record));
    // A 32-bit read at 0 covers the id and the unused field after it. With the noise byte copied,
    // the value would be 0x00550039 and not 57.
    EXPECT_EQ(57u, U32At(record, 0));
    EXPECT_EQ(84u, U32At(record, 4));
    EXPECT_EQ(0u, U32At(record, 8));
    EXPECT_EQ(2u, U32At(record, 16));

    // Filling the body with 0xAB shows which bytes are carried over: offset 44 must come out as
    // zero, while offset 48 keeps its pattern.
    MessageBytes enter(56, 0xAB);
    std::memcpy(enter.data(), BuildMessage(29, ByteWriter().Zeros(44)).data(), 12);
    ASSERT_TRUE(BuildMessageRecord(enter.data(), 56, record));
    EXPECT_EQ(0u, U32At(record, 44));
    EXPECT_EQ(0xABABABABu, U32At(record, 48));

    // 195: the message's own total length, packed 0, +12 and +13 kept, +14
    // and +15 zero.
    MessageBytes history = WithHeaderNoise(BuildMessage(195, ByteWriter().U8(3).U8(4).U8(5).U8(6).Zeros(32).U8(2).U8(0).Bytes("hi", 2)));
    ASSERT_EQ(52u, history.size());
    ASSERT_TRUE(BuildMessageRecord(history.data(), 52, record));
    // The record is 180 bytes long although its header goes on saying 52, so the total length in
    // it must not be taken for the size of the record.
    ASSERT_EQ(180u, record.size());
    EXPECT_EQ(195u, U32At(record, 0));
    EXPECT_EQ(52u, U32At(record, 4));
    EXPECT_EQ(0u, U32At(record, 8));
    EXPECT_EQ(3, record[12]);
    EXPECT_EQ(4, record[13]);
    EXPECT_EQ(0, record[14]);
    // The text starts at offset 50 in the message, 12 + 4 + 32 + 2, and stays there in the record.
    EXPECT_EQ('h', record[16 + 34]);
}

TEST(MessageRecordsTest, EmbeddedItemsCarryOnlyTheirTextBytes)
{
    MessageBytes item(ItemMessage::Size, 0);
    item[0] = 42;             // item id
    item[224] = 3;            // name length
    std::memcpy(item.data() + ItemMessage::FixedSize, "axe", 3);
    // The name length of 3 covers "axe" only. The 'Z' right behind it belongs to no counted text,
    // so the record must hold 0 there.
    item[ItemMessage::FixedSize + 3] = 'Z';  // past the lengths
    const MessageBytes message = BuildMessage(124, ByteWriter().U32(1).U32(2).Bytes(item.data(), item.size()));
    ASSERT_EQ(860u, message.size());
    std::vector<uint8_t> record;
    ASSERT_TRUE(BuildMessageRecord(message.data(), 860, record));
    // The item follows the header and two 32-bit values, 12 + 8 = 20, and keeps its own layout
    // from that offset on.
    EXPECT_EQ(42u, U32At(record, 20));
    EXPECT_EQ(0, std::memcmp(record.data() + 20 + ItemMessage::FixedSize, "axe", 3));
    EXPECT_EQ(0, record[20 + ItemMessage::FixedSize + 3]);
}

}  // namespace
