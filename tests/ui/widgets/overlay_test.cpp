// Overlays: the quads asked of the rectangle builder, hit tests, moving with
// screen clamping, and the placing of the main, third and sub texts.
#include "render/font/font_test_support.h"
#include "ui/widgets/overlay.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks an overlay through what it hands to two recorders, one for the quads it requests and one
// for the text lines it draws. The shared rectangle is given as top, left, bottom, right, so it is
// 200 wide and 40 high with its centre at (150, 120), and most expected numbers derive from it.
// Init requests the first quad, and later changes of the draw rectangle request further ones,
// which the tests read from the back of the builder's list. The hit rectangle is kept apart from
// the draw rectangle, and several tests rely on the two differing.
const DXRect kRect = MakeRect(100.0f, 50.0f, 140.0f, 250.0f);

struct OverlayTest : ::testing::Test {
    // Init runs in SetUp and not in a constructor because a fatal gtest assertion needs a function
    // that returns void. It leaves one quad in the builder before a test body starts.
    void SetUp() override { ASSERT_TRUE(overlay.Init("panel_br", kRect, kRect, &builder, 3, true, 0)); }
    RecordingRectBuilder builder;
    DXOverlay overlay;
    TestFont font;
};

TEST_F(OverlayTest, InitMakesTheQuadFromTheDrawRectangleAndShowsIt)
{
    EXPECT_STREQ("panel_br", overlay.name.c_str());
    EXPECT_EQ(1, overlay.visible);
    EXPECT_EQ(3, overlay.textureIndex);
    ASSERT_EQ(1u, builder.quads.size());
    const RecordingRectBuilder::Quad& quad = builder.quads[0];
    EXPECT_FALSE(quad.offset);
    EXPECT_EQ(0.0f, quad.tileSize);
    EXPECT_TRUE(quad.sizeRelative) << "a tile repeats from the quad's own corner";
    EXPECT_EQ(100.0f, quad.top);
    EXPECT_EQ(250.0f, quad.right);
    // The values fit a screen centre at (320, 240): 150 - 320 = -170 across, and 240 - 120 = 120
    // upwards.
    EXPECT_EQ(-170.0f, overlay.centreOffset.x);
    EXPECT_EQ(120.0f, overlay.centreOffset.y) << "y up from the screen centre";

    // Without a rectangle builder Init must fail before it changes anything, so the texture index
    // stays -1 and the name empty.
    DXOverlay bare;
    EXPECT_FALSE(bare.Init("x", kRect, kRect, nullptr, 3, true, 0));
    EXPECT_EQ(0, bare.visible);
    EXPECT_EQ(-1, bare.textureIndex);
    EXPECT_TRUE(bare.name.IsEmpty());

    // The name passed in is the overlay's own string, so Init must not clear its name before it
    // has read the argument.
    EXPECT_TRUE(overlay.Init(overlay.name, kRect, kRect, &builder, 4, false, 32)) << "its own name";
    EXPECT_STREQ("panel_br", overlay.name.c_str());
    EXPECT_EQ(32.0f, builder.quads.back().tileSize);
    EXPECT_TRUE(overlay.Init(nullptr, kRect, kRect, &builder, 4, false, 32));
    EXPECT_TRUE(overlay.name.IsEmpty());
}

TEST_F(OverlayTest, AnAtlasQuadIsCutFromTheTextureAndItsCentreMovesWithIt)
{
    overlay.atlasX = 32;
    overlay.atlasY = 64;
    overlay.atlasSize = 256;
    // The atlas fields take effect when the next quad is built, so SetRect is called with
    // unchanged coordinates to force one. The centre shifts by the atlas corner: -170 - 32 = -202
    // and 120 - 64 = 56.
    overlay.SetRect(100.0f, 50.0f, 140.0f, 250.0f);
    const RecordingRectBuilder::Quad& quad = builder.quads.back();
    EXPECT_TRUE(quad.offset);
    EXPECT_EQ(32.0f, quad.atlasX);
    EXPECT_EQ(64.0f, quad.atlasY);
    EXPECT_EQ(256.0f, quad.tileSize);
    EXPECT_EQ(-202.0f, overlay.centreOffset.x);
    EXPECT_EQ(56.0f, overlay.centreOffset.y);
}

// Right and bottom edges lie outside, so pieces that touch never both claim a pixel: x = 249 hits
// and x = 250 misses.
TEST_F(OverlayTest, HitTestTakesTheLeftAndTopEdgesOnly)
{
    struct Case {
        int32_t x;
        int32_t y;
        int32_t state;
    } cases[] = {{50, 100, 1}, {249, 139, 1}, {250, 120, 0}, {150, 140, 0}, {49, 120, 0}, {150, 99, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.state, overlay.HitTest(MouseAt(c.x, c.y))) << c.x << "," << c.y;
    overlay.state = 2;
    overlay.visible = 0;
    EXPECT_EQ(0, overlay.HitTest(MouseAt(60, 110)));
    EXPECT_EQ(2, overlay.state) << "an invisible overlay keeps its state";
}

// Move takes its distances by reference and writes back what was really moved, so a caller can
// shift other things by the same amount. Asking for 500 to the right stops at 640 - 250 = 390. A
// hit rectangle 700 wide cannot fit in 640; its right edge is brought to the screen edge, which
// puts the left one at -60.
TEST_F(OverlayTest, MovingKeepsTheHitRectangleOnTheScreenAndReportsTheRealMove)
{
    struct Case {
        const char* what;
        bool keep;
        DXRect hit;
        float dx, dy;
        float movedX, movedY;
    } cases[] = {
        {"past the right edge", true, kRect, 500.0f, 0.0f, 390.0f, 0.0f},
        {"past the left edge", true, kRect, -100.0f, 0.0f, -50.0f, 0.0f},
        {"past the bottom", true, kRect, 0.0f, 400.0f, 0.0f, 340.0f},
        {"past the top", true, kRect, 10.0f, -150.0f, 10.0f, -100.0f},
        {"free", false, kRect, 500.0f, 400.0f, 500.0f, 400.0f},
        {"wider than the screen", true, MakeRect(0.0f, 0.0f, 40.0f, 700.0f), 0.0f, 0.0f, -60.0f, 0.0f},
    };
    for (const Case& c : cases) {
        DXOverlay piece;
        ASSERT_TRUE(piece.Init("piece", kRect, c.hit, &builder, 0, c.keep, 0));
        // Counted after Init, which has already added a quad for this piece.
        const size_t quads = builder.quads.size();
        float dx = c.dx;
        float dy = c.dy;
        piece.Move(dx, dy, 640, 480);
        EXPECT_EQ(c.movedX, dx) << c.what;
        EXPECT_EQ(c.movedY, dy) << c.what;
        EXPECT_EQ(kRect.left + c.movedX, piece.drawRect.left) << c.what;
        EXPECT_EQ(kRect.top + c.movedY, piece.drawRect.top) << c.what;
        EXPECT_EQ(c.hit.right + c.movedX, piece.hitRect.right) << c.what;
        EXPECT_EQ(quads + 1, builder.quads.size()) << c.what << ": one new quad";
        EXPECT_EQ(piece.drawRect.left, builder.quads.back().left) << c.what;
    }

    DXRect below = MakeRect(400.0f, -20.0f, 490.0f, 80.0f);
    float dx = 0.0f;
    float dy = 0.0f;
    // The limits go in as top, bottom, left, right. The rectangle itself is changed and the
    // correction is added to the distances: 20 to bring the left edge from -20 to 0, and -10 to
    // bring the bottom from 490 to 480.
    ClampRectToScreen(below, 0.0f, 480.0f, 0.0f, 640.0f, &dx, &dy);
    EXPECT_EQ(20.0f, dx);
    EXPECT_EQ(-10.0f, dy);
    EXPECT_EQ(0.0f, below.left);
    EXPECT_EQ(480.0f, below.bottom);
}

// The draw rectangle takes all four coordinates, but the hit rectangle takes only the new top-left
// corner and keeps its 40 by 20 size: 20 + 40 = 60 and 10 + 20 = 30.
TEST_F(OverlayTest, SetPositionMovesTheHitRectangleToTheNewCorner)
{
    overlay.hitRect = MakeRect(100.0f, 50.0f, 120.0f, 90.0f);
    overlay.SetPosition(10.0f, 20.0f, 60.0f, 220.0f);
    EXPECT_EQ(20.0f, overlay.hitRect.left);
    EXPECT_EQ(10.0f, overlay.hitRect.top);
    EXPECT_EQ(60.0f, overlay.hitRect.right) << "size kept";
    EXPECT_EQ(30.0f, overlay.hitRect.bottom);
    EXPECT_EQ(220.0f, builder.quads.back().right);
    const DXRect hit = overlay.hitRect;
    overlay.SetRect(0.0f, 0.0f, 5.0f, 5.0f);
    EXPECT_EQ(hit.left, overlay.hitRect.left) << "SetRect leaves the hit rectangle";
}

TEST_F(OverlayTest, TextsAreCutAt1023Characters)
{
    const std::string longText(2000, 'x');
    overlay.SetText(longText.c_str());
    EXPECT_EQ(1023, overlay.mainText.text.Length());
    EXPECT_EQ(1, overlay.mainText.enabled);
    EXPECT_EQ(1, overlay.mainText.centred);
    // A null text is accepted and empties the string.
    overlay.SetText(nullptr);
    EXPECT_TRUE(overlay.mainText.text.IsEmpty());
    overlay.SetSubText("12", SubTextRight);
    EXPECT_EQ(SubTextRight, overlay.subTextPlacement);
    EXPECT_EQ(1, overlay.subText.enabled);
}

TEST_F(OverlayTest, TheMainTextSitsInTheMiddleAndAPressedPieceLowersIt)
{
    RecordingTextSink sink;
    overlay.CenterText(&font, sink);
    EXPECT_TRUE(sink.lines.empty()) << "no text enabled";

    overlay.SetText("OK");
    // Half the scaled line height is taken off the centre: 120 - 16 * 1.3333 / 2 is about 109.33.
    // State 3 adds one pixel to that.
    const float y = 120.0f - 16.0f * 1.3333f / 2.0f;
    overlay.CenterText(&font, sink);
    overlay.state = 3;
    overlay.CenterText(&font, sink);
    ASSERT_EQ(2u, sink.lines.size());
    EXPECT_EQ(150.0f, sink.lines[0].x);
    EXPECT_FLOAT_EQ(y, sink.lines[0].y);
    EXPECT_EQ(1u, sink.lines[0].flags) << "centred on x";
    EXPECT_FLOAT_EQ(y + 1.0f, sink.lines[1].y);
    EXPECT_EQ(&font, overlay.mainText.font);
    // The text rectangle starts at the centre x, 150, and adds the piece's width of 200.
    EXPECT_EQ(350.0f, overlay.mainText.rect.right) << "as wide as the piece";

    // Wider than the piece: wrapped within its width.
    overlay.SetText("aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb cc");
    sink.lines.clear();
    overlay.CenterText(&font, sink);
    EXPECT_EQ((std::vector<std::string>{"aaaaaaaaaaaaaaaaaaaa", " bbbbbbbbbbbbbbbbbbbb cc"}), sink.Texts());

    // The third text, with its own font, is drawn in place of the main one.
    overlay.thirdText = overlay.mainText;
    // The copied text brings along the enabled flag and the font that CenterText stored in the
    // main text, so the third text can be drawn at once.
    overlay.thirdText.text = "3 / 5";
    sink.lines.clear();
    overlay.CenterText(&font, sink);
    EXPECT_EQ((std::vector<std::string>{"3 / 5"}), sink.Texts());
    // The third text does not depend on the main one being enabled.
    overlay.mainText.enabled = 0;
    sink.lines.clear();
    overlay.CenterText(&font, sink);
    EXPECT_EQ((std::vector<std::string>{"3 / 5"}), sink.Texts());
    sink.lines.clear();
    overlay.CenterText(nullptr, sink);
    EXPECT_TRUE(sink.lines.empty());
}

// Offsets are measured from the piece's edges: placement 3 is 8 right of the left edge and 4 below
// the top, 4 mirrors it from the right edge with flag 16, 7 lies 12 above the piece and 9 lies 4
// past its right edge. Unknown placements such as 42 fall back to the middle, like 0.
TEST_F(OverlayTest, TheSubTextIsPlacedOnOneLineByItsPlacement)
{
    struct Case {
        int32_t placement;
        float x;
        float y;
        uint32_t flags;
    } cases[] = {
        {1, 150, 104, 1},  {2, 150, 122, 1},  {3, 58, 104, 0},   {4, 242, 104, 16}, {5, 58, 122, 0},
        {6, 242, 122, 16}, {7, 150, 88, 1},   {8, 150, 142, 1},  {9, 254, 104, 0},  {10, 256, 102, 0},
        {0, 150, 110, 1},  {42, 150, 110, 1},
    };
    for (const Case& c : cases) {
        // These 31 glyphs need 248 pixels, more than the piece's 200, yet must stay on one line.
        overlay.SetSubText("a long count that would not fit", c.placement);
        RecordingTextSink sink;
        overlay.PlaceText(&font, false, sink);
        ASSERT_EQ(1u, sink.lines.size()) << c.placement;
        EXPECT_EQ(c.x, sink.lines[0].x) << c.placement;
        EXPECT_EQ(c.y, sink.lines[0].y) << c.placement;
        EXPECT_EQ(c.flags, sink.lines[0].flags) << c.placement;
    }
    overlay.subText.enabled = 0;
    RecordingTextSink quiet;
    overlay.PlaceText(&font, false, quiet);
    EXPECT_TRUE(quiet.lines.empty());
    // The second argument draws the sub text even though it is disabled.
    overlay.PlaceText(&font, true, quiet);
    EXPECT_EQ(1u, quiet.lines.size()) << "forced";
}

} // namespace
