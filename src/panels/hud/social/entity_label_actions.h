// The entity label window's two buttons.
#pragma once

#include "actions/action.h"

class YorvuEngine;

// "Apply Label": sends the label (YorvuEngine::SendEntityLabel).
class YorvuAction_EntityLabel : public YAction {
public:
    explicit YorvuAction_EntityLabel(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// "Cancel": closes the window.
class YorvuAction_EntityLabelClose : public YAction {
public:
    explicit YorvuAction_EntityLabelClose(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};
