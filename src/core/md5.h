// MD5 message digest (RFC 1321).
#pragma once

#include <cstdint>

class YTextLong;

// One digest in progress. Not shared between threads.
class YMd5 {
public:
    YMd5();
    // Digest of a zero-terminated text (the terminating zero not included),
    // finalized at once. A null text is hashed as the empty text.
    explicit YMd5(const char* text);

    // Feeds bytes; ignored once the digest is finalized.
    void Update(const uint8_t* data, uint32_t count);
    // Pads, appends the bit count and stores the digest; then clears the
    // block buffer and the count. Does nothing when called again.
    void Finalize();
    // The digest as 32 lower-case hex digits; empty when not finalized.
    void HexText(YTextLong& out) const;

    uint8_t finalized = 0;
    uint8_t buffer[64] = {};
    uint32_t bitCount[2] = {};  // message length in bits: low word, high word
    uint32_t state[4] = {};
    uint8_t digest[16] = {};

private:
    void Transform(const uint8_t block[64]);
};

// The MD5 digest of a zero-terminated text as 32 lower-case hex digits.
void Md5HexOfText(YTextLong& out, const char* text);
