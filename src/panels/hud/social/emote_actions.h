// The emote bar's commands: play an emote, turn the page, flip the bar.
#pragma once

#include "actions/action.h"

class YorvuEngine;

// Plays emote argument1 (1 to 48); the result of the play.
class YorvuAction_EmoteExecute : public YAction {
public:
    YorvuAction_EmoteExecute(YorvuEngine& engine, int32_t emote) : m_engine(engine) { argument1 = emote; }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Moves the page by argument1 (-1 or 1); true.
class YorvuAction_EmoteScroll : public YAction {
public:
    YorvuAction_EmoteScroll(YorvuEngine& engine, int32_t step) : m_engine(engine) { argument1 = step; }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Flips the bar between horizontal and vertical; true.
class YorvuAction_EmotePanelSwitch : public YAction {
public:
    explicit YorvuAction_EmotePanelSwitch(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};
