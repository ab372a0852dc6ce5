// The interface commands of the command table: the interface hide key
// (5), the screenshot key (6), the panel toggles (33-45), the focused list's
// scroll keys (48, 49) and the action-bar keys (50-61).
#pragma once

#include "actions/engine_command.h"

// 5: hides the heads-up windows, or shows them as the world does; at most
// once per 500 ms; false when one of them is missing.
class YorvuAction_InterfaceToggle : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// Not built yet.
// 6: saves a screenshot.
class YorvuAction_Screenshot : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

// 33-36: toggles the action bar of argument 1.
class YorvuAction_Panel_ActionBar : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

// 37-45: toggle their windows.
class YorvuAction_Panel_Stats : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Panel_Skills : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Panel_Inventory : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Panel_Actions : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Panel_Social : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Panel_Tribe : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Panel_Pets : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Panel_Help : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Panel_Map : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

// 48, 49: scroll the focused list while held.
class YorvuAction_Panel_Scroll_Up : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Panel_Scroll_Down : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

// 50-61: use slot argument 2 of the bar argument 1.
class YorvuAction_ActionBar : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};
