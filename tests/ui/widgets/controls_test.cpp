// The selector, the drop-down list and the text-list rows driven by
// scripted mouse states.
#include "actions/action.h"
#include "render/font/font_test_support.h"
#include "ui/widgets/controls.h"
#include "ui/windows/panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

MouseState Mouse(int32_t x, int32_t y, int32_t left = 1, int32_t right = 1)
{
    MouseState mouse;
    mouse.x = x;
    mouse.y = y;
    mouse.left = left;
    mouse.right = right;
    return mouse;
}

// Counts its runs and its deletion where the test can read them after the
// piece that owns it is gone.
class CountingAction : public YAction {
public:
    CountingAction(int& runCount, int& deleteCount) : runs(runCount), deletes(deleteCount) {}
    ~CountingAction() override { ++deletes; }
    bool Run() override
    {
        ++runs;
        return true;
    }
    int& runs;
    int& deletes;
};

DXRect Rect(float top, float left, float bottom, float right)
{
    DXRect r;
    r.top = top;
    r.left = left;
    r.bottom = bottom;
    r.right = right;
    return r;
}

struct SelectorTest : ::testing::Test {
    SelectorTest()
    {
        const int32_t textures[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        selector.InitSelector(new CountingAction(selects, deletes), new CountingAction(updates, deletes), "Weather",
                              Rect(10, 10, 30, 50), Rect(10, 10, 30, 50), textures, nullptr, 9);
    }
    int selects = 0;
    int updates = 0;
    int deletes = 0;
    DXSelector selector;
};

TEST_F(SelectorTest, FourClicksComeBackToTheFirstStateAndLeavingDropsTheHover)
{
    EXPECT_EQ(1, selector.visible);
    EXPECT_STREQ("Weather", selector.name.c_str());
    EXPECT_EQ(nullptr, selector.secondAction);
    const int32_t expected[] = {5, 6, 7, 4};
    for (int32_t state : expected) {
        EXPECT_EQ(6, selector.HandleInput(Mouse(20, 20, 2)));
        EXPECT_EQ(state, selector.state);
        EXPECT_EQ(6, selector.HandleInput(Mouse(20, 20, 3))) << "held: still down, no step";
        EXPECT_EQ(state, selector.state);
    }
    EXPECT_EQ(4, selects);
    EXPECT_EQ(1, updates) << "the hover began once";
    EXPECT_EQ(0, selector.HandleInput(Mouse(20, 20, 1)));
    EXPECT_EQ(0, selector.HandleInput(Mouse(60, 20, 1)));
    EXPECT_EQ(0, selector.state);

    EXPECT_EQ(6, selector.HandleInput(Mouse(11, 29, 1, 2))) << "the right button steps it too";
    EXPECT_EQ(5, selector.state);
    EXPECT_EQ(0, selector.HandleInput(Mouse(50, 20, 2))) << "the right edge is outside";
    EXPECT_EQ(1, selector.state);
    selector.disabled = 1;
    EXPECT_EQ(0, selector.HandleInput(Mouse(20, 20, 2)));
    EXPECT_EQ(1, selector.state);
}

// The selector owns its actions: they go with it, also from a window.
TEST(SelectorOwnership, TheActionsAreDeletedWithTheSelector)
{
    int runs = 0;
    int deletes = 0;
    const int32_t textures[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    {
        DXSelector selector;
        selector.InitSelector(new CountingAction(runs, deletes), new CountingAction(runs, deletes), "Skill",
                              Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), textures, nullptr, 0);
        EXPECT_EQ(0, deletes);
    }
    EXPECT_EQ(2, deletes);

    deletes = 0;
    {
        DXPanel window;
        auto* selector = new DXSelector();
        selector->InitSelector(new CountingAction(runs, deletes), nullptr, "Skill", Rect(0, 0, 10, 10),
                               Rect(0, 0, 10, 10), textures, nullptr, 0);
        window.selectors.push_back(selector);
    }
    EXPECT_EQ(1, deletes) << "a window deletes its selectors, and they their actions";
}

// A shown button over (x 0..200, y 90..100), above the rows.
DXButton* HeaderButton()
{
    DXButton* button = new DXButton();
    button->visible = 1;
    button->hitRect = Rect(90.0f, 0.0f, 100.0f, 200.0f);
    return button;
}

// Rows of 20 pixels from y = 100, 200 wide; texts "Row 0", "Row 1", ...
void FillRows(DXDropDown& dropDown, DXFont* font, int32_t count)
{
    dropDown.header.Init(1, 1, 1, 0.0f, 80.0f, 200.0f, 10.0f, font, 0xFFFFFFFFu, false, false, false);
    dropDown.items.Init(count + 10, count, 1, 0.0f, 100.0f, 200.0f, 20.0f, font, 0xFFFFFFFFu, false, false, true);
    for (int32_t i = 0; i < count; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "Row %d", i);
        dropDown.items.AddLine(text, 0, 0, 0, 0);
    }
}

TEST(DropDownTest, ChoosingARowClosesItShowsTheTextAndClosesTheOthers)
{
    TestFont font;
    DXPanel window;
    DXDropDown first;
    DXDropDown second;
    for (DXDropDown* d : {&first, &second}) {
        d->mainButton = HeaderButton();
        FillRows(*d, &font, 3);
        window.dropDowns.push_back(d);
    }
    second.items.firstVisibleRow = 10;
    first.open = 1;
    second.open = 1;

    // An unfocused row takes the first press as its focus: a choice.
    EXPECT_EQ(2, window.HandleDropDownInput(Mouse(30, 125, 2)));
    EXPECT_EQ(0, first.open);
    EXPECT_EQ(1, first.selectedIndex);
    EXPECT_STREQ("Row 1", first.header.rows[0].columns[0].c_str());
    EXPECT_EQ(0, second.open) << "the window closed the other drop-down";

    // A closed list takes no mouse; the main button comes first.
    EXPECT_EQ(0, first.HandleInput(Mouse(30, 105, 2)));
    second.open = 1;
    EXPECT_EQ(1, second.HandleInput(Mouse(30, 95))) << "the main button hovered";
    EXPECT_EQ(1, second.open);
    EXPECT_EQ(2, second.HandleInput(Mouse(30, 145, 2)));
    EXPECT_EQ(12, second.selectedIndex);

    // A hidden second button is passed over; a visible one is asked.
    DXButton* extra = new DXButton();
    extra->hitRect = Rect(0.0f, 0.0f, 10.0f, 10.0f);
    first.secondButton = extra;
    EXPECT_EQ(0, first.HandleInput(Mouse(5, 5)));
    extra->visible = 1;
    EXPECT_EQ(1, first.HandleInput(Mouse(5, 5)));
    first.visible = 0;
    EXPECT_EQ(0, first.HandleInput(Mouse(5, 5)));
}

// Each glyph of the test font advances 8 pixels.
TEST(TextListEntryTest, DraggingOutOfTheRowKeepsExtendingUntilRelease)
{
    TestFont font;
    TextListEntry row;
    row.text = "abcdefghij";
    row.rect = Rect(0, 100, 20, 300);
    row.font = &font;

    EXPECT_EQ(0, row.HandleMouse(Mouse(120, 10, 3))) << "unfocused: a held button does nothing";
    EXPECT_EQ(2, row.HandleMouse(Mouse(120, 10, 2))) << "the press focuses the row";
    EXPECT_EQ(1, row.focused);
    EXPECT_EQ(2, row.HandleMouse(Mouse(118, 10, 3)));
    const int32_t anchor = row.anchor;
    EXPECT_EQ(anchor, row.selectionStart);
    EXPECT_EQ(2, row.HandleMouse(Mouse(150, 10, 3)));
    EXPECT_GT(row.selectionEnd, anchor);
    const int32_t inside = row.selectionEnd;

    // Outside the row, still held: the selection follows the mouse.
    EXPECT_EQ(2, row.HandleMouse(Mouse(170, 40, 3)));
    EXPECT_GT(row.selectionEnd, inside);
    EXPECT_EQ(anchor, row.selectionStart);
    const int32_t extended = row.selectionEnd;
    EXPECT_EQ(0, row.HandleMouse(Mouse(170, 40, 0))) << "released outside: the selection ends";
    EXPECT_EQ(extended, row.selectionEnd);
    EXPECT_EQ(0, row.HandleMouse(Mouse(170, 40, 1)));
    EXPECT_EQ(0, row.anchor);

    // Back inside without a press: hovering.
    EXPECT_EQ(1, row.HandleMouse(Mouse(120, 10, 1)));

    // In a highlight list a press starts the selection at once; a
    // drag backwards orders the pair.
    TextListEntry quick;
    quick.text = "abcdefghij";
    quick.rect = Rect(0, 100, 20, 300);
    quick.font = &font;
    quick.highlight = 1;
    EXPECT_EQ(2, quick.HandleMouse(Mouse(160, 10, 2)));
    EXPECT_EQ(quick.anchor, quick.selectionEnd);
    EXPECT_EQ(1, quick.HandleMouse(Mouse(110, 10, 3))) << "held is no selecting press here";
    EXPECT_LT(quick.selectionStart, quick.anchor);
    EXPECT_EQ(quick.anchor, quick.selectionEnd);
}

// A centred row's text is centred on the rectangle's left coordinate.
TEST(TextListEntryTest, ACentredRowHitsAroundItsLeftCoordinate)
{
    TestFont font;
    TextListEntry row;
    row.text = "abcd";
    row.rect = Rect(0, 100, 20, 140);
    row.font = &font;
    row.highlight = 1;
    row.centred = 1;
    EXPECT_EQ(0, row.HandleMouse(Mouse(125, 10, 2))) << "right of the moved rectangle";
    EXPECT_EQ(2, row.HandleMouse(Mouse(99, 10, 2)));
    EXPECT_EQ(2, row.cursor) << "just left of the centre: the third character";
}

} // namespace
