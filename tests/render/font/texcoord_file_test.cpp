/*
 * Checks the glyph cells from raw bytes up to measured text: the record reader alone, then
 * DXFont::Load taking the same data from a "Font" pack, and finally the error report of a font
 * that cannot load. Load is called with a null device here, so it returns false even for a
 * complete font, but by then the glyph table and texture size are filled, and the tests read those
 * fields. The pack has to be written before Load and stay alive during it.
 */
#include "render/font/texcoord_file.h"
#include "render/font/font.h"

#include "core/error_reporter.h"

#include "render/render_packs.h"
#include "support/writers/font_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

TEST(TexcoordFile, RecordsAreReadUpToTheFileOrThe96th)
{
    const FontFixture fixture;
    struct Case {
        size_t length;
        int32_t records;
    };
    // A record is 16 bytes, and only whole ones up to the 96th count: 1535 bytes hold 95 and a
    // remainder that is dropped, 1000 hold 62, and 2000 would hold 125 but stop at 96.
    const Case cases[] = {{1536, 96}, {2000, 96}, {1535, 95}, {1000, 62}, {17, 1}, {15, 0}, {0, 0}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = fixture.Texcoord(c.length);
        float glyphs[FontGlyphCount][4];
        // Filled with 9 beforehand, so the zeros expected after the last record prove that the
        // reader clears the unused entries itself.
        for (auto& glyph : glyphs)
            for (float& v : glyph)
                v = 9.0f;
        EXPECT_EQ(ReadTexcoordFile(bytes.data(), bytes.size(), glyphs), c.records) << c.length;
        for (int32_t i = 0; i < FontGlyphCount; ++i)
            for (int32_t k = 0; k < 4; ++k) {
                float expected = i < c.records ? fixture.Cell(static_cast<uint8_t>(32 + i))[k] : 0.0f;
                ASSERT_EQ(glyphs[i][k], expected) << c.length << " record " << i;
            }
    }
}

TEST(FontLoad, ReadsTheGlyphFileFromTheFontPack)
{
    const FontFixture fixture;
    std::vector<PackFixtureFile> files = fixture.Files("Arial 16");
    // 160 bytes are ten records, codes 32 to 41, so entry 9 is the last one filled and entry 10
    // the first empty one.
    files.push_back({"Short 12.texcoord", fixture.Texcoord(160)});
    files.push_back({"Short 12.tga", fixture.Texture()});
    files.push_back({"NoTexture 12.texcoord", fixture.Texcoord()});
    RenderPack pack("Font", files, true);
    ASSERT_TRUE(pack.Written());

    // Natively no texture can be made, so Load ends false after the glyphs.
    DXFont font("Arial 16", 16, 1.0f);
    EXPECT_FALSE(font.Load(nullptr));
    EXPECT_EQ(font.textureSize, 256u);
    EXPECT_EQ(font.textureDivisor, 1.0f);
    EXPECT_EQ(font.glyphs['A' - 32][2], fixture.Cell('A')[2]);

    DXFont shortFile("Short 12", 12, 1.0f);
    EXPECT_FALSE(shortFile.Load(nullptr));
    EXPECT_EQ(shortFile.glyphs[9][3], fixture.Cell(32 + 9)[3]);
    EXPECT_EQ(shortFile.glyphs[10][2], 0.0f) << "records past the file's end are empty";
    EXPECT_EQ(shortFile.Advance(127), 0.0f);

    DXFont missing("Tempus 48", 48, 1.0f);
    EXPECT_FALSE(missing.Load(nullptr));
    // The size follows from the 48 points alone, so it is set even though the pack has no file of
    // that name; the glyphs stay zero.
    EXPECT_EQ(missing.textureSize, 1024u);
    EXPECT_EQ(missing.glyphs[33][2], 0.0f);
}

TEST(FontLoad, CellsNarrowerThanTheTrimsAdvanceBackwards)
{
    // Three records spelled out (left u, top v, right u, bottom v as
    // little-endian floats, 16 bytes a character from 32 on), the rest zero:
    // ' ' a cell of no size, '!' one texel wide, '"' with its right edge
    // eight texels left of its left one, 'A' twelve texels wide.
    std::vector<uint8_t> bytes(TexcoordFileSize, 0);
    const std::pair<uint8_t, std::vector<uint8_t>> records[] = {
        {'!', {0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x82, 0x3E, 0x00, 0x00, 0x80, 0x3D}},
        {'"', {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3E, 0x00, 0x00, 0x80, 0x3D}},
        {'A', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x3D, 0x00, 0x00, 0x80, 0x3D}},
    };
    // Code 32 is record 0, so '!' goes to byte 16 and 'A' to 33 x 16 = 528.
    for (const auto& record : records)
        std::copy(record.second.begin(), record.second.end(), bytes.begin() + (record.first - 32) * 16);
    float cells[FontGlyphCount][4] = {};
    // The same three records as numbers. In a 256 texture '!' runs from 64 to 65, '"' from 128
    // back to 120, and 'A' from 0 to 12.
    const float spelled[3][4] = {{0.25f, 0.0f, 0.25390625f, 0.0625f},
                                 {0.5f, 0.0f, 0.46875f, 0.0625f},
                                 {0.0f, 0.0f, 0.046875f, 0.0625f}};
    for (int32_t i = 0; i < 3; ++i)
        std::copy(spelled[i], spelled[i] + 4, cells[records[i].first - 32]);
    // Comparing the writer with bytes set down by hand guards the other tests: a mistake shared by
    // writer and reader would otherwise cancel out.
    EXPECT_EQ(TexcoordFile(cells), bytes) << "our writer spells the same file";

    const FontFixture fixture;
    RenderPack pack("Font", {{"Spelled 16.texcoord", bytes}, {"Spelled 16.tga", fixture.Texture()}}, true);
    ASSERT_TRUE(pack.Written());
    DXFont font("Spelled 16", 16, 1.0f);
    // The result is not checked because it is false without a device; the texture size asserted
    // next shows how far loading got.
    font.Load(nullptr);
    ASSERT_EQ(font.textureSize, 256u);
    // Cell width less the two trims, with no clamp at zero: 0 - 2, 1 - 2, -8 - 2 and 12 - 2.
    const std::pair<uint8_t, float> advances[] = {{' ', -2.0f}, {'!', -1.0f}, {'"', -10.0f}, {'A', 10.0f}};
    for (const auto& a : advances)
        EXPECT_FLOAT_EQ(font.Advance(a.first), a.second) << a.first;
    // Text widths add them up.
    const std::pair<const char*, float> widths[] = {{"A!A", 19.0f}, {"AA\"", 10.0f}, {"A A", 18.0f}};
    // Negative advances shorten the line: "A!A" is 10 - 1 + 10 = 19, and the quote in the second
    // text takes 10 off 20.
    for (const auto& w : widths)
        EXPECT_FLOAT_EQ(font.GetTextWidth(w.first, true), w.second) << w.first;
    // Zero although '!', '"' and 'A' are each 16 texels high, so the line height is not taken from
    // the tallest cell.
    EXPECT_FLOAT_EQ(font.LineHeight(), 0.0f);
}

TEST(FontLoad, AFontThatCannotLoadIsReportedOnceWithWhatItLacks)
{
    ReporterInit();
    // Set before the first Load, because the reports are read back from the history.
    ErrorReporter().keepHistory = true;
    const FontFixture fixture;
    RenderPack pack("Font", {{"Glyphs 12.texcoord", fixture.Texcoord()}}, true);
    ASSERT_TRUE(pack.Written());
    struct Case {
        const char* name;
        const char* report;
    };
    // "Bookman 12" lacks both files and only the glyph file is named, so that one is looked for
    // first and ends the load.
    const Case cases[] = {
        {"Bookman 12", "Unable To Load Font Bookman 12: no Bookman 12.texcoord"},
        {"Glyphs 12", "Unable To Load Font Glyphs 12: no Glyphs 12.tga"},
    };
    for (const Case& c : cases) {
        DXFont font(c.name, 12, 1.0f);
        EXPECT_FALSE(font.Load(nullptr));
        char text[1024];
        // Popping takes the report out, so the second pop must find nothing, and the next font
        // starts with an empty history.
        ASSERT_TRUE(PopReportHistory(text)) << c.name;
        EXPECT_STREQ(text, c.report);
        EXPECT_FALSE(PopReportHistory(text)) << c.name << ": one report";
    }
    ReporterInit();
}
