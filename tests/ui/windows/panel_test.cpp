// Windows and the interface object driven by scripted mouse frames: result
// codes, dragging, clamping, the close button, auto-hide, click-through,
// the adders, lookup, opening and activation, and front-to-back routing.
#include "render/font/font.h"
#include "render/font/font_test_support.h"
#include "ui/interface_test_support.h"
#include "ui/widgets/button.h"
#include "ui/widgets/label.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/switch.h"
#include "ui/text/text_input.h"
#include "ui/windows/bound_windows.h"
#include "ui/windows/panel.h"
#include "entities/player.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A drag moves a window by the frame's dx and dy, not by the change in x between calls, so a test
// that drags has to give both. One test below moves a window 30 pixels while x stays at 50.
MouseState Moving(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t left)
{
    MouseState mouse = MouseAt(x, y, left);
    mouse.dx = dx;
    mouse.dy = dy;
    return mouse;
}

// A window at (top, left) 200 x 100 with a drag strip along its top 20
// pixels.
int32_t AddWindow(DXInterface& ui, int32_t id, float top, float left, float width = 200.0f,
                  YAction* openAction = nullptr, bool closeButton = false, bool autoHide = false)
{
    // MakeRect takes top, left, bottom and right, while MouseAt takes x before y, so the two
    // orders must not be mixed up when a point is placed in a window.
    const DXRect rect = MakeRect(top, left, top + 100.0f, left + width);
    const DXRect drag = MakeRect(top, left, top + 20.0f, left + width);
    // The result is the window's index in ui.panels, which the adders take, and not its id. The 0
    // after closeButton is the key that joins a window to a switch; the inventory test passes 3
    // there.
    return ui.AddPanel("Test", "panel_test", rect, rect, drag, id, closeButton, 0, openAction, autoHide, true);
}

TEST(InterfaceTest, FontsFollowTheScale)
{
    // Names and sizes stand in the order normal, large, small, the same order as the fonts array
    // below.
    struct Case {
        float scale;
        const char* names[3];
        uint32_t sizes[3];
    };
    // The point size in a name is the base times the scale, rounded with halves going up: at 125,
    // 14 becomes 17.5 and then 18, and 10 becomes 12.5 and then 13. The large font's size equals
    // the normal font's in every row, so its name is what tells them apart.
    const Case cases[] = {
        {100.0f, {"Bookman 12", "Bookman 14", "Bookman 10"}, {12, 12, 10}},
        {150.0f, {"Bookman 18", "Bookman 21", "Bookman 15"}, {18, 18, 15}},
        {125.0f, {"Bookman 15", "Bookman 18", "Bookman 13"}, {15, 15, 13}},
    };
    for (const Case& c : cases) {
        // The scale is given at construction, so each row needs an interface of its own.
        TestInterface t(c.scale);
        const DXFont* fonts[] = {t.ui.normalFont, t.ui.largeFont, t.ui.smallFont};
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_STREQ(c.names[i], fonts[i]->name.c_str()) << c.scale;
            EXPECT_EQ(c.sizes[i], fonts[i]->size) << c.scale;
        }
    }
}

TEST(InterfaceTest, AddersLookTexturesUpAndRefuseAMissingWindow)
{
    TestInterface t;
    DXInterface& ui = t.ui;
    const int32_t w = AddWindow(ui, 26, 10.0f, 10.0f, 200.0f, nullptr, true);
    EXPECT_EQ(0, w);
    DXPanel* window = ui.FindPanel(26);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(1, window->open);
    EXPECT_EQ(0, window->layer);
    EXPECT_STREQ("Test_br", window->background->name.c_str());
    ASSERT_NE(window->closeButton, nullptr);
    // The window spans 10 to 210, and 210 - 32 = 178.
    EXPECT_FLOAT_EQ(178.0f, window->closeButton->hitRect.left) << "32 pixels at the window's right";
    // stateTextures holds the plain texture, then the _f one, then the _s one, so index 2 is _s.
    EXPECT_EQ(t.graphics.Index("button_close_s"), window->closeButton->stateTextures[2]);

    const DXRect r = MakeRect(20, 20, 40, 40);
    // Window 0 is the only one, so 1 is just past the end and -1 just before the start. Both are
    // refused with -1, and the size check below shows that nothing was added to the window that
    // does exist.
    EXPECT_EQ(-1, ui.AddButton(1, nullptr, nullptr, "ok", r, r, false)) << "index equal to the count";
    EXPECT_EQ(-1, ui.AddImage(-1, "img", r, r));
    EXPECT_EQ(1u, window->buttons.size()) << "only the close button";

    // The close button already has place 0 among the buttons, so this one gets 1. The other kinds
    // are kept in vectors of their own and start at 0.
    EXPECT_EQ(1, ui.AddButton(w, nullptr, nullptr, "ok", r, r, false));
    EXPECT_EQ(0, ui.AddSwitch(w, nullptr, nullptr, "tab", r, r, 3, 40, false));
    EXPECT_EQ(0, ui.AddSelector(w, nullptr, nullptr, "skill", r, r, nullptr));
    EXPECT_EQ(0, ui.AddIconSlot(w, nullptr, nullptr, "slot", r, r));
    EXPECT_EQ(0, ui.AddSlider(w, "gauge", r, r, true, false));
    EXPECT_EQ(0, ui.AddTextList(w, 10, 5, 2, 0.0f, 0.0f, 100.0f, 14.0f, 0xFFFFFFFFu, true, false, true, true));
    EXPECT_EQ(1, window->textLists[0]->keepSelection);
    // Labels take left before top, then width and height: 1, 2, 50 and 14 give a rectangle with
    // top 2, left 1, bottom 2 + 14 = 16 and right 1 + 50 = 51.
    EXPECT_EQ(0, ui.AddLabel(w, "Name", 1.0f, 2.0f, 50.0f, 14.0f, false, 0xFF00FF00u));
    // Labels are anchored at the screen's width, whatever it is.
    const DXLabel& name = *window->labels[0];
    EXPECT_FLOAT_EQ(640.0f, name.sideAnchor);
    EXPECT_STREQ("Name", name.text.c_str());
    EXPECT_EQ(0xFF00FF00u, name.colour);
    EXPECT_EQ(0, name.format);
    EXPECT_EQ((std::vector<float>{2.0f, 1.0f, 16.0f, 51.0f}),
              (std::vector<float>{name.rect.top, name.rect.left, name.rect.bottom, name.rect.right}));
    // Changing the width between two labels proves that the anchor is read when a label is added
    // and is not a fixed 640.
    t.graphics.width = 1024;
    // This form takes a format and no colour, and the label comes out in opaque white.
    EXPECT_EQ(1, ui.AddLabelEx(w, "Date", 0.0f, 0.0f, 50.0f, 14.0f, true, 3));
    const DXLabel& date = *window->labels[1];
    EXPECT_FLOAT_EQ(1024.0f, date.sideAnchor);
    EXPECT_EQ(0xFFFFFFFFu, date.colour);
    EXPECT_EQ(3, date.format);
    EXPECT_EQ(1, date.centred);
    t.graphics.width = 640;
    // The adders build texture names from the base they are given: ok leads to ok_f, tab to
    // tab_off_f and tab_on, skill to skill_3_f, slot to slot_s. The icon slot also looks up the
    // shared frame overlay. The loop variable hides the label reference called name.
    for (const char* name : {"ok_f", "tab_off_f", "tab_on", "skill_3_f", "slot_s", "icon_frame_overlay",
                             "gauge_slide_00", "gauge_head_00", "gauge_overlay"}) {
        EXPECT_NE(-1, t.graphics.Index(name)) << name;
    }
    EXPECT_EQ(t.graphics.Index("icon_frame_overlay"), window->iconSlots[0]->frameTexture);
    EXPECT_EQ(t.graphics.Index("gauge_head_00"), window->sliders[0]->capTexture);
    // The switch is found by the 3 it was added with, not by its index 0 or by the window id 40
    // that follows.
    EXPECT_EQ(window->switches[0], ui.FindLinkedSwitch(3));
    EXPECT_EQ(nullptr, ui.FindLinkedSwitch(0));

    // A missing texture gives -1; the piece still works.
    t.graphics.missing.insert("gone");
    // Index 2 follows the close button and ok: the failed lookup does not stop the button from
    // being added.
    EXPECT_EQ(2, ui.AddButton(w, nullptr, nullptr, "gone", r, r, false));
    EXPECT_EQ(-1, window->buttons[2]->stateTextures[0]);
}

// A window dragged from a left of 101 and a top of 57 rests on 102 and 58.
TEST(PanelTest, DraggingNeedsAnArmedStripAndSnapsToEvenPixels)
{
    TestInterface t;
    // The strip covers y 57 to 77 and x 101 to 301, so the pointer at (150, 60) lies on it.
    AddWindow(t.ui, 50, 57.0f, 101.0f);
    DXPanel& window = *t.ui.panels[0];
    // A press without hovering the strip first does not start a drag.
    EXPECT_EQ(0, window.HandleInput(MouseAt(150, 60, MousePressed), false, 640, 480));
    // dragState runs from 0 at rest through 1 when armed to 2 while dragging. A press at 0 leaves
    // it at 0, so a press that arrives from elsewhere cannot grab the window.
    EXPECT_EQ(0, window.dragState);
    EXPECT_EQ(0, window.HandleInput(MouseAt(150, 60, MouseHeld), false, 640, 480));
    EXPECT_EQ(1, window.dragState) << "armed by resting on the strip";
    // The same press now finds the state at 1 and starts the drag. Its result 2 is given for the
    // start alone; the frames that follow give 1.
    EXPECT_EQ(2, window.HandleInput(MouseAt(150, 60, MousePressed), false, 640, 480));
    EXPECT_EQ(2, window.dragState);
    // The move is 101 + 20 = 121, an odd number, so nothing snaps while the button is held.
    EXPECT_EQ(1, window.HandleInput(Moving(170, 70, 20, 10, MouseHeld), false, 640, 480));
    EXPECT_FLOAT_EQ(121.0f, window.drawRect.left);
    // The release frame still applies its own movement before it snaps: 121 - 20 = 101 and 67 - 10
    // = 57, which then go up to the even 102 and 58.
    EXPECT_EQ(1, window.HandleInput(Moving(150, 60, -20, -10, MouseReleased), false, 640, 480));
    EXPECT_EQ(0, window.dragState);
    EXPECT_FLOAT_EQ(102.0f, window.drawRect.left);
    EXPECT_FLOAT_EQ(58.0f, window.drawRect.top);
    // The background has to make the snapping step too, or the picture would sit a pixel off its
    // window.
    EXPECT_FLOAT_EQ(102.0f, window.background->drawRect.left);

    // A press elsewhere in the window drops the armed state.
    window.dragState = 1;
    // At y 120 the pointer is still inside the window, which now spans 58 to 158, but below its 20
    // pixel strip, and that is enough to disarm it.
    EXPECT_EQ(0, window.HandleInput(MouseAt(150, 120, MouseUp), false, 640, 480));
    EXPECT_EQ(0, window.dragState);
}

TEST(PanelTest, MovingStopsAtTheScreenEdgeAndThePiecesFollowByTheSameAmount)
{
    TestInterface t;
    // The window spans x 300 to 600, which leaves 40 pixels before the screen's edge at 640.
    const int32_t w = AddWindow(t.ui, 50, 100.0f, 300.0f, 300.0f);
    const DXRect r = MakeRect(150, 320, 170, 360);
    t.ui.AddButton(w, nullptr, nullptr, "ok", r, r, false);
    // A text list takes left before top, so its first row starts at x 320 like the button and the
    // slider, and one expected value serves all three.
    t.ui.AddTextList(w, 5, 2, 1, 320.0f, 180.0f, 100.0f, 10.0f, 0xFFFFFFFFu, false, false, true, false);
    t.ui.AddSlider(w, "gauge", r, r, true, false);
    DXPanel& window = *t.ui.panels[0];
    // The distance is cut to 40 before the pieces are moved, so they go from 320 to 360. Passing
    // them the full 100 would pull them out of the window.
    window.Move(100.0f, 0.0f, 640, 480);
    EXPECT_FLOAT_EQ(640.0f, window.drawRect.right) << "moved 40, not 100";
    EXPECT_FLOAT_EQ(360.0f, window.buttons[0]->hitRect.left);
    EXPECT_FLOAT_EQ(360.0f, window.textLists[0]->displayRows[0].rect.left);
    EXPECT_FLOAT_EQ(360.0f, window.sliders[0]->hitRect.left);
    // Both axes are clamped in one call: the window stops at 0 from a left of 340 and a top of
    // 100.
    window.Move(-1000.0f, -1000.0f, 640, 480);
    EXPECT_FLOAT_EQ(0.0f, window.drawRect.left);
    EXPECT_FLOAT_EQ(0.0f, window.drawRect.top);

    // The window is 300 x 100, so its corner lands at 320 - 150 = 170 and 240 - 50 = 190.
    window.CenterAt(320.0f, 240.0f, 640, 480);
    EXPECT_FLOAT_EQ(170.0f, window.drawRect.left);
    EXPECT_FLOAT_EQ(190.0f, window.drawRect.top);
}

TEST(PanelTest, TheCloseButtonTurnsTheSwitchOffAndClosesTheChildren)
{
    TestInterface t;
    std::vector<std::string> log;
    // The control window and its switch are in place before the inventory is added with the same
    // key 3, which is what sets the inventory's linkedSwitch.
    const int32_t control = AddWindow(t.ui, 6, 400.0f, 0.0f);
    const DXRect tab = MakeRect(400, 0, 420, 20);
    t.ui.AddSwitch(control, nullptr, nullptr, "inventory", tab, tab, 3, 26, false);
    DXSwitch& linked = *t.ui.panels[0]->switches[0];
    // State 2 is the switch shown as on, so a change to 0 can be seen.
    linked.state = 2;
    const DXRect rect = MakeRect(10, 10, 110, 210);
    // The third rectangle, the drag strip, is the whole window here. The close button therefore
    // lies on the strip, and the presses below show that it still works there.
    t.ui.AddPanel("Inventory", "panel_inventory", rect, rect, rect, 26, true, 3, new RecordingAction(log, "sound"),
                  false, true);
    const int32_t child = AddWindow(t.ui, 40, 200.0f, 300.0f);
    const int32_t other = AddWindow(t.ui, 41, 200.0f, 300.0f);
    DXPanel& inventory = *t.ui.panels[1];
    // A child window is one whose parentKey equals the closing window's boundKey. One of the two
    // below matches 77 and the other carries 78, so closing every window, or none, would fail the
    // test.
    inventory.boundKey = 77;
    t.ui.panels[static_cast<size_t>(child)]->parentKey = 77;
    t.ui.panels[static_cast<size_t>(other)]->parentKey = 78;
    EXPECT_EQ(&linked, inventory.linkedSwitch);

    // Hover, press and release the close button at (190, 20).
    inventory.HandleInput(MouseAt(190, 20), false, 640, 480);
    // The right edge is 210, so the close button starts at 210 - 32 = 178 and x 190 is on it. The
    // button acts on the release, after a hover and a press.
    inventory.HandleInput(MouseAt(190, 20, MousePressed), false, 640, 480);
    inventory.HandleInput(MouseAt(190, 20, MouseReleased), false, 640, 480);
    EXPECT_EQ(0, inventory.open);
    EXPECT_EQ(0, linked.state);
    EXPECT_EQ(0, t.ui.panels[static_cast<size_t>(child)]->open);
    EXPECT_EQ(1, t.ui.panels[static_cast<size_t>(other)]->open);
    // The entry is a lone Run, while a button's action in the next test logs Run and then Source.
    EXPECT_EQ((std::vector<std::string>{"sound.Run"}), log) << "the open sound plays at closing";

    // Closed another way, the switch is left alone.
    linked.state = 2;
    t.ui.OpenPanel(26);
    // Close called directly skips the step that turns the switch off; that step belongs to the
    // close button.
    inventory.Close();
    EXPECT_EQ(2, linked.state);
}

TEST(PanelTest, AutoHideClosesOnTheReleaseThatStillRunsTheButton)
{
    TestInterface t;
    std::vector<std::string> log;
    const int32_t w = AddWindow(t.ui, 117, 10.0f, 10.0f, 200.0f, nullptr, false, true);
    const DXRect r = MakeRect(40, 20, 60, 100);
    t.ui.AddButton(w, new RecordingAction(log, "entry"), nullptr, "entry", r, r, false);
    DXPanel& menu = *t.ui.panels[0];
    EXPECT_EQ(0, menu.HandleInput(MouseAt(50, 50), false, 640, 480));
    // The press arms the hiding and the window stays open. Closing at once would take the release
    // away from the button, and the entry's action would be lost.
    EXPECT_EQ(1, menu.HandleInput(MouseAt(50, 50, MousePressed), false, 640, 480));
    EXPECT_EQ(1, menu.autoHideArmed);
    menu.HandleInput(MouseAt(50, 50, MouseReleased), false, 640, 480);
    EXPECT_EQ(0, menu.open);
    // Both entries show that the button handled the release in the same call that closed the
    // window.
    EXPECT_EQ((std::vector<std::string>{"entry.Run", "entry.Source"}), log);
}

TEST(PanelTest, ResultCodesForInputsListsAndClickThrough)
{
    TestInterface t;
    TestFont font;
    const int32_t w = AddWindow(t.ui, 26, 10.0f, 10.0f);
    auto* input = new DXTextInput();
    // The input starts at x 20 and y 40, and the second one at y 80, so the click at (30, 45) can
    // hit only the first. The 7 is its number, which comes back as 100 + 7 when it is clicked.
    ASSERT_TRUE(input->Init(&font, 20.0f, 40.0f, 0.0f, 100.0f, 20, 1, TextClassAny, true, false, false, false, 7,
                            false));
    t.ui.AddTextInput(w, input);
    auto* other = new DXTextInput();
    ASSERT_TRUE(other->Init(&font, 20.0f, 80.0f, 0.0f, 100.0f, 20, 1, TextClassAny, true, false, false, false, 8,
                            false));
    t.ui.AddTextInput(w, other);
    // The focus starts on the other input, so the click has to take it away as well as give it.
    other->focused = 1;
    const int32_t background = AddWindow(t.ui, 50, 10.0f, 10.0f);
    // Both windows cover the same area, so the layers are set by hand to leave no doubt about
    // which is in front: 0 is the front.
    t.ui.panels[static_cast<size_t>(background)]->layer = 1;
    t.ui.panels[0]->layer = 0;

    // The interface answers 0 although the panel itself reports 107 for such a click; the code is
    // used up in moving the focus.
    EXPECT_EQ(0, t.ui.HandleInput(MouseAt(30, 45, MousePressed), true, 640, 480));
    EXPECT_EQ(1, input->focused) << "the click on input 7 (107) focuses it";
    EXPECT_EQ(0, other->focused);
    EXPECT_EQ(1, t.ui.panels[0]->active);
    // Asking the panel directly shows the raw code, which the interface's answer does not carry.
    input->focused = 0;
    EXPECT_EQ(107, t.ui.panels[0]->HandleInput(MouseAt(30, 45, MousePressed), false, 640, 480));
    EXPECT_EQ(-1, t.ui.panels[0]->HandleInput(MouseAt(30, 45, MousePressed), true, 640, 480))
        << "consumed: only the hover drops";
    EXPECT_EQ(-1, t.ui.panels[0]->HandleInput(MouseAt(300, 45, MousePressed), false, 640, 480)) << "outside";

    // A list row pressed activates the window.
    const int32_t lists = AddWindow(t.ui, 24, 200.0f, 300.0f);
    t.ui.AddTextList(lists, 5, 3, 1, 310.0f, 230.0f, 100.0f, 14.0f, 0xFFFFFFFFu, true, false, true, false);
    // The line fills the first row, which covers y 230 to 244, under the pointer at y 235.
    t.ui.panels[static_cast<size_t>(lists)]->textLists[0]->AddLine("row", 0, 0, 0, 0);
    EXPECT_EQ(1, t.ui.panels[static_cast<size_t>(lists)]->HandleInput(MouseAt(320, 235, MousePressed), false, 640,
                                                                       480));

    // The buffs window lets clicks outside its pieces through.
    const int32_t buffs = AddWindow(t.ui, BuffsWindowId, 300.0f, 10.0f);
    EXPECT_EQ(-1, t.ui.panels[static_cast<size_t>(buffs)]->HandleInput(MouseAt(50, 350, MousePressed), false, 640,
                                                                        480));
    // The window still notes the hover although its answer is -1, so the click goes on while the
    // hover is kept.
    EXPECT_EQ(1, t.ui.panels[static_cast<size_t>(buffs)]->hovered);
    // The same window under another id answers 0 for the same click, so it is the id that lets
    // clicks through, not the layout.
    t.ui.panels[static_cast<size_t>(buffs)]->id = 51;
    EXPECT_EQ(0, t.ui.panels[static_cast<size_t>(buffs)]->HandleInput(MouseAt(50, 350, MousePressed), false, 640,
                                                                       480));
}

TEST(InterfaceTest, OpeningTogglingAndFocusRunTheOpenActions)
{
    TestInterface t;
    std::vector<std::string> log;
    AddWindow(t.ui, 23, 10.0f, 10.0f, 200.0f, new RecordingAction(log, "stats"));
    AddWindow(t.ui, 24, 10.0f, 10.0f);
    DXPanel& stats = *t.ui.panels[0];
    DXPanel& skills = *t.ui.panels[1];
    EXPECT_TRUE(t.ui.OpenPanel(23));
    EXPECT_TRUE(t.ui.OpenPanel(23));
    // Two calls give two entries: the open action runs whether or not the window was already open.
    EXPECT_EQ(2u, log.size()) << "an open window plays its sound again";
    EXPECT_EQ(1, stats.active);
    // The result is the new state, so false means that the window has just been closed.
    EXPECT_FALSE(t.ui.TogglePanel(23));
    EXPECT_EQ(0, stats.open);
    EXPECT_EQ(1, stats.active) << "closing leaves the active flag";
    EXPECT_TRUE(t.ui.TogglePanel(23));
    EXPECT_EQ(1, stats.open);
    EXPECT_TRUE(t.ui.FocusPanel(24));
    EXPECT_EQ(0, stats.active);
    EXPECT_EQ(1, skills.active);
    // activeWindow holds the index 1, not the id 24.
    EXPECT_EQ(1u, t.ui.activeWindow);
    EXPECT_FALSE(t.ui.OpenPanel(99));
    EXPECT_FALSE(t.ui.FocusPanel(99));
    EXPECT_EQ(-1, t.ui.FindPanelIndex(99));
    int32_t index = -1;
    // This form also reports the index through its second argument, which starts at -1 here so
    // that a write can be seen.
    EXPECT_EQ(&skills, t.ui.FindPanel(24, index));
    EXPECT_EQ(1, index);

    // The focused list is the first shown list of the front window.
    t.ui.AddTextList(1, 5, 3, 1, 0.0f, 0.0f, 100.0f, 14.0f, 0xFFFFFFFFu, true, false, true, false);
    // Layer 0 is the front, so window 1 is searched first. It is also the window that owns the
    // list.
    t.ui.panels[1]->layer = 0;
    t.ui.panels[0]->layer = 1;
    EXPECT_EQ(t.ui.panels[1]->textLists[0], t.ui.FindFocusedList(index));
    EXPECT_EQ(1, index);
}

// Reads the layers in the order of ui.panels, so the position is the window and the value its
// depth: {1, 2, 3, 0, 4} says that window 3 is in front.
std::vector<int32_t> Layers(const DXInterface& ui)
{
    std::vector<int32_t> layers;
    for (const DXPanel* panel : ui.panels)
        layers.push_back(panel->layer);
    return layers;
}

TEST(InterfaceTest, ActivationRelayersByOnTopClass)
{
    TestInterface t;
    // The windows start at x 400, so the pointer at (5, 5) used below hits none of them and the
    // layers change through the activation alone.
    for (int32_t i = 0; i < 5; ++i)
        AddWindow(t.ui, 60 + i, 10.0f * i, 400.0f);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4}), Layers(t.ui));
    t.ui.FocusPanel(63);
    EXPECT_EQ(-1, t.ui.HandleInput(MouseAt(5, 5), true, 640, 480));
    // Window 3 goes to 0 and the three that were in front of it step back by one. Window 4 was
    // behind it and keeps its layer.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 0, 4}), Layers(t.ui));

    // A class 2 window ends in front of the activated one, class 1 between.
    t.ui.panels[4]->onTopClass = 2;
    t.ui.panels[1]->onTopClass = 1;
    // Window 0 has class 0 and is activated, so it leads its own class but comes after the two
    // higher ones, at layer 2.
    t.ui.FocusPanel(60);
    t.ui.HandleInput(MouseAt(5, 5), true, 640, 480);
    EXPECT_EQ(0, t.ui.panels[4]->layer);
    EXPECT_EQ(1, t.ui.panels[1]->layer);
    EXPECT_EQ(2, t.ui.panels[0]->layer);
    // The order of the remaining windows 2 and 3 is left open. Sorting shows that no layer was
    // given twice or skipped.
    std::vector<int32_t> layers = Layers(t.ui);
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4}), layers) << "still a permutation";
}

// Two overlapping windows: the front one takes the press, the back one only
// drops its hover.
TEST(InterfaceTest, TheMouseGoesToTheFrontWindowFirst)
{
    TestInterface t;
    std::vector<std::string> log;
    const DXRect r = MakeRect(40, 40, 60, 100);
    // Both windows and both buttons cover the same places, so the layer is what decides who gets
    // the mouse.
    const int32_t back = AddWindow(t.ui, 70, 10.0f, 10.0f);
    t.ui.AddButton(back, new RecordingAction(log, "back"), nullptr, "b", r, r, false);
    const int32_t front = AddWindow(t.ui, 71, 10.0f, 10.0f);
    t.ui.AddButton(front, new RecordingAction(log, "front"), nullptr, "f", r, r, false);
    t.ui.panels[static_cast<size_t>(front)]->layer = 0;
    t.ui.panels[static_cast<size_t>(back)]->layer = 1;
    DXButton& backButton = *t.ui.panels[static_cast<size_t>(back)]->buttons[0];
    // The hover is set by hand so that dropping it can be seen; a button already at 0 would prove
    // nothing.
    backButton.state = 1;

    // The front window has index 1 and yet the answer is 0, so the answer must not be read as an
    // index.
    EXPECT_EQ(0, t.ui.HandleInput(MouseAt(50, 50), true, 640, 480));
    EXPECT_EQ(0, backButton.state) << "asked with consumed set";
    EXPECT_EQ(0, t.ui.HandleInput(MouseAt(50, 50, MousePressed), true, 640, 480));
    EXPECT_EQ(0, t.ui.HandleInput(MouseAt(50, 50, MouseReleased), true, 640, 480));
    EXPECT_EQ((std::vector<std::string>{"front.Run", "front.Source"}), log);
    EXPECT_EQ(1, t.ui.panels[static_cast<size_t>(front)]->active);

    // The tooltip window never takes the mouse; a closed interface nothing.
    t.ui.panels[static_cast<size_t>(front)]->id = ToolTipWindowId;
    // With the back window closed the tooltip window is the one left under the pointer, and the
    // answer is -1.
    t.ui.panels[static_cast<size_t>(back)]->open = 0;
    EXPECT_EQ(-1, t.ui.HandleInput(MouseAt(50, 50), true, 640, 480));
    t.ui.ready = 0;
    // The back window is open again and under the pointer, so the -1 now comes from ready being 0.
    t.ui.panels[static_cast<size_t>(back)]->open = 1;
    EXPECT_EQ(-1, t.ui.HandleInput(MouseAt(50, 50), true, 640, 480));
}

TEST(InterfaceTest, WithoutTheCursorNoWindowIsDragged)
{
    TestInterface t;
    AddWindow(t.ui, 50, 10.0f, 10.0f);
    DXPanel& window = *t.ui.panels[0];
    // Puts the window in the middle of a drag without the frames that lead there.
    window.dragState = 2;
    // The second argument says whether the cursor is available. Without it the 30 pixels are
    // ignored, and the next call shows that the same frame with the cursor moves the window from
    // 10 to 40.
    t.ui.HandleInput(Moving(50, 15, 30, 30, MouseHeld), false, 640, 480);
    EXPECT_FLOAT_EQ(10.0f, window.drawRect.left);
    t.ui.HandleInput(Moving(50, 15, 30, 30, MouseHeld), true, 640, 480);
    EXPECT_FLOAT_EQ(40.0f, window.drawRect.left);
}

TEST(InterfaceTest, HoveredPiecesAndBackgrounds)
{
    TestInterface t;
    const DXRect r = MakeRect(40, 40, 60, 100);
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t w = AddWindow(t.ui, 80 + i, 10.0f, 10.0f);
        t.ui.AddIconSlot(w, nullptr, nullptr, "slot", r, r);
    }
    t.ui.HandleInput(MouseAt(50, 50), true, 640, 480);
    // Both slots are marked as hovered, as if the windows had swapped places since the last frame,
    // and the next frame has to settle on one. Window 0 was added first and is in front.
    t.ui.panels[0]->iconSlots[0]->state = 1;
    t.ui.panels[1]->iconSlots[0]->state = 1;
    t.ui.HandleInput(MouseAt(50, 50), true, 640, 480);
    EXPECT_EQ(t.ui.panels[0]->iconSlots[0], t.ui.hoveredIconSlot) << "the front slot took the hover";

    t.ui.AddBackground("login", MakeRect(0, 0, 480, 640));
    t.ui.AddBackground("loading", MakeRect(0, 0, 480, 640));
    // Showing one background hides the others, and an index of -1 hides them all.
    t.ui.ShowBackground(1);
    EXPECT_EQ(0, t.ui.backgrounds[0]->visible);
    EXPECT_EQ(1, t.ui.backgrounds[1]->visible);
    t.ui.ShowBackground(-1);
    EXPECT_EQ(0, t.ui.backgrounds[1]->visible);
}

// Windows bound to an object close once the player is out of reach; the
// revival window and unbound windows stay.
TEST(PanelTest, ABoundWindowClosesOutOfReach)
{
    TestInterface t;
    YorvuWorld world;
    YorvuPlayer player{1};
    world.player = &player;
    YPosition here;
    here.sector = 3281;
    here.x = 100.0f;
    here.z = 100.0f;
    player.position = here;
    YPosition chest = here;
    chest.x = 110.0f;
    YBoundingVolume none;
    std::vector<std::string> log;
    AddWindow(t.ui, 47, 10.0f, 10.0f);
    AddWindow(t.ui, ReviveWindowId, 10.0f, 10.0f);
    AddWindow(t.ui, 26, 10.0f, 10.0f);
    DXPanel& container = *t.ui.panels[0];
    container.closeAction = new RecordingAction(log, "closed");
    // The chest is at x 110 and the player at 100, so the distance is 10 against a reach of 16.
    // Moving the player to 130 makes it 20.
    container.BindObject(77, 6, 0, 0, chest, none, 16.0f);
    // The revival window gets the same place and reach, so nothing but its id can keep it open.
    t.ui.panels[1]->BindObject(78, 6, 0, 0, chest, none, 16.0f);

    EXPECT_EQ(0, CloseWindowsOutOfReach(t.ui, world)) << "10 units away, reach 16";
    player.position.x = 130.0f;
    // The result is the number of windows closed in this call.
    EXPECT_EQ(1, CloseWindowsOutOfReach(t.ui, world));
    EXPECT_EQ(0, container.open);
    EXPECT_EQ((std::vector<std::string>{"closed.Run"}), log);
    EXPECT_FLOAT_EQ(0.0f, container.boundReach) << "closing forgets the place";
    EXPECT_EQ(77, container.boundKey) << "but keeps the key";
    EXPECT_EQ(1, t.ui.panels[1]->open) << "the revival window";
    EXPECT_EQ(1, t.ui.panels[2]->open) << "not bound";
    // The player is declared after the world and so destroyed before it. Clearing the pointer
    // keeps the world from holding a dead player while it is torn down.
    world.player = nullptr;
}

TEST(InterfaceTest, IconTexturesFallBackToTheBlankTriple)
{
    TestInterface t;
    // One missing texture of the three is enough to replace them all, so a slot does not show an
    // icon in one state and a blank in another.
    t.graphics.missing.insert("icon_axe_s");
    DXButton slot;
    EXPECT_TRUE(t.ui.SetIconTextures(slot, "Axe", "icon_axe", 26, true));
    EXPECT_EQ(t.graphics.Index("icon_blank"), slot.stateTextures[0]);
    EXPECT_EQ(t.graphics.Index("icon_blank_f"), slot.stateTextures[1]);
    EXPECT_EQ(t.graphics.Index("icon_blank_s"), slot.stateTextures[2]);
    EXPECT_EQ(t.graphics.Index("icon_frame_overlay"), slot.frameTexture);
    EXPECT_EQ(1, slot.visible);
    EXPECT_TRUE(t.ui.SetIconTextures(slot, "Saw", "icon_saw", 26, true));
    EXPECT_EQ(t.graphics.Index("icon_saw_s"), slot.stateTextures[2]);

    DXOverlay picture;
    t.graphics.missing.insert("map_7");
    t.graphics.missing.insert("map_none");
    // The second name is tried when the first is missing. When both are missing, the call gives
    // false and keeps the earlier texture.
    EXPECT_TRUE(t.ui.SetOverlayTexture(picture, "map_7", "map_blank"));
    EXPECT_EQ(t.graphics.Index("map_blank"), picture.textureIndex);
    EXPECT_FALSE(t.ui.SetOverlayTexture(picture, "map_7", "map_none"));
    EXPECT_EQ(t.graphics.Index("map_blank"), picture.textureIndex) << "unchanged";
    EXPECT_FALSE(t.ui.SetTextIcon(slot, "Skill", 4, "map_none"));
    // Success marks the slot as used and stores the 4 as its first value.
    EXPECT_TRUE(t.ui.SetTextIcon(slot, "Skill", 4, "skill_icon"));
    EXPECT_EQ(1, slot.inUse);
    EXPECT_EQ(4, slot.slotValues[0]);
}

} // namespace
