// The mini switch of a gauge: steps the gauge to its next layout.
#pragma once

#include "actions/action.h"

class YorvuEngine;

class YorvuAction_PanelGaugeOrient : public YAction {
public:
    YorvuAction_PanelGaugeOrient(YorvuEngine& engine, int32_t gauge) : m_engine(engine) { argument1 = gauge; }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};
