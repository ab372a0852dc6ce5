// The pack archives' own LZW (entry compression 2).
//
// Input: unpacked size (u32), code width W (u8), then the code stream from
// bit 40, least-significant bit first, every code W bits wide. The first code
// is a literal (its low byte is byte 5). Codes below 256 are bytes; code
// 256 + i is dictionary entry i; the code one past the dictionary is the
// previous string followed by its own first byte. The dictionary is emptied
// before a code is read when it holds 2^W - 256 entries. There is no clear
// and no end code; decoding stops at the unpacked size.
#pragma once

#include <cstdint>

constexpr uint32_t LzwMinWidth = 9;
constexpr uint32_t LzwMaxWidth = 24;
constexpr uint32_t LzwHeaderSize = 5;

// Decodes one entry into a new uint8_t[] buffer the caller owns (never null
// on success, even for an empty result). False, with data null and size 0,
// when the stream is damaged: a width outside LzwMinWidth..LzwMaxWidth, a
// code beyond what the dictionary knows, input that ends before the
// unpacked size is reached, or no memory.
bool LzwDecode(const uint8_t* input, uint32_t inputSize, uint8_t*& data, uint32_t& size);
