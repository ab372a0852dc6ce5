// The emote bar (window 120): the 48 emotes with their typed names, button
// textures and whether they may start while moving; the pages and their
// wrap; the two orientations; the pieces the builder adds.
#include "ui/engine_interface_fixture.h"

#include "actions/timed/animation_classes.h"
#include "data/game_data.h"
#include "panels/hud/social/emote_actions.h"
#include "panels/hud/social/emote_bar_rules.h"
#include "ui/widgets/button.h"
#include "ui/widgets/switch.h"

#include <string>
#include <vector>

namespace {

// One expected row per emote. The row's position carries the emote's number: index n - 1 holds
// emote n, whose animation is 4000 + n, so "lol" at index 19 is emote 20 and animation 4020.
// Moving a row changes what is expected of it and of the rows it passes.
struct EmoteTableRow {
    // Text handed to FindEmote as the player would type it, without the slash.
    const char* typed;
    const char* texture;
    // Compared directly with the result of IsEmoteAnimationBlocking for a second argument of 0:
    // true for "wave", false for "begHands".
    bool whileMoving;
};

// Emotes 1 to 48 in order.
const EmoteTableRow EmoteTable[48] = {
    {"wave", "emote_wave", true},
    {"thumbsUp", "emote_thumbs_up", true},
    {"thumbsDown", "emote_thumbs_down", true},
    {"rockOn", "emote_rock_on", true},
    {"peace", "emote_peace", true},
    {"love", "emote_love", true},
    {"hangLoose", "emote_hang_loose", true},
    {"hangHigh", "emote_hang_loose_high", true},
    {"ok", "emote_ok", true},
    {"fu", "emote_fuck_you", true},
    {"applaud", "emote_applaud", true},
    {"begHands", "emote_beg_hands", false},
    {"begKnees", "emote_beg_knees", false},
    {"bowGentle", "emote_bow_gentle", false},
    {"bowOjigi", "emote_bow_ojigi", false},
    {"bowPraise", "emote_bow_praise", false},
    {"point", "emote_point", true},
    {"ponder", "emote_ponder", false},
    {"kiss", "emote_kiss", false},
    {"lol", "emote_laugh", false},
    {"cry", "emote_cry", false},
    {"cheer", "emote_cheer", false},
    {"salute", "emote_salute", false},
    {"pray", "emote_pray", false},
    {"chicken", "emote_chicken", false},
    {"flex", "emote_flex", false},
    {"shrug", "emote_shrug", true},
    {"stretch", "emote_stretch", false},
    {"yawn", "emote_yawn", false},
    {"shiver", "emote_shiver", false},
    {"roar", "emote_roar", false},
    {"angry", "emote_angry", false},
    {"rockOn!", "emote_rock_on_double", true},
    {"yes", "emote_nod_yes", true},
    {"no", "emote_nod_no", true},
    {"doh", "emote_doh", true},
    {"rude", "emote_vaffonculo", true},
    {"whistle", "emote_whistle", true},
    {"belch", "emote_belch", true},
    {"cat", "emote_cat", false},
    {"gang", "emote_gangsta", false},
    {"fuu", "emote_double_fu", true},
    {"shy", "emote_shy", false},
    {"followMe", "emote_follow_me", false},
    {"comeHere", "emote_come_here", true},
    {"theWave", "emote_the_wave", false},
    {"xWave", "emote_x_wave", false},
    {"wait", "emote_impatient", false},
};

// The buttons 0-95 a window shows.
std::vector<int32_t> ShownEmoteButtons(const DXPanel& w)
{
    // The loop ends before the four arrows at 96 to 99, so the result holds emote buttons alone,
    // in ascending order, ready to compare with EmoteRange.
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < EmoteButtonCount; ++i) {
        if (w.buttons[static_cast<size_t>(i)]->visible != 0)
            shown.push_back(i);
    }
    return shown;
}

std::vector<int32_t> EmoteRange(int32_t first, int32_t last)
{
    // Both ends are included: EmoteRange(40, 47) gives eight indices. A first above last gives an
    // empty list.
    std::vector<int32_t> r;
    for (int32_t i = first; i <= last; ++i)
        r.push_back(i);
    return r;
}

// Gives each test a freshly built, closed bar showing page 1 on a 1024 x 768 screen.
class EmoteBar : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        // The size comes before the build because the bar is placed from the screen's height: the
        // expected top is 768 - 78 = 690.
        renderer.window.Resize(1024, 768);
        // The page belongs to the engine, not to the window, and a build keeps it. It is set
        // before the build so that the builder shows buttons 0 to 19.
        Engine().emotePage = 1;
        ASSERT_TRUE(Engine().BuildEmotesPanel());
    }
    // Looks the window up on each call and dereferences the result unchecked, so window 120 has to
    // exist when a test calls this.
    DXPanel& Window() { return *t.ui.FindPanel(EmotesWindowId); }
};

} // namespace

TEST(EmoteTable, EachEmoteHasItsTypedNameButtonTextureAndMovingRule)
{
    for (int32_t n = 1; n <= EmoteCount; ++n) {
        const EmoteTableRow& row = EmoteTable[n - 1];
        // Starts at 0, which no row expects, so the comparison below passes when FindEmote has
        // written the number itself.
        int32_t animation = 0;
        EXPECT_TRUE(YorvuGameData::FindEmote(row.typed, animation)) << row.typed;
        EXPECT_EQ(animation, 4000 + n) << row.typed;
        YTextShort texture;
        ASSERT_TRUE(EmoteButtonTexture(n, texture)) << n;
        EXPECT_STREQ(texture.c_str(), row.texture) << n;
        EXPECT_EQ(IsEmoteAnimationBlocking(4000 + n, 0), row.whileMoving) << row.typed;
    }
    // Slashes are dropped wherever they stand and case is ignored, then the whole rest must match:
    // "//Wave/" becomes "wave" and gives 4001, while "waves" and "wave hello" miss. The
    // exclamation mark counts, which keeps "rockon!" (4033) apart from "rockOn" (4004).
    const struct {
        const char* typed;
        int32_t animation;
    } lookups[] = {
        {"/wave", 4001}, {"wa/ve", 4001}, {"WAVE", 4001}, {"//Wave/", 4001}, {"rockOn", 4004},
        {"rockon!", 4033}, {"lol", 4020}, {"wave hello", -1}, {"", -1}, {"waves", -1},
    };
    for (const auto& l : lookups) {
        // Starting at 0 also shows that a miss writes -1 rather than leaving the argument as it
        // was.
        int32_t animation = 0;
        EXPECT_EQ(YorvuGameData::FindEmote(l.typed, animation), l.animation != -1) << l.typed;
        EXPECT_EQ(animation, l.animation) << l.typed;
    }
}

TEST(EmotePages, StepsWrapAndEachPageShowsItsTwentyEmotesInEitherOrientation)
{
    // Pages run from 1 to 3 and wrap at both ends: 3 + 1 goes to 1 and 1 - 1 goes to 3. A step of
    // 0 keeps the page.
    const struct {
        int32_t page, step, to;
    } steps[] = {{1, 0, 1}, {1, 1, 2}, {2, 1, 3}, {3, 1, 1}, {1, -1, 3}, {3, -1, 2}, {2, 0, 2}};
    for (const auto& s : steps)
        EXPECT_EQ(StepEmotePage(s.page, s.step), s.to) << s.page << " " << s.step;
    // The first button is (page - 1) * 20, plus 48 for the vertical set: page 2 upright starts at
    // 48 + 20 = 68. Page 3 holds the 8 emotes left over from 48 - 40.
    const struct {
        int32_t page, orientation, first, last;
    } pages[] = {
        {1, EmoteHorizontal, 0, 19},  {2, EmoteHorizontal, 20, 39}, {3, EmoteHorizontal, 40, 47},
        {1, EmoteVertical, 48, 67},   {2, EmoteVertical, 68, 87},   {3, EmoteVertical, 88, 95},
        {2, 7, 20, 39},  // any other orientation counts as horizontal
    };
    for (const auto& p : pages) {
        std::vector<int32_t> shown;
        // Asks about the buttons of both orientations, so a button of the other set that showed by
        // mistake would also break the comparison.
        for (int32_t i = 0; i < EmoteButtonCount; ++i) {
            if (EmoteButtonShown(i, p.page, p.orientation))
                shown.push_back(i);
        }
        EXPECT_EQ(shown, EmoteRange(p.first, p.last)) << p.page << " " << p.orientation;
    }
}

TEST_F(EmoteBar, BuiltClosedAtItsLayoutPlaceWithEveryPieceWhereTheTableSays)
{
    DXPanel& w = Window();
    EXPECT_EQ(w.open, 0);
    EXPECT_STREQ(w.name.c_str(), "Emotes");
    const float left = 0.0f, top = 768.0f - 78.0f;
    EXPECT_FLOAT_EQ(w.drawRect.left, left);
    EXPECT_FLOAT_EQ(w.drawRect.top, top);
    // The drawn rectangle is 512 high although the window rectangle is a strip of 512 by 28.
    // Turning the bar swaps the sides of the window rectangle.
    EXPECT_FLOAT_EQ(w.drawRect.bottom - w.drawRect.top, 512.0f);
    EXPECT_FLOAT_EQ(w.windowRect.right - w.windowRect.left, 512.0f);
    EXPECT_FLOAT_EQ(w.windowRect.bottom - w.windowRect.top, 28.0f);
    // The counts are asserted before the pieces are indexed, since a short list would be read past
    // its end.
    ASSERT_EQ(w.images.size(), 2u);
    EXPECT_STREQ(w.images[0]->name.c_str(), "panel_emote_horizontal_new");
    EXPECT_EQ(w.images[0]->visible, 1);
    EXPECT_EQ(w.images[1]->visible, 0);
    ASSERT_EQ(w.switches.size(), 1u);
    const DXSwitch& knob = *w.switches[0];
    EXPECT_NE(dynamic_cast<YorvuAction_EmotePanelSwitch*>(knob.toggleAction), nullptr);
    EXPECT_EQ(knob.rightClickAction, nullptr);
    EXPECT_FLOAT_EQ(knob.drawRect.left, left + 1.0f);
    EXPECT_FLOAT_EQ(knob.drawRect.right - knob.drawRect.left, 32.0f);
    // The hit area is inset from the picture: it starts 5 to the right of the knob's drawn left
    // edge.
    EXPECT_FLOAT_EQ(knob.hitRect.left, left + 6.0f);
    EXPECT_FLOAT_EQ(knob.hitRect.bottom - knob.hitRect.top, 20.0f);

    // 48 horizontal emote buttons, 48 vertical ones, then two arrows for each orientation.
    ASSERT_EQ(w.buttons.size(), 100u);
    // Buttons stand 18 apart from 44 and start over on each page, so 0 and 20 share a place, and
    // button 47, the eighth of its page, stands at 44 + 18 * 7 = 170. The vertical set swaps x and
    // y. The argument is the emote's number for an emote button, so 48 and 0 both carry 1, and the
    // page step for an arrow.
    const struct {
        int32_t button;
        const char* texture;
        float x, y;
        int32_t argument;
    } pieces[] = {
        {0, "emote_wave", 44, 6, 1},           {19, "emote_laugh", 44 + 18 * 19, 6, 20},
        {20, "emote_cry", 44, 6, 21},          {47, "emote_impatient", 44 + 18 * 7, 6, 48},
        {48, "emote_wave", 6, 44, 1},          {95, "emote_impatient", 6, 44 + 18 * 7, 48},
        {96, "emote_arrow_right", 404, 6, 1},  {97, "emote_arrow_left", 26, 6, -1},
        {98, "emote_arrow_right", 6, 404, 1},  {99, "emote_arrow_left", 6, 26, -1},
    };
    for (const auto& p : pieces) {
        const DXButton& b = *w.buttons[static_cast<size_t>(p.button)];
        EXPECT_STREQ(b.name.c_str(), p.texture) << p.button;
        EXPECT_FLOAT_EQ(b.drawRect.left, left + p.x) << p.button;
        EXPECT_FLOAT_EQ(b.drawRect.top, top + p.y) << p.button;
        EXPECT_FLOAT_EQ(b.drawRect.right - b.drawRect.left, 16.0f) << p.button;
        EXPECT_EQ(b.soundAction, nullptr) << p.button;
        EXPECT_EQ(b.runOnPress, 0) << p.button;
        EXPECT_EQ(b.clickAction->argument1, p.argument) << p.button;
        // The same argument field means different things to the two actions, so the action's class
        // is checked along with the number.
        if (p.button < EmoteButtonCount)
            EXPECT_NE(dynamic_cast<YorvuAction_EmoteExecute*>(b.clickAction), nullptr) << p.button;
        else
            EXPECT_NE(dynamic_cast<YorvuAction_EmoteScroll*>(b.clickAction), nullptr) << p.button;
    }
    EXPECT_EQ(ShownEmoteButtons(w), EmoteRange(0, 19)) << "page 1";
    EXPECT_EQ(w.buttons[96]->visible, 1);
    EXPECT_EQ(w.buttons[97]->visible, 1);
    EXPECT_EQ(w.buttons[98]->visible, 0);
    EXPECT_EQ(w.buttons[99]->visible, 0);
}

TEST_F(EmoteBar, TheArrowsTurnThePagesAndTheSwitchFlipsTheBarKeepingThePage)
{
    YorvuEngine& e = Engine();
    DXPanel& w = Window();
    EXPECT_TRUE(w.buttons[97]->clickAction->Run()) << "previous from page 1";
    EXPECT_EQ(e.emotePage, 3);
    EXPECT_EQ(ShownEmoteButtons(w), EmoteRange(40, 47)) << "page 3: emotes 41-48 only";
    // Two steps forward from page 3 wrap through page 1 to page 2, a page where a flip that reset
    // the page would be noticed.
    EXPECT_TRUE(w.buttons[96]->clickAction->Run());
    EXPECT_TRUE(w.buttons[96]->clickAction->Run());
    EXPECT_EQ(e.emotePage, 2);

    EXPECT_TRUE(w.switches[0]->toggleAction->Run());
    // The window keeps its orientation in its first builder word.
    EXPECT_EQ(w.builderWords[0], EmoteVertical);
    EXPECT_EQ(ShownEmoteButtons(w), EmoteRange(68, 87)) << "page 2 upright: emotes 21-40";
    EXPECT_FLOAT_EQ(w.windowRect.right - w.windowRect.left, 28.0f);
    EXPECT_FLOAT_EQ(w.windowRect.bottom - w.windowRect.top, 512.0f);
    EXPECT_EQ(w.images[0]->visible, 0);
    EXPECT_EQ(w.images[1]->visible, 1);
    // Copied into one list so that a single comparison covers the four arrows: the horizontal pair
    // hidden, the vertical pair shown.
    const uint8_t arrows[4] = {w.buttons[96]->visible, w.buttons[97]->visible, w.buttons[98]->visible,
                               w.buttons[99]->visible};
    EXPECT_EQ(std::vector<uint8_t>(arrows, arrows + 4), (std::vector<uint8_t>{0, 0, 1, 1}));

    // Called on the engine this time instead of through the switch; the second flip brings back
    // the horizontal strip with page 2 still showing.
    EXPECT_TRUE(e.SwitchEmoteOrientation());
    EXPECT_EQ(w.builderWords[0], EmoteHorizontal);
    EXPECT_EQ(ShownEmoteButtons(w), EmoteRange(20, 39));
    EXPECT_FLOAT_EQ(w.windowRect.bottom - w.windowRect.top, 28.0f);

    // The page outlives a rebuild; the orientation does not.
    e.SwitchEmoteOrientation();
    // With another id the panel is no longer found as window 120, which stands for a missing
    // window. The reference w still means this old panel, so the checks after the build use a new
    // lookup.
    w.id = -1;
    EXPECT_FALSE(e.ScrollEmoteBar(1)) << "no window 120";
    EXPECT_EQ(e.emotePage, 3) << "the page moved all the same";
    EXPECT_FALSE(e.SwitchEmoteOrientation());
    ASSERT_TRUE(e.BuildEmotesPanel());
    DXPanel& rebuilt = Window();
    // The bar was upright before its id was changed, so horizontal here comes from the build
    // itself.
    EXPECT_EQ(rebuilt.builderWords[0], EmoteHorizontal);
    EXPECT_EQ(ShownEmoteButtons(rebuilt), EmoteRange(40, 47));
}

TEST_F(EmoteBar, AnEmoteWithoutAWorldOrAnAnimationIsRefused)
{
    // -1 is also what FindEmote writes for an unknown name, so an unmatched text passed on ends in
    // this refusal.
    EXPECT_FALSE(Engine().PlayEmote(-1));
    // The click is tried when the fixture has no world; with a world the refusal would not be
    // certain, and the check is skipped.
    if (Engine().world == nullptr) {
        EXPECT_FALSE(Window().buttons[0]->clickAction->Run());
    }
}
