// The stack split window (112): a Shift-drag of a stack opens it beside
// the slot; the player picks how many to take and Ok starts the drag of that
// many. The amount and the stack's size live in the window's builder words.
#pragma once

#include "actions/action.h"

#include <cstdint>

class YorvuEngine;
class DXPanel;

constexpr int32_t StackSplitWindowId = 112;
// The window's builder words holding the amount the drag takes and the
// stack's quantity at opening.
constexpr int32_t SplitAmountWord = 0;
constexpr int32_t SplitMaximumWord = 1;

// The window's buttons: type 1 less, 2 more, 3 cancel, 4 apply (Ok). Run
// gives the routine's result; another type does nothing and gives false.
class YorvuAction_ItemSplit : public YAction {
public:
    static constexpr int32_t Less = 1;
    static constexpr int32_t More = 2;
    static constexpr int32_t Cancel = 3;
    static constexpr int32_t Apply = 4;

    YorvuAction_ItemSplit(YorvuEngine& engine, int32_t type) : m_engine(engine) { argument1 = type; }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};
