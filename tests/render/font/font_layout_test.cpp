/*
 * Checks how text becomes quads without a device: TestFont lays a string out and a RecordingSink
 * keeps the batches of positions, texture cells and selection values it is handed. The 2D tests go
 * through Layout and turn clip-space positions back into pen pixels with QuadLeft and QuadTop, so
 * expectations can be written in pixels. The 3D test compares world units directly. The last test
 * needs no font: it checks the shared vertex table and the colours derived from a packed colour
 * and a time.
 */
#include "render/font/font.h"

#include "render/font/font_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The target size handed to the layout. QuadLeft and QuadTop undo the scaling with the same
// numbers, so both sides must use these constants.
constexpr float kW = 800.0f;
constexpr float kH = 600.0f;

// The pen x and y (top of the cell) a 2D quad was placed at, in pixels.
float QuadLeft(const std::vector<float>& position, float trim = 1.0f)
{
    // Undoes the clip-space mapping, the side trim and the half-pixel shift. A pen at 10 is stored
    // as 2 * 8.5 / 800 - 1 = -0.97875; adding 1 and scaling by 400 gives 8.5, and 1 + 0.5 brings
    // back 10.
    return (position[0] + 1.0f) * kW / 2.0f + trim + 0.5f;
}
float QuadTop(const std::vector<float>& position, float cellHeight = 16.0f)
{
    // Clip-space y points up and the stored y is the cell's bottom edge, so the height is taken
    // off. For y = 20 the edge lies at 35.5 pixels, and 35.5 + 0.5 - 16 = 20.
    return (1.0f - position[1]) * kH / 2.0f + 0.5f - cellHeight;
}

// The defaults of -1 for start and end mean no selection, and null stops select the built-in
// column width.
RecordingSink Layout(TestFont& font, float x, float y, const char* text, uint32_t flags = 0,
                     int32_t start = -1, int32_t end = -1,
                     const std::vector<float>* stops = nullptr,
                     const std::vector<uint8_t>* centred = nullptr)
{
    RecordingSink sink;
    font.LayoutText2D(kW, kH, x, y, text, flags, start, end, stops, centred, sink);
    return sink;
}

} // namespace

TEST(FontLayout, GlyphQuadsInClipSpaceWithTheirCells)
{
    TestFont font;
    RecordingSink sink = Layout(font, 10, 20, "ab");
    ASSERT_EQ(sink.batches.size(), 1u);
    const RecordingSink::Batch& batch = sink.batches[0];
    ASSERT_EQ(batch.positions.size(), 2u);
    // The quad starts one trim and half a pixel left of the pen. It is 10 pixels wide while the
    // pen advances 8, so neighbouring cells overlap by 2.
    EXPECT_FLOAT_EQ(batch.positions[0][0], 2.0f * (10 - 1 - 0.5f) / kW - 1.0f);
    EXPECT_FLOAT_EQ(batch.positions[0][1], -(2.0f * (20 + 16 - 0.5f) / kH - 1.0f));
    EXPECT_FLOAT_EQ(batch.positions[0][2], 2.0f * 10 / kW);
    EXPECT_FLOAT_EQ(batch.positions[0][3], 2.0f * 16 / kH);
    EXPECT_NEAR(QuadLeft(batch.positions[1]), 18.0f, 1e-3) << "advanced by 8";
    // The glyph table starts at the space, character 32. An entry holds two opposite corners,
    // whereas the sink receives a corner and a size.
    const float* b = font.glyphs['b' - 32];
    EXPECT_EQ(batch.texCoords[1], (std::vector<float>{b[0], b[1], b[2] - b[0], b[3] - b[1]}));
    EXPECT_EQ(batch.selection, (std::vector<float>{-1, -1, -1, 0}));
}

TEST(FontLayout, LongTextsAreDrawnInBatchesOf99)
{
    TestFont font;
    const std::string text(250, 'a');
    RecordingSink sink = Layout(font, 0, 0, text.c_str());
    // 250 = 99 + 99 + 52. The pen carries on across batches, so quad 99 starts at 792, and glyphs
    // past the 800-pixel width are still emitted.
    ASSERT_EQ(sink.batches.size(), 3u);
    EXPECT_EQ(sink.batches[0].positions.size(), 99u);
    EXPECT_EQ(sink.batches[1].positions.size(), 99u);
    EXPECT_EQ(sink.batches[2].positions.size(), 52u);
    EXPECT_NEAR(QuadLeft(sink.batches[1].positions[0]), 99 * 8.0f, 1e-2);
}

TEST(FontLayout, AlignmentOfEachLine)
{
    TestFont font;
    struct Case {
        uint32_t flags;
        float x;
        float firstLine;
        float secondLine;
    };
    // "abcd\nab": widths 32 and 16
    const Case cases[] = {
        {0, 100.7f, 100.0f, 100.0f},
        {FontAlignCentre, 100.7f, 84.0f, 92.0f},
        {FontAlignRight, 100.7f, 68.0f, 84.0f},
        {FontAlignCentre | FontAlignRight, 100.7f, 84.0f, 92.0f},
    };
    for (const Case& c : cases) {
        RecordingSink sink = Layout(font, c.x, 50, "abcd\nab", c.flags);
        ASSERT_EQ(sink.batches.size(), 1u);
        const auto& positions = sink.batches[0].positions;
        // The line break makes no quad, so index 4 is the first glyph of the second line.
        ASSERT_EQ(positions.size(), 6u);
        EXPECT_NEAR(QuadLeft(positions[0]), c.firstLine, 1e-3) << "flags " << c.flags;
        EXPECT_NEAR(QuadLeft(positions[4]), c.secondLine, 1e-3) << "flags " << c.flags;
        EXPECT_NEAR(QuadTop(positions[0]), 50.0f, 1e-3);
        EXPECT_NEAR(QuadTop(positions[4]), 66.0f, 1e-3) << "one line height lower";
    }
}

TEST(FontLayout, ColumnStops)
{
    TestFont font;
    // No stops: H / 12 x 100 per column.
    RecordingSink plain = Layout(font, 10, 0, "a^b^c");
    // 600 / 12 * 100 = 5000 pixels per column, counted from the starting x. The column mark makes
    // no quad, so index 1 is the b.
    EXPECT_NEAR(QuadLeft(plain.batches[0].positions[1]), 10 + 5000.0f, 1e-1);
    EXPECT_NEAR(QuadLeft(plain.batches[0].positions[2]), 10 + 10000.0f, 1e-1);

    const std::vector<float> stops = {50, 120};
    RecordingSink stopped = Layout(font, 10, 0, "a^b^c^d", 0, -1, -1, &stops);
    const auto& p = stopped.batches[0].positions;
    EXPECT_NEAR(QuadLeft(p[1]), 60.0f, 1e-3);
    EXPECT_NEAR(QuadLeft(p[2]), 130.0f, 1e-3);
    EXPECT_NEAR(QuadLeft(p[3]), 10 + 3 * 120.0f, 1e-3) << "past the stops: the last stop as step";

    // The flags run parallel to the stops. Column 2 uses stop 1, whose flag is set: "cc" is 16
    // wide, so it starts 8 left of 10 + 120.
    const std::vector<uint8_t> centred = {0, 1};
    RecordingSink centring = Layout(font, 10, 0, "x^bb^cc|", 0, -1, -1, &stops, &centred);
    const auto& q = centring.batches[0].positions;
    EXPECT_NEAR(QuadLeft(q[1]), 60.0f, 1e-3) << "column 0 not centred";
    EXPECT_NEAR(QuadLeft(q[3]), 130.0f - 8.0f, 1e-3) << "centred on the stop, caret not counted";
}

TEST(FontLayout, CaretMarkAndSelection)
{
    TestFont font;
    RecordingSink sink = Layout(font, 10, 0, "ab|cd");
    const auto& batch = sink.batches[0];
    ASSERT_EQ(batch.positions.size(), 5u);
    EXPECT_NEAR(QuadLeft(batch.positions[2]), 26.0f - 5.0f, 1e-3) << "centred on the pen";
    EXPECT_NEAR(QuadLeft(batch.positions[3]), 26.0f, 1e-3) << "the pen does not move";
    // The third value is the caret's quad index, or -1 without a caret; the first two are the
    // selected range.
    EXPECT_EQ(batch.selection, (std::vector<float>{-1, -1, 2, 0}));

    // The caret takes quad 1, ahead of the selection, so 3 and 4 move up to 4 and 5. A caret
    // behind the range leaves it alone, and reversed ends are swapped.
    RecordingSink selected = Layout(font, 10, 0, "a|bcd", 0, 3, 4);
    EXPECT_EQ(selected.batches[0].selection, (std::vector<float>{4, 5, 1, 0}));
    RecordingSink after = Layout(font, 10, 0, "abc|d", 0, 1, 2);
    EXPECT_EQ(after.batches[0].selection, (std::vector<float>{1, 2, 3, 0}));
    RecordingSink swapped = Layout(font, 10, 0, "abcd", 0, 5, 2);
    EXPECT_EQ(swapped.batches[0].selection, (std::vector<float>{2, 5, -1, 0}));
}

TEST(FontLayout, SpacesAreEmptyQuadsAndOtherCharactersNothing)
{
    TestFont font;
    // The literal is split because a hex escape would otherwise take in the c as another digit.
    // The tab and 0x80 give neither quad nor advance, so c stands at 10 + 3 * 8 = 34.
    RecordingSink sink = Layout(font, 10, 0, "a b\t\x80" "c");
    const auto& batch = sink.batches[0];
    ASSERT_EQ(batch.positions.size(), 4u);
    EXPECT_EQ(batch.texCoords[1], (std::vector<float>{0, 0, 0, 0}));
    EXPECT_NEAR(QuadTop(batch.positions[1]), -1.0f, 1e-3) << "the side trim raises a space";
    EXPECT_NEAR(QuadLeft(batch.positions[3]), 34.0f, 1e-3);
    EXPECT_TRUE(Layout(font, 0, 0, "").batches.empty());
    EXPECT_TRUE(Layout(font, 0, 0, nullptr).batches.empty());
}

TEST(FontLayout, Text3DIsCentredInWorldUnitsOf30Pixels)
{
    TestFont font;
    RecordingSink sink;
    font.LayoutText3D("a b\nc", sink);
    ASSERT_EQ(sink.batches.size(), 1u);
    const auto& batch = sink.batches[0];
    ASSERT_EQ(batch.positions.size(), 3u) << "spaces advance without a quad";
    // The centring extent counts 8 pixels per character, 24 for "a b", and two lines of 16. The
    // pen then steps by the full cell width of 10, which puts b 20 pixels along.
    const float startX = -24.0f / 30.0f * 0.5f;
    const float startY = -32.0f / 30.0f * 0.5f;
    EXPECT_EQ(batch.positions[0], (std::vector<float>{startX, startY, 10 / 30.0f, 16 / 30.0f}));
    EXPECT_FLOAT_EQ(batch.positions[1][0], startX + 20 / 30.0f) << "cell widths, no side trim";
    EXPECT_FLOAT_EQ(batch.positions[2][0], startX);
    EXPECT_FLOAT_EQ(batch.positions[2][1], startY - 16 / 30.0f);
    EXPECT_EQ(batch.selection, (std::vector<float>{-1, -1, -1, 0}));

    RecordingSink many;
    font.LayoutText3D(std::string(250, 'a').c_str(), many);
    ASSERT_EQ(many.batches.size(), 3u);
    EXPECT_EQ(many.batches[2].positions.size(), 50u) << "batches of 100 in 3D";
}

TEST(FontLayout, QuadVerticesAndColours)
{
    std::vector<float> vertices(FontVertexCount * 3);
    WriteFontQuadVertices(reinterpret_cast<float(*)[3]>(vertices.data()));
    // A vertex is a corner of the unit square plus its quad's number, with six vertices for two
    // triangles. Quad 7 therefore begins at vertex 42, and the final 99 is the number of the last
    // of 100 quads.
    const float quad7[6][3] = {{0, 1, 7}, {1, 1, 7}, {0, 0, 7}, {1, 0, 7}, {0, 0, 7}, {1, 1, 7}};
    for (int v = 0; v < 6; ++v)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(vertices[(7 * 6 + v) * 3 + k], quad7[v][k]);
    EXPECT_EQ(vertices.back(), 99.0f);

    // The packed colour is alpha, red, green, blue from the top byte; the result is ordered red,
    // green, blue, alpha. Time 0 is a case of its own: the cursor keeps the text colour, though
    // sin(0) would black it out.
    FontColours steady = FontColoursFor(0x80FF4000u, 0);
    EXPECT_FLOAT_EQ(steady.color[0], 1.0f);
    EXPECT_FLOAT_EQ(steady.color[1], 64 / 255.0f);
    EXPECT_FLOAT_EQ(steady.color[2], 0.0f);
    EXPECT_FLOAT_EQ(steady.color[3], 128 / 255.0f);
    EXPECT_FLOAT_EQ(steady.cursorColor[1], steady.color[1]);
    EXPECT_FLOAT_EQ(steady.selectionColor[3], 0.3f);
    FontColours blinking = FontColoursFor(0xFFFFFFFFu, 1000);
    // Time 1000 gives an angle of 4 radians, and the absolute sine, about 0.757, scales the alpha
    // as well as the colour.
    EXPECT_FLOAT_EQ(blinking.cursorColor[0], std::fabs(std::sin(4.0f)));
    EXPECT_FLOAT_EQ(blinking.cursorColor[3], std::fabs(std::sin(4.0f)));
}
