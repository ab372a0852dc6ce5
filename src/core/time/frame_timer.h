// Frame timer: frame lengths and frames per second from the multimedia timer.
#pragma once

#include <cstdint>

// Main thread only (the engine's frame timer and the game clock's own timer).
class YFrameTimer {
public:
    // Start and current time from the multimedia timer, previous time 0,
    // every counter 0.
    YFrameTimer();
    explicit YFrameTimer(uint32_t nowMilliseconds);

    // One frame: measures it against the previous tick. True when a new
    // frames-per-second value was stored (once at least 1000 ms have been
    // counted since the last one).
    bool Tick();
    bool Tick(uint32_t nowMilliseconds);

    uint32_t framesPerSecond = 0;    // frames counted in the last sampling window
    uint32_t totalMilliseconds = 0;  // sum of all frame lengths
    uint32_t frameMilliseconds = 0;  // length of the last frame
    float frameSeconds = 0.0f;       // frameMilliseconds * 0.001
    uint32_t startTime = 0;          // timer milliseconds at construction
    uint32_t currentTime = 0;        // timer milliseconds at the last tick
    uint32_t previousTime = 0;       // timer milliseconds at the tick before
    uint32_t lastMark = 0;           // totalMilliseconds when framesPerSecond was stored
    uint32_t frameCount = 0;         // frames since lastMark
    float totalSeconds = 0.0f;       // sum of frameSeconds
};
