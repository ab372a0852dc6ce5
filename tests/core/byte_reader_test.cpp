/*
 * Pins down the little-endian byte layout ByteWriter produces and checks how ByteReader takes such
 * bytes apart again. The writer's output is compared with literal bytes first, so the later round
 * trip cannot pass merely because both sides share a mistake. A reader carries a position and a
 * failed state: a read that does not fit sets that state, and later reads then give zeros or false
 * even where bytes remain. That is why the tables of skips and text fields build a fresh reader
 * for each case.
 */
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(ByteWriter, WritesLittleEndianFieldsByteExact)
{
    ByteWriter w;
    // The widths add up to 1+2+4+2+4+4+4+2+1 = 24 bytes. -2 becomes FE FF, 1.0f is 0x3F800000 and
    // so ends in 80 3F, and "ab" is filled up with two zeros to its field of 4.
    w.U8(0x01).U16(0x0302).U32(0x07060504).I16(-2).I32(-3).F32(1.0f).Text("ab", 4).Bytes("\xAA\xBB", 2).Zeros(1);
    const std::vector<uint8_t> expected = {
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF,
        0x00, 0x00, 0x80, 0x3F, 'a',  'b',  0x00, 0x00, 0xAA, 0xBB, 0x00,
    };
    EXPECT_EQ(w.Buffer(), expected);

    // A text longer than its field keeps room for the terminator.
    ByteWriter t;
    // A null text still fills its field with zeros and a field of width 0 adds nothing, so the
    // result is 4+2+0 = 6 bytes.
    t.Text("abcdef", 4).Text(nullptr, 2).Text("x", 0);
    EXPECT_EQ(t.Buffer(), (std::vector<uint8_t>{'a', 'b', 'c', 0, 0, 0}));
}

TEST(ByteWriter, PatchesOnlyInsideWhatWasWritten)
{
    ByteWriter w;
    w.U16(0).U32(0).U16(0);
    EXPECT_TRUE(w.PatchU32(2, 0x11223344));
    EXPECT_TRUE(w.PatchU16(6, 0xBEEF));
    EXPECT_EQ(w.Buffer(), (std::vector<uint8_t>{0, 0, 0x44, 0x33, 0x22, 0x11, 0xEF, 0xBE}));
    // With 8 bytes written, a U16 at 7 would end at 9, and so would a U32 at 5. At SIZE_MAX - 1
    // the end wraps round to 2, so a check that simply adds offset and width would let it through.
    EXPECT_FALSE(w.PatchU16(7, 1));
    EXPECT_FALSE(w.PatchU32(5, 1));
    EXPECT_FALSE(w.PatchU32(SIZE_MAX - 1, 1));
    EXPECT_EQ(w.Size(), 8u);
    std::vector<uint8_t> moved = w.Release();
    EXPECT_EQ(moved.size(), 8u);
}

TEST(ByteReader, ReadsWhatTheWriterWrote)
{
    ByteWriter w;
    w.U8(200).U16(0xABCD).U32(0xDEADBEEF).I16(-12345).I32(-2000000000).F32(-2.5f).Text("name", 8).Bytes("xyz", 3);
    ByteReader r(w.Data(), w.Size());
    EXPECT_EQ(r.U8(), 200);
    EXPECT_EQ(r.U16(), 0xABCD);
    EXPECT_EQ(r.U32(), 0xDEADBEEFu);
    EXPECT_EQ(r.I16(), -12345);
    EXPECT_EQ(r.I32(), -2000000000);
    EXPECT_FLOAT_EQ(r.F32(), -2.5f);
    YTextShort name;
    // The field is read at the width it was written with, 8, not at the length of "name"; only
    // then do the next 3 bytes line up with "xyz".
    EXPECT_TRUE(r.Text(name, 8));
    EXPECT_STREQ(name, "name");
    EXPECT_EQ(r.Remaining(), 3u);
    const uint8_t* rest = r.Take(3);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(std::memcmp(rest, "xyz", 3), 0);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_TRUE(r.Ok());
    // Reading exactly to the end is fine; one more byte is not.
    EXPECT_EQ(r.U8(), 0);
    EXPECT_FALSE(r.Ok());
}

TEST(ByteReader, ShortReadFailsStickyAndReturnsZeros)
{
    const uint8_t data[] = {1, 2, 3};
    ByteReader r(data, sizeof(data));
    EXPECT_EQ(r.U16(), 0x0201);
    EXPECT_EQ(r.U32(), 0u); // needs 4, 1 left
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Offset(), 2u); // position stays where the failure happened
    // Sticky: even a read that would fit now returns zero.
    EXPECT_EQ(r.U8(), 0);
    // Zero bytes would fit anywhere, so the false here comes from the earlier failure alone.
    // Seeking back to the start does not clear it either.
    EXPECT_FALSE(r.Skip(0));
    EXPECT_FALSE(r.Seek(0));
    EXPECT_EQ(r.Take(0), nullptr);
    // Filled with nines beforehand, so the zeros below prove that a failed read overwrites its
    // destination instead of leaving old contents there.
    uint8_t out[2] = {9, 9};
    EXPECT_FALSE(r.Bytes(out, sizeof(out)));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    char text[8] = "junk";
    EXPECT_FALSE(r.Text(text, 1));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(r.Ok());

    ByteReader failed(data, sizeof(data));
    failed.Fail();
    EXPECT_EQ(failed.U8(), 0);
}

TEST(ByteReader, HostileSizesAndOffsetsNeverWrap)
{
    const uint8_t data[16] = {};
    struct Case {
        size_t skipFirst;
        size_t count;
        bool ok;
    };
    // The case {16, 0} stands at the very end: taking nothing there must still give a non-null
    // pointer, because null means failure.
    const Case cases[] = {
        {0, 16, true},
        {0, 17, false},
        {8, 8, true},
        {8, 9, false},
        {8, SIZE_MAX, false}, // offset + n wraps to 7
        {1, SIZE_MAX, false}, // offset + n wraps to 0
        {16, 0, true},
        {0, SIZE_MAX / 2 + 1, false},
    };
    for (const auto& c : cases) {
        ByteReader r(data, sizeof(data));
        ASSERT_TRUE(r.Skip(c.skipFirst));
        EXPECT_EQ(r.Skip(c.count), c.ok) << c.skipFirst << "+" << c.count;
        // Take gets its own reader, since the Skip above has already moved or failed the first
        // one.
        ByteReader t(data, sizeof(data));
        ASSERT_TRUE(t.Skip(c.skipFirst));
        EXPECT_EQ(t.Take(c.count) != nullptr, c.ok) << c.skipFirst << "+" << c.count;
    }

    ByteReader seek(data, sizeof(data));
    // The end itself, 16, is a valid position with nothing left to read; 17 is the first that
    // fails. Seeking may also go backwards, as from 16 to 3.
    EXPECT_TRUE(seek.Seek(16));
    EXPECT_EQ(seek.Remaining(), 0u);
    EXPECT_TRUE(seek.Seek(3));
    EXPECT_EQ(seek.Offset(), 3u);
    EXPECT_FALSE(seek.Seek(17));
    EXPECT_FALSE(seek.Ok());

    // A null pointer makes the size 0 whatever length is claimed, so the read fails on its bounds
    // before it could touch the data.
    ByteReader none(nullptr, 100);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.U8(), 0);
    EXPECT_FALSE(none.Ok());
}

TEST(ByteReader, TextFieldsCutAtFieldAndDestination)
{
    struct Case {
        std::vector<uint8_t> field;
        size_t capacity;
        const char* expected;
    };
    const Case cases[] = {
        {{'a', 'b', 0, 'x'}, 16, "ab"},     // ends at the zero, rest of field skipped
        {{'a', 'b', 'c', 'd'}, 16, "abcd"}, // no zero: ends at the field
        {{'a', 'b', 'c', 'd'}, 3, "ab"},    // cut at the destination
        {{0, 'z', 'z', 'z'}, 16, ""},
        {{'a', 'b', 'c', 'd'}, 1, ""},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = c.field;
        bytes.push_back(0x7E); // the byte after the field
        ByteReader r(bytes.data(), bytes.size());
        char out[16];
        // The filler makes a missing terminator visible: the compared text would run on into the
        // '#' characters.
        std::memset(out, '#', sizeof(out));
        EXPECT_TRUE(r.Text(out, c.capacity, c.field.size()));
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(r.Offset(), c.field.size()); // the whole field, never more
        EXPECT_EQ(r.U8(), 0x7E);
    }

    // A field longer than a YTextShort holds.
    const std::vector<uint8_t> qs(100, 'q');
    ByteReader r(qs.data(), qs.size());
    YTextShort shortText;
    EXPECT_TRUE(r.Text(shortText, 100));
    // 63 characters are kept, but all 100 bytes are consumed, so a text that was cut does not
    // shift the fields after it.
    EXPECT_EQ(shortText.Length(), 63);
    EXPECT_EQ(r.Remaining(), 0u);
    ByteReader again(qs.data(), qs.size());
    YTextLong longText;
    EXPECT_TRUE(again.Text(longText, 100));
    EXPECT_EQ(longText.Length(), 100);

    // A field that runs past the data fails and leaves an empty text.
    ByteReader shortField(qs.data(), 10);
    YTextLong partial("old");
    EXPECT_FALSE(shortField.Text(partial, 32));
    EXPECT_STREQ(partial, "");
    EXPECT_FALSE(shortField.Ok());
}

TEST(ByteReader, CountsOfRecordsAreCheckedWithoutOverflow)
{
    const uint8_t data[100] = {};
    ByteReader r(data, sizeof(data));
    // Leaves 80 of the 100 bytes, the limit the cases below are measured against.
    r.Skip(20);
    struct Case {
        uint64_t count;
        size_t itemSize;
        bool fits;
    };
    // 10 x 8 and 1 x 80 fill the 80 bytes exactly. No records, or records of size 0, need no room.
    // With a 64-bit size_t, UINT64_MAX x SIZE_MAX wraps to 1, which would seem to fit if the
    // product were trusted.
    const Case cases[] = {
        {10, 8, true},
        {1, 80, true},
        {1, 81, false},
        {0, 1000, true},
        {5, 0, true},
        {0x80000000u, 2, false},         // 32-bit product wraps to 0
        {UINT64_MAX, SIZE_MAX, false},
        {0x0050000000000001ull, 840, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Fits(c.count, c.itemSize), c.fits) << c.count << " x " << c.itemSize;
    }
    EXPECT_TRUE(r.Ok());  // asking does not fail the reader
    EXPECT_EQ(r.Offset(), 20u);
    r.Fail();
    EXPECT_FALSE(r.Fits(0, 1));
}

} // namespace
