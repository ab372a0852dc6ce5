// The graphics object's two fonts and the interface's: our own 5 x 7
// letters, digits and signs, drawn white on transparent at 2 and 6 texels a
// dot and, with a texel of trim around each cell, at 1 and 2. Lower case
// letters use the capitals' shapes; signs without a shape of their own are a
// small box.
#include "sample_world/sample_world.h"

#include "formats/font_writer.h"
#include "formats/image_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

namespace {

struct Glyph {
    char c;
    const char* rows[7];
};

const Glyph kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {';', {".....", ".##..", ".##..", ".....", ".##..", "..#..", ".#..."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'\'', {"..#..", "..#..", ".....", ".....", ".....", ".....", "....."}},
    {'"', {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'*', {".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
    {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
    {'|', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
};

const char* const kBox[7] = {".....", "#####", "#...#", "#...#", "#...#", "#####", "....."};

const char* const* RowsOf(uint8_t c)
{
    const char wanted = static_cast<char>(std::toupper(c));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.c == wanted)
            return glyph.rows;
    }
    return kBox;
}

// The inked columns of a letter: first and one past the last; a letter
// without ink (the space) two dots wide.
std::pair<uint32_t, uint32_t> InkColumns(const char* const* rows)
{
    uint32_t first = 5;
    uint32_t last = 0;
    for (uint32_t r = 0; r < 7; ++r) {
        for (uint32_t c = 0; c < 5; ++c) {
            if (rows[r][c] == '#') {
                first = std::min(first, c);
                last = std::max(last, c + 1);
            }
        }
    }
    return first < last ? std::make_pair(first, last) : std::make_pair(0u, 2u);
}

struct FontLayout {
    uint32_t textureSize;
    uint32_t dot;         // texels a dot
    uint32_t pad;         // texels added on either side of a cell: the side trim the font cuts off again
    uint32_t left;        // texels from the cell's left to the ink
    uint32_t top;         // texels from the cell's top to the ink
    uint32_t cellHeight;  // texels, the font's line height
    bool proportional;    // each cell as wide as its letter's ink; else five dots
};

// Glyph cells of (letter width + 1) dots plus the pad on either side, 16 to
// a row of the square texture.
std::vector<PackFixtureFile> Font(const std::string& name, const FontLayout& layout)
{
    const uint32_t dot = layout.dot;
    const uint32_t pad = layout.pad;
    // The cells of a row lie on slots of a sixteenth of the texture.
    const uint32_t slot = layout.textureSize / 16;
    const uint32_t cellHeight = layout.cellHeight;
    ImageFixture texture(layout.textureSize, layout.textureSize, 0x00FFFFFFu);
    float cells[96][4];
    const float size = static_cast<float>(layout.textureSize);
    for (uint32_t i = 0; i < 96; ++i) {
        const char* const* rows = RowsOf(static_cast<uint8_t>(32 + i));
        const std::pair<uint32_t, uint32_t> ink = layout.proportional ? InkColumns(rows) : std::make_pair(0u, 5u);
        const uint32_t cellWidth = (ink.second - ink.first + 1) * dot + 2 * pad;
        const uint32_t left = (i % 16) * slot;
        const uint32_t top = (i / 16) * cellHeight;
        cells[i][0] = left / size;
        cells[i][1] = top / size;
        cells[i][2] = (left + cellWidth) / size;
        cells[i][3] = (top + cellHeight) / size;
        for (uint32_t r = 0; r < 7; ++r) {
            for (uint32_t c = ink.first; c < ink.second; ++c) {
                if (rows[r][c] != '#')
                    continue;
                const uint32_t x = left + layout.left + (c - ink.first) * dot;
                const uint32_t y = top + layout.top + r * dot;
                texture.Fill(x, y, x + dot, y + dot, 0xFFFFFFFFu);
            }
        }
    }
    return {{name + ".texcoord", TexcoordFile(cells)}, {name + ".tga", texture.Tga()}};
}

} // namespace

SamplePack SampleFontPack()
{
    SamplePack pack;
    pack.name = "Font";
    // Texture sizes as the fonts ask for them: 256 up to size 20, 1024
    // above 40; half a dot of margin on the left and at the top.
    for (PackFixtureFile& file : Font("Arial 16", {256, 2, 0, 1, 1, 16, false}))
        pack.files.push_back(std::move(file));
    for (PackFixtureFile& file : Font("Tempus 48", {1024, 6, 0, 3, 3, 48, false}))
        pack.files.push_back(std::move(file));
    // The interface's fonts, proportional with a texel of trim, the letters
    // centred in lines of size x 4 / 3 pixels, as high as the interface
    // centres a text by. A name above 20 is loaded at 512 texels as the
    // normal font but mostly at 256 as the large one (whose size is the
    // normal font's): its 512 texture is the 256 one doubled, so that halving
    // it gives the same crisp letters.
    for (uint32_t size = SampleBookmanSmallest; size <= SampleBookmanLargest; ++size) {
        const uint32_t k = size <= 20 ? 1 : 2;
        const uint32_t line = (size * 4 + 1) / 3 / k;
        const uint32_t top = (line - 7) / 2;
        for (PackFixtureFile& file :
             Font("Bookman " + std::to_string(size), {256 * k, k, k, k, top * k, line * k, true}))
            pack.files.push_back(std::move(file));
    }
    return pack;
}
