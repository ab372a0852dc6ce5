// Switches, scroll bars and gauges driven by scripted mouse frames and
// values.
#include "render/font/font_test_support.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/switch.h"
#include "ui/widgets/text_list.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Feeds switches, scroll bars and gauges one mouse frame or value at a time and checks the answer,
// the state and the rectangles after each. The order of the frames matters: a switch stays latched
// from a press to the release, and a scroll handle is grabbed only if it was hovered before the
// press. Scroll bars keep their drag in state reached through SharedScrollBarDrag, so the fixture
// resets it. Gauges work from value and maximum, and their rectangles follow once UpdateFromValue
// is called.
const int32_t SwitchTextures[4] = {0, 1, 2, 3};

// The switch is declared last and so destroyed first, while the log and the builder it was given
// still exist.
struct SwitchTest : ::testing::Test {
    SwitchTest()
    {
        toggle = new RecordingAction(log, "toggle");
        piece.InitSwitch(toggle, nullptr, "Check", MakeRect(10, 10, 30, 30), MakeRect(10, 10, 30, 30),
                         SwitchTextures, &builder, 5, 6, false);
    }
    std::vector<std::string> log;
    RecordingAction* toggle = nullptr;
    RecordingRectBuilder builder;
    DXSwitch piece;
};

// Frames: the mouse over the switch and the left button's state.
TEST_F(SwitchTest, OnePressFlipsOnceUntilARelease)
{
    EXPECT_EQ(1, piece.visible);
    EXPECT_EQ(0, piece.keepOnScreen);
    // The state combines hover and on: 1 is hovered and off, 3 hovered and on, and leaving turns 3
    // into 2. Runs counts log entries and not flips; one flip logs both Run and Source, so two
    // flips make 4.
    struct Frame {
        int32_t left;
        int32_t answer;
        int32_t state;
        size_t runs;
    };
    const Frame frames[] = {
        {MouseUp, 1, 1, 0},        // hovered
        {MousePressed, 1, 3, 2},   // flips on, latched, toggle Run + Source
        {MouseHeld, 1, 3, 2},
        {MouseHeld, 1, 3, 2},
        {MouseReleased, 2, 3, 2},  // the latch opens
        {MouseUp, 1, 3, 2},
        {MousePressed, 1, 1, 4},   // flips off
        {MouseReleased, 2, 1, 4},
    };
    for (const Frame& f : frames) {
        EXPECT_EQ(f.answer, piece.HandleInput(MouseAt(20, 20, f.left))) << f.left;
        EXPECT_EQ(f.state, piece.state);
        EXPECT_EQ(f.runs, log.size());
    }
    ASSERT_NE(toggle->lastSource, nullptr);
    EXPECT_EQ(5, static_cast<int32_t*>(toggle->lastSource)[0]) << "the switch's values are the source";
    EXPECT_EQ(6, static_cast<int32_t*>(toggle->lastSource)[1]);
    // The state is set by hand to hovered and on; x = 40 then lies past the switch's right edge at
    // 30.
    piece.state = 3;
    EXPECT_EQ(0, piece.HandleInput(MouseAt(40, 20)));
    EXPECT_EQ(2, piece.state) << "leaving keeps it on";
    EXPECT_TRUE(piece.IsOn());
    piece.disabled = 1;
    EXPECT_EQ(0, piece.HandleInput(MouseAt(20, 20, MousePressed)));
}

// A right click logs Run without a Source and leaves the state alone. In radio mode a left press
// still runs the toggle action with its source, but the switch does not change its own state.
TEST_F(SwitchTest, ARightClickRunsOnlyItsActionAndRadioSwitchesDoNotFlip)
{
    piece.rightClickAction = new RecordingAction(log, "right");
    piece.HandleInput(MouseAt(20, 20));
    EXPECT_EQ(1, piece.HandleInput(MouseAt(20, 20, MouseUp, MousePressed)));
    EXPECT_EQ((std::vector<std::string>{"right.Run"}), log);
    EXPECT_EQ(1, piece.state);

    log.clear();
    piece.radioMode = 1;
    EXPECT_EQ(1, piece.HandleInput(MouseAt(20, 20, MousePressed)));
    EXPECT_EQ(1, piece.state) << "the action decides";
    EXPECT_EQ((std::vector<std::string>{"toggle.Run", "toggle.Source"}), log);
    // The right button goes down in this frame while the left is held, and its action must not run
    // either.
    EXPECT_EQ(1, piece.HandleInput(MouseAt(20, 20, MouseHeld, MousePressed))) << "latched: no second run";
    EXPECT_EQ(2u, log.size());
}

// A list of 30 rows with 10 shown; a track from 100 to 200.
struct ScrollBarTest : ::testing::Test {
    // With 30 rows and 10 shown, the first visible row can range from 0 to 20; the handle's top
    // covers the track from 100 to 200 over that range.
    ScrollBarTest()
    {
        list.Init(40, 10, 1, 0.0f, 0.0f, 200.0f, 16.0f, &font, 0xFFFFFFFFu, false, false, true);
        for (int32_t i = 0; i < 30; ++i)
            list.AddLine(std::to_string(i).c_str(), 0, i, 0, 0);
        // Scrolling up until the list refuses puts row 0 first, wherever adding the lines left it.
        while (list.ScrollUp()) {
        }
        const int32_t textures[3] = {0, 1, 2};
        bar.InitScrollBar("Scroll", &list, MakeRect(100, 300, 120, 316), MakeRect(100, 300, 120, 316), &builder,
                          textures, 100.0f, 200.0f);
        // The drag is not a member of the bar, so one left running by an earlier test would
        // otherwise carry over into this one.
        SharedScrollBarDrag() = ScrollBarDrag();
    }
    TestFont font;
    DXTextList list;
    RecordingRectBuilder builder;
    DXScrollBar bar;
};

TEST_F(ScrollBarTest, DraggingTheHandleHalfwayScrollsToRowTen)
{
    EXPECT_EQ(0, bar.everythingFits);
    // This hover frame is needed before the press; near the end of the test the same press without
    // it is refused.
    EXPECT_EQ(1, bar.HandleInput(MouseAt(305, 105)));
    EXPECT_EQ(2, bar.HandleInput(MouseAt(305, 105, MousePressed)));
    EXPECT_EQ(1, SharedScrollBarDrag().dragging);
    // The grab point is kept relative to the handle's top, 105 - 100 = 5, so the handle does not
    // jump under the mouse. At y = 155 the top becomes 150, half of the track, and half of the 20
    // scrollable rows is row 10.
    EXPECT_FLOAT_EQ(5.0f, SharedScrollBarDrag().offsetY);
    // Off the handle while held: the drag goes on.
    EXPECT_EQ(2, bar.HandleInput(MouseAt(340, 155, MouseHeld)));
    EXPECT_FLOAT_EQ(150.0f, bar.hitRect.top);
    EXPECT_EQ(10, list.firstVisibleRow);
    // Past the end: the handle stops at the track's end, the list at its last row.
    EXPECT_EQ(2, bar.HandleInput(MouseAt(340, 400, MouseHeld)));
    // The mouse asks for 400 - 5 = 395, which is limited to the track's end. At y = 0 the wish is
    // -5, limited to the start.
    EXPECT_FLOAT_EQ(200.0f, bar.hitRect.top);
    EXPECT_EQ(20, list.firstVisibleRow);
    EXPECT_EQ(2, bar.HandleInput(MouseAt(340, 0, MouseHeld)));
    EXPECT_FLOAT_EQ(100.0f, bar.hitRect.top);
    EXPECT_EQ(0, list.firstVisibleRow);
    // The release ends the drag, and the answer is 0 because the mouse is no longer over the
    // handle.
    EXPECT_EQ(0, bar.HandleInput(MouseAt(340, 0, MouseUp)));
    EXPECT_EQ(0, SharedScrollBarDrag().dragging);

    // A press that starts beside the handle does not grab it.
    EXPECT_EQ(0, bar.HandleInput(MouseAt(305, 105, MousePressed)));

    // The list moves the handle back.
    for (int32_t i = 0; i < 5; ++i)
        list.ScrollDown();
    // Scrolled by 5 of 20 rows, the handle belongs at 100 + 100 * 5 / 20 = 125.
    bar.SyncToList();
    EXPECT_FLOAT_EQ(125.0f, bar.hitRect.top);
}

TEST_F(ScrollBarTest, AListThatFitsHidesTheHandle)
{
    DXTextList small;
    small.Init(40, 10, 1, 0.0f, 0.0f, 200.0f, 16.0f, &font, 0xFFFFFFFFu, false, false, true);
    small.AddLine("one", 0, 0, 0, 0);
    bar.list = &small;
    // After the list is exchanged, SyncToList works out anew whether everything fits; one row in a
    // window of ten does, and the bar then ignores the mouse even over the handle.
    bar.SyncToList();
    EXPECT_EQ(1, bar.everythingFits);
    EXPECT_EQ(0, bar.HandleInput(MouseAt(305, 105, MousePressed)));
    EXPECT_EQ(0, bar.state);

    // A window moving moves the track too.
    bar.MoveHandle(3.0f, 7.0f, false);
    // This vertical track takes just the 7 of the move; the 3 across does not enter its start or
    // end.
    EXPECT_FLOAT_EQ(107.0f, bar.trackStart);
    EXPECT_FLOAT_EQ(207.0f, bar.trackEnd);
}

// A horizontal gauge 100 wide and 10 high at (L 50, T 20).
struct GaugeTest : ::testing::Test {
    GaugeTest()
    {
        // The outer rectangle surrounds the inner one by 2 pixels. The inner one, 100 by 10, sets
        // the length the value is spread over, which makes one percent one pixel.
        gauge.InitSlider("Health", MakeRect(18, 48, 32, 152), MakeRect(20, 50, 30, 150), 0, 1, 2, 3, &builder,
                         &font, true, false);
        gauge.maximum = 100.0f;
    }
    TestFont font;
    RecordingRectBuilder builder;
    DXSliderFixed gauge;
};

TEST_F(GaugeTest, FillAndCapFollowTheValue)
{
    EXPECT_EQ(100, gauge.length);
    EXPECT_EQ(10, gauge.capSize);
    // The bar stops 10 pixels, one cap, before the inner right edge at 150, and the cap's base
    // takes over there, using the outer rectangle's top.
    EXPECT_FLOAT_EQ(140.0f, gauge.barRect.right);
    EXPECT_FLOAT_EQ(140.0f, gauge.capBaseRect.left);
    EXPECT_FLOAT_EQ(18.0f, gauge.capBaseRect.top);
    // The cap covers the last 10 pixels of the filled length and the fill ends where the cap
    // begins. At 50 of 100 the filled length ends at x = 100, so the cap runs from 90 to 100. At 5
    // it would start at 45 and is clipped to 50, which leaves no fill.
    struct Case {
        int32_t value;
        float maximum;
        float capLeft, capRight, fillRight;
    };
    const Case cases[] = {
        {50, 100.0f, 90.0f, 100.0f, 90.0f},
        {5, 100.0f, 50.0f, 55.0f, 50.0f},     // the cap clipped at the start, no fill
        {100, 100.0f, 140.0f, 150.0f, 140.0f},
        {0, 100.0f, 50.0f, 50.0f, 50.0f},
        {30, 60.0f, 90.0f, 100.0f, 90.0f},
        {7, 10.0f, 110.0f, 120.0f, 110.0f},   // 0.7 as a float, times 100: 70, never 69
        {50, 0.0f, 50.0f, 50.0f, 50.0f},      // no maximum: empty, never NaN
        {50, -4.0f, 50.0f, 50.0f, 50.0f},
        {50, NAN, 50.0f, 50.0f, 50.0f},
    };
    for (const Case& c : cases) {
        gauge.value = c.value;
        gauge.maximum = c.maximum;
        gauge.UpdateFromValue();
        EXPECT_FLOAT_EQ(c.capLeft, gauge.capRect.left) << c.value << " of " << c.maximum;
        EXPECT_FLOAT_EQ(c.capRight, gauge.capRect.right) << c.value << " of " << c.maximum;
        EXPECT_FLOAT_EQ(50.0f, gauge.fillRect.left);
        EXPECT_FLOAT_EQ(c.fillRight, gauge.fillRect.right) << c.value << " of " << c.maximum;
        float colour[4];
        // Mode 3 derives its colour from the fraction, so the rows with a zero, negative or NaN
        // maximum would show a bad division here as a channel that is not finite.
        gauge.colourMode = 3;
        gauge.ModeColour(colour);
        for (float channel : colour)
            EXPECT_TRUE(std::isfinite(channel));
        gauge.colourMode = 0;
    }

    // Vertical: the fill grows from the bottom.
    DXSliderFixed vertical;
    vertical.InitSlider("Tall", MakeRect(0, 0, 100, 10), MakeRect(0, 0, 100, 10), 0, 1, 2, 3, &builder, &font,
                        false, false);
    vertical.maximum = 100.0f;
    vertical.value = 50;
    vertical.UpdateFromValue();
    // Half full means the lower half, 50 to 100, with the cap on top of it from 50 to 60 and the
    // fill below.
    EXPECT_FLOAT_EQ(50.0f, vertical.capRect.top);
    EXPECT_FLOAT_EQ(60.0f, vertical.capRect.bottom);
    EXPECT_FLOAT_EQ(60.0f, vertical.fillRect.top);
    EXPECT_FLOAT_EQ(100.0f, vertical.fillRect.bottom);
}

// Mode 3 runs from red when empty to green when full; at the half both channels are 0.7071, the
// square root of 0.5, and not 0.5. Mode 1 is green at the half and red when full. Mode 0 returns
// the gauge's tint.
TEST_F(GaugeTest, ColourModesFollowTheFraction)
{
    struct Case {
        int32_t mode;
        int32_t value;
        float r, g, b;
    };
    const Case cases[] = {
        {3, 50, 0.7071f, 0.7071f, 0.0f}, {3, 100, 0.0f, 1.0f, 0.0f}, {3, 0, 1.0f, 0.0f, 0.0f},
        {1, 50, 0.0f, 1.0f, 0.0f},       {1, 100, 1.0f, 0.0f, 0.0f}, {2, 50, 0.0f, 0.0f, 1.0f},
        {4, 50, 1.0f, 0.9f, 0.9f},       {0, 50, 0.25f, 0.5f, 0.75f},
    };
    gauge.tint[0] = 0.25f;
    gauge.tint[1] = 0.5f;
    gauge.tint[2] = 0.75f;
    for (const Case& c : cases) {
        gauge.colourMode = c.mode;
        gauge.value = c.value;
        float colour[4];
        // ModeColour works out the fraction itself, so UpdateFromValue is not needed after a new
        // value. The fourth channel is not compared.
        gauge.ModeColour(colour);
        EXPECT_NEAR(c.r, colour[0], 1e-4) << c.mode << " " << c.value;
        EXPECT_NEAR(c.g, colour[1], 1e-4) << c.mode << " " << c.value;
        EXPECT_NEAR(c.b, colour[2], 1e-4) << c.mode << " " << c.value;
    }
}

// In mode 0 the text up to the blank is kept and the rest replaced; "Health" has no blank, so
// nothing of it survives. A second number other than 0 shows the pair instead of the percentage,
// with 42.9 cut to 42. Mode 1 ignores showValueText and picks a word: 59 percent is still
// "indifferent", while 60 is "like" and 80 "love". Without a maximum the fraction counts as 0,
// hence "hate".
TEST_F(GaugeTest, ValueTextsArePercentNumbersOrRelationWords)
{
    struct Case {
        const char* before;
        int32_t textMode;
        uint8_t show;
        int32_t value;
        float maximum;
        float first, second;
        bool shown;
        const char* text;
    };
    const Case cases[] = {
        {"Health 10%", 0, 1, 30, 60.0f, 0.0f, 0.0f, true, "Health 50%"},
        {"Health", 0, 1, 30, 60.0f, 0.0f, 0.0f, true, " 50%"},
        {"Health x", 0, 1, 30, 60.0f, 42.9f, 100.0f, true, "Health 42 | 100"},
        {"Health x", 0, 1, 7, 10.0f, 0.0f, 0.0f, true, "Health 70%"},
        {"Health x", 0, 1, 30, 0.0f, 0.0f, 0.0f, true, "Health 30"},  // no maximum: the plain value
        {"Health x", 0, 0, 30, 60.0f, 0.0f, 0.0f, false, "Health x"},
        {"", 1, 0, 60, 100.0f, 0.0f, 0.0f, true, "like"},
        {"", 1, 0, 80, 100.0f, 0.0f, 0.0f, true, "love"},
        {"", 1, 0, 19, 100.0f, 0.0f, 0.0f, true, "hate"},
        {"", 1, 0, 39, 100.0f, 0.0f, 0.0f, true, "dislike"},
        {"", 1, 0, 59, 100.0f, 0.0f, 0.0f, true, "indifferent"},
        {"", 1, 0, 60, 0.0f, 0.0f, 0.0f, true, "hate"},
    };
    for (const Case& c : cases) {
        gauge.subText.text = c.before;
        gauge.textMode = c.textMode;
        gauge.showValueText = c.show;
        gauge.value = c.value;
        gauge.maximum = c.maximum;
        gauge.firstNumber = c.first;
        gauge.secondNumber = c.second;
        EXPECT_EQ(c.shown, gauge.UpdateValueText()) << c.before << " " << c.value;
        EXPECT_STREQ(c.text, gauge.subText.text.c_str()) << c.before << " " << c.value;
    }
    // Rebuilt from its own text it stays the same.
    gauge.subText.text = "Health 50%";
    gauge.textMode = 0;
    gauge.showValueText = 1;
    gauge.value = 30;
    gauge.maximum = 60.0f;
    // Cleared because the last table row's setting must not turn the percentage into a pair.
    gauge.secondNumber = 0.0f;
    gauge.UpdateValueText();
    EXPECT_STREQ("Health 50%", gauge.subText.text.c_str());
}

TEST_F(GaugeTest, AHideWhenEmptyGaugeComesBackWithAValue)
{
    gauge.hideWhenEmpty = 1;
    gauge.value = 0;
    // A hover is set beforehand to show that hiding the gauge also clears its state.
    gauge.state = 1;
    gauge.UpdateFromValue();
    EXPECT_EQ(0, gauge.visible);
    EXPECT_EQ(0, gauge.state);
    EXPECT_EQ(0, gauge.HitTest(MouseAt(60, 25))) << "no hover while hidden";
    gauge.value = 3;
    // The new value alone does not bring the gauge back; visibility is decided again in
    // UpdateFromValue.
    gauge.UpdateFromValue();
    EXPECT_EQ(1, gauge.visible);
}

} // namespace
