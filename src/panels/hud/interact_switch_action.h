// The target frame's tame switch: on, it asks the server to interact with
// the selected creature; off, it takes the offered actions away.
#pragma once

#include "actions/action.h"

class YorvuEngine;

class YorvuAction_InteractSwitch : public YAction {
public:
    explicit YorvuAction_InteractSwitch(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};
