// The tooltip window (113) on an interface of test windows: its build, the
// hover within a second served from the slot's own copy, message 182 for the
// hovered slot and for one no longer hovered, the placement by quadrant and
// the hiding for a toggled window.
#include "ui/engine_interface_fixture.h"

#include "core/byte_writer.h"
#include "core/time/system_clock.h"
#include "protocol/record_writer.h"
#include "support/writers/message_builder.h"
#include "ui/widgets/button.h"
#include "ui/widgets/text_list.h"

#include <cstring>
#include <string>
#include <vector>

// Fixture on a 1024 by 768 screen at a UI scale of 100: the tooltip window plus an open inventory
// window with three slots that hold the same item, 901. Two of the slots are visible and the third
// is hidden, so a test can tell which copies of an item an answer refreshes.
class ItemToolTip : public EngineInterfaceTest {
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
        ASSERT_TRUE(e.BuildToolTipPanel());
        // MakeRect takes top, left, bottom, right, so the height of 768 comes before the width of
        // 1024.
        const DXRect all = MakeRect(0.0f, 0.0f, 768.0f, 1024.0f);
        inventory = t.ui.AddPanel("Inventory", "panel_test", all, all, all, 26, false, 0, nullptr, false, true);
        t.ui.panels[static_cast<size_t>(inventory)]->open = 1;
        for (int32_t i = 0; i < 3; ++i) {
            // The slots start at x 100, 170 and 240 and are 64 wide, which leaves a gap of 6
            // between neighbours.
            const float x = 100.0f + 70.0f * static_cast<float>(i);
            const DXRect icon = MakeRect(100.0f, x, 164.0f, x + 64.0f);
            t.ui.AddIconSlot(inventory, nullptr, nullptr, "icon_blank", icon, icon);
            DXButton& slot = *Slot(i);
            slot.visible = 1;
            slot.item.itemId = 901;
            std::strcpy(slot.item.name, "Old Name");
            slot.item.SetQuantity(4);
        }
        // The hidden slot holds the same item id as the others, so a refresh that passes it over
        // can do so just for its visible flag.
        Slot(2)->visible = 0;
    }

    DXPanel& Window() { return *t.ui.FindPanel(ToolTipWindowId); }
    DXTextList& List() { return *Window().textLists[0]; }
    DXButton* Slot(int32_t i)
    {
        return t.ui.panels[static_cast<size_t>(inventory)]->iconSlots[static_cast<size_t>(i)];
    }
    // Collects the first column of the rows in use, counted by rowCount and not by the list's
    // capacity of 14.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < List().rowCount; ++i)
            rows.emplace_back(List().rows[static_cast<size_t>(i)].columns[0].c_str());
        return rows;
    }
    // Builds message 182: the anchor's x and y as two floats, then the item record. The newline in
    // the description lets a test see the text split over two rows.
    static MessageBytes Details(int32_t itemId, const char* name, float x, float y)
    {
        ItemFixture item;
        item.itemId = itemId;
        item.name = name;
        item.value4 = 50;
        item.description = "Line one\nLine two";
        const RecordBytes bytes = WriteItemMessage(item);
        return BuildMessage(182, ByteWriter().F32(x).F32(y).Bytes(bytes.data(), bytes.size()));
    }
    // Hands the message straight to its handler, so neither a socket nor the message dispatch
    // takes part.
    void Receive(const MessageBytes& message)
    {
        Engine().ServerItemDetails(message.data(), static_cast<uint32_t>(message.size()));
    }

    int32_t inventory = -1;
};

TEST_F(ItemToolTip, IsBuiltHiddenWithAFourteenRowList)
{
    DXPanel& window = Window();
    EXPECT_STREQ(window.name.c_str(), "ToolTip");
    EXPECT_EQ(window.open, 0);
    EXPECT_EQ(window.closeButton, nullptr);
    EXPECT_EQ(window.openAction, nullptr);
    EXPECT_FLOAT_EQ(window.windowRect.left, 0.0f);
    EXPECT_FLOAT_EQ(window.windowRect.top, 0.0f);
    EXPECT_FLOAT_EQ(window.windowRect.right, 256.0f);
    EXPECT_FLOAT_EQ(window.windowRect.bottom, 256.0f);
    ASSERT_EQ(window.textLists.size(), 1u);
    EXPECT_EQ(List().capacity, 14);
    EXPECT_EQ(List().displayRowCount, 14);
    EXPECT_FLOAT_EQ(List().width, 800.0f);
    EXPECT_FLOAT_EQ(List().rowHeight, 14.0f);
    EXPECT_EQ(List().shown, 0);
}

// Without a connection the first hover only stores its time; a new hover of
// the same slot within a second shows the slot's own copy, beside it.
TEST_F(ItemToolTip, AHoverWithinASecondShowsTheSlotsOwnCopy)
{
    YorvuEngine& e = Engine();
    ASSERT_EQ(e.socket, nullptr);
    DXButton* slot = Slot(0);
    // Five seconds back puts the slot's last request outside the one-second span, so this hover
    // counts as a first one and stamps a new time.
    slot->panelTime = TimerMilliseconds() - 5000;
    // The first argument is the slot now hovered and the second the one just left. A null first
    // argument therefore means that the pointer moved off the slot.
    e.UpdateToolTipHover(slot, nullptr, nullptr, nullptr);
    EXPECT_EQ(Window().open, 0) << "the answer would show it";
    const uint32_t stored = slot->panelTime;
    EXPECT_LT(TimerMilliseconds() - stored, 1000u);

    // The pointer leaves and comes back at once, well within a second of the stored time, so the
    // second call shows the copy without waiting for an answer.
    e.UpdateToolTipHover(nullptr, slot, nullptr, nullptr);
    e.UpdateToolTipHover(slot, nullptr, nullptr, nullptr);
    EXPECT_EQ(Window().open, 1);
    EXPECT_EQ(List().shown, 1);
    // Word 0 of the window holds the id of the item on show and goes back to 0 when the tooltip is
    // hidden.
    EXPECT_EQ(Window().builderWords[0], 901);
    EXPECT_EQ(Window().onTopClass, 2);
    EXPECT_EQ(slot->panelTime, stored) << "no new request time";
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(Rows()[0], "Old Name");
    // The slot's corner is at 100, 100 and the window goes 48 further right and down: 100 + 48 =
    // 148 on both axes.
    EXPECT_FLOAT_EQ(Window().windowRect.left, 148.0f);
    EXPECT_FLOAT_EQ(Window().windowRect.top, 148.0f);

    e.UpdateToolTipHover(nullptr, slot, nullptr, nullptr);
    EXPECT_EQ(Window().open, 0) << "every hover change hides it first";
    EXPECT_EQ(List().shown, 0);
    EXPECT_EQ(Window().builderWords[0], 0);

    // The window is closed at this point and the slot is still within its second, so the flag is
    // the one thing that can keep the tooltip away. It is set back to 1 before the item id is
    // cleared, so that the next hover tests the empty slot alone.
    slot->panelFlag = 0;
    e.UpdateToolTipHover(slot, nullptr, nullptr, nullptr);
    EXPECT_EQ(Window().open, 0) << "the slot's tooltip flag is off";
    slot->panelFlag = 1;
    slot->item.itemId = 0;
    e.UpdateToolTipHover(slot, nullptr, nullptr, nullptr);
    EXPECT_EQ(Window().open, 0) << "an empty slot";
}

TEST_F(ItemToolTip, TheAnswerForTheHoveredSlotRefreshesItsCopiesAndShowsBesideTheAnchor)
{
    // The hovered slot is set by hand because the handler compares the answer with it; no hover
    // call is needed before the message.
    t.ui.hoveredIconSlot = Slot(0);
    Receive(Details(901, "Fresh Name", 100.0f, 100.0f));
    EXPECT_EQ(Window().open, 1);
    EXPECT_EQ(List().shown, 1);
    // The rows are the item's name, the quality text made from value4 = 50, and one row for each
    // line of the description.
    const std::vector<std::string> expected = {"Fresh Name", "Moderate Quality (50)", "Line one", "Line two"};
    EXPECT_EQ(Rows(), expected);
    EXPECT_STREQ(Slot(0)->item.name, "Fresh Name");
    EXPECT_STREQ(Slot(1)->item.name, "Fresh Name") << "every shown slot of the item";
    EXPECT_STREQ(Slot(2)->item.name, "Old Name") << "a hidden slot is left";
    // The refresh replaces the slot's name, but the stack size given in SetUp has to survive it.
    EXPECT_EQ(Slot(1)->item.GetQuantity(), 4);

    // Late or foreign answers change nothing.
    Window().open = 0;
    // Each row breaks one condition: the first has the right item but no hovered slot, the second
    // has a hovered slot that holds 901 while the answer is for 902.
    const struct {
        DXButton* hovered;
        int32_t item;
    } dropped[] = {{nullptr, 901}, {Slot(0), 902}};
    for (const auto& d : dropped) {
        t.ui.hoveredIconSlot = d.hovered;
        Receive(Details(d.item, "Late Name", 100.0f, 100.0f));
        EXPECT_EQ(Window().open, 0) << d.item;
        EXPECT_STREQ(Slot(0)->item.name, "Fresh Name") << d.item;
    }
    t.ui.hoveredIconSlot = Slot(0);
    const MessageBytes whole = Details(901, "Cut Name", 100.0f, 100.0f);
    // The buffer is whole but the length passed is 100, so the handler has to go by the length and
    // give up before it writes to a slot or opens the window.
    Engine().ServerItemDetails(whole.data(), 100);
    EXPECT_EQ(Window().open, 0) << "a message too short for its item";
    EXPECT_STREQ(Slot(0)->item.name, "Fresh Name");
}

TEST_F(ItemToolTip, TheWindowGoesBesideTheAnchorByQuadrantAndKeepsItsPlaceForANegativeOne)
{
    ItemRecord item;
    item.itemId = 77;
    std::strcpy(item.name, "Rope");
    // At x 100 the window goes 48 to the right of the anchor, at 700 its left edge is on the
    // anchor, and at 1000 it is held at 1024 - 256 = 768. Downwards, 100 gives 148 and 400 gives
    // 448, while 600 - 48 = 552 is held at 768 - 256 = 512. The flag 16 goes with the anchors in
    // the right half.
    const struct {
        float x, y, left, top;
        uint32_t align;
    } cases[] = {
        {100, 100, 148, 148, 0},
        {700, 100, 700, 148, 16},
        {100, 400, 148, 448, 0},
        {700, 400, 700, 448, 16},
        // The bottom quarter: 48 above the anchor, kept on the screen by the
        // window's 256 pixels.
        {100, 600, 148, 512, 0},
        {700, 600, 700, 512, 16},
        {1000, 600, 768, 512, 16},
    };
    for (const auto& c : cases) {
        Engine().ShowItemToolTip(item, c.x, c.y);
        EXPECT_FLOAT_EQ(Window().windowRect.left, c.left) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(Window().windowRect.top, c.top) << c.x << "," << c.y;
        EXPECT_EQ(List().drawFlags, c.align) << c.x << "," << c.y;
        EXPECT_EQ(Window().active, 1);
    }
    // A negative x leaves the window where the last case put it, at 768, 512. The expected numbers
    // therefore depend on the order of the table: a new last row changes them.
    Engine().ShowItemToolTip(item, -1.0f, 100.0f);
    EXPECT_FLOAT_EQ(Window().windowRect.left, 768.0f);
    EXPECT_FLOAT_EQ(Window().windowRect.top, 512.0f);
    EXPECT_EQ(Window().open, 1);
}

TEST_F(ItemToolTip, TogglingAWindowThatHoldsTheShownItemHidesIt)
{
    ItemRecord item;
    // The id matches the item in the inventory's slots, which is what ties the tooltip to that
    // window. The other window gets no slots at all.
    item.itemId = 901;
    const DXRect rect = MakeRect(0.0f, 0.0f, 10.0f, 10.0f);
    const int32_t other = t.ui.AddPanel("Other", "panel_test", rect, rect, rect, 27, false, 0, nullptr, false, true);
    DXPanel* otherWindow = t.ui.panels[static_cast<size_t>(other)];
    DXPanel* inventoryWindow = t.ui.panels[static_cast<size_t>(inventory)];

    Engine().ShowItemToolTip(item, 100.0f, 100.0f);
    // ShowItemToolTip is called directly here, so the hover is set by hand to let the test see
    // whether hiding clears it.
    t.ui.hoveredIconSlot = Slot(0);
    Engine().HideToolTipForPanel(otherWindow);
    EXPECT_EQ(Window().open, 1) << "not its item";
    EXPECT_EQ(t.ui.hoveredIconSlot, Slot(0));
    Engine().HideToolTipForPanel(inventoryWindow);
    EXPECT_EQ(Window().open, 0);
    EXPECT_EQ(List().shown, 0);
    EXPECT_EQ(t.ui.hoveredIconSlot, nullptr) << "the hover is forgotten";
}
