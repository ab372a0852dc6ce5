// The commands of the town window (64) with its sub-windows (65-76) and of
// the rank editor (87, 88). Both take the last-run time as soon as their
// 200 ms filter passes, before the code is looked at, so a code that does
// nothing still blocks the next click of the same button.
#pragma once

#include "actions/panel_commands/panel_command.h"

// Argument 1 the code 1-56, argument 2 the upkeep row (codes 40, 44), the
// parameter the buffer step (code 21).
class YorvuAction_Town : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Argument 1 the code 1-8.
class YorvuAction_Rank : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};
