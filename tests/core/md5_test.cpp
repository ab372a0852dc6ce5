/*
 * Checks MD5 digests against known values, through the one-call Md5HexOfText and through YMd5
 * directly. With YMd5, the calls go Update as often as needed, Finalize once, then HexText. The
 * input may arrive in pieces of different sizes, and the digest must not depend on where the
 * pieces end.
 */
#include "core/md5.h"

#include "core/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string HexOf(const char* text)
{
    YTextLong out;
    Md5HexOfText(out, text);
    return out.c_str();
}

}  // namespace

TEST(Md5, RfcTestSuite)
{
    // The last literal is split in two because c, a and f are hex digits, which would otherwise be
    // read as part of the \x80 escape.
    const struct {
        const char* text;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Bytes above 0x7F are hashed as unsigned bytes.
        {"\xff\xfe\x80" "caf\xc3\xa9", "5ec3e777afee0f2aa07933151c71272e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexOf(c.text), c.hex);
    }
}

TEST(Md5, PaddingBoundaries)
{
    // 56 bytes and more leave no room for the length in the last block.
    const struct {
        // Padding takes at least one byte and the length takes eight: 55 + 9 = 64 fills one block
        // exactly, while 56 needs a second. In the same way 119 + 9 = 128 fills two blocks and 120
        // needs a third.
        int length;
        const char* hex;
    } cases[] = {
        {55, "04364420e25c512fd958a70738aa8f72"}, {56, "668a72d5ba17f08e62dabcafad6db14b"},
        {57, "693037871c4a9d3d8685018905cb530a"}, {63, "7dc2ca208106a2f703567bdff99d8981"},
        {64, "c1bb4f81d892b2d57947682aeb252456"}, {65, "1bc932052302d074bdec39795fe00cf6"},
        {119, "ab347a5f68c8a443cfcddc633f12c24f"}, {120, "fb98667f98096de92620b64f46e1c5b5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(static_cast<size_t>(c.length), 'x');
        EXPECT_EQ(HexOf(text.c_str()), c.hex);
    }
}

TEST(Md5, PiecewiseUpdatesEqualOneUpdate)
{
    // A million 'a' fed in uneven pieces that straddle block edges.
    const std::string block(1000, 'a');
    YMd5 md5;
    uint32_t fed = 0;
    // 1 + 63 completes a block, 64 is a whole one, 65 leaves one byte over and 127 completes it
    // again. The largest piece, 500, stays within the 1000 bytes of the block.
    const uint32_t pieces[] = {1, 63, 64, 65, 127, 3, 500};
    for (int i = 0; fed < 1000000; ++i) {
        uint32_t n = pieces[i % 7];
        // Cuts the last piece so that the total is exact: a round feeds 823 bytes, 1215 rounds
        // feed 999945, and after one more byte the 63 becomes 54. The loop condition keeps the
        // subtraction from wrapping.
        if (n > 1000000 - fed) {
            n = 1000000 - fed;
        }
        md5.Update(reinterpret_cast<const uint8_t*>(block.data()), n);
        fed += n;
    }
    md5.Finalize();
    YTextLong out;
    md5.HexText(out);
    EXPECT_STREQ(out.c_str(), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Md5, FinalizeOnceThenFrozen)
{
    YMd5 md5;
    YTextLong out = "stale";
    md5.HexText(out);
    EXPECT_STREQ(out.c_str(), "") << "no digest before Finalize";

    const char* text = "The quick brown fox jumps over the lazy dog";
    md5.Update(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)));
    md5.Finalize();
    // Finalize also wipes the count and the buffered input, leaving the digest.
    EXPECT_EQ(md5.finalized, 1);
    EXPECT_EQ(md5.bitCount[0], 0u);
    EXPECT_EQ(md5.bitCount[1], 0u);
    for (uint8_t b : md5.buffer) {
        EXPECT_EQ(b, 0);
    }

    // A second Finalize and a late Update change nothing.
    md5.Finalize();
    md5.Update(reinterpret_cast<const uint8_t*>("x"), 1);
    md5.Finalize();
    md5.HexText(out);
    EXPECT_STREQ(out.c_str(), "9e107d9d372bb6826bd81d3542a419d6");
    // 16 digest bytes at two hex digits each; the text is replaced, not appended to.
    EXPECT_EQ(out.Length(), 32);
}

TEST(Md5, NullTextIsTheEmptyText)
{
    EXPECT_EQ(HexOf(nullptr), "d41d8cd98f00b204e9800998ecf8427e");
}
