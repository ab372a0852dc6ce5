// The vendor, trading-post, infirmary, welcome-station, tribe-list and
// permits commands against the recorder of the windows' operations; the
// social, tribe and pets commands with their guards.
#include "actions/panel_commands/panel_commands_fixture.h"

#include "actions/panel_commands/service_commands.h"
#include "actions/panel_commands/social_commands.h"
#include "actions/panel_commands/vendor_commands.h"
#include "entities/player.h"
#include "ui/text/text_input.h"
#include "ui/windows/panel.h"

#include <functional>
#include <memory>

namespace {

// Checks the trade, service and social commands by what they record and return, with window and
// input flags where a command closes something itself. The tables pair a factory with the expected
// call and a filter mark, and each command is run again after its first run to show whether it is
// held back. Vendor commands repeat at once except for the listing steps, and the permits commands
// repeat freely and return true in any case. The guards of the pets command are lifted one at a
// time, so that each refusal has a single cause.
class PanelTradeService : public PanelCommandsTest {};

using Make = std::function<std::unique_ptr<YAction>()>;

// The clock stands still here, so a second run is refused for the filtered rows and repeated in
// full for the others.
TEST_F(PanelTradeService, VendorCodesCallTheirOperationsOnlyTheListingArrowsAreFiltered)
{
    YorvuEngine& e = Engine();
    const struct {
        Make make;
        OperationCall call;  // empty name: none
        // Set for the listing steps 10 and 11 alone. The split steps also pass 0 for the first
        // code and 1 for the second, but may repeat without a wait.
        bool filtered;
    } cases[] = {
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 1); }, {"SendVendorClose"}, false},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 2); }, {"OpenVendorNewListing"}, false},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 3); }, {"SendVendorCancelSale"}, false},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 4); }, {"SendVendorRefresh"}, false},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 5); }, {"OpenVendorBuy"}, false},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 6); }, {"SendVendorCollect"}, false},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 7); }, {"OpenTradingPostTribes"}, false},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 8); }, {"SendVendorSell"}, false},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 10); }, {"StepVendorListingAmount", 0, 0}, true},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 11); }, {"StepVendorListingAmount", 1, 0}, true},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 0); }, {}, false},
        {[&] { return std::make_unique<YorvuAction_Vendor>(e, 12); }, {}, false},
        {[&] { return std::make_unique<YorvuAction_VendorFilter>(e, 6); }, {"ApplyVendorFilter", 6, 0}, false},
        {[&] { return std::make_unique<YorvuAction_VendorSearchClear>(e); }, {"ClearVendorSearch"}, false},
        {[&] { return std::make_unique<YorvuAction_VendorSplit>(e, 1); }, {"StepVendorSplitAmount", 0, 0}, false},
        {[&] { return std::make_unique<YorvuAction_VendorSplit>(e, 2); }, {"StepVendorSplitAmount", 1, 0}, false},
        {[&] { return std::make_unique<YorvuAction_VendorSplit>(e, 3); }, {"CloseVendorSplitPanel"}, false},
        {[&] { return std::make_unique<YorvuAction_VendorSplit>(e, 4); }, {"SendVendorBuy"}, false},
        {[&] { return std::make_unique<YorvuAction_VendorSplit>(e, 5); }, {}, false},
        {[&] { return std::make_unique<YorvuAction_TPTribeSelect>(e, 3); }, {"SelectTradingPostTribe", 3, 0}, false},
        {[&] { return std::make_unique<YorvuAction_TPTribeApply>(e); }, {"SendTradingPostTribe"}, false},
    };
    for (const auto& c : cases) {
        // Codes without an operation, such as 0 and 12, expect an empty list and a false result
        // under both answers.
        const Calls once = c.call.name.empty() ? Calls{} : Calls{c.call};
        for (bool answer : {true, false}) {
            auto command = c.make();
            operations.answer = answer;
            Calls made;
            EXPECT_EQ(RunRecorded(*command, made), answer && !once.empty()) << c.call;
            EXPECT_EQ(made, once);
            // A filtered step returns false here even with the recorder answering true, so this
            // comes from the wait.
            EXPECT_EQ(RunRecorded(*command, made), answer && !once.empty() && !c.filtered) << c.call;
            EXPECT_EQ(made, c.filtered ? Calls{} : once);
        }
    }
    // Cancel of the new listing (9) closes window 90; false without it.
    Calls made;
    // Code 9 does its work on the window itself, so without window 90 there is nothing to close.
    // The next run uses a new command and cannot be refused because of this one.
    EXPECT_FALSE(RunRecorded(*std::make_unique<YorvuAction_Vendor>(e, 9), made));
    AddWindow(90, {});
    EXPECT_TRUE(RunRecorded(*std::make_unique<YorvuAction_Vendor>(e, 9), made));
    EXPECT_EQ(t.ui.FindPanel(90)->open, 0);
    // The cancel tells no operation about the close.
    EXPECT_TRUE(made.empty());
}

// The infirmary, welcome-station and tribe-list commands act at most once
// per 200 ms; the permits commands are true whatever their operation says,
// even without their window.
TEST_F(PanelTradeService, ServiceCommandsCallTheirOperations)
{
    YorvuEngine& e = Engine();
    const struct {
        Make make;
        OperationCall call;
        // Decides two things: whether a press within 200 ms is refused, and whether the
        // operation's answer counts. Rows without the filter expect true even when the answer is
        // false.
        bool filtered;
    } cases[] = {
        {[&] { return std::make_unique<YorvuAction_InfirmaryPriceAdjust>(e, -10); }, {"AdjustInfirmaryFee", -10},
         true},
        {[&] { return std::make_unique<YorvuAction_InfirmaryCollect>(e); }, {"SendInfirmaryCollect"}, true},
        {[&] { return std::make_unique<YorvuAction_InfirmaryRevive>(e); }, {"SendReviveAtLocation"}, true},
        {[&] { return std::make_unique<YorvuAction_WelcomeStationJoinInit>(e); }, {"OpenWelcomeStationJoinPanel"},
         true},
        {[&] { return std::make_unique<YorvuAction_WelcomeStationJoin>(e); }, {"SendWelcomeStationJoin"}, true},
        {[&] { return std::make_unique<YorvuAction_WelcomeStationMessageOpen>(e); },
         {"OpenWelcomeStationMessagePanel"}, true},
        {[&] { return std::make_unique<YorvuAction_WelcomeStationMessageApply>(e); }, {"SendWelcomeStationMessage"},
         true},
        {[&] { return std::make_unique<YorvuAction_TribeListTeleport>(e, 1); }, {"BuildingListTeleport", 1, 0}, true},
        {[&] { return std::make_unique<YorvuAction_TribeUseBan>(e, 0); }, {"BuildingListBan", 0, 0}, true},
        {[&] { return std::make_unique<YorvuAction_PanelPermissionsApply>(e); }, {"SendObjectPermissions"}, false},
        {[&] { return std::make_unique<YorvuAction_PanelLocksApply>(e); }, {"SendObjectLocks"}, false},
        {[&] { return std::make_unique<YorvuAction_PanelPermRankApply>(e); }, {"ApplyPermissionRank"}, false},
        {[&] { return std::make_unique<YorvuAction_PanelPermRankCancel>(e); }, {"CancelPermissionRank"}, false},
        {[&] { return std::make_unique<YorvuAction_PanelLockRankApply>(e); }, {"ApplyLockRank"}, false},
        {[&] { return std::make_unique<YorvuAction_PanelLockRankCancel>(e); }, {"CancelLockRank"}, false},
    };
    for (const auto& c : cases) {
        for (bool answer : {true, false}) {
            auto command = c.make();
            operations.answer = answer;
            const bool expected = c.filtered ? answer : true;
            Calls made;
            EXPECT_EQ(RunRecorded(*command, made), expected) << c.call;
            EXPECT_EQ(made, Calls{c.call});
            // One millisecond short of the interval. A filtered command must stay silent here,
            // while a permits command calls its operation a second time.
            AdvanceClock(199);
            EXPECT_EQ(RunRecorded(*command, made), c.filtered ? false : expected) << c.call;
            EXPECT_EQ(made, c.filtered ? Calls{} : Calls{c.call});
            // Completes 200 ms since the first run, so the filtered commands act again. The
            // refused press in between must not have started a new wait.
            AdvanceClock(1);
            EXPECT_EQ(RunRecorded(*command, made), expected) << c.call;
        }
    }
}

// The welcome station's cancels close their window and take the keys from
// its input, which keeps its text.
TEST_F(PanelTradeService, WelcomeStationCancelsKeepTheTypedText)
{
    YorvuEngine& e = Engine();
    const struct {
        int32_t window;
        int32_t input;
        Make make;
    } cases[] = {
        {98, 22, [&] { return std::make_unique<YorvuAction_WelcomeStationJoinCancel>(e); }},
        {97, 21, [&] { return std::make_unique<YorvuAction_WelcomeStationMessageCancel>(e); }},
    };
    for (const auto& c : cases) {
        Calls made;
        // Run on a command of its own before the window exists, so that this failure cannot use up
        // the interval of the command tested below.
        EXPECT_FALSE(RunRecorded(*c.make(), made)) << c.window << " missing";
        AddWindow(c.window, {c.input});
        DXTextInput& input = *t.ui.FindTextInput(c.input);
        // The input needs the focus first, or its loss could not be seen.
        t.ui.FocusTextInput(c.input, false);
        input.text = "Welcome, traveller";
        // Kept in a variable, unlike the first one, because the repeat below must meet the same
        // command's filter.
        auto command = c.make();
        EXPECT_TRUE(RunRecorded(*command, made)) << c.window;
        EXPECT_EQ(t.ui.FindPanel(c.window)->open, 0);
        EXPECT_EQ(input.focused, 0);
        // The text stays, whereas closing the recipe name window in the cooking commands empties
        // its input.
        EXPECT_STREQ(input.text.c_str(), "Welcome, traveller");
        EXPECT_TRUE(made.empty());
        // Opened again by hand with the clock unmoved: a second close would show, and the window
        // has to stay open.
        t.ui.FindPanel(c.window)->open = 1;
        EXPECT_FALSE(RunRecorded(*command, made)) << "within 200 ms";
        EXPECT_EQ(t.ui.FindPanel(c.window)->open, 1);
    }
}

// Social, tribe and pets hand their code and value on; pets refuses while
// the player is unconscious or the confirm dialog is open.
TEST_F(PanelTradeService, SocialTribeAndPetsHandOnTheirCodeAndValue)
{
    YorvuEngine& e = Engine();
    Calls made;
    // A new command for each run and both answers, so the result can be traced to the operation
    // alone.
    for (bool answer : {true, false}) {
        operations.answer = answer;
        EXPECT_EQ(RunRecorded(*std::make_unique<YorvuAction_Social>(e, 7, 12), made), answer);
        EXPECT_EQ(made, (Calls{{"HandleSocialAction", 7, 12}}));
        // The negative value must arrive as it is, without being clamped or dropped.
        EXPECT_EQ(RunRecorded(*std::make_unique<YorvuAction_Tribe>(e, 3, -1), made), answer);
        EXPECT_EQ(made, (Calls{{"HandleTribeAction", 3, -1}}));
        EXPECT_EQ(RunRecorded(*std::make_unique<YorvuAction_Pets>(e, 5, 9), made), answer);
        EXPECT_EQ(made, (Calls{{"HandlePetsAction", 5, 9}}));
    }
    // The loop ends with the answer false, which would make the pets command return false even
    // without its guards.
    operations.answer = true;
    // One command serves all the runs below.
    YorvuAction_Pets pets(e, 5, 9);
    e.player->unconscious = 1;
    EXPECT_FALSE(RunRecorded(pets, made));
    EXPECT_TRUE(made.empty()) << "unconscious";
    // Lifted before the dialog is added, so the next refusal can come from the dialog alone.
    e.player->unconscious = 0;
    // An added window is open from the start, which is enough for window 10 to block the command.
    AddWindow(10, {});
    EXPECT_FALSE(RunRecorded(pets, made));
    EXPECT_TRUE(made.empty()) << "confirm dialog open";
    // The window still exists and is merely closed, so the guard has to look at the open flag and
    // not at the window's presence.
    t.ui.FindPanel(10)->open = 0;
    // Succeeds at the same clock reading as the two refusals, so neither of them made the command
    // wait.
    EXPECT_TRUE(RunRecorded(pets, made));
    EXPECT_EQ(made.size(), 1u);
}

} // namespace
