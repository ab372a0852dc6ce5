/*
 * Lays out 96 glyph cells on a grid, paints a solid box for each into a texture, and hands out the
 * matching coordinates and image as files.
 */
#include "formats/font_writer.h"

#include "core/byte_writer.h"

FontFixture::FontFixture(uint32_t textureSize)
    : m_size(textureSize), m_texture(textureSize, textureSize, 0x00FFFFFFu)
{
    const float size = static_cast<float>(textureSize);
    for (uint32_t i = 0; i < 96; ++i) {
        uint8_t c = static_cast<uint8_t>(32 + i);
        // For 'A' (65), i is 33: slot 1 of row 2, so left 16, top 32 and, at width 6, right 22.
        // Ink covers columns 18 and 19 of rows 34 to 45.
        uint32_t left = (i % 16) * Slot;
        uint32_t top = (i / 16) * CellHeight;
        uint32_t right = left + CellWidth(c);
        uint32_t bottom = top + CellHeight;
        m_cells[i][0] = static_cast<float>(left) / size;
        m_cells[i][1] = static_cast<float>(top) / size;
        m_cells[i][2] = static_cast<float>(right) / size;
        m_cells[i][3] = static_cast<float>(bottom) / size;
        if (c != ' ')
            m_texture.Fill(left + InkBorder, top + InkTop, right - InkBorder, bottom - InkTop, InkColour);
    }
}

std::vector<uint8_t> TexcoordFile(const float (&cells)[96][4])
{
    ByteWriter w;
    for (const float* cell : cells)
        for (int32_t k = 0; k < 4; ++k)
            w.F32(cell[k]);
    return w.Release();
}

std::vector<uint8_t> FontFixture::Texcoord(size_t length) const
{
    std::vector<uint8_t> bytes = TexcoordFile(m_cells);
    // A length above 1536 pads the file with zero bytes.
    bytes.resize(length);
    return bytes;
}

std::vector<PackFixtureFile> FontFixture::Files(const std::string& name) const
{
    return {{name + ".texcoord", Texcoord()}, {name + ".tga", Texture()}};
}
