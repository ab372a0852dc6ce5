/*
 * Checks message framing on in-memory buffers: a 12-byte header, optional zlib packing of the
 * payload, and an XOR with a repeating 19-byte key. On the way out a message goes through
 * PackMessage, is cut to the wire length that returns, and is then scrambled; on the way in it is
 * unscrambled before UnpackMessage sees it. The key is shared state behind free functions, and one
 * test clears it, so the fixture sets it again before each test. The unpack state is reused for
 * several messages within a test, which lets leftovers of a refused payload show up in the next
 * one.
 */
#include "net/message_frame.h"

#include "support/writers/message_builder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// A test key; the real one comes from the protocol configuration.
constexpr const char* TestKey = "k3Y.f0r+t3sts_0nly!";

class MessageFrameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetScrambleKey(TestKey)); }

    YUnpackState unpack;
};

// The output of mt19937 for a given seed is fixed by the C++ standard, so a failing case can be
// repeated with the same bytes.
MessageBytes RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 generator(seed);
    MessageBytes bytes(count);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(generator() & 0xff);
    }
    return bytes;
}

// The payload's size after zlib at the default level, as the packer sees it.
size_t CompressedSize(const MessageBytes& payload)
{
    // Incompressible input grows a little under zlib, so the buffer has 1024 bytes to spare.
    // compress takes the capacity in size and replaces it with the length it wrote.
    std::vector<uint8_t> out(payload.size() + 1024);
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(Z_OK, compress(out.data(), &size, payload.data(), static_cast<uLong>(payload.size())));
    return size;
}

// Uses EXPECT because the ASSERT macros need a function that returns void. After a failed read the
// caller still gets a header, and its own checks go on.
YMessageHeader HeaderOf(const MessageBytes& message)
{
    YMessageHeader header;
    EXPECT_TRUE(ReadMessageHeader(message.data(), message.size(), header));
    return header;
}

// Writes the fields without checking them, so a test can claim lengths that its bytes do not back
// up. The widths add up to the header size: 2 + 2 + 4 + 2 + 2 = 12.
MessageBytes RawHeader(uint16_t id, uint32_t total, uint16_t packed)
{
    ByteWriter writer;
    writer.U16(id).U16(0).U32(total).U16(packed).U16(0);
    return writer.Release();
}

// An unpacked message still carries the packed length it travelled with.
MessageBytes WithoutPackedLength(MessageBytes message)
{
    // Bytes 8 and 9 are the 16-bit packed length. With them zeroed, an unpacked message can be
    // compared whole with the one BuildMessage made.
    message[8] = 0;
    message[9] = 0;
    return message;
}

TEST_F(MessageFrameTest, HeaderReadsAndWritesLittleEndianFields)
{
    // The bytes within each field differ, so a swapped order would show: 78 56 34 12 at offset 4
    // has to read as 0x12345678.
    const MessageBytes bytes = {0x34, 0x12, 0xaa, 0xbb, 0x78, 0x56, 0x34, 0x12, 0xcd, 0xab, 0xcc, 0xdd};
    YMessageHeader header;
    ASSERT_TRUE(ReadMessageHeader(bytes.data(), bytes.size(), header));
    EXPECT_EQ(0x1234, header.id);
    EXPECT_EQ(0xbbaa, header.unused1);
    EXPECT_EQ(0x12345678u, header.totalLength);
    EXPECT_EQ(0xabcd, header.packedLength);
    EXPECT_EQ(0xddcc, header.unused2);

    MessageBytes written(12);
    ASSERT_TRUE(WriteMessageHeader(header, written));
    EXPECT_EQ(bytes, written);

    // Eleven bytes are one short of a header. Both directions refuse, and the target vector keeps
    // its zeros, so no partial header is written.
    EXPECT_FALSE(ReadMessageHeader(bytes.data(), 11, header));
    MessageBytes tooShort(11);
    EXPECT_FALSE(WriteMessageHeader(header, tooShort));
    EXPECT_EQ(MessageBytes(11), tooShort);
}

TEST_F(MessageFrameTest, ValidateHeaderBoundsLengths)
{
    struct Case {
        uint32_t total;
        uint16_t packed;
        bool valid;
    };
    // With a packed length of 0 the total itself must fit the 16-bit wire length. Otherwise the
    // packed length is what travels, so the total may go up to MaxTotalLength. The packed length
    // counts the header and so starts at 12, but it may exceed the total: 40 with 50 is accepted.
    const Case cases[] = {
        {12, 0, true},           {11, 0, false},           {0, 0, false},
        {65535, 0, true},        {65536, 0, false},        // unpacked: the wire length is the total
        {MaxTotalLength, 100, true}, {MaxTotalLength + 1, 100, false}, {0xffffffffu, 100, false},
        {100, 1, false},         {100, 11, false},         {100, 12, true},
        {40, 50, true},          {100, 65535, true},
    };
    for (const Case& c : cases) {
        YMessageHeader header;
        header.id = 7;
        header.totalLength = c.total;
        header.packedLength = c.packed;
        EXPECT_EQ(c.valid, ValidateHeader(header)) << "total " << c.total << " packed " << c.packed;
    }
}

TEST_F(MessageFrameTest, PacksOnlyAboveSixtyFourBytes)
{
    // Zeros compress well, so only the threshold decides.
    for (uint32_t total : {12u, 13u, 64u}) {
        // The threshold is on the total, header included: a total of 64 is a payload of 52 bytes
        // and still goes out as it is.
        MessageBytes message = BuildMessage(33, MessageBytes(total - 12));
        const MessageBytes before = message;
        EXPECT_EQ(total, PackMessage(message)) << total;
        EXPECT_EQ(before, message) << total;
    }
    // 53 + 12 = 65, the first total that may be packed.
    MessageBytes message = BuildMessage(33, MessageBytes(53));
    const size_t packed = CompressedSize(MessageBytes(53));
    ASSERT_LT(packed, 53u);
    const uint16_t wire = PackMessage(message);
    EXPECT_EQ(packed + 12, wire);
    const YMessageHeader header = HeaderOf(message);
    EXPECT_EQ(65u, header.totalLength);
    EXPECT_EQ(wire, header.packedLength);
    // PackMessage does not shrink the vector. Only the first bytes, as many as the returned wire
    // length, are to be sent; the rest is left over from the unpacked message.
    EXPECT_EQ(65u, message.size());
}

TEST_F(MessageFrameTest, PackClearsUnusedHeaderFields)
{
    // Payload 0 makes a 12-byte message that goes out plain, and 200 makes one of 212 bytes that
    // is over the threshold, so both ways through PackMessage have to clear the fields. Only the
    // plain one can expect a packed length of 0.
    for (uint32_t payload : {0u, 200u}) {
        MessageBytes message = BuildMessage(18, MessageBytes(payload));
        message[2] = 0x55;
        message[3] = 0x66;
        message[8] = 0x77;  // a stale packed length is cleared too
        message[10] = 0x88;
        message[11] = 0x99;
        ASSERT_NE(0, PackMessage(message));
        EXPECT_EQ(0, message[2]);
        EXPECT_EQ(0, message[3]);
        EXPECT_EQ(0, message[10]);
        EXPECT_EQ(0, message[11]);
        if (payload == 0) {
            EXPECT_EQ(0, HeaderOf(message).packedLength);
        }
    }
}

// Finds, by growing a compressible run in front of random bytes, a payload
// whose compressed size is exactly the payload size plus delta.
bool FindPayloadCompressingTo(size_t size, int delta, MessageBytes& out)
{
    // The noise alone compresses to more than its own size, and a longer run of equal bytes brings
    // the result down. The loop compresses once per run length until the size is hit exactly. A
    // hit is not guaranteed, which is why callers assert the result.
    const MessageBytes noise = RandomBytes(size, 99);
    for (size_t run = 0; run < size; ++run) {
        MessageBytes payload = noise;
        std::fill(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(run), 0x41);
        if (static_cast<long>(CompressedSize(payload)) == static_cast<long>(size) + delta) {
            out = payload;
            return true;
        }
    }
    return false;
}

TEST_F(MessageFrameTest, PacksOnlyWhenStrictlySmaller)
{
    MessageBytes same;
    // 300 bytes that compress to 300 gain nothing: the wire length would be 312 either way, so the
    // message must stay untouched. One byte less, 299 + 12 = 311, is already enough to pack it.
    ASSERT_TRUE(FindPayloadCompressingTo(300, 0, same));
    MessageBytes message = BuildMessage(70, same);
    const MessageBytes before = message;
    EXPECT_EQ(312, PackMessage(message));
    EXPECT_EQ(before, message);

    MessageBytes smaller;
    ASSERT_TRUE(FindPayloadCompressingTo(300, -1, smaller));
    message = BuildMessage(70, smaller);
    EXPECT_EQ(311, PackMessage(message));
    EXPECT_EQ(311, HeaderOf(message).packedLength);

    // Incompressible: sent as it is.
    message = BuildMessage(70, RandomBytes(500, 5));
    const MessageBytes random = message;
    EXPECT_EQ(512, PackMessage(message));
    EXPECT_EQ(random, message);
}

TEST_F(MessageFrameTest, PackRefusesWhatCannotBeFramed)
{
    struct Case {
        const char* what;
        MessageBytes message;
    };
    MessageBytes shortVector = BuildMessage(5, MessageBytes(100));
    // The header still says 112 bytes while the vector now holds 80. Reading as far as the total
    // would run past its end.
    shortVector.resize(80);
    // The payload plus 12 bytes of header comes to MaxTotalLength + 1, the smallest total over the
    // limit.
    MessageBytes oversized = BuildMessage(5, MessageBytes(MaxTotalLength - 11));
    const Case cases[] = {
        {"empty vector", {}},
        {"total below 12", RawHeader(5, 11, 0)},
        {"vector shorter than total", shortVector},
        {"incompressible above 65535", BuildMessage(5, RandomBytes(70000, 3))},
        {"total above the maximum", oversized},
    };
    for (const Case& c : cases) {
        MessageBytes message = c.message;
        EXPECT_EQ(0, PackMessage(message)) << c.what;
        // Only bytes after the header are compared, so a refusal may have changed header fields.
        // The size check passes over the empty vector and the bare 12-byte header, which have no
        // payload to compare.
        if (message.size() > 12) {
            EXPECT_TRUE(std::equal(message.begin() + 12, message.end(), c.message.begin() + 12)) << c.what;
        }
    }

    // Large but compressible: packed below the wire limit, so it can go.
    MessageBytes large = BuildMessage(5, MessageBytes(200000, 7));
    const uint16_t wire = PackMessage(large);
    ASSERT_NE(0, wire);
    // The cut leaves just what a receiver would hold. UnpackMessage has to grow the vector back to
    // 200012 bytes.
    large.resize(wire);
    ASSERT_TRUE(UnpackMessage(large, unpack));
    EXPECT_EQ(wire, HeaderOf(large).packedLength);
    EXPECT_EQ(BuildMessage(5, MessageBytes(200000, 7)), WithoutPackedLength(large));
}

TEST_F(MessageFrameTest, UnpackRestoresWhatWasPacked)
{
    const MessageBytes payloads[] = {
        MessageBytes(53),
        MessageBytes(26608, 0x20),
        [] {
            // 600 zeros followed by 400 random bytes: the message shrinks enough to be packed, yet
            // much of the stream is data that does not compress.
            MessageBytes half = RandomBytes(1000, 1);
            std::fill(half.begin(), half.begin() + 600, 0);
            return half;
        }(),
    };
    for (const MessageBytes& payload : payloads) {
        const MessageBytes original = BuildMessage(193, payload);
        MessageBytes message = original;
        const uint16_t wire = PackMessage(message);
        ASSERT_LT(wire, original.size());
        message.resize(wire);
        ASSERT_TRUE(UnpackMessage(message, unpack)) << payload.size();
        // The packed length stays in the header; the rest is the record.
        EXPECT_EQ(wire, HeaderOf(message).packedLength);
        EXPECT_EQ(original, WithoutPackedLength(message)) << payload.size();
    }
}

TEST_F(MessageFrameTest, UnpackKeepsUnpackedAndSmallMessagesAsReceived)
{
    // Not packed: unchanged.
    MessageBytes plain = BuildMessage(1, MessageBytes{1, 2, 3, 4});
    const MessageBytes plainBefore = plain;
    ASSERT_TRUE(UnpackMessage(plain, unpack));
    EXPECT_EQ(plainBefore, plain);

    // Packed length set but total 64 or less: passed on, not unpacked.
    for (uint16_t packed : {uint16_t(12), uint16_t(40), uint16_t(70)}) {
        MessageBytes small = RawHeader(26, 40, packed);
        const MessageBytes tail = RandomBytes(packed - 12u, packed);
        small.insert(small.end(), tail.begin(), tail.end());
        const MessageBytes before = small;
        ASSERT_TRUE(UnpackMessage(small, unpack)) << packed;
        // With a packed length of 12 the vector arrives with 12 bytes for a total of 40, so it has
        // to grow until the whole record can be read. With 70 it must not lose the 30 bytes beyond
        // the total.
        ASSERT_GE(small.size(), 40u);
        ASSERT_GE(small.size(), before.size());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), small.begin())) << packed;
    }
}

TEST_F(MessageFrameTest, UnpackRefusesCorruptPayloads)
{
    const MessageBytes original = BuildMessage(92, MessageBytes(960, 0x33));
    MessageBytes packed = original;
    const uint16_t wire = PackMessage(packed);
    packed.resize(wire);
    // Makes sure that more than 8 bytes of stream follow the header, so the cases that cut four
    // bytes or break the last one still have a stream to damage.
    ASSERT_GT(wire, 20);

    // Rewrites only the little-endian total in bytes 4 to 7. The stream still unpacks to 960
    // bytes, which fits a total of 972 alone, so 973 and 971 are each off by one.
    auto withTotal = [&](uint32_t total) {
        MessageBytes m = packed;
        m[4] = static_cast<uint8_t>(total & 0xff);
        m[5] = static_cast<uint8_t>((total >> 8) & 0xff);
        m[6] = static_cast<uint8_t>((total >> 16) & 0xff);
        m[7] = static_cast<uint8_t>(total >> 24);
        return m;
    };
    MessageBytes garbage = packed;
    for (size_t i = 12; i < garbage.size(); ++i) {
        // The first stream byte becomes 12 * 37 = 444, cut to 188 or 0xBC. Its low four bits are
        // 12, while a zlib header needs 8 there.
        garbage[i] = static_cast<uint8_t>(i * 37);
    }
    // The packed length is lowered by the same four bytes that are cut off. Header and vector
    // agree, so only zlib can notice that the stream ends early.
    MessageBytes truncatedStream = RawHeader(92, 972, static_cast<uint16_t>(wire - 4));
    truncatedStream.insert(truncatedStream.end(), packed.begin() + 12, packed.end() - 4);
    MessageBytes flipped = packed;
    flipped[wire - 1] ^= 0xff;  // the stream's checksum
    MessageBytes missingBytes = packed;
    // Here the header keeps its packed length and the vector is one byte shorter, so the mismatch
    // must be found before the stream is unpacked.
    missingBytes.resize(wire - 1);
    MessageBytes badHeader = packed;
    badHeader[8] = 5;  // packed length 5
    badHeader[9] = 0;

    struct Case {
        const char* what;
        MessageBytes message;
    };
    const Case cases[] = {
        {"garbage stream", garbage},
        {"stream cut short", truncatedStream},
        {"checksum broken", flipped},
        {"total larger than the data", withTotal(973)},
        {"total smaller than the data", withTotal(971)},
        {"total far smaller than the data", withTotal(65)},
        {"wire bytes missing", missingBytes},
        {"packed length below 12", badHeader},
        {"total above the maximum", withTotal(MaxTotalLength + 1)},
        {"header only", MessageBytes(packed.begin(), packed.begin() + 11)},
    };
    for (const Case& c : cases) {
        MessageBytes message = c.message;
        EXPECT_FALSE(UnpackMessage(message, unpack)) << c.what;
        // A refusal must leave the message byte for byte as it came, with no partly unpacked data
        // or changed length in it.
        EXPECT_EQ(c.message, message) << c.what;
        // A refused payload leaves nothing behind for the next one.
        MessageBytes next = packed;
        ASSERT_TRUE(UnpackMessage(next, unpack)) << c.what;
        EXPECT_EQ(original, WithoutPackedLength(next)) << c.what;
    }
}

TEST_F(MessageFrameTest, KeepAliveIsScrambledWithTheFirstTwelveKeyBytes)
{
    const MessageBytes keepAlive = BuildMessage(1);
    MessageBytes wire = keepAlive;
    EXPECT_EQ(12, PackMessage(wire));
    EXPECT_EQ(keepAlive, wire);
    // The header is scrambled along with the rest, so even a message without a payload goes out
    // changed.
    ASSERT_TRUE(ScrambleMessage(wire.data(), wire.size()));
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(keepAlive[i] ^ static_cast<uint8_t>(TestKey[i]), wire[i]) << i;
    }
}

TEST_F(MessageFrameTest, ScrambleWrapsTheKeyEveryNineteenBytes)
{
    const MessageBytes message = BuildMessage(40, RandomBytes(18, 8));
    ASSERT_EQ(30u, message.size());
    MessageBytes wire = message;
    ASSERT_TRUE(ScrambleMessage(wire.data(), wire.size()));
    for (size_t i = 0; i < wire.size(); ++i) {
        EXPECT_EQ(message[i] ^ static_cast<uint8_t>(TestKey[i % 19]), wire[i]) << i;
    }
    // The wrap with fixed numbers, besides the loop: byte 19 is the first to use key byte 0 again,
    // and byte 29 uses 29 - 19 = 10.
    EXPECT_EQ(message[19] ^ static_cast<uint8_t>(TestKey[0]), wire[19]);
    EXPECT_EQ(message[29] ^ static_cast<uint8_t>(TestKey[10]), wire[29]);
}

TEST_F(MessageFrameTest, UnscrambleInTwoPiecesEqualsOnePass)
{
    const MessageBytes message = BuildMessage(92, RandomBytes(200, 4));
    MessageBytes wire = message;
    ASSERT_TRUE(ScrambleMessage(wire.data(), wire.size()));

    MessageBytes whole = wire;
    ASSERT_TRUE(UnscrambleBytes(whole.data(), whole.size(), 0));
    EXPECT_EQ(message, whole);

    MessageBytes pieces = wire;
    // The last argument is the position in the message where the piece begins. The second piece
    // passes 12 to go on with key byte 12; starting again at 0 would garble it. This is what
    // allows a header to be decoded before the length of the body is known.
    ASSERT_TRUE(UnscrambleBytes(pieces.data(), 12, 0));
    ASSERT_TRUE(UnscrambleBytes(pieces.data() + 12, pieces.size() - 12, 12));
    EXPECT_EQ(message, pieces);

    // The index is taken modulo the key length.
    MessageBytes wrapped = wire;
    // 19 * 5 = 95 leaves 0 and 12 + 19000 leaves 12, so these calls use the same key bytes as the
    // pair above.
    ASSERT_TRUE(UnscrambleBytes(wrapped.data(), 12, 19 * 5));
    ASSERT_TRUE(UnscrambleBytes(wrapped.data() + 12, wrapped.size() - 12, 12 + 19 * 1000));
    EXPECT_EQ(message, wrapped);
}

TEST_F(MessageFrameTest, ScrambleKeyMustBeNineteenPrintableCharacters)
{
    // Keys of 20 and 18 characters fall just either side of the required length. The last three
    // have 19 characters, with a tab, 0x7f or 0xe9 where the plus sign stands in TestKey, so only
    // the check for printable characters can refuse them.
    const std::string bad[] = {"", "short", "k3Y.f0r+t3sts_0nly!x", "k3Y.f0r+t3sts_0nly",
                               "k3Y.f0r\tt3sts_0nly!", "k3Y.f0r\x7ft3sts_0nly!", "k3Y.f0r\xe9t3sts_0nly!"};
    for (const std::string& key : bad) {
        EXPECT_FALSE(SetScrambleKey(key.c_str())) << key;
    }
    EXPECT_FALSE(SetScrambleKey(nullptr));
    // The previous key is still in use.
    MessageBytes one = {0};
    // Scrambling a zero byte yields the key byte itself, which shows which key is in use.
    ASSERT_TRUE(ScrambleMessage(one.data(), 1));
    EXPECT_EQ(static_cast<uint8_t>(TestKey[0]), one[0]);

    ClearScrambleKey();
    EXPECT_FALSE(HasScrambleKey());
    // Without a key both directions report failure and leave the buffer alone, so a caller that
    // checks the result does not take unscrambled bytes for scrambled ones.
    MessageBytes untouched = {1, 2, 3};
    EXPECT_FALSE(ScrambleMessage(untouched.data(), untouched.size()));
    EXPECT_FALSE(UnscrambleBytes(untouched.data(), untouched.size(), 12));
    EXPECT_EQ((MessageBytes{1, 2, 3}), untouched);
}

TEST_F(MessageFrameTest, WireRoundTripForEveryKindOfMessage)
{
    // The totals run from 12 through 64, the largest that is never packed, to 1040 and 26620 bytes
    // that compress well. The 8936-byte message is random and has to travel plain although it is
    // over the threshold.
    const MessageBytes messages[] = {
        BuildMessage(1),
        BuildMessage(1, ByteWriter().U32(250)),
        BuildMessage(18, MessageBytes(52, 9)),
        BuildMessage(18, ByteWriter().U32(7).Text("enters the character screen", 1024)),
        BuildMessage(50, RandomBytes(8924, 6)),
        BuildMessage(193, MessageBytes(26608, 0)),
    };
    for (const MessageBytes& message : messages) {
        const MessageBytes wire = WireBytes(message);
        ASSERT_FALSE(wire.empty());
        EXPECT_LE(wire.size(), message.size());
        MessageBytes decoded;
        ASSERT_TRUE(DecodeWire(wire, decoded)) << message.size();
        // The packed length is part of this comparison, so DecodeWire has to hand it back as 0
        // even for a message that travelled packed.
        EXPECT_EQ(message, decoded) << message.size();
    }
}

}  // namespace
