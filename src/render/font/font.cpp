/*
 * Loads a bitmap font from the "Font" pack, then measures its glyphs and prepares quad vertices
 * and colours for drawing. Load fetches the glyph cells, the texture and the effect in that order,
 * and gives up with a warning when the pack, the cells or the texture cannot be had. The measures
 * rest on the glyph records, texture size and divisor held in the font, so a character without a
 * loaded record measures zero.
 */
#include "render/font/font.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"

#include <cmath>
#include <memory>

namespace {

// Below this the font has no texture scale yet (not loaded): glyphs measure
// nothing.
constexpr float kSmallestDivisor = 0.01f;

// The named entry of the pack; empty when it is missing.
bool LoadEntry(YPacker& pack, const YTextLong& entry, std::vector<uint8_t>& bytes)
{
    // The pack hands over an array that is the caller's to free, so it is copied into the vector
    // and deleted here.
    uint8_t* data = nullptr;
    uint32_t size = 0;
    pack.Load(entry, data, size);
    if (data == nullptr)
        return false;
    bytes.assign(data, data + size);
    delete[] data;
    return true;
}

} // namespace

DXFont::DXFont(const char* fontName, uint32_t pointSize, float trim)
    : name(fontName), size(pointSize), sideTrim(trim)
{
}

uint32_t DXFont::TextureSizeFor(uint32_t pointSize)
{
    // The bounds are inclusive: 20 gives 256, 21 gives 512 and 41 gives 1024.
    if (pointSize <= 20)
        return 256;
    if (pointSize <= 40)
        return 512;
    return 1024;
}

bool DXFont::Load(IDirect3DDevice9* fontDevice)
{
    device = fontDevice;
    // Cleared first, so a load that stops before the cells are read leaves no glyph measurable.
    glyphRecords = 0;
    textureDivisor = 1.0f;
    textureSize = TextureSizeFor(size);

    // One line for a font that will draw nothing, naming what it lacks.
    auto failed = [this](const YTextLong& what) {
        ReportWarning(YTextLong("Unable To Load Font ") + name.c_str() + ": " + what.c_str());
        return false;
    };
    std::unique_ptr<YPacker> pack(OpenPack("Font"));
    if (pack == nullptr)
        return failed("no Font pack");
    std::vector<uint8_t> bytes;
    YTextLong texcoordName = YTextLong(name) + ".texcoord";
    if (!LoadEntry(*pack, texcoordName, bytes))
        return failed(YTextLong("no ") + texcoordName.c_str());
    // The cells are read out before bytes is refilled with the texture. A short file is only
    // logged, since HasGlyph turns away characters past the last record.
    glyphRecords = ReadTexcoordFile(bytes.data(), bytes.size(), glyphs);
    if (glyphRecords < FontGlyphCount)
        LogText(YTextLong("Font Texcoord Short: ") + texcoordName);

    YTextLong textureName = YTextLong(name) + ".tga";
    if (!LoadEntry(*pack, textureName, bytes))
        return failed(YTextLong("no ") + textureName.c_str());
    if (!CreateTexture(bytes))
        return failed(YTextLong("texture not made from ") + textureName.c_str());
    LoadEffect();
    return true;
}

bool DXFont::HasGlyph(uint8_t c) const
{
    // The lower bound also keeps the index into glyphs from going negative.
    return c >= FontFirstGlyph && c <= FontLastGlyph && c - FontFirstGlyph < glyphRecords;
}

float DXFont::CellWidth(uint8_t c) const
{
    if (!HasGlyph(c) || textureDivisor < kSmallestDivisor)
        return 0.0f;
    // A cell holds left, top, right and bottom as fractions of the texture: a width of 0.0625 on a
    // 256 texture with divisor 2 measures 8.
    const float* cell = glyphs[c - FontFirstGlyph];
    return (cell[2] - cell[0]) * static_cast<float>(textureSize) / textureDivisor;
}

float DXFont::CellHeight(uint8_t c) const
{
    if (!HasGlyph(c) || textureDivisor < kSmallestDivisor)
        return 0.0f;
    const float* cell = glyphs[c - FontFirstGlyph];
    return (cell[3] - cell[1]) * static_cast<float>(textureSize) / textureDivisor;
}

float DXFont::Advance(uint8_t c) const
{
    // A cell narrower than the two trims steps back.
    if (!HasGlyph(c) || textureDivisor < kSmallestDivisor)
        return 0.0f;
    // The trim comes off both sides: a cell 16 wide with a trim of 1.5 advances 13.
    return CellWidth(c) - 2.0f * sideTrim;
}

void WriteFontQuadVertices(float (*vertices)[3])
{
    // Two triangles per unit quad; z carries the quad's slot.
    static const float kCorners[6][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 0}, {1, 1}};
    for (int32_t k = 0; k < FontBatchQuads; ++k)
        for (int32_t v = 0; v < 6; ++v) {
            // The caller provides room for FontBatchQuads * 6 vertices. Vertex 1 of quad 2 lands
            // at index 13 as (1, 1, 2).
            float* vertex = vertices[k * 6 + v];
            vertex[0] = kCorners[v][0];
            vertex[1] = kCorners[v][1];
            vertex[2] = static_cast<float>(k);
        }
}

FontColours FontColoursFor(uint32_t colour, uint32_t blinkTime)
{
    FontColours colours;
    // The colour is packed with alpha in the top byte, then red, green and blue: 0x80FF0000
    // becomes (1, 0, 0, 0.502).
    colours.color[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    colours.color[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    colours.color[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    colours.color[3] = static_cast<float>((colour >> 24) & 0xFF) / 255.0f;
    // Time 0 means no blinking, and the cursor takes the text colour. Otherwise all four
    // components, alpha included, follow |sin(t * 0.004)|, which peaks near t = 393 and repeats
    // about every 785.
    if (blinkTime != 0) {
        float v = std::fabs(std::sin(static_cast<float>(blinkTime) * 0.004f));
        for (float& c : colours.cursorColor)
            c = v;
    } else {
        for (int32_t i = 0; i < 4; ++i)
            colours.cursorColor[i] = colours.color[i];
    }
    const float selection[4] = {0.02f, 0.02f, 0.02f, 0.3f};
    for (int32_t i = 0; i < 4; ++i)
        colours.selectionColor[i] = selection[i];
    return colours;
}
