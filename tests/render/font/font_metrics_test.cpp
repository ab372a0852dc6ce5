/*
 * Checks how a font turns glyph cells into pixel measures, and how text widths, hit tests and line
 * wrapping build on those. TestFont fills the glyph table in memory, so no device or font file is
 * involved, and the expected numbers follow from an advance of 8 pixels for ordinary characters.
 * Measuring depends on textureDivisor, a public field that some tests change between calls, so the
 * expectations after such a change hold for the new divisor only.
 */
#include "render/font/font.h"

#include "render/font/font_test_support.h"

#include <gtest/gtest.h>

#include <string>

TEST(FontMetrics, TextureSizeFollowsThePointSize)
{
    // The sizes sit on both sides of each step: 20 points still fit 256 and 21 need 512, 40 still
    // fit 512 and 41 need 1024.
    const std::pair<uint32_t, uint32_t> cases[] = {{1, 256},   {16, 256},  {20, 256}, {21, 512},
                                                   {40, 512},  {41, 1024}, {48, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(DXFont::TextureSizeFor(c.first), c.second) << c.first;
}

TEST(FontMetrics, GlyphCellsAdvancesAndLineHeight)
{
    TestFont font;
    EXPECT_FLOAT_EQ(font.CellWidth('a'), 10.0f);
    EXPECT_FLOAT_EQ(font.Advance('a'), 8.0f) << "10 texels at 256, side trim 1";
    // The trim comes off both sides of the cell: "i" is 6 texels wide, so 6 - 2 x 1 = 4.
    EXPECT_FLOAT_EQ(font.Advance('i'), 4.0f);
    // Code 127 is the last of the 96 glyphs that start at 32. The loop below takes 31 and 128, the
    // nearest codes outside the table, which measure 0.
    EXPECT_FLOAT_EQ(font.Advance(127), 8.0f);
    EXPECT_FLOAT_EQ(font.CellHeight('a'), 16.0f);
    EXPECT_FLOAT_EQ(font.LineHeight(), 16.0f);
    for (uint8_t none : {uint8_t{'\n'}, uint8_t{'\t'}, uint8_t{31}, uint8_t{128}, uint8_t{200}}) {
        EXPECT_EQ(font.Advance(none), 0.0f) << int(none);
        EXPECT_EQ(font.CellWidth(none), 0.0f) << int(none);
    }
    // Cell sizes are divided by the divisor: 10 / 2 = 5.
    font.textureDivisor = 2.0f;
    EXPECT_FLOAT_EQ(font.CellWidth('a'), 5.0f);

    DXFont unloaded("Arial 16", 16, 1.0f);
    EXPECT_EQ(unloaded.Advance('a'), 0.0f) << "no divisor before loading";
    EXPECT_EQ(unloaded.GetTextWidth("abc", true), 0.0f);
}

TEST(FontMetrics, TextWidths)
{
    TestFont font;
    struct Case {
        const char* text;
        bool allLines;
        float width;
    };
    // With allLines false the measure stops at the first line break, so a leading break gives 0;
    // with true the widest line wins, here 6 x 8 = 48 for "cdefgh". The "|" adds nothing to these
    // widths, and neither do tab and carriage return, which have no glyph.
    const Case cases[] = {
        {"ab", false, 16},          {"a|b", false, 16},           {"ab\ncdefgh", false, 16},
        {"ab\ncdefgh", true, 48},   {"abcdef\nab", true, 48},     {"", true, 0},
        {nullptr, true, 0},         {"a\tb\r", false, 16},        {"Wi", false, 16},
        {"a b", false, 24},         {"\nabc", false, 0},          {"\nabc", true, 24},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(font.GetTextWidth(c.text, c.allLines), c.width)
            << (c.text ? c.text : "null") << " all " << c.allLines;

    // Only what follows the last line break counts: "efgh" is 4 x 8 = 32, and a trailing break
    // leaves an empty last line.
    EXPECT_FLOAT_EQ(font.GetLastLineWidth("ab\ncd\nefgh"), 32.0f);
    EXPECT_FLOAT_EQ(font.GetLastLineWidth("a|b"), 16.0f);
    EXPECT_FLOAT_EQ(font.GetLastLineWidth("ab\n"), 0.0f);
    EXPECT_FLOAT_EQ(font.GetLastLineWidth(nullptr), 0.0f);
}

TEST(FontMetrics, TextExtentCountsEveryGlyphAndLine)
{
    TestFont font;
    // Starting at -1 exposes a call that reports success without writing its results.
    int32_t width = -1;
    int32_t height = -1;
    ASSERT_TRUE(font.GetTextExtent("ab\ncdef", &width, &height));
    // The width is that of the widest line, 4 x 8, not the sum of both; the height is two lines of
    // 16.
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    ASSERT_TRUE(font.GetTextExtent("a|b", &width, &height));
    EXPECT_EQ(width, 24) << "the caret mark counts here";
    EXPECT_EQ(height, 16);
    // The divisor scales the cell but not the trim, which is taken off in full afterwards: 3.33 -
    // 2 = 1.33.
    font.textureDivisor = 3.0f;
    ASSERT_TRUE(font.GetTextExtent("a", &width, &height));
    EXPECT_EQ(width, 1) << "10/3 - 2 truncated";
    EXPECT_EQ(height, 5) << "16/3 truncated";
    EXPECT_FALSE(font.GetTextExtent(nullptr, &width, &height));
    EXPECT_FALSE(font.GetTextExtent("a", nullptr, &height));
    EXPECT_FALSE(font.GetTextExtent("a", &width, nullptr));
}

TEST(FontHitTests, CharacterAtAPoint)
{
    TestFont font(12); // multi-line height 12 / 12 x 19 = 19
    struct Case {
        const char* text;
        float x;
        float y;
        bool multiLine;
        bool centred;
        int32_t index;
    };
    // Each character is 8 wide, so the middles in "abcd" lie at 4, 12, 20 and 28: x 5 is past the
    // first and gives 1, x 27 gives 3, and a point past the last gives the length. Centred text
    // starts 16 left of the point's origin, so x 3 acts as 19 and gives 2. In multi-line text y 25
    // falls into the second line, and indices count the line break: "c" is 3.
    const Case cases[] = {
        // single line: the first character whose middle lies right of the point
        {"abcd", 3, 0, false, false, 0},
        {"abcd", -10, 0, false, false, 0},
        {"abcd", 5, 0, false, false, 1},
        {"abcd", 27, 0, false, false, 3},
        {"abcd", 100, 0, false, false, 4},
        // centred: the point is relative to the text's middle
        {"abcd", -13, 0, false, true, 0},
        {"abcd", 3, 0, false, true, 2},
        {"abcd", 40, 0, false, true, 4},
        // multi-line, line height 19
        {"ab\ncd", 3, 5, true, false, 0},
        {"ab\ncd", 12, 5, true, false, 1},
        {"ab\ncd", 3, 25, true, false, 3},
        {"ab\ncd", 0, 25, true, false, 2},
        {"ab\ncd", 100, 100, true, false, 5},
        {"", 0, 0, false, false, 0},
    };
    // The text stands at (50, 20) and the point is moved along with it, so the origin has to be
    // subtracted for the indices to come out right.
    for (const Case& c : cases)
        EXPECT_EQ(font.GetCharAtPoint(c.text, c.x + 50, c.y + 20, 50, 20, c.multiLine, c.centred),
                  c.index)
            << c.text << " at " << c.x << "," << c.y << (c.multiLine ? " multi" : "")
            << (c.centred ? " centred" : "");
}

TEST(FontHitTests, CharacterAtX)
{
    TestFont font;
    // The result is the second argument less the characters walked until their summed advance
    // reaches x: two make 16, so 10 - 2 = 8. Reaching x exactly is enough, while 17 takes a third
    // character.
    EXPECT_EQ(font.GetCharAtX("abcd", 10, 12), 8) << "the second character reaches 12";
    EXPECT_EQ(font.GetCharAtX("abcd", 10, 16), 8);
    EXPECT_EQ(font.GetCharAtX("abcd", 10, 17), 7);
    EXPECT_EQ(font.GetCharAtX("abcd", 10, 100), 6) << "never reached: the whole length";
    EXPECT_EQ(font.GetCharAtX("", 10, 5), 10);
    EXPECT_EQ(font.GetCharAtX(nullptr, 10, 5), 10);
    font.textureDivisor = 0.005f;
    EXPECT_EQ(font.GetCharAtX("abcd", 10, 5), 6) << "glyphs skipped below divisor 0.01";
}

TEST(FontWrapping, WrapPoints)
{
    TestFont font;
    // Five characters fill 40 exactly and the sixth goes past it; the last space before that is at
    // index 2, so the next line starts at 3.
    EXPECT_EQ(font.FindWrapPoint("ab cd ef", 40), 3) << "after the space before the break";
    EXPECT_EQ(font.FindWrapPoint("abcdefgh", 20), 1) << "no space: the character before";
    EXPECT_EQ(font.FindWrapPoint("abc", 100), 0) << "fits";
    EXPECT_EQ(font.FindWrapPoint(" bcdefgh", 20), 1) << "a space at index 0 does not count";
}

TEST(FontWrapping, WrapTextTurnsSpacesIntoLineBreaks)
{
    TestFont font;
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
        int32_t result;
    };
    // Spaces are overwritten in place, so the text keeps its length. "ab cd" measures exactly 40
    // and is still broken. Rows that wrap or fit return the index of the last character, 10 for
    // eleven characters; rows whose long word has no usable space return 1 and stay unchanged.
    const Case cases[] = {
        {"ab cd ef gh", 40, "ab\ncd\nef\ngh", 10},
        {"abcd\nefgh", 40, "abcd\nefgh", 8},  // a line break restarts the sum
        {"abcdefghij", 40, "abcdefghij", 1},  // one long word: nothing inserted
        {"a bcdefghij", 40, "a bcdefghij", 1},
        {"short", 100, "short", 4},
    };
    for (const Case& c : cases) {
        // WrapText writes into its argument, so each case needs a writable copy of the literal.
        std::string buffer = c.text;
        EXPECT_EQ(font.WrapText(&buffer[0], c.width), c.result) << c.text;
        EXPECT_EQ(buffer, c.wrapped) << c.text;
    }
}

TEST(FontWrapping, OverflowAndTheRestAfterTheFirstLine)
{
    TestFont font;
    // Added up from the end, three characters make 24 and pass the limit of 20.
    EXPECT_EQ(font.GetOverflowFromEnd("abcdef", 6, 20), 2);
    EXPECT_EQ(font.GetOverflowFromEnd("abcdef", 6, 48), 0) << "the first character is not walked";
    EXPECT_EQ(font.GetOverflowFromEnd("abc", 3, 100), 0);
    EXPECT_EQ(font.GetOverflowFromEnd("abcdef", 0, 20), 0);
    EXPECT_EQ(font.GetOverflowFromEnd(nullptr, 6, 20), 0);
    EXPECT_EQ(font.GetOverflowFromEnd("abcdef", 2, 20), 2) << "the length is only tested";

    EXPECT_EQ(font.GetRemainingAfterFirstLine("ab cd ef", 8, 40), 2)
        << "break at the space after the fifth character, spaces skipped";
    // The fifth character reaches 40 inside a word, so the break goes back to the space at index 2
    // and leaves the six characters of "cdefgh".
    EXPECT_EQ(font.GetRemainingAfterFirstLine("ab cdefgh", 9, 40), 6);
    EXPECT_EQ(font.GetRemainingAfterFirstLine("abcdefgh", 8, 24), 5) << "no space: n stays";
    EXPECT_EQ(font.GetRemainingAfterFirstLine("ab", 2, 100), 0);
    // 144 pixels hold 18 characters, and the only space, at index 1, lies too far back, so the
    // line is cut in mid-word and 4 of the 22 characters remain.
    const std::string far = "a " + std::string(20, 'b');
    EXPECT_EQ(font.GetRemainingAfterFirstLine(far.c_str(), 22, 144), 22 - 18)
        << "a space more than 15 back is not looked for";
}
