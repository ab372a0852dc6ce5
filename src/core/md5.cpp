/*
 * Computes MD5 digests. Update gathers the input into 64-byte blocks and hands each full block to
 * Transform, which folds it into the four state words. Finalize sends the padding and the length
 * through the same Update, stores the digest and closes the object; HexText can then print it.
 * bitCount serves both as the message length and, taken modulo 64 bytes, as the fill level of
 * buffer.
 */
#include "core/md5.h"

#include "core/text.h"

#include <cstring>

namespace {

// Per-step shift amounts, round by round.
constexpr uint32_t kShift[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// floor(abs(sin(i + 1)) * 2^32) for the 64 steps.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a,
    0xa8304613, 0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
    0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340,
    0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8,
    0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
    0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92,
    0xffeff47d, 0x85845dd1, 0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
    0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

inline uint32_t RotateLeft(uint32_t x, uint32_t n)
{
    // n must lie in 1..31, as a shift by 32 is undefined for a 32-bit value; the shift table stays
    // within 4..23.
    return (x << n) | (x >> (32 - n));
}

inline uint32_t LoadLittleEndian(const uint8_t* p)
{
    // Assembled byte by byte, so neither alignment nor the machine's byte order matters: 01 02 03
    // 04 gives 0x04030201.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreLittleEndian(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

YMd5::YMd5()
{
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
}

YMd5::YMd5(const char* text) : YMd5()
{
    if (text != nullptr) {
        Update(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)));
    }
    Finalize();
}

void YMd5::Transform(const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = LoadLittleEndian(block + 4 * i);
    }

    uint32_t a = state[0];
    uint32_t b = state[1];
    uint32_t c = state[2];
    uint32_t d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f;
        int k;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            // Each round reads the 16 words in its own order; here i = 16, 17, 18 give k = 1, 6,
            // 11.
            k = (1 + 5 * i) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (5 + 3 * i) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        const uint32_t sum = a + f + x[k] + kSine[i];
        // The words move along one place per step. sum already holds the old a, and b is passed to
        // c before it changes.
        a = d;
        d = c;
        c = b;
        b = b + RotateLeft(sum, kShift[round][i % 4]);
    }

    // The block's result is added to the state from before it, which chains the blocks together.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void YMd5::Update(const uint8_t* data, uint32_t count)
{
    if (finalized != 0 || data == nullptr || count == 0) {
        return;
    }
    // Bytes already waiting in buffer, taken before the count grows.
    uint32_t index = (bitCount[0] >> 3) & 0x3f;

    const uint32_t addedBits = count << 3;
    bitCount[0] += addedBits;
    // A sum smaller than what was added means the low word wrapped, so one is carried.
    if (bitCount[0] < addedBits) {
        ++bitCount[1];
    }
    // These are the top three bits of count, which the shift by 3 pushed out of the low word.
    bitCount[1] += count >> 29;

    const uint32_t room = 64 - index;
    uint32_t i = 0;
    // With 60 bytes waiting and 100 arriving, 4 complete the buffer, 64 are transformed straight
    // from data and 32 stay in buffer.
    if (count >= room) {
        std::memcpy(buffer + index, data, room);
        Transform(buffer);
        for (i = room; count - i >= 64; i += 64) {
            Transform(data + i);
        }
        index = 0;
    }
    std::memcpy(buffer + index, data + i, count - i);
}

void YMd5::Finalize()
{
    if (finalized != 0) {
        return;
    }
    // Saved before padding, because the Update calls below also raise bitCount.
    uint8_t lengthBytes[8];
    StoreLittleEndian(lengthBytes, bitCount[0]);
    StoreLittleEndian(lengthBytes + 4, bitCount[1]);

    // Pad with 0x80 and zeros to 56 bytes modulo 64, then the bit count.
    static const uint8_t kPadding[64] = {0x80};
    const uint32_t index = (bitCount[0] >> 3) & 0x3f;
    // 10 waiting bytes get 46 of padding; 60 get 60, running into a further block, since the 8
    // length bytes no longer fit in this one.
    const uint32_t padLength = (index < 56) ? (56 - index) : (120 - index);
    Update(kPadding, padLength);
    Update(lengthBytes, 8);

    for (int i = 0; i < 4; ++i) {
        StoreLittleEndian(digest + 4 * i, state[i]);
    }
    std::memset(buffer, 0, sizeof(buffer));
    bitCount[0] = 0;
    bitCount[1] = 0;
    // Set last, because Update ignores its input once this is set.
    finalized = 1;
}

void YMd5::HexText(YTextLong& out) const
{
    out = "";
    if (finalized == 0) {
        return;
    }
    static const char kDigits[] = "0123456789abcdef";
    char hex[33];
    for (int i = 0; i < 16; ++i) {
        // High half first: the byte 0x3a becomes "3a".
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    hex[32] = '\0';
    out = hex;
}

void Md5HexOfText(YTextLong& out, const char* text)
{
    YMd5 md5(text);
    md5.HexText(out);
}
