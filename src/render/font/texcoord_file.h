// The glyph-coordinate file of a bitmap font (font name + ".texcoord").
#pragma once

#include <cstddef>
#include <cstdint>

// One glyph's cell in the font texture, texture space 0..1.
//   +0  f32 left u
//   +4  f32 top v
//   +8  f32 right u
//   +12 f32 bottom v
struct TexcoordRecord {
    float left;
    float top;
    float right;
    float bottom;
};
static_assert(sizeof(TexcoordRecord) == 16, "TexcoordRecord is 16 bytes");

// Characters 32 to 127, one record each, in order: 1536 bytes.
constexpr int32_t FontFirstGlyph = 32;
constexpr int32_t FontLastGlyph = 127;
constexpr int32_t FontGlyphCount = FontLastGlyph - FontFirstGlyph + 1;
constexpr size_t TexcoordFileSize = FontGlyphCount * sizeof(TexcoordRecord);
static_assert(TexcoordFileSize == 1536, "a .texcoord file is 1536 bytes");

// Copies the records of a .texcoord entry into glyphs (left, top, right,
// bottom per character). Bytes past the 96th record are ignored. A shorter
// entry fills only the records it holds whole; the rest are zero (glyphs of
// no size). Returns the number of records read.
int32_t ReadTexcoordFile(const uint8_t* data, size_t size, float (&glyphs)[FontGlyphCount][4]);
