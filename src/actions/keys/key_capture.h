// The key-binding window's key capture over the table's edit copy: the
// lowest key pressed in the frame goes to the selected entry, Backspace
// clears it, and a key already held by another entry leaves that entry.
// The window shows the result in its key boxes.
//
// Main thread only.
#pragma once

#include <cstdint>

class KeyBindingTable;

struct KeyCaptureResult {
    int32_t key = -1;           // the captured key; -1 when none went down
    int32_t clearedEntry = -1;  // the entry whose key was taken away (or cleared by Backspace)
    int32_t boundEntry = -1;    // the selected entry that took the key
    // The edit copy changed: the press belongs to the window, not to the
    // key dispatch.
    bool taken = false;
};

constexpr int32_t BackspaceKey = 8;

// One frame of the capture: edges are the key edges of the frame (4:
// pressed in this frame).
KeyCaptureResult CaptureKey(KeyBindingTable& table, const int32_t (&edges)[256]);
