// The generic dialogs built by the engine into an interface: the use menu
// filled and placed by the server's use-options message (144) through the
// engine's handler, the player dialog and the confirm dialog, their
// rectangles at 100 and 150 percent.
#include "core/engine.h"

#include "actions/dialog_actions.h"
#include "core/byte_writer.h"
#include "render/cursor.h"
#include "render/renderer.h"
#include "support/writers/message_builder.h"
#include "ui/interface_test_support.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Message 144: key, second value, kind, alternative key and kind, position,
// entry count, ten action codes, four spare bytes.
MessageBytes UseOptions(int32_t key, int32_t kind, int32_t count, std::initializer_list<int32_t> codes)
{
    ByteWriter w;
    w.I32(key).I32(700).I32(kind).I32(0).I32(0);
    w.I32(3281).F32(10.0f).F32(3.0f).F32(20.0f).F32(0.0f).F32(0.0f).F32(0.0f);
    // The count is written apart from the codes, so a test can announce more entries than the
    // record holds, such as 1000 with ten codes.
    w.I32(count);
    size_t written = 0;
    for (int32_t code : codes) {
        w.I32(code);
        ++written;
    }
    // Pads the code table to ten slots and adds the four spare bytes: four codes give 4 * 6 + 4 =
    // 28 zero bytes. At most ten codes may be passed, since 10 - written is unsigned and would
    // wrap.
    w.Zeros(4 * (10 - written) + 4);
    return BuildMessage(144, w);
}

// Compares edge by edge without stopping, so one run reports every edge that is off. Failures name
// the lines in here, not the caller's.
void ExpectRect(const DXRect& expected, const DXRect& actual)
{
    EXPECT_FLOAT_EQ(expected.top, actual.top);
    EXPECT_FLOAT_EQ(expected.left, actual.left);
    EXPECT_FLOAT_EQ(expected.bottom, actual.bottom);
    EXPECT_FLOAT_EQ(expected.right, actual.right);
}

// Lends the engine a renderer that leads to the test interface and a cursor the tests can move.
// The engine outlives each test, so whatever is hooked into it here has to be unhooked again.
class GenericDialogs : public ::testing::Test {
protected:
    // The scale is a percentage. Its default lets TEST_F construct the fixture without arguments,
    // while a derived fixture can pass another value.
    explicit GenericDialogs(float scale = 100.0f) : t(scale)
    {
        // Set before any panel is built: the expected rectangles are worked out from this screen,
        // whose centre is (960, 540).
        t.graphics.width = 1920;
        t.graphics.height = 1080;
        renderer.ui = &t.ui;
        renderer.cursor = &cursor;
        YorvuEngine& e = Engine();
        e.renderer = &renderer;
        e.options.actionMenuTop = false;
    }
    ~GenericDialogs() override
    {
        // Runs before the members are destroyed, so the engine is not left pointing at a dead
        // renderer.
        Engine().renderer = nullptr;
        renderer.ui = nullptr;
        renderer.cursor = nullptr;
    }
    // Takes screen pixels with y growing downwards, the same terms in which the tests state the
    // menu's expected place.
    void PointerAt(int32_t x, int32_t y)
    {
        cursor.pointerX = x;
        cursor.pointerY = -y;  // the pointer record keeps y negated
    }

    TestInterface t;
    DXCursor cursor;
    DXRenderer renderer;
};

TEST_F(GenericDialogs, TheUseMenuOpensAtTheCursorWithTheLabelledEntries)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(e.BuildUseMenuPanel());
    DXPanel* menu = t.ui.FindPanel(117);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(0, menu->open) << "built closed";
    ASSERT_EQ(10u, menu->buttons.size());
    // Rows lie 31 pixels apart: 476, 507, 538.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(476.0f + 31.0f * static_cast<float>(i), menu->buttons[i]->drawRect.top) << i;
    auto* first = dynamic_cast<YorvuAction_Action*>(menu->buttons[0]->clickAction);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(12, first->argument1);
    // The eighth button carries 7, its own index, as the second argument.
    EXPECT_EQ(7, dynamic_cast<YorvuAction_Action*>(menu->buttons[7]->clickAction)->argument2);

    const MessageBytes none = UseOptions(51, 2, 0, {});
    e.ServerUseMenu(none.data(), static_cast<uint32_t>(none.size()));
    EXPECT_EQ(0, menu->open) << "no entries: nothing opens";

    // Entries 1, 2 and 4 have labels; code 99 has none.
    PointerAt(1500, 1060);
    const MessageBytes four = UseOptions(51, 2, 4, {1, 4, 99, 6});
    e.ServerUseMenu(four.data(), static_cast<uint32_t>(four.size()));
    EXPECT_EQ(1, menu->open);
    EXPECT_EQ(2, menu->onTopClass);
    EXPECT_EQ(1, menu->active);
    const char* labels[] = {"Pick Up", "Examine", "", "Open"};
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The unlabelled entry leaves a hidden gap at index 2; the entries after it do not move
        // up, so "Open" stays on button 3.
        const bool shown = i < 4 && i != 2;
        EXPECT_EQ(shown ? 1 : 0, menu->buttons[i]->visible);
        EXPECT_EQ(0, menu->buttons[i]->state);
        // The label table has four elements, so it must not be read for the buttons beyond the
        // announced entries.
        if (i < 4) {
            EXPECT_STREQ(labels[i], menu->buttons[i]->mainText.text);
        }
    }
    // The button's action takes the entry's code, then the key and the second value of the
    // message.
    EXPECT_EQ(1, first->parameter);
    EXPECT_EQ(51, first->owner);
    EXPECT_EQ(700, first->spare);
    EXPECT_FLOAT_EQ(2.0f, menu->boundReach);
    // Right half: left of the cursor; four entries pass the bottom: above.
    EXPECT_FLOAT_EQ(1500.0f - 128.0f, menu->drawRect.left);
    // The height is 32 per entry, the unlabelled one included: 4 * 32 = 128. Opening downwards
    // would reach 1060 + 128 = 1188, past 1080.
    EXPECT_FLOAT_EQ(1060.0f - 128.0f, menu->drawRect.top);

    PointerAt(1500, 1060);
    const MessageBytes three = UseOptions(52, 6, 3, {1, 4, 6});
    e.ServerUseMenu(three.data(), static_cast<uint32_t>(three.size()));
    EXPECT_FLOAT_EQ(1500.0f - 128.0f, menu->drawRect.left);
    // Three entries make 96, and 1060 + 96 = 1156 still passes the bottom, so the menu again ends
    // at the cursor.
    EXPECT_FLOAT_EQ(1060.0f - 96.0f, menu->drawRect.top);
    EXPECT_FLOAT_EQ(16.0f, menu->boundReach) << "kind 6 keeps its menu further away";
    EXPECT_EQ(0, menu->buttons[3]->visible) << "the fourth entry of the last menu is gone";

    PointerAt(100, 100);
    const MessageBytes hostile = UseOptions(53, 13, 1000, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    e.ServerUseMenu(hostile.data(), static_cast<uint32_t>(hostile.size()));
    // In the left half the menu opens to the right of the cursor. Ten entries need 320 pixels and
    // end at 420, so it also opens downwards.
    EXPECT_FLOAT_EQ(100.0f, menu->drawRect.left);
    EXPECT_FLOAT_EQ(100.0f, menu->drawRect.top) << "a count past ten is taken as ten";
    EXPECT_EQ(1, menu->buttons[9]->visible);
}

TEST_F(GenericDialogs, ThePlayerDialogAndTheConfirmDialogAreBuiltClosed)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(e.BuildPlayerDialogPanel());
    ASSERT_TRUE(e.BuildConfirmPanel());
    const float W2 = 960.0f, H2 = 540.0f;

    DXPanel* dialog = t.ui.FindPanel(12);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(0, dialog->open);
    // Rectangles are given as top, left, bottom, right; this one spans 412 to 604 down and 832 to
    // 1024 across.
    ExpectRect(MakeRect(H2 - 128, W2 - 128, H2 + 64, W2 + 64), dialog->dragRect);
    ASSERT_EQ(4u, dialog->buttons.size());
    ASSERT_EQ(2u, dialog->frameImages.size());
    ExpectRect(MakeRect(H2 + 22, W2 - 88, H2 + 50, W2 - 40), dialog->buttons[1]->hitRect);
    ExpectRect(MakeRect(H2 + 22, W2 - 64, H2 + 54, W2 + 64), dialog->buttons[3]->hitRect);
    // The cast yields null for a missing action as well as for one of another type, so this check
    // covers both.
    EXPECT_NE(nullptr, dynamic_cast<YorvuAction_DialogAction*>(dialog->buttons[0]->clickAction));
    EXPECT_EQ(nullptr, dialog->buttons[1]->clickAction);
    EXPECT_NE(nullptr, dynamic_cast<YorvuAction_DialogAction*>(dialog->buttons[3]->clickAction));
    EXPECT_STREQ("Yes", dialog->buttons[1]->mainText.text);

    DXPanel* confirm = t.ui.FindPanel(10);
    ASSERT_NE(nullptr, confirm);
    EXPECT_EQ(0, confirm->open);
    ASSERT_EQ(3u, confirm->buttons.size());
    // The third button, Ok, gives the same answer as the first.
    const uint8_t choices[] = {1, 0, 1};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(choices[i], dynamic_cast<YorvuAction_Confirm*>(confirm->buttons[i]->clickAction)->answer) << i;
    EXPECT_EQ(1, confirm->buttons[0]->visible);
    EXPECT_EQ(0, confirm->buttons[2]->visible) << "Ok waits for a notice";
    ExpectRect(MakeRect(H2, W2 + 16, H2 + 32, W2 + 64), confirm->buttons[1]->hitRect);
}

// Repeats the whole setup with the interface at 150 percent; the screen size stays the same.
class GenericDialogsAt150 : public GenericDialogs {
protected:
    GenericDialogsAt150() : GenericDialogs(150.0f) {}
};

TEST_F(GenericDialogsAt150, TheConfirmDialogScales)
{
    ASSERT_TRUE(Engine().BuildConfirmPanel());
    DXPanel* confirm = t.ui.FindPanel(10);
    ASSERT_NE(nullptr, confirm);
    // The anchor stays at the screen's centre while the sizes grow: 96 is 64 * 1.5 and 48 is 32 *
    // 1.5.
    ExpectRect(MakeRect(540, 960 - 96, 540 + 48, 960), confirm->buttons[0]->drawRect);
}

} // namespace
