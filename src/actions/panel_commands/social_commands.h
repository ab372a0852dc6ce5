// The commands of the social (61), tribe (28), tribe-name (86), pets (101)
// and trade (34) windows. None is in the command table.
#pragma once

#include "actions/panel_commands/panel_command.h"

// Argument 1 the code, argument 2 the value: the window's operation for the
// code; its result.
class YorvuAction_Social : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_Tribe : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Opens the tribe-name window (86) by its flag alone and gives input 8 the
// keys with its text cleared; false without the window.
class YorvuAction_TribeName : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Sends the name typed into input 8 (request 169); an empty name is refused
// with an alert. The window stays open.
class YorvuAction_TribeNameCheck : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Closes window 86 by its flags alone and takes the keys from input 8, its
// text cleared; false without the window.
class YorvuAction_TribeNameCheckClose : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// The pets window's operation for the code, refused while the player is
// unconscious or the confirm dialog is open.
class YorvuAction_Pets : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// The trade message (92) with sub-code 19 (accept) or 16 (cancel) to the
// engine's trade partner, when connected; always false.
class YorvuAction_TradeAccept : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_TradeCancel : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};
