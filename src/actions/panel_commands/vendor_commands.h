// The commands of the vendor (89), its new listing (90) and amount (92)
// windows and the trading post's tribe list (93).
#pragma once

#include "actions/panel_commands/panel_command.h"

// Argument 1 the code 1-11: the vendor window's operation for the code; its
// result. Only the listing's amount arrows (10, 11) act at most once per
// 200 ms.
class YorvuAction_Vendor : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Argument 1 the category.
class YorvuAction_VendorFilter : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_VendorSearchClear : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Argument 1 the code 1-4 of the amount window's buttons.
class YorvuAction_VendorSplit : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Argument 1 the tribe row.
class YorvuAction_TPTribeSelect : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_TPTribeApply : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};
