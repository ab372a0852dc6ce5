/*
 * Runs the town and rank windows' codes, each command behind its own 200 ms limit. A town code is
 * first matched against the few cases that need a window, an argument or a fixed answer, and then
 * searched for in a table of code and operation pairs. A rank code is the index into a table of
 * operations. In both, a code without an entry gives false.
 */
#include "actions/panel_commands/town_commands.h"

#include "ui/windows/panel.h"

namespace {

constexpr uint32_t TownFilterMs = 200;
constexpr uint32_t RankFilterMs = 200;
constexpr int32_t TownWindow = 64;
constexpr int32_t TownBufferWindow = 70;
constexpr int32_t TownRankSelectWindow = 72;

using Operation = bool (YPanelOperations::*)();

// The town's codes that call one operation without arguments and return its
// result; codes 1, 20, 21, 22, 23, 26, 40, 44 are handled apart, the others
// do nothing (false).
struct TownRow {
    // Stored because the codes have gaps, such as 45-53. The order of the rows does not matter as
    // long as no code appears twice, since the first match wins.
    int32_t code;
    Operation operation;
};
constexpr TownRow TownRows[] = {
    {2, &YPanelOperations::SendTownClosed},
    {3, &YPanelOperations::OpenTownTribeNamePanel},
    {4, &YPanelOperations::ApplyTownTribeName},
    {5, &YPanelOperations::CancelTownTribeName},
    {6, &YPanelOperations::OpenTownNamePanel},
    {7, &YPanelOperations::ApplyTownName},
    {8, &YPanelOperations::CancelTownName},
    {9, &YPanelOperations::OpenTownMessagePanel},
    {10, &YPanelOperations::ApplyTownMessage},
    {11, &YPanelOperations::CancelTownMessage},
    {12, &YPanelOperations::OpenTownDailyMessagePanel},
    {13, &YPanelOperations::ApplyTownDailyMessage},
    {14, &YPanelOperations::CancelTownDailyMessage},
    {15, &YPanelOperations::OpenTownUrlPanel},
    {16, &YPanelOperations::ApplyTownUrl},
    {17, &YPanelOperations::CancelTownUrl},
    {18, &YPanelOperations::OpenTownBufferPanel},
    {19, &YPanelOperations::ApplyTownBuffer},
    {24, &YPanelOperations::OpenTownRankSelect},
    {25, &YPanelOperations::AssignTownMemberRank},
    {27, &YPanelOperations::ViewTownRank},
    {28, &YPanelOperations::NewTownRank},
    {29, &YPanelOperations::EditTownRank},
    {30, &YPanelOperations::DeleteTownRank},
    {31, &YPanelOperations::OpenTownEmblemPanel},
    {32, &YPanelOperations::ApplyTownEmblem},
    {33, &YPanelOperations::CancelTownEmblem},
    {34, &YPanelOperations::OpenTownColor1Panel},
    {35, &YPanelOperations::ApplyTownColor1},
    {36, &YPanelOperations::CancelTownColor1},
    {37, &YPanelOperations::OpenTownColor2Panel},
    {38, &YPanelOperations::ApplyTownColor2},
    {39, &YPanelOperations::CancelTownColor2},
    {41, &YPanelOperations::ApplyTownUpkeepBonus},
    {42, &YPanelOperations::CancelTownUpkeepBonus},
    {43, &YPanelOperations::SendTownCheckBox},
    {54, &YPanelOperations::AcceptTownApplicant},
    {55, &YPanelOperations::RejectTownApplicant},
    {56, &YPanelOperations::AskSetTownLeader},
};

// Rank codes 1-8; code 2 returns true whatever its operation answers, code
// 4 and the others do nothing (false).
constexpr Operation RankOperations[] = {
    nullptr,
    &YPanelOperations::ApplyRank,
    &YPanelOperations::CloseRankPanels,
    &YPanelOperations::OpenRankNamePanel,
    nullptr,
    &YPanelOperations::ApplyRankName,
    &YPanelOperations::CancelRankName,
    &YPanelOperations::LowerRankPower,
    &YPanelOperations::RaiseRankPower,
};
// Has to match the position of CloseRankPanels in the table above.
constexpr int32_t RankCloseCode = 2;

} // namespace

bool YorvuAction_Town::Run()
{
    // Asked before the code is looked at, so codes that do nothing go through the filter too.
    if (!PassesFilter(Now(), TownFilterMs))
        return false;
    YPanelOperations& operations = Operations();
    switch (argument1) {
    case 1: {
        DXPanel* town = FindPanelWindow(m_engine, TownWindow);
        // A town window already closed gives false, and its sub-panels are then not touched.
        if (town == nullptr || town->open == 0)
            return false;
        town->Close();
        operations.CloseTownSubPanels();
        return true;
    }
    case 20:
        return ClosePanelWindow(m_engine, TownBufferWindow);
    case 21:
        return operations.StepTownBuffer(parameter);
    case 22:
    // Codes 22 and 23 are accepted without any effect, unlike unknown codes, which give false.
    case 23:
        return true;
    case 26:
        return ClearPanelFlags(m_engine, TownRankSelectWindow);
    case 40:
        // Codes 40 and 44 take their row from argument 2, which the table's operations have no way
        // to receive.
        return operations.OpenTownUpkeepBonusPanel(argument2);
    case 44:
        return operations.StockTownUpkeep(argument2);
    default:
        break;
    }
    // Code 24, for example, matches no case above, is found here and returns the result of
    // OpenTownRankSelect.
    for (const TownRow& row : TownRows) {
        if (row.code == argument1)
            return (operations.*row.operation)();
    }
    return false;
}

bool YorvuAction_Rank::Run()
{
    if (!PassesFilter(Now(), RankFilterMs))
        return false;
    constexpr int32_t count = static_cast<int32_t>(sizeof RankOperations / sizeof RankOperations[0]);
    // The range is tested before the table is read. Its 9 entries allow 0-8, of which 0 and 4 are
    // null and refused here.
    if (argument1 < 0 || argument1 >= count || RankOperations[argument1] == nullptr)
        return false;
    const bool result = (Operations().*RankOperations[argument1])();
    // The operation has already run by now; only its answer is replaced. Code 2 gives true, while
    // code 5 returns what ApplyRankName answered.
    return argument1 == RankCloseCode ? true : result;
}
