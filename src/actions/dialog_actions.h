// The commands behind the generic dialogs' buttons: a use-menu entry (kind
// 12, its index as sub-kind), the player dialog's buttons, the confirm
// dialog's Yes, No and Ok, and the window buttons that ask a question.
#pragma once

#include "actions/action.h"

#include <cstdint>

class YorvuEngine;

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

// The player dialog's buttons (window 12), argument 1 the kind: 1 revives
// an unconscious player, 2 leaves the game at once; every kind then closes
// the window.
class YorvuAction_DialogAction : public YAction {
public:
    explicit YorvuAction_DialogAction(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// The confirm dialog's Yes, No and Ok: at most once per 1000 ms hands its
// answer with argument 1 (the kind), argument 2 (the value) and the
// parameter (the second value) to YorvuEngine::AnswerConfirm.
class YorvuAction_Confirm : public YAction {
public:
    static constexpr uint32_t RepeatMs = 1000;

    YorvuAction_Confirm(YorvuEngine& engine, uint8_t answer) : choice(answer), m_engine(engine) {}
    bool Run() override;

    uint32_t lastRunMs = 0;
    uint8_t choice = 1;  // 1 yes (and Ok), 0 no

private:
    YorvuEngine& m_engine;
};

// A window button that asks a question: the confirm dialog with argument 1
// as its kind and argument 2 as its value.
class YorvuAction_ConfirmRequire : public YAction {
public:
    YorvuAction_ConfirmRequire(YorvuEngine& engine, int32_t kind, int32_t value) : m_engine(engine)
    {
        argument1 = kind;
        argument2 = value;
    }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};
