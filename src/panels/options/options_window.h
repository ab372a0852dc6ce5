// The options window (8): 41 settings, each with a left and a right arrow,
// and the exit button that saves the options file and applies what changed.
// Main thread only.
#pragma once

#include "actions/action.h"

#include <cstdint>

class YorvuEngine;

namespace OptionsWindow {
constexpr int32_t Id = 8;
} // namespace OptionsWindow

// One arrow: the setting id (1-41) is the first argument, the direction
// (-1 left, +1 right) the parameter. Presses of the same arrow less than
// 200 ms apart are ignored.
class YorvuAction_OptionModify : public YAction {
public:
    static constexpr uint32_t RepeatMs = 200;

    YorvuAction_OptionModify(YorvuEngine& engine, int32_t settingId, int32_t direction);
    // True when the press was handled (also when the value stayed); false
    // when filtered or without window 8, the id or its value label.
    bool Run() override;

    uint32_t lastAccepted = 0;

private:
    YorvuEngine& m_engine;
};

// The exit button: hides the window, saves the options and rebuilds what
// the changes ask for (option_exit_plan.h); false only without window 8.
class YorvuAction_OptionExit : public YAction {
public:
    explicit YorvuAction_OptionExit(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Opens the options window as its toggle command does (the live settings
// become the saved copy the exit compares with); true when it is open
// afterwards. For other windows' buttons, such as the exit window's.
bool OpenOptionsWindow(YorvuEngine& engine);
