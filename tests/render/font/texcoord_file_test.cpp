#include "render/font/texcoord_file.h"
#include "render/font/font.h"

#include "render/render_packs.h"
#include "support/font_writer.h"

#include <gtest/gtest.h>

TEST(TexcoordFile, RecordsAreReadUpToTheFileOrThe96th)
{
    const FontFixture fixture;
    struct Case {
        size_t length;
        int32_t records;
    };
    const Case cases[] = {{1536, 96}, {2000, 96}, {1535, 95}, {1000, 62}, {17, 1}, {15, 0}, {0, 0}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = fixture.Texcoord(c.length);
        float glyphs[FontGlyphCount][4];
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
    EXPECT_EQ(missing.textureSize, 1024u);
    EXPECT_EQ(missing.glyphs[33][2], 0.0f);
}
