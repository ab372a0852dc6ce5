// The commands behind the generic dialogs' buttons: a use-menu entry (kind
// 12, its index as argument 2), the player dialog's buttons, the confirm
// dialog's Yes, No and Ok, and the window buttons that ask a question.
#pragma once

#include "actions/action.h"
#include "actions/engine_command.h"

#include <cstdint>

class DXButton;
class YorvuEngine;

// The action-bar slot command of the command table's slots 62-72, the
// action bars, the inventory's slots and the use menu: kind in argument 1
// (1 skill action, 2 toggled skill, 3 farming, 4 crafting skill, 5
// construction skill, 10 carried container, 11 item slot, 12 use option),
// the skill or the option's index in argument 2, the use code of an item
// use in argument 3; the parameter is kind-dependent (terraform mode, plow
// at once, inventory location, loot index, use code). The use menu gives
// the object key as owner and the record's second value as spare. Filtered
// to one run per 400 ms; a disabled command does nothing.
class YorvuAction_Action : public YEngineCommand<YExtendedAction> {
public:
    static constexpr uint32_t RepeatMs = 400;

    using YEngineCommand::YEngineCommand;
    bool Run() override;

    // The icon slot the command belongs to, or none.
    DXButton* slot = nullptr;
    int32_t spare = 0;
};

// The command of the resource bar's five gather slots: parameter is the
// slot's index in window 19, whose slot holds the resource id (slot value
// 0). Filtered to one run per 500 ms.
class YorvuAction_GatherResource : public YEngineCommand<YFilteredAction> {
public:
    static constexpr uint32_t RepeatMs = 500;

    using YEngineCommand::YEngineCommand;
    bool Run() override;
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

// The confirm dialog's Yes, No and Ok (answer 1 yes and Ok, 0 no): at most
// once per 1000 ms hands its answer with argument 1 (the kind), argument 2
// (the value) and the parameter (the second value) to
// YorvuEngine::AnswerConfirm.
class YorvuAction_Confirm : public YAnswerAction {
public:
    static constexpr uint32_t RepeatMs = 1000;

    YorvuAction_Confirm(YorvuEngine& engine, uint8_t choice) : m_engine(engine) { answer = choice; }
    bool Run() override;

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
