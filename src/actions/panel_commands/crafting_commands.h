// The commands of the crafting (51, 52), construction (53, 54, 118, 119,
// 100, 39) and cooking (56, 57, 58) windows. Each is a thin step: an
// optional repeat filter, then one call into the window's operations or the
// world's steps, whose result it returns unless said otherwise.
#pragma once

#include "actions/panel_commands/panel_command.h"

// --- crafting ---

// Argument 2 the row: selects a scheme row or category of window 52.
class YorvuAction_CraftSelect : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Window 52's start with the crafting-window setting, else the world's
// older crafting start (window 51).
class YorvuAction_Craft : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Argument 1 the crafting list (1 or another): asks through the confirm
// dialog (kind 74, the list's selected scheme) when the world allows the
// unlearning; true then, else false.
class YorvuAction_CraftUnlearn : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Argument 1 the step (-10, -1, +1, +10); at most once per 200 ms.
class YorvuAction_CraftCount : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Pages a scheme's tool or material slots; at most once per 200 ms.
class YorvuAction_CraftScroll : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// A scheme's icon (value the scheme, 0 none): refuses without a player or
// its model and while disabled, then at most once per 400 ms.
class YorvuAction_CraftIcon : public YPanelCommand<YExtendedAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Takes the focus from the crafting window's search input (cleared) and ends
// a crafting step in progress; true.
class YorvuAction_PanelCloseCraft : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// --- construction ---

class YorvuAction_Construct : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Flips the player's snap-to-ground flag; its new value (false without a
// player).
class YorvuAction_ConstructSnapGround : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// The construction windows' arrows, each at most once per 250 ms.
class YorvuAction_PanelConstructAdjust : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_PanelMoveAdjust : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_EntityMove : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_EntityRotate : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_PanelCloseConstruction : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_PanelBuildSetUseApply : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Closes the building tip (100); at most once per 200 ms; false without it.
class YorvuAction_BuildingTipClose : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// --- cooking ---

class YorvuAction_Cook : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// The cooking methods' arrows, at most once per 200 ms.
class YorvuAction_CookSelect : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_CookSecdSelect : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

// Steps the player's cook amount within 1 and the cook maximum, at most
// once per 200 ms; the cook window's refresh.
class YorvuAction_CookCount : public YPanelCommand<YFilteredAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_CookClose : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_CookBookLoad : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_CookBookClose : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_CookRecipeNameOpen : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_CookRecipeNameClose : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_CookSaveRecipe : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_CookLoadRecipe : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};

class YorvuAction_CookDeleteRecipe : public YPanelCommand<YAction> {
public:
    using YPanelCommand::YPanelCommand;
    bool Run() override;
};
