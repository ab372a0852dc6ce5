// The commands behind the generic dialogs' buttons: a use-menu entry (kind
// 12, its index as sub-kind), the player dialog's Ok and the confirm
// dialog's Yes, No and Ok.
#pragma once

#include "actions/action.h"

#include <cstdint>

// The action-bar and use-menu command: everything 0 but command number -1
// and trigger 4; the builders set kind and sub-kind.
class YorvuAction_Action : public YAction {
public:
    // The command's requests belong to the actions subsystem (not built
    // yet): nothing runs.
    bool Run() override;

    void* record = nullptr;
    uint32_t lastRunMs = 0;
    uint8_t blocked = 0;
    // The use menu's spare word: the record's second value.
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
