// The crafting, construction and cooking commands: each reaches its
// operation with its arguments, by the crafting-window setting where it
// matters; the repeat filters; what the commands do themselves (cook
// amount, snap flag, window flags, input focus, the unlearn question).
#include "actions/panel_commands/panel_commands_fixture.h"

#include "actions/panel_commands/crafting_commands.h"
#include "actions/dialog_actions.h"
#include "entities/animation/character.h"
#include "entities/player.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

#include <functional>
#include <memory>

namespace {

// Runs the crafting, construction and cooking commands against the fixture's recorder and test
// windows, checking each result together with the operation calls it left or the state it changed.
// Table tests build a new command for each pass, because the time of the last run is kept in the
// command and an old one would be refused. The clock moves only when a test advances it, so the
// filter limits are met to the millisecond. Tests that write to the player's crafting fields put
// values back themselves, while the teardown here restores the window setting and the model before
// the base teardown detaches the recorder.
class PanelCrafting : public PanelCommandsTest {
protected:
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        e.options.newCraftWindow = false;
        // Takes off the Character that the craft icon test gives the player, so that a later test
        // starts without a model again.
        e.player->SetModel(nullptr);
        PanelCommandsTest::TearDown();
    }
};

using Make = std::function<std::unique_ptr<YAction>()>;

// Sets the parameter, which the command's constructor does not take, and hands the same command
// back, so that a table row can build it in one expression. For CraftScroll the 3 given here comes
// out as the third recorded argument, after the 1 and 2 of the constructor.
std::unique_ptr<YAction> ParameterOf(std::unique_ptr<YAction> command, int32_t parameter)
{
    command->parameter = parameter;
    return command;
}

// Each row runs twice, with the operation answering true and then false, to show that the answer
// is passed on. Rows with a filter are then pressed inside the interval and once more exactly at
// its end.
TEST_F(PanelCrafting, EachCommandCallsItsOperationAndItsFilterHolds)
{
    YorvuEngine& e = Engine();
    const struct {
        const char* what;
        // Picks the crafting window in use. Craft and CraftCount have a row for each setting,
        // since the same command then calls a different operation.
        bool newWindow;
        // A factory rather than a finished command, as each of the two answers needs a command
        // that has not run yet.
        Make make;
        // Numbers left out are 0 and are compared too, so an argument passed where none is listed
        // fails the row.
        OperationCall call;
        uint32_t filterMs;  // 0: none
        // Set for commands that return true even when their operation answers false, such as
        // CookClose.
        bool alwaysTrue;
    } cases[] = {
        {"CraftSelect", false, [&] { return std::make_unique<YorvuAction_CraftSelect>(e, 0, 4); },
         {"FillCraftList2021", 4, 0}, 0, false},
        {"Craft 52", true, [&] { return std::make_unique<YorvuAction_Craft>(e); }, {"StartCrafting"}, 0, false},
        {"Craft 51", false, [&] { return std::make_unique<YorvuAction_Craft>(e); }, {"StartCraft"}, 0, false},
        {"CraftCount 52", true, [&] { return std::make_unique<YorvuAction_CraftCount>(e, -10); },
         {"AdjustCraftCount2021", -10, 0}, 200, false},
        {"CraftCount 51", false, [&] { return std::make_unique<YorvuAction_CraftCount>(e, 1); },
         {"AdjustCraftCount", 1, 0}, 200, false},
        {"CraftScroll", false, [&] { return ParameterOf(std::make_unique<YorvuAction_CraftScroll>(e, 1, 2), 3); },
         {"ScrollCraftSlots", 1, 2, 3}, 200, false},
        {"Construct", false, [&] { return std::make_unique<YorvuAction_Construct>(e, 121); },
         {"CompleteConstruction", 121, 0}, 0, false},
        {"PanelConstructAdjust", false, [&] { return std::make_unique<YorvuAction_PanelConstructAdjust>(e, -1); },
         {"AdjustConstructValue", -1, 0}, 250, false},
        {"PanelMoveAdjust", false, [&] { return std::make_unique<YorvuAction_PanelMoveAdjust>(e, 2); },
         {"AdjustMoveUnit", 2, 0}, 250, false},
        {"EntityMove", false, [&] { return std::make_unique<YorvuAction_EntityMove>(e, 7); },
         {"ConstructMove", 7, 0}, 250, false},
        {"EntityRotate", false, [&] { return std::make_unique<YorvuAction_EntityRotate>(e, 9); },
         {"ConstructRotate", 9, 0}, 250, false},
        {"PanelCloseConstruction", false, [&] { return std::make_unique<YorvuAction_PanelCloseConstruction>(e); },
         {"CloseConstructSite"}, 0, true},
        {"PanelBuildSetUseApply", false, [&] { return std::make_unique<YorvuAction_PanelBuildSetUseApply>(e); },
         {"SendBuildSetUse"}, 0, true},
        {"Cook", false, [&] { return std::make_unique<YorvuAction_Cook>(e); }, {"StartCooking"}, 0, false},
        {"CookSelect", false, [&] { return std::make_unique<YorvuAction_CookSelect>(e, 3); },
         {"SendCookMethod", 3, 0}, 200, false},
        {"CookSecdSelect", false, [&] { return std::make_unique<YorvuAction_CookSecdSelect>(e, 2); },
         {"SendCookSecondaryMethod", 2, 0}, 200, false},
        {"CookClose", false, [&] { return std::make_unique<YorvuAction_CookClose>(e); }, {"CloseCookSubPanels"}, 0,
         true},
        {"CookBookLoad", false, [&] { return std::make_unique<YorvuAction_CookBookLoad>(e); },
         {"SendCookBookRequest"}, 0, false},
        {"CookSaveRecipe", false, [&] { return std::make_unique<YorvuAction_CookSaveRecipe>(e); },
         {"SaveCookRecipe"}, 0, false},
        {"CookLoadRecipe", false, [&] { return std::make_unique<YorvuAction_CookLoadRecipe>(e); },
         {"LoadCookRecipe"}, 0, false},
        {"CookDeleteRecipe", false, [&] { return std::make_unique<YorvuAction_CookDeleteRecipe>(e); },
         {"DeleteCookRecipe"}, 0, false},
    };
    for (const auto& c : cases) {
        e.options.newCraftWindow = c.newWindow;
        for (bool answer : {true, false}) {
            auto command = c.make();
            operations.answer = answer;
            // With answer false, a row without alwaysTrue must return false although the call was
            // made, so the result alone cannot tell a failed operation from a refused press. The
            // recorded calls tell them apart.
            const bool expected = c.alwaysTrue || answer;
            Calls made;
            EXPECT_EQ(RunRecorded(*command, made), expected) << c.what;
            // The whole list is compared, so a second call fails as surely as a missing one.
            EXPECT_EQ(made, Calls{c.call}) << c.what;
            if (c.filterMs == 0)
                continue;
            // Pressed again and again within the interval: one call.
            for (int i = 0; i < 4; ++i) {
                // A fifth of the interval at a time: for 200 ms the presses come at 40, 80, 120
                // and 160 ms after the first run, for 250 ms at 50, 100, 150 and 200.
                AdvanceClock(c.filterMs / 5);
                EXPECT_FALSE(RunRecorded(*command, made)) << c.what;
                // This holds in the pass with answer false as well: a call whose operation failed
                // still starts the interval.
                EXPECT_TRUE(made.empty()) << c.what;
            }
            // Moves to exactly the end of the interval, 160 + 40 = 200 or 200 + 50 = 250. The run
            // below also proves that refused presses do not restart the wait, since only 40 or 50
            // ms have passed since the last of them.
            AdvanceClock(c.filterMs - 4 * (c.filterMs / 5));
            EXPECT_EQ(RunRecorded(*command, made), expected) << c.what;
            EXPECT_EQ(made, Calls{c.call}) << c.what;
        }
    }
}

// Guards first, then the 400 ms filter, then the scheme.
TEST_F(PanelCrafting, ACraftIconActsWithAModelUnlessDisabledAtMostOncePer400Ms)
{
    YorvuEngine& e = Engine();
    YorvuAction_CraftIcon icon(e);
    icon.value = 77;
    Calls made;
    // The clock stands at 100000 and the icon has not run, so the filter would let it pass; the
    // refusal comes from the missing model.
    EXPECT_FALSE(RunRecorded(icon, made)) << "no model";
    e.player->SetModel(new Character());
    icon.disabled = 1;
    EXPECT_FALSE(RunRecorded(icon, made)) << "disabled";
    // Still the starting value after two refusals. Had either of them taken the time, the run
    // below at the same clock reading would be refused.
    EXPECT_EQ(icon.lastRun, 0u) << "the guards come before the filter";
    icon.disabled = 0;
    EXPECT_TRUE(RunRecorded(icon, made));
    EXPECT_EQ(made, (Calls{{"CraftIconClicked", 77, 0}}));
    // The icon ran at 100000, so 100399 is the last refused millisecond and 100400 the first that
    // passes.
    AdvanceClock(399);
    EXPECT_FALSE(RunRecorded(icon, made));
    EXPECT_TRUE(made.empty());
    AdvanceClock(1);
    // A value of 0 means no scheme. The refusal it causes comes after the filter, unlike those for
    // the model and the disabled flag.
    icon.value = 0;
    EXPECT_FALSE(RunRecorded(icon, made)) << "no scheme";
    EXPECT_TRUE(made.empty());
    // The time has moved on to 100400 although no operation was called, so an icon without a
    // scheme uses up its interval.
    EXPECT_EQ(icon.lastRun, e.frameTimer->totalMilliseconds) << "the filter passed";
}

// The step is added and the sum is held to the range: 9 + 10 = 19 becomes 10, and 1 - 1 = 0
// becomes 1. In the last row the maximum is 0 and the amount must still be 1, so the lower bound
// has to win over the upper one.
TEST_F(PanelCrafting, TheCookAmountStaysBetweenOneAndTheMaximum)
{
    YorvuEngine& e = Engine();
    const struct {
        int32_t amount, maximum, step, after;
    } cases[] = {
        {1, 5, -1, 1}, {5, 5, 1, 5}, {2, 5, 1, 3}, {4, 5, -1, 3}, {3, 20, 10, 13}, {9, 10, 10, 10}, {1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        e.player->crafting.cookCount = c.amount;
        e.player->crafting.cookMaximum = c.maximum;
        // Built anew for each row, which lets it run although the clock does not move in this
        // test.
        YorvuAction_CookCount count(e, c.step);
        Calls made;
        // True and a panel refresh are expected even where the amount stays put, as with 5 + 1 up
        // to 5.
        EXPECT_TRUE(RunRecorded(count, made));
        EXPECT_EQ(e.player->crafting.cookCount, c.after) << c.amount << " + " << c.step << " up to " << c.maximum;
        EXPECT_EQ(made, (Calls{{"RefreshCookPanel"}}));
        EXPECT_FALSE(RunRecorded(count, made)) << "within 200 ms";
        // Rows with room left show that the second press did nothing: 2 + 1 gives 3, and another
        // step would have made it 4.
        EXPECT_EQ(e.player->crafting.cookCount, c.after);
    }
    // The player outlives this test, so the amount goes back to 1.
    e.player->crafting.cookCount = 1;
}

// Snap-to-ground flips and answers its new value; the building tip closes
// by its flags once per 200 ms; the cook book and recipe-name windows and
// their input.
TEST_F(PanelCrafting, TheCommandsThatActThemselves)
{
    YorvuEngine& e = Engine();
    e.player->crafting.snapToGround = false;
    EXPECT_TRUE(YorvuAction_ConstructSnapGround(e).Run());
    EXPECT_TRUE(e.player->crafting.snapToGround);
    // False here is the new value of the flag and not a refusal; the next check shows that the
    // flag did change.
    EXPECT_FALSE(YorvuAction_ConstructSnapGround(e).Run());
    EXPECT_FALSE(e.player->crafting.snapToGround);

    YorvuAction_BuildingTipClose tip(e);
    EXPECT_FALSE(tip.Run()) << "no window 100";
    // Waits out the filter, so the next run passes whether or not the failed one took the time.
    AdvanceClock(200);
    AddWindow(100, {});
    // Set by hand so that the clearing of this flag can be seen; the window itself is already open
    // when added.
    t.ui.FindPanel(100)->active = 1;
    EXPECT_TRUE(tip.Run());
    EXPECT_EQ(t.ui.FindPanel(100)->open, 0);
    EXPECT_EQ(t.ui.FindPanel(100)->active, 0);
    // Opened again by hand, so that a second close would show. The refused run must leave it open.
    t.ui.FindPanel(100)->open = 1;
    EXPECT_FALSE(tip.Run()) << "within 200 ms";
    EXPECT_EQ(t.ui.FindPanel(100)->open, 1);

    AddWindow(56, {33});
    AddWindow(57, {});
    AddWindow(58, {});
    DXTextInput& name = *t.ui.FindTextInput(33);
    // Closed first, because an added window starts open and the command has to be seen opening it.
    // Window 58 stays open for the opposite reason: the same command must close it.
    t.ui.FindPanel(57)->open = 0;
    // Text from an earlier use must be gone when the name window opens with its input in focus.
    name.text = "stale";
    EXPECT_TRUE(YorvuAction_CookRecipeNameOpen(e).Run());
    EXPECT_EQ(t.ui.FindPanel(58)->open, 0);
    EXPECT_EQ(t.ui.FindPanel(57)->open, 1);
    EXPECT_EQ(name.focused, 1);
    EXPECT_STREQ(name.text.c_str(), "");
    name.text = "Stew";
    EXPECT_TRUE(YorvuAction_CookRecipeNameClose(e).Run());
    EXPECT_EQ(t.ui.FindPanel(57)->open, 0);
    EXPECT_EQ(name.focused, 0);
    EXPECT_STREQ(name.text.c_str(), "");
    // Opened again, since opening the name window closed it above.
    t.ui.FindPanel(58)->open = 1;
    EXPECT_TRUE(YorvuAction_CookBookClose(e).Run());
    EXPECT_EQ(t.ui.FindPanel(58)->open, 0);
    // The commands above were run directly and not through RunRecorded, which empties the list
    // before each run, so this check covers the whole test.
    EXPECT_TRUE(operations.calls.empty());
}

// Closing the crafting window takes the keys from the search input of the
// window in use, its text cleared.
TEST_F(PanelCrafting, ClosingTheCraftingWindowUnfocusesItsSearchInput)
{
    YorvuEngine& e = Engine();
    // Both search inputs sit in the one window, so the setting alone decides which of them is
    // cleared: 9 for the old window, 10 for the new.
    AddWindow(52, {9, 10});
    for (bool newWindow : {false, true}) {
        e.options.newCraftWindow = newWindow;
        DXTextInput& used = *t.ui.FindTextInput(newWindow ? 10 : 9);
        DXTextInput& other = *t.ui.FindTextInput(newWindow ? 9 : 10);
        t.ui.FocusTextInput(used.id, false);
        used.text = "axe";
        // The inputs swap roles in the second round, so both texts are written again each time.
        // This one must survive the close.
        other.text = "kept";
        EXPECT_TRUE(YorvuAction_PanelCloseCraft(e).Run());
        EXPECT_EQ(used.focused, 0) << newWindow;
        EXPECT_STREQ(used.text.c_str(), "") << newWindow;
        EXPECT_STREQ(other.text.c_str(), "kept") << newWindow;
    }
}

// Unlearning asks through the confirm dialog (kind 74) with the scheme
// selected in the list of argument 1, only when the world allows it.
TEST_F(PanelCrafting, UnlearnAsksAboutTheSchemeOfItsList)
{
    YorvuEngine& e = Engine();
    // Window 10 has to exist before its labels and buttons are read, so a failed build ends the
    // test here.
    ASSERT_TRUE(e.BuildConfirmPanel());
    DXPanel& confirm = *t.ui.FindPanel(10);
    // Two different ids show which field the scheme came from. List 1 reads this one, while lists
    // 2 and 0 read the crafting entry below.
    e.player->crafting.scheme.id = 301;
    e.player->crafting.craft.schemeId = 302;
    const struct {
        int32_t list;
        bool allowed;
        int32_t scheme;  // asked about; 0 none
    } cases[] = {{1, true, 301}, {2, true, 302}, {0, true, 302}, {1, false, 0}};
    for (const auto& c : cases) {
        // Closed before each row, or the dialog left open by the previous row would pass for a new
        // question.
        confirm.open = 0;
        operations.answer = c.allowed;
        YorvuAction_CraftUnlearn unlearn(e, c.list);
        Calls made;
        EXPECT_EQ(RunRecorded(unlearn, made), c.allowed) << c.list;
        EXPECT_EQ(made, (Calls{{"CanUnlearnScheme", c.list, 0}})) << c.list;
        EXPECT_EQ(confirm.open, c.allowed ? 1 : 0) << c.list;
        // Without permission the dialog is not opened, and its texts and buttons would still be
        // those of an earlier row.
        if (!c.allowed)
            continue;
        EXPECT_STREQ(confirm.labels[0]->text.c_str(), "Do you want to unlearn this scheme?");
        // The question's kind and scheme travel in the action of the Yes button. The cast gives
        // null for an action of another type, and the check after it stops the test before that
        // pointer is used.
        const auto* yes = dynamic_cast<const YorvuAction_Confirm*>(confirm.buttons[0]->clickAction);
        ASSERT_NE(yes, nullptr);
        EXPECT_EQ(yes->argument1, 74);
        EXPECT_EQ(yes->parameter, c.scheme) << c.list;
    }
    e.player->crafting.scheme.id = 0;
    e.player->crafting.craft.schemeId = 0;
}

} // namespace
