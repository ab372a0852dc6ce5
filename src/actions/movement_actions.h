// The movement and combat commands of the command table (8-26): the mouse
// clicks in the world, the held movement keys, the auto-movement toggles,
// jump, sit, sleep, combat mode and interrupt. Most set or flip a byte of
// the player's movement requests, which the player's update reads later in
// the same frame; the frame clears the held ones at its start.
#pragma once

#include "actions/engine_command.h"

// 8: the left click in the world selects the hover's object or creature,
// or clears the selection (nothing under the cursor, an object with another
// on it, or Shift with the free camera); an unconscious creature selected is
// used at once. At most once per 100 ms.
class YorvuAction_Player_Action_Left : public YEngineCommand<YIntervalAction> {
public:
    explicit YorvuAction_Player_Action_Left(YorvuEngine& engine);
    bool Run() override;
};

// 9: the right click selects the hover (else the press target) and uses it
// (request 143) when the player stands within reach. At most once per
// 100 ms; refused while the player moves, is busy or in combat mode.
class YorvuAction_Player_Action_Right : public YEngineCommand<YIntervalAction> {
public:
    explicit YorvuAction_Player_Action_Right(YorvuEngine& engine);
    bool Run() override;
};

// 10: both buttons held move forward, as 11.
class YorvuAction_Player_Action_Full : public YEngineCommand<YIntervalAction> {
public:
    explicit YorvuAction_Player_Action_Full(YorvuEngine& engine);
    bool Run() override;
};

// 11-14: a player neither busy nor immobilised (condition 62); backward
// also not mounted, the side steps not carrying or towing. Forward and
// backward end auto-move.
class YorvuAction_Player_Move_Forward : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

class YorvuAction_Player_Move_Backward : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

class YorvuAction_Player_Move_Left : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

class YorvuAction_Player_Move_Right : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 15, 16: any player turns.
class YorvuAction_Player_Move_Turn_Left : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

class YorvuAction_Player_Move_Turn_Right : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 17, 18: walk and sprint while held; a player neither busy nor
// immobilised.
class YorvuAction_Player_Move_Walk : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

class YorvuAction_Player_Move_Sprint : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 19: flips auto-move (a player neither busy nor immobilised).
class YorvuAction_Player_Move_AutoMove : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 20: flips auto-walk, at most once per 500 ms, after the guards of 19.
class YorvuAction_Player_Move_AutoWalk : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 21: flips auto-sprint for any player, at most once per 500 ms.
class YorvuAction_Player_Move_AutoSprint : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 22: asks the player's update for a jump: a player on the ground (jump
// state 0 or below), the free camera off, neither unconscious, in water,
// immobilised, carrying nor towing. Ends hiding and the current action.
class YorvuAction_Player_Move_Jump : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 23, 24: sit (on a selected seat, class 192-199, else on the ground) and
// lie down, or stand up again: a player on the ground, not in water nor
// mounted, at most once per 500 ms. Each ends the current action first.
class YorvuAction_Player_Move_Sit : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

class YorvuAction_Player_Move_Sleep : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 25: flips combat mode unless the player may not fight (then clears it):
// leaves hiding, ends the current action, lets go of a towed object and
// opens or closes the combat arrows (window 7).
class YorvuAction_Player_CombatMode : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 26: ends the current action, at most once per 500 ms.
class YorvuAction_Player_Interrupt : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};
