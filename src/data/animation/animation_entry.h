// An entry of the game data's animation table: what the world's loading
// read of an animation file, so that durations and stop frames are known
// without loading the file again.
#pragma once

#include "core/text.h"

#include <cstdint>

struct AnimationEntry {
    YTextShort name;         // the file name
    int32_t key = 0;         // model set x 10000 + animation id
    int32_t frameCount = 0;
    int32_t value = 0;       // the stop frame
    float duration = 0.0f;   // seconds
};

// Seconds of an animation of frameCount frames played at 30 frames a second.
inline float AnimationSeconds(int32_t frameCount) { return static_cast<float>(frameCount) * 0.033333335f; }
