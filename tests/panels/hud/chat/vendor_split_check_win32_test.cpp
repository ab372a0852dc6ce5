// The frame's dialog check on the vendor split window (92) while its amount
// box holds the keyboard, and on the new listing's price box (34), on an
// interface of test windows.
#include "ui/engine_interface_fixture.h"

#include "actions/panel_commands/panel_operations.h"
#include "panels/hud/chat/vendor_split_window.h"
#include "ui/widgets/button.h"

#include <string>
#include <vector>

namespace {

// The operations the dialog check calls, by name.
class RecordedVendorOperations : public YPanelOperations {
public:
    // An operation arrives here under its name, so a test can tell from the list which ones ran,
    // how often and in what order.
    bool NotBuilt(const char* operation, int32_t, int32_t, int32_t) override
    {
        calls.push_back(operation);
        return false;
    }
    std::vector<std::string> calls;
};

} // namespace

// Makes window 92 by hand with the pieces the check uses and gives its amount box the keyboard.
// Tests call Listing() to set a known state before they run the check.
class VendorSplitCheck : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        t.ui.normalFont = &font;
        Engine().panelOperations = &operations;
        // Window 92 as its builder makes it: the amount box, the cost label
        // and the arrows, Cancel and "Ok".
        AddWindow(VendorSplitWindowId, {37});
        window = t.ui.FindPanel(VendorSplitWindowId);
        // The text is a marker: if it is still there after a check, the check did not write the
        // label.
        t.ui.AddLabel(t.ui.FindPanelIndex(VendorSplitWindowId), "unchanged", 20.0f, 40.0f, 100.0f, 16.0f, false,
                      0xFFFFFFFFu);
        const DXRect r = MakeRect(60.0f, 20.0f, 80.0f, 60.0f);
        // The four buttons share one rectangle, since the tests reach them by index and never by
        // position.
        for (int32_t b = 0; b < 4; ++b)
            t.ui.AddButton(t.ui.FindPanelIndex(VendorSplitWindowId), nullptr, nullptr, "button_test", r, r, false);
        box = window->textInputs[0];
        box->focused = 1;
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture, so the engine has to let go of it before the
        // fixture ends.
        Engine().panelOperations = nullptr;
        EngineInterfaceTest::TearDown();
    }
    // Sets the amount chosen so far, the units in the listing and the price of the whole listing,
    // then types into an emptied box. The label and Ok are reset too, so nothing left by an
    // earlier case can pass for a result.
    void Listing(int32_t current, int32_t count, int32_t price, const char* typed)
    {
        window->builderWords[VendorSplitAmountWord] = current;
        window->builderWords[VendorSplitCountWord] = count;
        window->builderWords[VendorSplitPriceWord] = price;
        box->Clear();
        box->TypeKey(typed);
        window->labels[0]->text = "unchanged";
        window->buttons[VendorSplitOkButton]->disabled = 0;
    }

    RecordedVendorOperations operations;
    DXPanel* window = nullptr;
    DXTextInput* box = nullptr;
};

// The cost is the typed share of the whole price: 2 of 4 units at 10 cost 5, while 1 of 4 would
// cost 2.5 and is refused. The result tells whether the amount changed, not whether it is valid: a
// refused 1 still returns true and is stored, and a 3 typed over a chosen 3 returns false. A 9 for
// 4 units becomes 4, in the box as well.
TEST_F(VendorSplitCheck, TheTypedAmountIsCutToTheListingAndOkFollowsAWholeDivisibleCost)
{
    const struct {
        const char* what;
        int32_t current, count, price;
        const char* typed;
        bool result;
        int32_t amount;
        const char* text;
        const char* label;
        bool okEnabled;
    } cases[] = {
        {"2 of 4 for 10: 5 whole, divided by 2 units' 5", 4, 4, 10, "2", true, 2, "2", "5.00\nDollar Bills", true},
        {"1 of 4 for 10: 2.5 is not whole, still stored", 4, 4, 10, "1", true, 1, "1", "Incorrect Amount", false},
        {"more than the listing: the unit count", 2, 4, 10, "9", true, 4, "4", "10.00\nDollar Bills", true},
        {"a single unit has no part", 0, 1, 10, "1", true, 1, "1", "Incorrect Amount", false},
        {"the amount already chosen changes nothing", 3, 4, 10, "3", false, 3, "3", "unchanged", true},
        {"an empty box counts as 0", 2, 4, 10, "", true, 0, "0", "Incorrect Amount", false},
        {"a free listing: no division by a zero part", 4, 4, 0, "2", true, 2, "2", "Incorrect Amount", false},
        {"an empty listing: nothing to divide", 1, 0, 10, "3", true, 0, "0", "Incorrect Amount", false},
    };
    for (const auto& c : cases) {
        Listing(c.current, c.count, c.price, c.typed);
        EXPECT_EQ(Engine().CheckVendorSplitAmount(), c.result) << c.what;
        EXPECT_EQ(window->builderWords[VendorSplitAmountWord], c.amount) << c.what;
        EXPECT_STREQ(box->text.c_str(), c.text) << c.what;
        EXPECT_STREQ(window->labels[0]->text.c_str(), c.label) << c.what;
        EXPECT_EQ(window->buttons[VendorSplitOkButton]->disabled == 0, c.okEnabled) << c.what;
    }
}

TEST_F(VendorSplitCheck, TheFramesCheckRunsItWhileTheBoxHoldsTheKeyboard)
{
    Listing(4, 4, 10, "2");
    // Asking who holds the keyboard also runs the amount check, so this call alone moves the
    // chosen amount from 4 to 2.
    EXPECT_TRUE(Engine().InterfaceHasKeyboard());
    EXPECT_EQ(window->builderWords[VendorSplitAmountWord], 2) << "the frame's check took the typed amount";
    EXPECT_TRUE(Engine().InterfaceHasKeyboard()) << "the box keeps the keyboard once the amount is chosen";

    box->focused = 0;
    // The listing again has 4 chosen and 2 typed, so any check that ran from here on would show as
    // a 2 in the amount word.
    Listing(4, 4, 10, "2");
    EXPECT_FALSE(Engine().CheckVendorSplitAmount()) << "not without the keyboard";
    EXPECT_FALSE(Engine().InterfaceHasKeyboard());
    EXPECT_EQ(window->builderWords[VendorSplitAmountWord], 4);

    box->focused = 1;
    AddWindow(8, {});
    // Window 8 becomes the single active one while the amount box keeps its focus, which shows
    // that the focus alone does not decide the answer.
    for (DXPanel* panel : t.ui.panels)
        panel->active = panel->id == 8 ? 1 : 0;
    EXPECT_FALSE(Engine().InterfaceHasKeyboard()) << "the options window captures the keys itself";
    EXPECT_EQ(window->builderWords[VendorSplitAmountWord], 4) << "no check then";
}

TEST_F(VendorSplitCheck, ThePriceBoxOfANewListingUpdatesTheUnitPriceEveryFrame)
{
    // The split box gives up the focus first, so that the price box is the one holding the
    // keyboard.
    box->focused = 0;
    AddWindow(90, {VendorPriceInputId});
    DXTextInput* price = t.ui.FindPanel(90)->textInputs[0];
    price->focused = 1;
    EXPECT_TRUE(Engine().InterfaceHasKeyboard());
    EXPECT_TRUE(Engine().InterfaceHasKeyboard());
    // Two calls record two updates although the price text did not change, unlike the split check,
    // which skips an amount already chosen.
    EXPECT_EQ(operations.calls, (std::vector<std::string>{"UpdateVendorUnitPrice", "UpdateVendorUnitPrice"}));
    price->focused = 0;
    AddWindow(91, {35});
    t.ui.FindPanel(91)->textInputs[0]->focused = 1;
    EXPECT_TRUE(Engine().InterfaceHasKeyboard());
    EXPECT_EQ(operations.calls.size(), 2u) << "another box holds the keyboard without it";
}
