// The commands behind the generic dialogs' buttons: a use-menu entry (kind
// 12, its index as argument 2), the player dialog's Ok and the confirm
// dialog's Yes, No and Ok.
#pragma once

#include "actions/action.h"

#include <cstdint>

class DXButton;

// The action-bar slot command of the command table's slots 62-72, the
// action bars and the use menu: kind in argument 1, its index in argument
// 2; the use menu gives the object key as owner, the action code as
// parameter and the record's second value as spare. Not built yet: its Run
// is the base's.
class YorvuAction_Action : public YExtendedAction, public CommandNotBuilt {
public:
    // The icon slot the command belongs to, or none.
    DXButton* slot = nullptr;
    int32_t spare = 0;
};

// The player dialog's Ok: kind 1 revive, 2 quit; adds nothing.
class YorvuAction_DialogAction : public YAction {
public:
    // The revive and quit requests belong to the actions subsystem (not
    // built yet): nothing runs.
    bool Run() override;
};

// The confirm dialog's answer.
class YorvuAction_Confirm : public YAction {
public:
    explicit YorvuAction_Confirm(uint8_t answer) : choice(answer) {}
    // Handing the choice to the engine belongs to the actions subsystem (not
    // built yet): nothing runs.
    bool Run() override;

    int32_t target = 0;
    uint8_t choice = 1;  // 1 yes, 0 no
};
