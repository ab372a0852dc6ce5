// The stack split window (112) on an interface of test windows: its build,
// its place beside the slot, the arrows, Cancel, Ok and the amount check
// while the player types.
#include "ui/engine_interface_fixture.h"

#include "panels/hud/items/item_drag.h"
#include "panels/hud/items/split_window.h"
#include "ui/input/dx_input.h"
#include "ui/input/key_routing.h"
#include "ui/input/virtual_keys.h"
#include "ui/widgets/button.h"

#include <string>

// Fixture with the split window and one inventory slot, 64 by 64 at 100, 100, that holds a stack
// of seven. The tests open the window for that slot, type into its field or press its buttons, and
// read the result from the window's words, the field's text and the drag icon.
class SplitWindow : public EngineInterfaceTest {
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
        t.ui.CreateDragIcon("icon_blank", MakeRect(0.0f, 0.0f, 32.0f, 32.0f));
        // Hidden at the start, so that a visible drag icon later on means a drag has begun.
        t.ui.dragIcon->visible = 0;
        // The inventory's place: a window with one slot holding a stack.
        const DXRect all = MakeRect(0.0f, 0.0f, 768.0f, 1024.0f);
        const int32_t w = t.ui.AddPanel("Inventory", "panel_test", all, all, all, 26, false, 0, nullptr, false, true);
        t.ui.panels[static_cast<size_t>(w)]->open = 1;
        const DXRect icon = MakeRect(100.0f, 100.0f, 164.0f, 164.0f);
        // The slot's click action is the drag command itself; the Shift test runs it through the
        // slot.
        t.ui.AddIconSlot(w, new YorvuAction_PanelDragIcon(e), nullptr, "icon_blank", icon, icon);
        slot = t.ui.panels[static_cast<size_t>(w)]->iconSlots[0];
        slot->item.itemId = 901;
        slot->item.classId = 1005;
        slot->item.SetQuantity(7);
        ASSERT_TRUE(e.BuildStackSplitPanel());
        // Field() dereferences this pointer without a check, so SetUp stops here if the build did
        // not set it.
        ASSERT_NE(e.stackSplitInput, nullptr);
    }
    void TearDown() override
    {
        // The engine's input points at a member of this fixture, which is destroyed after the
        // test, and stackSplitInput at a field of the split window. Both are cleared before the
        // base class takes the interface down, so that the engine keeps no pointer to either.
        Engine().input = nullptr;
        Engine().stackSplitInput = nullptr;
        EngineInterfaceTest::TearDown();
    }

    DXPanel& Window() { return *t.ui.FindPanel(StackSplitWindowId); }
    DXTextInput& Field() { return *Engine().stackSplitInput; }
    std::string FieldText() { return Field().text.c_str(); }
    int32_t Amount() { return Window().builderWords[SplitAmountWord]; }
    // A button of the window run as its release runs it.
    bool Press(size_t button) { return Window().buttons[button]->clickAction->Run(); }
    // SetPosition takes top, left, bottom, right, so y goes first. The hit rectangle is moved
    // along to keep it equal to the drawn one.
    void MoveSlot(float x, float y)
    {
        slot->SetPosition(y, x, y + 64.0f, x + 64.0f);
        slot->hitRect = slot->drawRect;
    }
    // Replaces the field's text but does not run the amount check. The window's stored amount
    // stays as it was until InterfaceHasKeyboard or a button updates it.
    void Type(const char* text)
    {
        Field().Clear();
        Field().TypeKey(text);
    }

    DXInput input;
    DXButton* slot = nullptr;
};

TEST_F(SplitWindow, IsBuiltHiddenInTheScreensMiddleWithItsFieldAndFourButtons)
{
    DXPanel& window = Window();
    EXPECT_EQ(window.open, 0);
    EXPECT_STREQ(window.name.c_str(), "StackSplit");
    // Centred on the screen: half of 1024 less half of the width 152, and below, half of 768 less
    // half of the height 86.
    EXPECT_FLOAT_EQ(window.windowRect.left, 512.0f - 76.0f);
    EXPECT_FLOAT_EQ(window.windowRect.top, 384.0f - 43.0f);
    EXPECT_FLOAT_EQ(window.windowRect.right - window.windowRect.left, 152.0f);
    EXPECT_FLOAT_EQ(window.windowRect.bottom - window.windowRect.top, 86.0f);
    EXPECT_FLOAT_EQ(window.drawRect.right - window.drawRect.left, 256.0f);
    EXPECT_EQ(window.closeButton, nullptr);
    ASSERT_EQ(window.textInputs.size(), 1u);
    EXPECT_EQ(window.textInputs[0], &Field());
    EXPECT_EQ(Field().id, KeyRoutingIds::StackSplitInput);
    EXPECT_EQ(Field().maximumLength, 4);
    // Positions are relative to the window's corner. Cancel is drawn from 10 to 138, past the
    // start of Ok at 94, so the narrower hit widths are checked apart from the drawn ones. The
    // type is the button's index plus one: 1 lowers, 2 raises, 3 cancels and 4 accepts.
    const struct {
        float x, y, width, hitWidth;
        const char* caption;
        int32_t type;
    } buttons[] = {{21, 11, 32, 28, "", 1}, {101, 11, 32, 28, "", 2}, {10, 46, 128, 80, "Cancel", 3}, {94, 46, 64, 48, "Ok", 4}};
    ASSERT_EQ(window.buttons.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const DXButton& b = *window.buttons[i];
        EXPECT_FLOAT_EQ(b.drawRect.left - window.windowRect.left, buttons[i].x) << i;
        EXPECT_FLOAT_EQ(b.drawRect.top - window.windowRect.top, buttons[i].y) << i;
        EXPECT_FLOAT_EQ(b.drawRect.right - b.drawRect.left, buttons[i].width) << i;
        EXPECT_FLOAT_EQ(b.hitRect.right - b.hitRect.left, buttons[i].hitWidth) << i;
        EXPECT_STREQ(b.mainText.text.c_str(), buttons[i].caption) << i;
        EXPECT_EQ(b.runOnPress, 0) << i;
        EXPECT_EQ(b.soundAction, nullptr) << i;
        ASSERT_NE(b.clickAction, nullptr) << i;
        EXPECT_EQ(b.clickAction->argument1, buttons[i].type) << i;
    }
    // The buttons use types 1 to 4, so 5 is the first value past them.
    YorvuAction_ItemSplit other(Engine(), 5);
    EXPECT_FALSE(other.Run()) << "an unknown type does nothing";
}

TEST_F(SplitWindow, OpensBesideTheSlotWithTheWholeStackTypedIntoItsFocusedField)
{
    // In the left or upper half the window starts 8 past the slot's corner: 100 gives 108. In the
    // other half its far edge lies 40 past that corner: 700 + 40 - 152 = 588 across and 500 + 40 -
    // 86 = 454 down. The exact middle, 512 and 384, counts as the right and lower half.
    const struct {
        float x, y, left, top;
    } places[] = {{100, 100, 108, 108}, {700, 100, 588, 108}, {100, 500, 108, 454}, {512, 384, 400, 338}};
    for (const auto& p : places) {
        MoveSlot(p.x, p.y);
        // From the second place on, the window is already open, so opening it again has to succeed
        // and move it.
        ASSERT_TRUE(Engine().OpenStackSplit(slot));
        EXPECT_FLOAT_EQ(Window().windowRect.left, p.left) << p.x << "," << p.y;
        EXPECT_FLOAT_EQ(Window().windowRect.top, p.top) << p.x << "," << p.y;
    }
    DXPanel& window = Window();
    EXPECT_EQ(window.open, 1);
    EXPECT_EQ(window.active, 1);
    EXPECT_EQ(window.onTopClass, 1);
    EXPECT_EQ(Amount(), 7);
    EXPECT_EQ(window.builderWords[SplitMaximumWord], 7);
    EXPECT_EQ(FieldText(), "7");
    EXPECT_EQ(Field().focused, 1);
    // The source slot is recorded on opening, before there is a drag, while the icon stays hidden
    // until Ok.
    EXPECT_EQ(t.ui.dragSource, slot);
    EXPECT_EQ(t.ui.dragIcon->visible, 0) << "no drag yet";
    EXPECT_TRUE(Engine().InterfaceHasKeyboard());

    Window().open = 0;
    // The window is looked up by its id, so changing the id makes it missing. Window()
    // dereferences the result of that lookup and must not be used after this line.
    Window().id = 0;  // without the window every operation refuses
    EXPECT_FALSE(Engine().OpenStackSplit(slot));
    EXPECT_FALSE(Engine().AdjustSplitAmount(true));
    EXPECT_FALSE(Engine().CancelStackSplit());
    EXPECT_FALSE(Engine().ApplyStackSplit());
    EXPECT_FALSE(Engine().CheckStackSplitAmount());
}

TEST_F(SplitWindow, TheArrowsStepFromTheFieldWithinOneToTheStack)
{
    // A stack of two lets a few presses reach both limits.
    slot->item.SetQuantity(2);
    ASSERT_TRUE(Engine().OpenStackSplit(slot));
    // The step is taken from the field's text first and the result is then kept between 1 and the
    // stack. "9" lowered is 8, cut to 2; limiting before the step would give 1. "x" counts as 0
    // and rises to 1, and "-4" goes to -5 and is brought up to 1.
    const struct {
        const char* typed;  // null: the field as the last press left it
        size_t button;
        const char* shown;
    } steps[] = {
        {nullptr, 0, "1"}, {nullptr, 0, "1"}, {nullptr, 1, "2"}, {nullptr, 1, "2"},
        {"0", 1, "1"},     {"9", 0, "2"},     {"x", 1, "1"},     {"-4", 0, "1"},
    };
    for (const auto& s : steps) {
        if (s.typed != nullptr)
            Type(s.typed);
        EXPECT_TRUE(Press(s.button));
        EXPECT_EQ(FieldText(), s.shown) << (s.typed != nullptr ? s.typed : "-") << " " << s.button;
        EXPECT_EQ(Amount(), std::stoi(s.shown));
    }
}

TEST_F(SplitWindow, TheAmountCheckKeepsTheTypedNumberWithinTheStackWhileTheFieldHasTheKeys)
{
    ASSERT_TRUE(Engine().OpenStackSplit(slot));
    // Zero and an empty field are let through with an amount of 0, so the player can clear the
    // field and type anew. Both 12 and -2 become the whole stack of 7 and the field is rewritten
    // to match, unlike with the arrows, where a negative number ends at 1.
    const struct {
        const char* typed;
        int32_t amount;
        const char* shown;
    } cases[] = {{"3", 3, "3"}, {"0", 0, "0"}, {"", 0, ""}, {"12", 7, "7"}, {"-2", 7, "7"}};
    for (const auto& c : cases) {
        Type(c.typed);
        // This call is more than a question: while the field has the focus it also runs the amount
        // check, so it has to come before the two lines that read the result.
        EXPECT_TRUE(Engine().InterfaceHasKeyboard()) << c.typed;
        EXPECT_EQ(Amount(), c.amount) << c.typed;
        EXPECT_EQ(FieldText(), c.shown) << c.typed;
    }
    // No check runs between these keys, so 1234 stays in the field although the stack holds seven;
    // the fifth character is refused by the field's own limit.
    Type("1234");
    Field().TypeKey("5");
    EXPECT_EQ(FieldText(), "1234") << "the field holds four characters at most";
    t.ui.UnfocusTextInput(KeyRoutingIds::StackSplitInput, false);
    EXPECT_FALSE(Engine().CheckStackSplitAmount()) << "not while the field lacks the keys";
}

TEST_F(SplitWindow, OkDragsTheAmountKeptWithinTheStackAndCancelOnlyCloses)
{
    EXPECT_FALSE(Engine().CancelStackSplit()) << "closed";
    // For "0" the check stores 0 and Ok raises it to 1, so a drag never carries nothing. "12" has
    // already been cut to 7 by the check.
    const struct {
        const char* typed;  // null: Ok right after opening
        int32_t dragged;
    } cases[] = {{nullptr, 7}, {"3", 3}, {"0", 1}, {"12", 7}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Engine().OpenStackSplit(slot));
        if (c.typed != nullptr) {
            Type(c.typed);
            Engine().InterfaceHasKeyboard();  // the frame's check
        }
        // Set by hand as if Enter were held, to show that Ok clears the key flags.
        Engine().keyStates[VirtualKey::Return] = 1;
        EXPECT_TRUE(Press(3));
        EXPECT_EQ(Window().open, 0);
        EXPECT_EQ(Field().focused, 0);
        EXPECT_EQ(Engine().keyStates[VirtualKey::Return], 0) << "the raw key flags cleared";
        EXPECT_EQ(t.ui.dragIcon->visible, 1) << (c.typed != nullptr ? c.typed : "-");
        EXPECT_EQ(t.ui.dragIcon->needCount, c.dragged) << (c.typed != nullptr ? c.typed : "-");
        // The amount goes to the source slot as well as to the drag icon, and the two have to
        // agree.
        EXPECT_EQ(slot->needCount, c.dragged);
        EXPECT_EQ(t.ui.dragSource, slot);
        // Hidden again so that the next case sees its own drag and not this one's.
        t.ui.dragIcon->visible = 0;
    }
    // A typed number with no check run yet: the amount the window held.
    ASSERT_TRUE(Engine().OpenStackSplit(slot));
    Type("2");
    EXPECT_TRUE(Engine().ApplyStackSplit());
    // Ok takes the stored amount, 7 since the opening, and not the "2" in the field. A typed
    // number counts once the check has run, which InterfaceHasKeyboard does.
    EXPECT_EQ(t.ui.dragIcon->needCount, 7);
    t.ui.dragIcon->visible = 0;

    ASSERT_TRUE(Engine().OpenStackSplit(slot));
    EXPECT_TRUE(Press(2));
    EXPECT_EQ(Window().open, 0);
    EXPECT_EQ(Window().active, 0);
    EXPECT_EQ(Field().focused, 0);
    EXPECT_EQ(t.ui.dragIcon->visible, 0) << "Cancel drags nothing";
    EXPECT_EQ(t.ui.dragSource, slot) << "the drag source is left";
    EXPECT_FALSE(Engine().CancelStackSplit());
}

// The inventory's drag command: with Shift on a stack of two or more the
// window opens instead of a drag. The key messages record Shift as the left
// or the right Shift key.
TEST_F(SplitWindow, AShiftDragOfAStackOpensTheWindowInsteadOfADrag)
{
    // The first two rows open the window, and 2 is the smallest stack that does. Each of the
    // others changes one condition and gets a plain drag: a stack of one, a form of 2 instead of
    // 0, or no Shift.
    const struct {
        int32_t quantity, form;
        bool shift, opens;
    } cases[] = {{7, 0, true, true}, {2, 0, true, true}, {1, 0, true, false}, {7, 2, true, false}, {7, 0, false, false}};
    for (const auto& c : cases) {
        // Both results are reset, so that each case shows what its own command did.
        Window().open = 0;
        t.ui.dragIcon->visible = 0;
        slot->item.SetQuantity(c.quantity);
        slot->item.values[5] = c.form;
        Engine().keyStates[VirtualKey::LeftShift] = c.shift ? 1 : 0;
        slot->clickAction->RunWithSource(slot);
        EXPECT_EQ(Window().open, c.opens ? 1 : 0) << c.quantity << " " << c.form << " " << c.shift;
        // Exactly one of the two happens: the window opens or the icon appears.
        EXPECT_EQ(t.ui.dragIcon->visible, c.opens ? 0 : 1) << c.quantity << " " << c.form << " " << c.shift;
    }
    Engine().keyStates[VirtualKey::LeftShift] = 0;
}
