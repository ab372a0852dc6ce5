// The chat console (window 4) and the channel filter (window 5) on an
// interface of test windows: the pieces their builders add, the tab
// switches and arrows, the filter's boxes and the opacity slider, run
// through the commands their pieces hold.
#include "ui/engine_interface_fixture.h"

#include "panels/hud/chat/chat_console_window.h"
#include "ui/input/dx_input.h"
#include "ui/input/key_routing.h"
#include "ui/widgets/button.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/switch.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

// Drives the chat console and its channel filter by running the commands attached to their pieces,
// then reads the pieces and the stored layout back. SetUp builds both windows at 1024 x 768 and
// scale 100, and the tests reach them through the two panel pointers. The filter bytes and the
// opacity live in the engine's hudLayout, which the tests change, so SetUp saves them and TearDown
// puts them back. Shown() condenses the state of the four tabs into one string that a test can
// compare at once.
class ConsoleWindow : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        YorvuEngine& e = Engine();
        renderer.window.Resize(1024, 768);
        t.graphics.width = 1024;
        t.graphics.height = 768;
        t.ui.normalFont = &font;
        e.options.uiScale = 100.0f;
        e.input = &input;
        // The layout is saved before the first assertion. A failed ASSERT leaves SetUp early, but
        // TearDown still runs and would otherwise write the zeros of savedFilters into the layout.
        std::memcpy(savedFilters, e.hudLayout.chatFilters, sizeof(savedFilters));
        savedOpacity = e.hudLayout.chatOpacity;
        ASSERT_TRUE(e.BuildConsolePanel());
        ASSERT_TRUE(e.BuildConsoleChannelsPanel());
        console = t.ui.FindPanel(KeyRoutingIds::ChatConsoleWindow);
        filter = t.ui.FindPanel(ChatChannelsWindowId);
        ASSERT_NE(console, nullptr);
        ASSERT_NE(filter, nullptr);
    }
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        std::memcpy(e.hudLayout.chatFilters, savedFilters, sizeof(savedFilters));
        e.hudLayout.chatOpacity = savedOpacity;
        // These entries point at the console's own text lists, so they are cleared to keep later
        // tests from finding pointers into this test's window.
        std::fill(std::begin(e.consoleLists), std::end(e.consoleLists), nullptr);
        // The input object is a member of the fixture and ends with it, so the engine must not
        // keep its address.
        e.input = nullptr;
        EngineInterfaceTest::TearDown();
    }
    // Which of the four tabs' pieces show: background, list, bar, switch off.
    std::string Shown() const
    {
        // Each tab adds four marks and a space, five characters in all, so tab 2 starts at
        // character 10.
        std::string shown;
        for (size_t tab = 0; tab < 4; ++tab) {
            shown += console->images[tab]->visible != 0 ? 'I' : '-';
            shown += console->textLists[tab]->shown != 0 ? 'L' : '-';
            shown += console->scrollBars[tab]->visible != 0 ? 'B' : '-';
            // The switch is the one piece read the other way round: the shown tab's switch is off.
            // That makes "ILBS" the mark of the shown tab and "----" that of a hidden one.
            shown += console->switches[tab]->IsOn() ? '-' : 'S';
            shown += ' ';
        }
        return shown;
    }

    DXInput input;
    // Both pointers are looked up by window id and own nothing. After the interface is cleared the
    // console has to be looked up again before use.
    DXPanel* console = nullptr;
    DXPanel* filter = nullptr;
    // One row per tab and one byte per channel. Bytes 0 to 6 follow the order of the filter's
    // boxes; byte 7 is Help, which has no box.
    uint8_t savedFilters[4][8] = {};
    float savedOpacity = 1.0f;
};

TEST_F(ConsoleWindow, IsBuiltClosedAtItsCornerWithItsPiecesInOrderAndLocalShown)
{
    const DXRect& r = console->windowRect;
    EXPECT_FLOAT_EQ(r.left, Engine().hudLayout.slotX[1]) << "the console's layout corner";
    EXPECT_FLOAT_EQ(r.top, Engine().hudLayout.slotY[1]);
    EXPECT_FLOAT_EQ(console->drawRect.right - console->drawRect.left, 512.0f);
    EXPECT_FLOAT_EQ(console->drawRect.bottom - console->drawRect.top, 256.0f);
    EXPECT_FLOAT_EQ(r.bottom - r.top, 192.0f) << "the mouse's part ends below the chat line";
    EXPECT_EQ(console->open, 0);
    EXPECT_EQ(console->closeButton, nullptr);
    // Images 0 to 3 are the tab backgrounds and image 4 belongs to the input line. The slider test
    // depends on this order, because image 4 must not fade.
    ASSERT_EQ(console->images.size(), 5u);
    const char* images[] = {"panel_chat_t1", "panel_chat_t2", "panel_chat_t3", "panel_chat_t4", "panel_chat_input"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(console->images[i]->textureIndex, t.graphics.Index(images[i])) << i;
    EXPECT_FLOAT_EQ(console->images[0]->drawRect.right - console->images[0]->drawRect.left, 512.0f);

    ASSERT_EQ(console->buttons.size(), 2u);
    // Button 0 is the up arrow and button 1 the down arrow, an order the scroll test relies on.
    const float arrowTops[] = {0.0f, 164.0f};
    for (size_t b = 0; b < 2; ++b) {
        const DXButton& arrow = *console->buttons[b];
        EXPECT_FLOAT_EQ(arrow.drawRect.top - r.top, arrowTops[b]) << b;
        EXPECT_FLOAT_EQ(arrow.drawRect.left - r.left, 0.0f) << b;
        EXPECT_FLOAT_EQ(arrow.drawRect.right - arrow.drawRect.left, 32.0f) << b;
        // The arrow is drawn 32 wide but takes the mouse on 24, the same distance from the
        // window's edge at which the first tab switch begins.
        EXPECT_FLOAT_EQ(arrow.hitRect.right - arrow.hitRect.left, 24.0f) << b;
        EXPECT_EQ(arrow.soundAction, nullptr) << b;
        EXPECT_NE(arrow.clickAction, nullptr) << b;
    }

    ASSERT_EQ(console->switches.size(), 4u);
    const char* captions[] = {"Local", "Global", "Combat", "System"};
    for (size_t tab = 0; tab < 4; ++tab) {
        const DXSwitch& piece = *console->switches[tab];
        // The tabs start at 24, 107, 190 and 273. With a width of 80 each, 3 pixels stay free
        // between neighbours.
        EXPECT_FLOAT_EQ(piece.hitRect.left - r.left, 24.0f + 83.0f * static_cast<float>(tab)) << tab;
        EXPECT_FLOAT_EQ(piece.hitRect.right - piece.hitRect.left, 80.0f) << tab;
        EXPECT_FLOAT_EQ(piece.hitRect.bottom - piece.hitRect.top, 26.0f) << tab;
        EXPECT_FLOAT_EQ(piece.drawRect.right - piece.drawRect.left, 128.0f) << tab;
        EXPECT_STREQ(piece.mainText.text.c_str(), captions[tab]) << tab;
        ASSERT_NE(piece.toggleAction, nullptr);
        ASSERT_NE(piece.rightClickAction, nullptr);
        EXPECT_EQ(piece.toggleAction->argument1, static_cast<int32_t>(tab));
        EXPECT_EQ(piece.rightClickAction->argument1, static_cast<int32_t>(tab));
    }
    EXPECT_EQ(Shown(), "ILBS ---- ---- ---- ") << "Local after a build";

    ASSERT_EQ(console->textInputs.size(), 1u);
    EXPECT_EQ(console->textInputs[0], Engine().chatLine);
    EXPECT_EQ(Engine().chatLine->id, KeyRoutingIds::ChatLineInput);
    EXPECT_FLOAT_EQ(Engine().chatLine->rect.left - r.left, 34.0f);
    EXPECT_FLOAT_EQ(Engine().chatLine->rect.top - r.top, 168.0f);
    ASSERT_EQ(console->textLists.size(), 4u);
    for (size_t tab = 0; tab < 4; ++tab)
        EXPECT_EQ(Engine().consoleLists[tab], console->textLists[tab]) << tab;
    // Four bars are tied to the tabs' lists. The one at ChatOpacityBar has no list, because it is
    // a slider for the opacity and scrolls nothing.
    ASSERT_EQ(console->scrollBars.size(), 5u);
    for (size_t tab = 0; tab < 4; ++tab)
        EXPECT_EQ(console->scrollBars[tab]->list, console->textLists[tab]) << tab;
    const DXScrollBar& slider = *console->scrollBars[ChatOpacityBar];
    EXPECT_EQ(slider.list, nullptr);
    EXPECT_STREQ(slider.name.c_str(), "button_dot");
    EXPECT_FLOAT_EQ(slider.hitRect.top, slider.trackStart) << "opacity 1 at the top";
}

TEST_F(ConsoleWindow, ATabSwitchShowsItsTabAndTheArrowsScrollOnlyTheShownList)
{
    // Local is shown after the build, so this order changes the tab at each step, and it ends on
    // Local, which the scrolling below needs.
    for (int32_t tab : {2, 3, 1, 0}) {
        console->switches[static_cast<size_t>(tab)]->toggleAction->Run();
        EXPECT_EQ(console->selectedTab, tab);
        std::string expected = "---- ---- ---- ---- ";
        expected.replace(static_cast<size_t>(tab) * 5, 4, "ILBS");
        EXPECT_EQ(Shown(), expected) << tab;
    }

    // Local lines fill the Local list (and, being Local, none of the Global
    // list); a Global line reaches Global too.
    for (int32_t i = 0; i < 40; ++i)
        ASSERT_TRUE(Engine().AddChatLine(YTextLong("line"), 0));
    DXTextList& local = *console->textLists[0];
    DXTextList& global = *console->textLists[1];
    // Without more rows than the list displays there would be nothing to scroll, and the arrow
    // checks below would prove nothing.
    ASSERT_GT(local.rowCount, local.displayRowCount);
    YAction& up = *console->buttons[0]->clickAction;
    YAction& down = *console->buttons[1]->clickAction;
    // Brings the list to row 0 as a known start, wherever the added lines left it. The assertion
    // also ends the loop if the up arrow reports failure, so it cannot spin on a refused command.
    while (local.firstVisibleRow > 0)
        ASSERT_TRUE(up.Run());
    EXPECT_TRUE(down.Run());
    EXPECT_EQ(local.firstVisibleRow, 1);
    const float handleTop = console->scrollBars[0]->hitRect.top;
    EXPECT_GT(handleTop, console->scrollBars[0]->trackStart) << "the bar follows the list";
    EXPECT_TRUE(up.Run());
    EXPECT_EQ(local.firstVisibleRow, 0);
    EXPECT_FLOAT_EQ(console->scrollBars[0]->hitRect.top, console->scrollBars[0]->trackStart);
    EXPECT_EQ(global.rowCount, 0);

    console->id = 0;  // without window 4 nothing scrolls
    // The command looks for its window by id when it runs, so it reports false here although the
    // console and its list still exist.
    EXPECT_FALSE(down.Run());
    EXPECT_EQ(local.firstVisibleRow, 0);
    console->id = KeyRoutingIds::ChatConsoleWindow;
}

TEST_F(ConsoleWindow, ARightClickOpensTheFilterAtTheCursorAndItsBoxesEditThatTabAtOnce)
{
    EXPECT_EQ(filter->open, 0);
    ASSERT_NE(filter->closeButton, nullptr);
    ASSERT_EQ(filter->switches.size(), 7u);
    ASSERT_EQ(filter->labels.size(), 7u);
    const char* names[] = {"Local", "Global", "Tribe", "Private", "Announce", "System", "Combat"};
    for (size_t c = 0; c < 7; ++c) {
        // Box c stands for channel byte c, so the order of these names is also the order of the
        // bytes compared further down.
        EXPECT_STREQ(filter->labels[c]->text.c_str(), names[c]) << c;
        EXPECT_FLOAT_EQ(filter->switches[c]->hitRect.right - filter->switches[c]->hitRect.left, 20.0f) << c;
        EXPECT_FLOAT_EQ(filter->switches[c]->drawRect.right - filter->switches[c]->drawRect.left, 32.0f) << c;
        if (c > 0) {
            EXPECT_FLOAT_EQ(filter->switches[c]->hitRect.top - filter->switches[c - 1]->hitRect.top, 22.0f) << c;
        }
        EXPECT_EQ(filter->switches[c]->rightClickAction, nullptr) << c;
    }
    // Character c of the result is box c: "0100110" means that Global, Announce and System are
    // ticked.
    const auto boxes = [this] {
        std::string on;
        for (const DXSwitch* box : filter->switches)
            on += box->IsOn() ? '1' : '0';
        return on;
    };

    // The cursor is written straight into the input object the engine points at, which is where
    // the command takes the position from.
    input.mouse.x = 300;
    input.mouse.y = 400;
    console->switches[1]->rightClickAction->Run();
    EXPECT_EQ(filter->open, 1);
    EXPECT_FLOAT_EQ(filter->windowRect.left, 300.0f);
    // The window opens above the cursor: 400 - 190 puts its top at 210.
    EXPECT_FLOAT_EQ(filter->windowRect.top, 400.0f - 190.0f);
    EXPECT_EQ(boxes(), "0100110") << "Global's bytes";

    // Ticking Local: the Global tab shows Local lines from now on.
    DXSwitch& localBox = *filter->switches[0];
    // A box's state is 2 when ticked and 0 when not. The test sets it by hand, as no click takes
    // place, and the command carries it over into the channel's byte.
    localBox.state = 2;
    localBox.toggleAction->Run();
    // The whole row is compared, so that besides byte 0, which went from 0 to 1, a change to a
    // neighbouring byte would show as well.
    const uint8_t global[8] = {1, 1, 0, 0, 1, 1, 0, 0};
    EXPECT_EQ(std::memcmp(Engine().hudLayout.chatFilters[1], global, 8), 0);
    ASSERT_TRUE(Engine().AddChatLine(YTextLong("now in Global"), 0));
    EXPECT_EQ(console->textLists[1]->rowCount, 1);
    // Unticking System.
    filter->switches[5]->state = 0;
    filter->switches[5]->toggleAction->Run();
    EXPECT_EQ(Engine().hudLayout.chatFilters[1][5], 0);
    EXPECT_EQ(Engine().hudLayout.chatFilters[3][5], 1) << "another tab's bytes stay";

    // Reopened for System: that tab's bytes; its Help byte has no box.
    console->switches[3]->rightClickAction->Run();
    EXPECT_EQ(boxes(), "0000010");
    for (DXSwitch* box : filter->switches) {
        box->state = 0;
        box->toggleAction->Run();
    }
    // With the seven boxes unticked, bytes 0 to 6 are 0, while byte 7 stays 1 because no command
    // can reach it.
    const uint8_t system[8] = {0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(Engine().hudLayout.chatFilters[3], system, 8), 0) << "Help keeps its default";
}

TEST_F(ConsoleWindow, TheSliderFadesTheTabBackgroundsAndSwitchesOnlyAndTheBuildPlacesItFromTheStoredOpacity)
{
    DXScrollBar& slider = *console->scrollBars[ChatOpacityBar];
    const float track = slider.trackEnd - slider.trackStart;
    slider.MoveHandle(0.0f, track * 0.75f, true);
    Engine().UpdateChatOpacity();
    // The opacity is 1 minus the handle's share of the track: three quarters of the way down
    // leaves 0.25.
    EXPECT_NEAR(Engine().hudLayout.chatOpacity, 0.25f, 1e-5f);
    for (size_t tab = 0; tab < 4; ++tab) {
        EXPECT_NEAR(console->images[tab]->tint[3], 0.25f, 1e-5f) << tab;
        EXPECT_NEAR(console->switches[tab]->tint[3], 0.25f, 1e-5f) << tab;
    }
    EXPECT_FLOAT_EQ(console->images[4]->tint[3], 1.0f) << "the input line's background is not faded";
    EXPECT_FLOAT_EQ(console->buttons[0]->tint[3], 1.0f);

    // A new build: the stored opacity on the same eight pieces, the handle
    // where it stands for it.
    t.ui.Clear();
    ASSERT_TRUE(Engine().BuildConsolePanel());
    // Clearing the interface removed the window the old pointer referred to, so the new one must
    // be fetched before any piece is read.
    console = t.ui.FindPanel(KeyRoutingIds::ChatConsoleWindow);
    ASSERT_NE(console, nullptr);
    const DXScrollBar& rebuilt = *console->scrollBars[ChatOpacityBar];
    EXPECT_NEAR(rebuilt.hitRect.top - rebuilt.trackStart, track * 0.75f, 1e-3f);
    EXPECT_NEAR(console->images[0]->tint[3], 0.25f, 1e-5f);
    EXPECT_NEAR(console->switches[3]->tint[3], 0.25f, 1e-5f);
    // Reading the slider right after the build must give back the stored value; otherwise the
    // opacity would drift with repeated updates although nobody moved the handle.
    Engine().UpdateChatOpacity();
    EXPECT_NEAR(Engine().hudLayout.chatOpacity, 0.25f, 1e-5f) << "the frame reads the same opacity back";
}
