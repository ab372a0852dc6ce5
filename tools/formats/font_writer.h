// Bitmap-font fixtures: a ".texcoord" glyph file and a square ".tga" font
// texture whose glyph cells lie on a grid of 16 x 16 texel slots.
#pragma once

#include "formats/image_writer.h"
#include "formats/pack_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// A ".texcoord" glyph file: for each character 32..127 its cell's left u,
// top v, right u and bottom v (1536 bytes).
std::vector<uint8_t> TexcoordFile(const float (&cells)[96][4]);

class FontFixture {
public:
    static constexpr uint32_t Slot = 16;
    static constexpr uint32_t CellHeight = 16;
    static constexpr uint32_t InkColour = 0xFFFFFFFFu;
    static constexpr uint32_t InkBorder = 2;
    static constexpr uint32_t InkTop = 2;

    // Character c (32..127) lies in slot (c - 32) % 16, row (c - 32) / 16;
    // its cell is CellWidth(c) texels wide and CellHeight high, inked
    // (opaque white) except InkBorder texels left and right and two rows
    // above and below, so that neighbouring glyphs drawn with side trim 1
    // stay apart; the rest of the texture is transparent. The space has no
    // ink.
    explicit FontFixture(uint32_t textureSize = 256);

    static uint32_t CellWidth(uint8_t c) { return 6 + c % 5; }
    uint32_t TextureSize() const { return m_size; }
    // left u, top v, right u, bottom v of character c.
    const float* Cell(uint8_t c) const { return m_cells[c - 32]; }

    // The 1536-byte glyph file, cut to length bytes when given.
    std::vector<uint8_t> Texcoord(size_t length = 1536) const;
    std::vector<uint8_t> Texture() const { return m_texture.Tga(); }
    // name + ".texcoord" and name + ".tga".
    std::vector<PackFixtureFile> Files(const std::string& name) const;

private:
    uint32_t m_size;
    float m_cells[96][4];
    ImageFixture m_texture;
};
