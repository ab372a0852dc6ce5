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

// 6: saves the frame as a PNG under "Screenshots"; at most once per 500 ms.
class YorvuAction_Screenshot : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// The panel toggles: each refuses (false) while the player is unconscious
// or the confirm window (10) is open; else the window's new open state.
class YPanelToggle : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;

protected:
    bool Toggle(int32_t windowId);
};

// 33-36: toggles the action bar of argument 1 (its shown orientation).
class YorvuAction_Panel_ActionBar : public YPanelToggle {
public:
    using YPanelToggle::YPanelToggle;
    bool Run() override { return Toggle(argument1); }
};

// 37-45: toggle their windows.
class YorvuAction_Panel_Stats : public YPanelToggle {
public:
    using YPanelToggle::YPanelToggle;
    bool Run() override { return Toggle(23); }
};

class YorvuAction_Panel_Skills : public YPanelToggle {
public:
    using YPanelToggle::YPanelToggle;
    bool Run() override { return Toggle(24); }
};

class YorvuAction_Panel_Inventory : public YPanelToggle {
public:
    using YPanelToggle::YPanelToggle;
    bool Run() override { return Toggle(26); }
};

// The crafting window (52) with the crafting-window setting, else the
// crafts bar (21).
class YorvuAction_Panel_Actions : public YPanelToggle {
public:
    using YPanelToggle::YPanelToggle;
    bool Run() override;
};

class YorvuAction_Panel_Social : public YPanelToggle {
public:
    using YPanelToggle::YPanelToggle;
    bool Run() override { return Toggle(61); }
};

class YorvuAction_Panel_Tribe : public YPanelToggle {
public:
    using YPanelToggle::YPanelToggle;
    bool Run() override { return Toggle(28); }
};

class YorvuAction_Panel_Pets : public YPanelToggle {
public:
    using YPanelToggle::YPanelToggle;
    bool Run() override { return Toggle(101); }
};

class YorvuAction_Panel_Help : public YPanelToggle {
public:
    using YPanelToggle::YPanelToggle;
    bool Run() override { return Toggle(11); }
};

class YorvuAction_Panel_Map : public YPanelToggle {
public:
    using YPanelToggle::YPanelToggle;
    bool Run() override { return Toggle(122); }
};

// 48, 49: scroll the first focused list of an open window one row while
// held, at most once per 250 ms, and re-synchronise that window's first
// scroll bar; false without a focused list, else true (also at the end).
class YFocusedListScroll : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;

protected:
    bool Scroll(bool down);
};

class YorvuAction_Panel_Scroll_Up : public YFocusedListScroll {
public:
    using YFocusedListScroll::YFocusedListScroll;
    bool Run() override { return Scroll(false); }
};

class YorvuAction_Panel_Scroll_Down : public YFocusedListScroll {
public:
    using YFocusedListScroll::YFocusedListScroll;
    bool Run() override { return Scroll(true); }
};

// 50-61: use slot argument 2 of the bar argument 1 once the player has
// entered the world; before that true, nothing done.
class YorvuAction_ActionBar : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};
