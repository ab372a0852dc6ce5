// The list commands that window builders bind to scroll buttons, column
// headers and tabs: one row up or down with the scroll bar re-synchronised,
// a sort by column that flips its order after each accepted sort, and a
// tab switch. None is in the command table.
#pragma once

#include "actions/engine_command.h"

// Argument 1 the window, argument 2 its list, parameter its scroll bar; at
// most once per 100 ms; false without the window, else true.
class YListScroll : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;

protected:
    bool Scroll(bool down);
};

class YorvuAction_ScrollUp : public YListScroll {
public:
    using YListScroll::YListScroll;
    bool Run() override { return Scroll(false); }
};

class YorvuAction_ScrollDown : public YListScroll {
public:
    using YListScroll::YListScroll;
    bool Run() override { return Scroll(true); }
};

// The tribe window's (28) lists: argument 1 the list, argument 2 the tab
// (7, 8, 9 and 5 use scroll bars 0-3; other tabs false); at most once per
// 200 ms.
class YTribeListScroll : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;

protected:
    bool Scroll(bool down);
};

class YorvuAction_ScrollTribeUp : public YTribeListScroll {
public:
    using YTribeListScroll::YTribeListScroll;
    bool Run() override { return Scroll(false); }
};

class YorvuAction_ScrollTribeDown : public YTribeListScroll {
public:
    using YTribeListScroll::YTribeListScroll;
    bool Run() override { return Scroll(true); }
};

// Scrolling by list kind: argument 1 the kind, argument 2 the list,
// parameter a window id (kind 36, and the scroll bar's window), command
// number the direction (0 up, 1 down), owner the scroll bar; at most once
// per 500 ms. Kinds without a list window do nothing and give true.
class YorvuAction_ScrollList : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// A column header: argument 1 the list kind (2-36), argument 2 the column,
// argument 3 the value type, parameter the order (0 at creation, flipped
// after each sort that succeeded); at most once per 200 ms.
class YorvuAction_SortPanelOutput : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// Argument 1 the window, argument 2 the tab: YorvuEngine::SelectPanelTab,
// unless the player is unconscious or the confirm window is open (false).
class YorvuAction_Tab : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};
