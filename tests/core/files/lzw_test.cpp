#include "core/files/lzw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/writers/pack_writer.h"
#include "support/writers/text_bytes.h"

namespace {

struct Decoded {
    bool ok = false;
    std::vector<uint8_t> bytes;
    bool nullOnFailure = true;
};

Decoded Decode(const std::vector<uint8_t>& input)
{
    uint8_t* data = reinterpret_cast<uint8_t*>(1);
    uint32_t size = 77;
    Decoded result;
    result.ok = LzwDecode(input.data(), static_cast<uint32_t>(input.size()), data, size);
    std::unique_ptr<uint8_t[]> owned(data);
    if (result.ok) {
        result.bytes.assign(data, data + size);
    } else {
        result.nullOnFailure = data == nullptr && size == 0;
    }
    return result;
}

// Deterministic bytes from a small alphabet: repetitive enough to build long
// dictionary strings, varied enough to fill the dictionary quickly.
std::vector<uint8_t> Noise(size_t size, uint32_t alphabet, uint32_t seed)
{
    std::vector<uint8_t> out(size);
    uint32_t state = seed;
    for (uint8_t& b : out) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>('A' + (state >> 16) % alphabet);
    }
    return out;
}

} // namespace

// Streams packed by hand, bit by bit: W = 9, codes least-significant bit
// first from bit 40.
TEST(LzwDecode, HandPackedStreams)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> input;
        const char* expected;
    };
    const Case cases[] = {
        // codes 'a', 256 (one past the empty dictionary: "a" + "a"), 'a'
        {"repeat of the previous string", {4, 0, 0, 0, 9, 0x61, 0x00, 0x86, 0x01}, "aaaa"},
        // codes 'a', 'b', 256 (entry 0 = "ab")
        {"dictionary hit", {4, 0, 0, 0, 9, 0x61, 0xC4, 0x00, 0x04}, "abab"},
        // one literal: only byte 5 of the first code is read
        {"single byte", {1, 0, 0, 0, 9, 0x7A}, "z"},
        {"empty entry", {0, 0, 0, 0, 9}, ""},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(c.input);
        ASSERT_TRUE(d.ok) << c.what;
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), c.expected) << c.what;
    }
}

TEST(LzwDecode, DictionaryEmptiesWhenFullBeforeTheNextCode)
{
    // W = 9 holds 256 entries. 'a' then 256 literal 'b': codes 1..256 add
    // entries "ab", "bb", "bb", ...; before code 257 the dictionary is full
    // and is emptied, so code 256 then means "previous string + its first
    // byte" ("bb"), not entry 0 ("ab").
    std::vector<uint32_t> codes = {'a'};
    codes.insert(codes.end(), 256, 'b');
    codes.push_back(256);
    codes.push_back(256);  // the entry just made: "b" + "b"
    const std::string expected = "a" + std::string(256, 'b') + "bb" + "bb";
    const Decoded d = Decode(LzwPackCodes(static_cast<uint32_t>(expected.size()), 9, codes));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), expected);

    // Right after emptying, 257 lies beyond the dictionary and the one code
    // it could be defining.
    codes.resize(codes.size() - 2);
    codes.push_back(257);
    EXPECT_FALSE(Decode(LzwPackCodes(static_cast<uint32_t>(expected.size()), 9, codes)).ok);
}

TEST(LzwDecode, DamagedStreamsFail)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> input;
    };
    const std::vector<uint8_t> good = LzwPackCodes(4, 9, {'a', 'b', 256});
    std::vector<uint8_t> cut = good;
    cut.pop_back();
    const Case cases[] = {
        {"header short", {4, 0, 0, 0}},
        {"width 8", LzwPackCodes(2, 8, {'a', 'b'})},
        {"width 25", LzwPackCodes(2, 25, {'a', 'b'})},
        {"width 0", {1, 0, 0, 0, 0, 'a'}},
        {"code past the dictionary", LzwPackCodes(4, 9, {'a', 'b', 258})},
        {"code two past an empty dictionary", LzwPackCodes(3, 9, {'a', 257})},
        {"input ends before the size", cut},
        {"size with no first code", {1, 0, 0, 0, 9}},
        {"size no stream of this length can give", {0xFF, 0xFF, 0xFF, 0x7F, 12, 'a', 0, 0}},
        {"size 4 GB", {0xFF, 0xFF, 0xFF, 0xFF, 12, 'a', 0, 0}},
    };
    ASSERT_TRUE(Decode(good).ok);
    for (const Case& c : cases) {
        const Decoded d = Decode(c.input);
        EXPECT_FALSE(d.ok) << c.what;
        EXPECT_TRUE(d.nullOnFailure) << c.what;
    }
}

TEST(LzwDecode, StopsAtTheUnpackedSize)
{
    // The last code's string ("ab") runs one byte past the size: it is cut.
    const Decoded d = Decode(LzwPackCodes(3, 9, {'a', 'b', 256}));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), "aba");
}

TEST(LzwDecode, EncodedDataRoundTrips)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        uint32_t width;
    };
    std::vector<uint8_t> allBytes(256 * 3);
    for (size_t i = 0; i < allBytes.size(); ++i) {
        allBytes[i] = static_cast<uint8_t>(i * 7);
    }
    const Case cases[] = {
        {"one byte run (repeats of the previous string)", std::vector<uint8_t>(5000, 'q'), 12},
        {"text", TextBytes("to be or not to be, that is the question; to be or not"), 9},
        {"every byte value", allBytes, 16},
        {"width 9 through many resets", Noise(20000, 5, 1), 9},
        {"width 24", Noise(3000, 3, 2), 24},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(LzwEncode(c.data, c.width));
        ASSERT_TRUE(d.ok) << c.what;
        EXPECT_TRUE(d.bytes == c.data) << c.what;
    }
}

TEST(LzwDecode, Width12CrossesADictionaryReset)
{
    // Enough codes that the 3840-entry dictionary fills and empties at least
    // twice.
    const std::vector<uint8_t> data = Noise(40000, 16, 3);
    const std::vector<uint8_t> packed = LzwEncode(data, 12);
    const size_t codes = (packed.size() * 8 - 40) / 12;
    ASSERT_GT(codes, 2u * 3840u + 2u);
    const Decoded d = Decode(packed);
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(d.bytes == data);
}
