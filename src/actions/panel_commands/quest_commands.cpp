/*
 * Turns a quest window's code into one call on the panel operations. The code is the index into a
 * constant table whose rows hold either a plain operation or a step with a fixed direction. Run
 * checks the range, applies the time filter to the rows that ask for it, and returns what the
 * operation answers. Since the position is the code, inserting or removing a row shifts all codes
 * after it.
 */
#include "actions/panel_commands/quest_commands.h"

namespace {

constexpr uint32_t QuestArrowFilterMs = 200;

using Operation = bool (YPanelOperations::*)();
using StepOperation = bool (YPanelOperations::*)(int32_t);

// A code's operation: one without arguments, or a step with its direction
// (1 up, 0 down); the arrows are filtered.
struct QuestRow {
    // At most one of operation and step is set. Both null marks a code that does nothing, as 0 and
    // 15-17 do.
    Operation operation;
    StepOperation step;
    // Read only when step is set.
    int32_t direction;
    bool filtered;
};

constexpr QuestRow QuestPlain(Operation operation) { return {operation, nullptr, 0, false}; }
// The filter is chosen per row: the type's steps (24, 25) pass false, the other steps true.
constexpr QuestRow QuestStep(StepOperation step, int32_t direction, bool filtered)
{
    return {nullptr, step, direction, filtered};
}
constexpr QuestRow QuestNothing() { return {nullptr, nullptr, 0, false}; }

// By code 0-39.
constexpr QuestRow QuestRows[] = {
    QuestNothing(),
    QuestPlain(&YPanelOperations::SendQuestBoardClosed),
    QuestPlain(&YPanelOperations::OpenQuestNewPanel),
    QuestPlain(&YPanelOperations::ViewQuest),
    QuestPlain(&YPanelOperations::CancelQuest),
    QuestPlain(&YPanelOperations::CloseQuestView),
    QuestPlain(&YPanelOperations::AcceptQuest),
    QuestPlain(&YPanelOperations::DropQuest),
    QuestPlain(&YPanelOperations::CompleteQuest),
    QuestPlain(&YPanelOperations::RetrieveQuest),
    QuestPlain(&YPanelOperations::CreateQuest),
    QuestPlain(&YPanelOperations::CancelQuestNew),
    QuestPlain(&YPanelOperations::OpenQuestTitlePanel),
    QuestPlain(&YPanelOperations::ApplyQuestTitle),
    QuestPlain(&YPanelOperations::CancelQuestTitle),
    QuestNothing(),
    QuestNothing(),
    QuestNothing(),
    QuestPlain(&YPanelOperations::OpenQuestDescriptionPanel),
    QuestPlain(&YPanelOperations::ApplyQuestDescription),
    QuestPlain(&YPanelOperations::CancelQuestDescription),
    QuestPlain(&YPanelOperations::OpenQuestTypePanel),
    QuestPlain(&YPanelOperations::ApplyQuestType),
    QuestPlain(&YPanelOperations::CancelQuestType),
    QuestStep(&YPanelOperations::StepQuestType, 1, false),
    QuestStep(&YPanelOperations::StepQuestType, 0, false),
    QuestPlain(&YPanelOperations::OpenQuestGoalPanel),
    QuestPlain(&YPanelOperations::ApplyQuestGoal),
    QuestPlain(&YPanelOperations::CancelQuestGoal),
    QuestStep(&YPanelOperations::StepQuestGoalAmount, 0, true),
    QuestStep(&YPanelOperations::StepQuestGoalAmount, 1, true),
    QuestStep(&YPanelOperations::StepQuestGoalQuality, 0, true),
    QuestStep(&YPanelOperations::StepQuestGoalQuality, 1, true),
    QuestPlain(&YPanelOperations::OpenQuestTimePanel),
    QuestPlain(&YPanelOperations::ApplyQuestTime),
    QuestPlain(&YPanelOperations::CancelQuestTime),
    QuestStep(&YPanelOperations::StepQuestTimeLimit, 0, true),
    QuestStep(&YPanelOperations::StepQuestTimeLimit, 1, true),
    QuestStep(&YPanelOperations::StepQuestExpiration, 0, true),
    QuestStep(&YPanelOperations::StepQuestExpiration, 1, true),
};

} // namespace

bool YorvuAction_Quest::Run()
{
    // Taken from the table, so the limit follows its size: with 40 rows, 39 is the last valid code
    // and 40 gives false.
    constexpr int32_t count = static_cast<int32_t>(sizeof QuestRows / sizeof QuestRows[0]);
    if (argument1 < 0 || argument1 >= count)
        return false;
    const QuestRow& row = QuestRows[argument1];
    // The flag is tested first, so an unfiltered code never consults the filter. Code 29 goes
    // through it and then calls StepQuestGoalAmount(0).
    if (row.filtered && !PassesFilter(Now(), QuestArrowFilterMs))
        return false;
    YPanelOperations& operations = Operations();
    if (row.operation != nullptr)
        return (operations.*row.operation)();
    if (row.step != nullptr)
        return (operations.*row.step)(row.direction);
    // Reached by the empty rows only.
    return false;
}
