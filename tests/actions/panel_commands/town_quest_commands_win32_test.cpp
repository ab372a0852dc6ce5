// The town, rank and quest commands: each code reaches its operation with
// its arguments and returns its result; the codes the commands carry out
// themselves; the 200 ms filters and where they stand against the code.
#include "actions/panel_commands/panel_commands_fixture.h"

#include "actions/panel_commands/quest_commands.h"
#include "actions/panel_commands/town_commands.h"
#include "ui/windows/panel.h"

#include <memory>

namespace {

// Goes through the codes of the town, rank and quest commands and compares the recorded operation
// and the result with a table, once for each answer the operation can give. Codes that close
// windows themselves are checked on test windows, where flags and the order of calls count. For
// town and rank the 200 ms wait applies whatever the code, while for quests it depends on the
// code. The wait is kept in the command object, so a test builds a new command where it wants no
// refusal and reuses one where it does.
class PanelTownQuest : public PanelCommandsTest {};

// The answer must come back unchanged for every row here. Codes 1, 20 and 26 are left to the next
// test, because they need windows to act on.
TEST_F(PanelTownQuest, EachTownCodeCallsItsOperationAndReturnsItsResult)
{
    YorvuEngine& e = Engine();
    const struct {
        int32_t code;
        // Both the argument 2 and the parameter -5 are set for every row, but few operations
        // receive them: code 21 gets the parameter, codes 40 and 44 the argument. The other rows
        // expect zeros, which shows that nothing is passed on by accident.
        OperationCall call;
    } cases[] = {
        {2, {"SendTownClosed"}},
        {3, {"OpenTownTribeNamePanel"}},           {4, {"ApplyTownTribeName"}},
        {5, {"CancelTownTribeName"}},              {6, {"OpenTownNamePanel"}},
        {7, {"ApplyTownName"}},                    {8, {"CancelTownName"}},
        {9, {"OpenTownMessagePanel"}},             {10, {"ApplyTownMessage"}},
        {11, {"CancelTownMessage"}},               {12, {"OpenTownDailyMessagePanel"}},
        {13, {"ApplyTownDailyMessage"}},           {14, {"CancelTownDailyMessage"}},
        {15, {"OpenTownUrlPanel"}},                {16, {"ApplyTownUrl"}},
        {17, {"CancelTownUrl"}},                   {18, {"OpenTownBufferPanel"}},
        {19, {"ApplyTownBuffer"}},                 {21, {"StepTownBuffer", -5, 0}},
        {24, {"OpenTownRankSelect"}},              {25, {"AssignTownMemberRank"}},
        {27, {"ViewTownRank"}},                    {28, {"NewTownRank"}},
        {29, {"EditTownRank"}},                    {30, {"DeleteTownRank"}},
        {31, {"OpenTownEmblemPanel"}},             {32, {"ApplyTownEmblem"}},
        {33, {"CancelTownEmblem"}},                {34, {"OpenTownColor1Panel"}},
        {35, {"ApplyTownColor1"}},                 {36, {"CancelTownColor1"}},
        {37, {"OpenTownColor2Panel"}},             {38, {"ApplyTownColor2"}},
        {39, {"CancelTownColor2"}},                {40, {"OpenTownUpkeepBonusPanel", 2, 0}},
        {41, {"ApplyTownUpkeepBonus"}},            {42, {"CancelTownUpkeepBonus"}},
        {43, {"SendTownCheckBox"}},                {44, {"StockTownUpkeep", 2, 0}},
        {54, {"AcceptTownApplicant"}},             {55, {"RejectTownApplicant"}},
        {56, {"AskSetTownLeader"}},
    };
    for (const auto& c : cases) {
        for (bool answer : {true, false}) {
            // Argument 2 the upkeep row, the parameter the buffer step.
            YorvuAction_Town town(e, c.code, 2);
            town.parameter = -5;
            operations.answer = answer;
            Calls made;
            EXPECT_EQ(RunRecorded(town, made), answer) << c.code;
            EXPECT_EQ(made, Calls{c.call}) << c.code;
        }
    }
    // Codes that do nothing: 22 and 23 answer true, the others false.
    for (int32_t code : {0, 22, 23, 45, 49, 53, 57, -1}) {
        // The recorder still answers false from the last pass above, so the true of codes 22 and
        // 23 is their own and not an operation's.
        YorvuAction_Town town(e, code, 2);
        Calls made;
        EXPECT_EQ(RunRecorded(town, made), code == 22 || code == 23) << code;
        EXPECT_TRUE(made.empty()) << code;
    }
}

// Close (1) closes the open town window, whose close hook (code 2) sends
// the close request once, then closes the sub-windows; Cancel of window 70
// (20) closes it and Cancel of window 72 (26) clears its flags; each is
// false without its window.
TEST_F(PanelTownQuest, TheTownsOwnCodesCloseItsWindows)
{
    YorvuEngine& e = Engine();
    AddWindow(64, {});
    AddWindow(70, {});
    AddWindow(72, {});
    DXPanel& town = *t.ui.FindPanel(64);
    // Closing the window runs this action, so a single Close leads to two recorded calls.
    town.closeAction = new YorvuAction_Town(e, 2);
    Calls made;
    // The temporary command lives until the whole statement ends, which is long enough for the
    // run. Using a new one each time keeps the filter out of this test.
    EXPECT_TRUE(RunRecorded(*std::make_unique<YorvuAction_Town>(e, 1), made));
    EXPECT_EQ(town.open, 0);
    // The order matters: the window is closed first and its hook sends the close request, and only
    // then are the sub-windows closed.
    EXPECT_EQ(made, (Calls{{"SendTownClosed"}, {"CloseTownSubPanels"}}));
    // A new command has no earlier run to wait for, so the false comes from the window being
    // closed. The hook does not run again and no second request is sent.
    EXPECT_FALSE(RunRecorded(*std::make_unique<YorvuAction_Town>(e, 1), made)) << "already closed";
    EXPECT_TRUE(made.empty());

    DXPanel& buffer = *t.ui.FindPanel(70);
    EXPECT_TRUE(RunRecorded(*std::make_unique<YorvuAction_Town>(e, 20), made));
    EXPECT_EQ(buffer.open, 0);
    DXPanel& rankSelect = *t.ui.FindPanel(72);
    // Raised by hand, since code 26 must clear this flag as well as the open one.
    rankSelect.active = 1;
    EXPECT_TRUE(RunRecorded(*std::make_unique<YorvuAction_Town>(e, 26), made));
    EXPECT_EQ(rankSelect.open, 0);
    EXPECT_EQ(rankSelect.active, 0);
    EXPECT_TRUE(made.empty());

    // Removes the windows, so each code now fails for want of its window. The panel references
    // taken above are not used past this point.
    t.ui.Clear();
    for (int32_t code : {1, 20, 26})
        EXPECT_FALSE(RunRecorded(*std::make_unique<YorvuAction_Town>(e, code), made)) << code;
}

TEST_F(PanelTownQuest, EachRankCodeCallsItsOperationCancelAlwaysTrue)
{
    YorvuEngine& e = Engine();
    // Indexed by code. The codes 0 and 4 have no operation and must return false without a call.
    const char* names[] = {nullptr,          "ApplyRank",      "CloseRankPanels", "OpenRankNamePanel", nullptr,
                           "ApplyRankName", "CancelRankName", "LowerRankPower",  "RaiseRankPower"};
    // Starts one below the table and ends one above it, to cover codes outside the range on both
    // sides.
    for (int32_t code = -1; code <= 9; ++code) {
        // The range is tested before the table is read, as -1 and 9 would index outside it.
        const char* name = code >= 0 && code <= 8 ? names[code] : nullptr;
        for (bool answer : {true, false}) {
            YorvuAction_Rank rank(e, code);
            operations.answer = answer;
            Calls made;
            const bool result = RunRecorded(rank, made);
            EXPECT_EQ(made, name != nullptr ? Calls{{name}} : Calls{}) << code;
            // Code 2 is true even when its operation answers false. Code 6 also cancels but
            // follows the answer like the rest.
            EXPECT_EQ(result, name != nullptr && (answer || code == 2)) << code << " " << answer;
        }
    }
}

// The town and rank commands take their time before looking at the code: a
// second click within 200 ms is refused even after a code that did nothing.
TEST_F(PanelTownQuest, TownAndRankActOncePer200MsWhateverTheCode)
{
    YorvuEngine& e = Engine();
    const struct {
        const char* what;
        std::unique_ptr<YAction> command;
        // The recorder answers true throughout this test, so a false here comes from the code
        // itself.
        bool firstResult;
        // Tells a code that ran without calling anything from one that reached its operation; code
        // 22 returns true with no call.
        size_t callsPerRun;
    } cases[] = {
        {"town Apply", std::make_unique<YorvuAction_Town>(e, 4), true, 1},
        {"town code 22", std::make_unique<YorvuAction_Town>(e, 22), true, 0},
        {"town code 50", std::make_unique<YorvuAction_Town>(e, 50), false, 0},
        {"rank Apply", std::make_unique<YorvuAction_Rank>(e, 1), true, 1},
        {"rank code 4", std::make_unique<YorvuAction_Rank>(e, 4), false, 0},
    };
    for (const auto& c : cases) {
        // The cast is not checked at run time, so each command in the table has to derive from
        // YFilteredAction. A const row is no obstacle, since a const unique_ptr still gives a
        // command that can be run.
        auto& filtered = static_cast<YFilteredAction&>(*c.command);
        Calls made;
        EXPECT_EQ(RunRecorded(*c.command, made), c.firstResult) << c.what;
        const uint32_t taken = filtered.lastRun;
        // The time is taken even for town code 50 and rank code 4, which return false and call
        // nothing.
        EXPECT_EQ(taken, e.frameTimer->totalMilliseconds) << c.what;
        AdvanceClock(199);
        EXPECT_FALSE(RunRecorded(*c.command, made)) << c.what;
        EXPECT_TRUE(made.empty()) << c.what;
        EXPECT_EQ(filtered.lastRun, taken) << c.what << ": a refusal keeps the time";
        // Makes it exactly 200 ms since the first run. If the refusal at 199 ms had renewed the
        // time, just 1 ms would have passed and the next run would fail.
        AdvanceClock(1);
        EXPECT_EQ(RunRecorded(*c.command, made), c.firstResult) << c.what;
        EXPECT_EQ(made.size(), c.callsPerRun) << c.what;
    }
}

// Each command runs twice at the same clock reading, so the second run separates the filtered
// codes from those that can repeat at once.
TEST_F(PanelTownQuest, EachQuestCodeCallsItsOperationOnlyTheArrowsAreFiltered)
{
    YorvuEngine& e = Engine();
    const struct {
        int32_t code;
        OperationCall call;  // empty name: none
        // True for the steps of amount, quality, time limit and expiration. The type steps 24 and
        // 25 are not filtered, and they pass 1 and then 0, the reverse of the other pairs: 29
        // passes 0 and 30 passes 1.
        bool filtered;
    } cases[] = {
        {1, {"SendQuestBoardClosed"}, false},    {2, {"OpenQuestNewPanel"}, false},
        {3, {"ViewQuest"}, false},               {4, {"CancelQuest"}, false},
        {5, {"CloseQuestView"}, false},          {6, {"AcceptQuest"}, false},
        {7, {"DropQuest"}, false},               {8, {"CompleteQuest"}, false},
        {9, {"RetrieveQuest"}, false},           {10, {"CreateQuest"}, false},
        {11, {"CancelQuestNew"}, false},         {12, {"OpenQuestTitlePanel"}, false},
        {13, {"ApplyQuestTitle"}, false},        {14, {"CancelQuestTitle"}, false},
        {15, {}, false},                         {16, {}, false},
        {17, {}, false},                         {18, {"OpenQuestDescriptionPanel"}, false},
        {19, {"ApplyQuestDescription"}, false},  {20, {"CancelQuestDescription"}, false},
        {21, {"OpenQuestTypePanel"}, false},     {22, {"ApplyQuestType"}, false},
        {23, {"CancelQuestType"}, false},        {24, {"StepQuestType", 1, 0}, false},
        {25, {"StepQuestType", 0, 0}, false},    {26, {"OpenQuestGoalPanel"}, false},
        {27, {"ApplyQuestGoal"}, false},         {28, {"CancelQuestGoal"}, false},
        {29, {"StepQuestGoalAmount", 0, 0}, true},  {30, {"StepQuestGoalAmount", 1, 0}, true},
        {31, {"StepQuestGoalQuality", 0, 0}, true}, {32, {"StepQuestGoalQuality", 1, 0}, true},
        {33, {"OpenQuestTimePanel"}, false},     {34, {"ApplyQuestTime"}, false},
        {35, {"CancelQuestTime"}, false},        {36, {"StepQuestTimeLimit", 0, 0}, true},
        {37, {"StepQuestTimeLimit", 1, 0}, true},   {38, {"StepQuestExpiration", 0, 0}, true},
        {39, {"StepQuestExpiration", 1, 0}, true},  {0, {}, false},
        {40, {}, false},                         {-3, {}, false},
    };
    for (const auto& c : cases) {
        // An entry without a name stands for no call at all, not for a call with an empty name.
        const Calls once = c.call.name.empty() ? Calls{} : Calls{c.call};
        for (bool answer : {true, false}) {
            YorvuAction_Quest quest(e, c.code);
            operations.answer = answer;
            Calls made;
            // A code without an operation returns false even while the recorder answers true.
            EXPECT_EQ(RunRecorded(quest, made), answer && !once.empty()) << c.code;
            EXPECT_EQ(made, once) << c.code;
            // At once again: only an arrow is refused.
            EXPECT_EQ(RunRecorded(quest, made), answer && !once.empty() && !c.filtered) << c.code;
            // An unfiltered code must call its operation again in full, while a filtered one must
            // leave the list empty.
            EXPECT_EQ(made, c.filtered ? Calls{} : once) << c.code;
        }
    }
}

} // namespace
