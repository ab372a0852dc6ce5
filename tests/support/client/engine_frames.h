// Waits on the client in this process bounded by wall-clock time, never by
// a count of frames: a busy machine slows the frames and the loader thread
// alike, so only a hang reaches the limit. Windows only.
#pragma once

#include <functional>

// The longest a test waits for the client to finish something before it
// calls it a hang.
constexpr int HangGuardMs = 120000;

// Runs step() until done() holds or timeoutMs have passed; whether done()
// holds.
bool StepsUntil(const std::function<bool()>& done, const std::function<void()>& step, int timeoutMs = HangGuardMs);
// The same with the engine's frames, pauseMs apart, as the steps.
bool FramesUntil(const std::function<bool()>& done, int pauseMs = 10, int timeoutMs = HangGuardMs);
