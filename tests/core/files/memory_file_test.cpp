/*
 * Checks YMemoryFile, a reader over a block of bytes in memory, mostly against ten digits whose
 * values equal their positions. Reads and seeks share one position, and a refused call must leave
 * it where it was. The last tests cover a reader without usable data and one that owns its block
 * and frees it.
 */
#include "core/files/memory_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const uint8_t kData[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
// Signed, because the seek cases use -kSize, which would wrap to a large positive number in an
// unsigned type.
constexpr int32_t kSize = static_cast<int32_t>(sizeof(kData));

TEST(YMemoryFile, SeekAcceptsOnlyPositionsInsideTheData)
{
    struct Case {
        int32_t start;  // position before the seek
        int32_t offset;
        int32_t origin;
        bool ok;
        int32_t position;  // after the seek
    };
    // The allowed targets depend on the origin: 0 to 9 from the start, but 0 to 10 from the
    // current position or the end. So 5 + 5 = 10 is accepted with origin 1, while offset 10 with
    // origin 0 is refused.
    const Case cases[] = {
        {5, 0, 0, true, 0},
        {5, 9, 0, true, 9},
        {5, kSize, 0, false, 5},  // the end is not reachable from the start
        {5, -1, 0, false, 5},
        {5, 5, 1, true, 10},  // the end itself is allowed from the current position
        {5, 6, 1, false, 5},
        {5, -5, 1, true, 0},
        {5, -6, 1, false, 5},
        {5, INT32_MAX, 1, false, 5},  // no wrap-around
        {5, INT32_MIN, 1, false, 5},
        {5, 0, 2, true, 10},
        {5, -kSize, 2, true, 0},
        {5, -kSize - 1, 2, false, 5},
        {5, 1, 2, false, 5},
        {5, 0, 3, false, 5},
        {5, 0, -1, false, 5},
    };
    for (const Case& c : cases) {
        YMemoryFile file("mem", kData, kSize, false);
        // A fresh file for each case, moved to its start position first, keeps one case from
        // affecting the next.
        ASSERT_TRUE(file.Seek(c.start, 0));
        EXPECT_EQ(file.Seek(c.offset, c.origin), c.ok) << c.offset << " from " << c.origin;
        EXPECT_EQ(file.Tell(), c.position) << c.offset << " from " << c.origin;
    }

    YMemoryFile skip("mem", kData, kSize, false);
    EXPECT_TRUE(skip.Skip(kSize));
    EXPECT_EQ(skip.Tell(), kSize);
    EXPECT_FALSE(skip.Skip(1));
    EXPECT_TRUE(skip.Skip(-3));
    EXPECT_EQ(skip.Tell(), kSize - 3);
}

TEST(YMemoryFile, ReadNeverPassesTheEnd)
{
    YMemoryFile file("mem", kData, kSize, false);
    EXPECT_STREQ(file.GetName(), "mem");
    EXPECT_TRUE(file.IsOpen());

    uint8_t out[16];
    ASSERT_TRUE(file.Read(out, 4));
    EXPECT_EQ(std::memcmp(out, "0123", 4), 0);
    EXPECT_EQ(file.Tell(), 4);
    EXPECT_FALSE(file.Read(out, -1));
    EXPECT_EQ(file.Tell(), 4);

    // Asking for more than remains copies the rest and stops at the end.
    std::memset(out, '#', sizeof(out));
    ASSERT_TRUE(file.Read(out, 16));
    EXPECT_EQ(std::memcmp(out, "456789", 6), 0);
    EXPECT_EQ(out[6], '#');
    EXPECT_EQ(file.Tell(), kSize);
    EXPECT_FALSE(file.Read(out, 1));

    // Seek(0, 2) puts the position at the end: nothing left to read.
    YMemoryFile end("mem", kData, kSize, false);
    ASSERT_TRUE(end.Seek(0, 2));
    EXPECT_EQ(end.Tell(), kSize);
    EXPECT_FALSE(end.Read(out, 1));
}

TEST(YMemoryFile, WithoutDataEveryOperationFails)
{
    YMemoryFile file("empty", nullptr, 100, false);
    uint8_t byte = 0;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Read(&byte, 1));
    EXPECT_FALSE(file.Seek(0, 0));
    // Even a move of zero bytes fails when there is no data.
    EXPECT_FALSE(file.Skip(0));
    EXPECT_EQ(file.Tell(), 0);

    // A block with a negative size counts as open because its pointer is not null, but no position
    // lies inside it, so even a seek to 0 is refused.
    YMemoryFile negative("neg", kData, -5, false);
    EXPECT_TRUE(negative.IsOpen());
    EXPECT_FALSE(negative.Read(&byte, 1));
    EXPECT_FALSE(negative.Seek(0, 0));
}

TEST(YMemoryFile, OwnedDataGoesWithTheReader)
{
    // Allocated with new[] because the last constructor argument hands the block over to the
    // reader; the test must not delete it itself.
    uint8_t* owned = new uint8_t[3]{'a', 'b', 'c'};
    YMemoryFile* file = new YMemoryFile("owned", owned, 3, true);
    YFileReader* reader = file;
    char out[3];
    ASSERT_TRUE(reader->Read(out, 3));
    EXPECT_EQ(std::memcmp(out, "abc", 3), 0);
    ResetMemoryFile(file);  // frees the data too (the sanitizer build checks)
    EXPECT_EQ(file, nullptr);
    // The first call set the pointer to null, and a second call on it must do no harm.
    ResetMemoryFile(file);
}

}  // namespace
