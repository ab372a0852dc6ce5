// The commands of the quest board (77), the quest view (79) and the new
// quest window (78) with its sub-windows (80-84).
#pragma once

#include "actions/panel_commands/panel_command.h"

// Argument 1 the code 1-39: the quest window's operation for the code; its
// result. Only the arrows (codes 29-32 and 36-39) act at most once per
// 200 ms.
class YorvuAction_Quest : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};
