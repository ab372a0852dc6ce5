// The commands of the skills, level-up and stat-up windows and the control
// bar's level-up and stat-up buttons. None is in the command table; the
// window pieces own them.
#pragma once

#include "actions/engine_command.h"

#include <cstdint>

// The skills window's selectors and row switches: argument 1 the list row
// 0-49. Sends the row's lock state (SendSkillLock).
class YorvuAction_SkillSetState : public YEngineCommand<YAction> {
public:
    YorvuAction_SkillSetState(YorvuEngine& engine, int32_t row) : YEngineCommand(engine) { argument1 = row; }
    bool Run() override { return m_engine.SendSkillLock(argument1); }
};

// A selector's hover: the row's use counts beside it.
class YorvuAction_SkillCountUpdate : public YEngineCommand<YAction> {
public:
    YorvuAction_SkillCountUpdate(YorvuEngine& engine, int32_t row) : YEngineCommand(engine) { argument1 = row; }
    bool Run() override { return m_engine.ShowSkillUseCounts(argument1); }
};

// The control bar's first button: opens (asks the server) or closes the
// level-up window.
class YorvuAction_LevelUp : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override { return m_engine.SendLevelUpRequest(); }
};

// The control bar's second button: the same for the stat-up window.
class YorvuAction_StatUpRequest : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override { return m_engine.SendStatUpRequest(); }
};

// The arrows of the two windows, which repeat while held: parameter the
// step (+1 or -1), argument 1 the row or stat; at most one step per 250 ms.
template <bool (YorvuEngine::*Step)(int32_t, int32_t)>
class YAdvancementArrow : public YEngineCommand<YFilteredAction> {
public:
    static constexpr uint32_t RepeatMs = 250;

    YAdvancementArrow(YorvuEngine& engine, int32_t step, int32_t row) : YEngineCommand<YFilteredAction>(engine)
    {
        this->parameter = step;
        this->argument1 = row;
    }
    bool Run() override
    {
        if (!this->PassesFilter(this->Now(), RepeatMs))
            return false;
        return (this->m_engine.*Step)(this->argument1, this->parameter);
    }
};

using YorvuAction_LevelSkillSelect = YAdvancementArrow<&YorvuEngine::SelectLevelSkill>;
using YorvuAction_LevelSkillAdjust = YAdvancementArrow<&YorvuEngine::AdjustLevelSkill>;
using YorvuAction_StatUpAdjust = YAdvancementArrow<&YorvuEngine::AdjustStat>;

// The windows' text buttons.
template <bool (YorvuEngine::*Act)()>
class YAdvancementButton : public YEngineCommand<YAction> {
public:
    using YEngineCommand<YAction>::YEngineCommand;
    bool Run() override { return (this->m_engine.*Act)(); }
};

using YorvuAction_LevelUpCancel = YAdvancementButton<&YorvuEngine::CancelLevelUp>;
using YorvuAction_LevelUpApply = YAdvancementButton<&YorvuEngine::SendLevelUpApply>;
using YorvuAction_StatUpCancel = YAdvancementButton<&YorvuEngine::CancelStatUp>;
using YorvuAction_StatUpApply = YAdvancementButton<&YorvuEngine::SendStatUpApply>;
