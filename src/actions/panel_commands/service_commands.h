// The commands of the infirmary (94), revive (95), welcome station (96-98),
// tribe list (107), permits (108, 109) and rank picker (110, 111) windows.
#pragma once

#include "actions/panel_commands/panel_command.h"

// Each at most once per 200 ms, then the window's operation; its result.
// The fee step and the tribe list's kind (0 welcome station, 1 infirmary)
// are argument 1. The two cancels close their window (false without it)
// and take the keys from its input, its text kept; true.
class YorvuAction_InfirmaryPriceAdjust : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_InfirmaryCollect : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_InfirmaryRevive : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_WelcomeStationJoinInit : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_WelcomeStationJoin : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_WelcomeStationJoinCancel : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_WelcomeStationMessageOpen : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_WelcomeStationMessageApply : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_WelcomeStationMessageCancel : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_TribeListTeleport : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_TribeUseBan : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// The permits, locks and rank pickers' Apply and Cancel: the operation,
// then true whatever it answers.
class YorvuAction_PanelPermissionsApply : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_PanelLocksApply : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_PanelPermRankApply : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_PanelPermRankCancel : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_PanelLockRankApply : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_PanelLockRankCancel : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};
