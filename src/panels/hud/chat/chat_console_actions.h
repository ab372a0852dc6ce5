// The commands of the chat console's pieces (window 4's tab switches and
// scroll arrows) and of the channel filter's check boxes (window 5). Made
// anew by the windows' builders, owned by their pieces.
#pragma once

#include "actions/engine_command.h"

// A left click on a tab switch: shows tab argument1 (0-3).
class YorvuAction_ChatTab : public YEngineCommand<YAction> {
public:
    YorvuAction_ChatTab(YorvuEngine& engine, int32_t tab) : YEngineCommand(engine) { argument1 = tab; }
    bool Run() override;
};

// The up arrow: the shown tab one row up.
class YorvuAction_ScrollChatUp : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// The down arrow: the shown tab one row down.
class YorvuAction_ScrollChatDown : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// A right click on a tab switch: the channel filter for tab argument1.
class YorvuAction_PanelChatSelectBuild : public YEngineCommand<YAction> {
public:
    YorvuAction_PanelChatSelectBuild(YorvuEngine& engine, int32_t tab) : YEngineCommand(engine) { argument1 = tab; }
    bool Run() override;
};

// A click on a check box of the channel filter, after the box changed: the
// boxes into the filter of the window's tab.
class YorvuAction_PanelChatSelectApply : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};
