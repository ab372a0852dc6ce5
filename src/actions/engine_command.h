// A command of the engine's command table, of one of the layouts of
// actions/action.h: the engine it acts on and the clock of its filters.
#pragma once

#include "actions/action.h"
#include "core/engine.h"
#include "core/time/frame_timer.h"

#include <cstdint>

template <class Layout>
class YEngineCommand : public Layout {
public:
    explicit YEngineCommand(YorvuEngine& engine) : m_engine(engine) {}

protected:
    // The frame timer's total milliseconds: the repeat filters' clock.
    uint32_t Now() const { return m_engine.frameTimer != nullptr ? m_engine.frameTimer->totalMilliseconds : 0; }

    YorvuEngine& m_engine;
};
