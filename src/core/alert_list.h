// The on-screen alert list: up to ten centred text lines over the screen,
// each shown for a while or until cleared.
//
// Any thread: lines are added by the main thread, the world loader thread and
// the socket reader threads, and aged and drawn by the scene render. Every
// operation takes the list's own lock (a leaf: nothing is called while it is
// held); the render draws from a Snapshot.
#pragma once

#include "core/critical_section.h"

#include <cstdint>

struct AlertLine {
    static constexpr int32_t TextCapacity = 1024;

    AlertLine();

    int32_t durationMs;  // 0 or less: until cleared
    int32_t elapsedMs;
    bool active;         // the slot holds a line
    bool shown;          // an update has passed since the line was taken
    char text[TextCapacity];  // zero-terminated, at most 1023 characters
};

class AlertList {
public:
    static constexpr int32_t LineCount = 10;

    // Ten empty lines centred on the screen: x at half the width, the first
    // line 100 pixels below half the height.
    AlertList(int32_t screenWidth, int32_t screenHeight);
    AlertList(const AlertList&) = delete;
    AlertList& operator=(const AlertList&) = delete;

    // With replace, slot 0 takes the line whatever it held. Otherwise the
    // first empty slot takes it; when all ten are live the oldest (slot 0) is
    // dropped, the rest move up and slot 9 takes it. False only when a line
    // was pushed out. A null text gives an empty line.
    bool ShowAlert(const char* text, int32_t durationMs, bool replace);
    // Empties all ten lines.
    void ClearAlerts();
    // Once a frame, before the list is drawn: adds frameMs to every live
    // line that an earlier update has already seen (a line is drawn at least
    // once, however long the frame it was added in), removes the lines whose positive duration has run out by moving
    // the following ones up, and returns the number of live lines. A line
    // that moves up is aged and counted in the same call. Elapsed time
    // saturates instead of overflowing.
    int32_t Update(uint32_t frameMs);
    // Copies all ten slots out; returns the number of live lines, which
    // occupy the slots from 0 upward.
    int32_t Snapshot(AlertLine (&out)[LineCount]) const;

    float x;           // horizontal centre of the lines
    float y;           // top of the first line
    float lineHeight;  // pixels from one line to the next

private:
    void TakeLine(AlertLine& line, const char* text, int32_t durationMs);

    mutable YCriticalSection lock;
    // Slot 0 is the top line; live lines have no gaps between them.
    AlertLine lines[LineCount];
};
