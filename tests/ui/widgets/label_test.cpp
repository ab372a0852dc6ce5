// Labels: the shown text, its colour and how it is cut into lines, laid out
// with the test font (8 pixels a glyph) and recorded line by line.
#include "render/font/font_test_support.h"
#include "ui/widgets/label.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws labels with the 8-pixel test font into a recording sink and compares the recorded strings,
// colours, positions and flags with tables of expected results. MakeLabel supplies a placed label
// whose text is set after Set, and the tests then change single fields before Draw. The text test
// needs no font, because it asks BuildShownText and FormatNumber directly. Each table row gets a
// fresh label or a fresh sink, so nothing recorded for one row can satisfy the next.
DXLabel MakeLabel(const char* text, float x, float y, float width, DXFont* font, int32_t format = LabelFormatPlain)
{
    DXLabel label;
    label.Set(x, y, width, 20.0f, 0.0f, font, false, 0xFFFFFFFFu, format);
    label.text = text;
    return label;
}

// A number of -1 means that no number is set; then the text or, with showValue, the value with two
// decimals is shown. A number that is set wins over the value, as 12 does over 3.5. Dates pack
// years since 1970, month and day in decimal pairs: 510105 splits into 51, 01 and 05, giving 1970
// + 51 = 2021, January 5.
TEST(LabelTest, ShownTextTakesTheNumberTheDateOrTheValue)
{
    struct Case {
        int32_t number;
        const char* text;
        int32_t format;
        bool showValue;
        float value;
        const char* shown;
    } cases[] = {
        {25, " apples", LabelFormatPlain, false, 0.0f, "25 apples"},
        {510105, "ignored", LabelFormatDate, false, 0.0f, "January 5 2021"},
        {511231, "", LabelFormatDate, false, 0.0f, "December 31 2021"},
        {1305, "", LabelFormatDate, false, 0.0f, "5 1970"},  // month 13: no month word
        {7, "", LabelFormatWrapAtSpaces, false, 0.0f, "7"},
        {-1, "plain", LabelFormatPlain, false, 0.0f, "plain"},
        {-1, "dropped", LabelFormatPlain, true, 3.5f, "3.50"},
        {12, "", LabelFormatPlain, true, 3.5f, "12"},
    };
    for (const Case& c : cases) {
        DXLabel label;
        label.number = c.number;
        label.text = c.text;
        label.format = c.format;
        label.showValue = c.showValue ? 1 : 0;
        label.value = c.value;
        EXPECT_STREQ(c.shown, label.BuildShownText().c_str()) << c.number << " " << c.text;
        YTextLong date;
        // FormatNumber must answer true just for a set number in the date format; a plain number
        // such as 25 is left for BuildShownText to join with the text.
        EXPECT_EQ(c.number != -1 && c.format == LabelFormatDate, label.FormatNumber(date)) << c.number;
    }
}

// With the reference at 2.0, 3.5 takes the higher colour, 1.0 the lower one, and an equal value
// keeps the label's own. An override of 0 counts as no override.
TEST(LabelTest, ComparedValuesTakeTheHigherOrLowerColourAndAnOverrideWins)
{
    struct Case {
        bool compare;
        float value;
        uint32_t overrideColour;
        uint32_t expected;
    } cases[] = {
        {true, 3.5f, 0, 0xFF228B22u},
        {true, 1.0f, 0, 0xFFDC143Cu},
        {true, 2.0f, 0, 0xFF101010u},
        {false, 3.5f, 0, 0xFF101010u},
        {true, 3.5f, 0xFF0000FFu, 0xFF0000FFu},
        {true, 1.0f, 0xFF0000FFu, 0xFF0000FFu},
    };
    TestFont font;
    for (const Case& c : cases) {
        DXLabel label = MakeLabel("", 0.0f, 0.0f, 0.0f, &font);
        label.colour = 0xFF101010u;
        label.showValue = 1;
        label.compareValue = c.compare ? 1 : 0;
        label.value = c.value;
        label.referenceValue = 2.0f;
        label.overrideColour = c.overrideColour;
        RecordingTextSink sink;
        ASSERT_TRUE(label.Draw(sink));
        ASSERT_EQ(1u, sink.lines.size());
        EXPECT_EQ(c.expected, sink.lines[0].colour) << c.value;
    }
}

// At 8 pixels a glyph, a width of 40 holds five glyphs and 48 holds six. Plain format leaves the
// blank at the head of the next line (" efgh"), while LabelFormatWrapAtSpaces drops it. A negative
// width still consumes one glyph per line, so cutting ends, with an empty last line.
TEST(LabelTest, LinesAreCutAtTheLastBlankOrInsideAWordAndStepSixteenPixels)
{
    struct Case {
        const char* text;
        float width;
        int32_t format;
        std::vector<std::string> lines;
    } cases[] = {
        {"abcdefghij", 0.0f, LabelFormatPlain, {"abcdefghij"}},  // no width: one call
        {"abcdefghij", 40.0f, LabelFormatPlain, {"abcde", "fghij"}},
        {"ab cd efgh", 48.0f, LabelFormatPlain, {"ab cd", " efgh"}},
        {"ab cd efgh", 48.0f, LabelFormatWrapAtSpaces, {"ab cd", "efgh"}},
        {"short", 200.0f, LabelFormatPlain, {"short"}},
        {"", 40.0f, LabelFormatPlain, {""}},
        {"abc", -10.0f, LabelFormatPlain, {"a", "b", "c", ""}},
    };
    TestFont font;
    for (const Case& c : cases) {
        DXLabel label = MakeLabel(c.text, 30.0f, 50.0f, c.width, &font, c.format);
        RecordingTextSink sink;
        ASSERT_TRUE(label.Draw(sink));
        EXPECT_EQ(c.lines, sink.Texts()) << c.text << " in " << c.width;
        for (size_t i = 0; i < sink.lines.size(); ++i) {
            EXPECT_EQ(30.0f, sink.lines[i].x);
            EXPECT_EQ(50.0f + 16.0f * static_cast<float>(i), sink.lines[i].y);
        }
    }
}

TEST(LabelTest, AlignmentFlagsAndNoFont)
{
    TestFont font;
    DXLabel label = MakeLabel("x", 100.0f, 0.0f, 0.0f, &font);
    struct Case {
        bool centred;
        bool side;
        float anchor;
        uint32_t flags;
    } cases[] = {
        {false, false, 0.0f, 0}, {true, false, 0.0f, 1}, {true, true, 50.0f, 16}, {true, true, 150.0f, 0},
        {false, true, 100.0f, 0},
    };
    // The label's x is 100. Side alignment matters only together with centring: an anchor at 50,
    // left of x, gives flag 16, and one at 150, right of x, gives 0.
    for (const Case& c : cases) {
        label.centred = c.centred ? 1 : 0;
        label.sideAligned = c.side ? 1 : 0;
        label.sideAnchor = c.anchor;
        RecordingTextSink sink;
        label.Draw(sink);
        ASSERT_EQ(1u, sink.lines.size());
        EXPECT_EQ(c.flags, sink.lines[0].flags) << c.centred << c.side << c.anchor;
    }
    // Without a font Draw must report false and leave the sink untouched, not record an empty
    // line.
    label.font = nullptr;
    RecordingTextSink sink;
    EXPECT_FALSE(label.Draw(sink));
    EXPECT_TRUE(sink.lines.empty());
}

} // namespace
