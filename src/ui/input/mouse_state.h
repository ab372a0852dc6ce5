// The mouse as the interface, the text inputs, the picking and the combat
// commands read it once a frame. Platform-free.
#pragma once

#include "ui/input/mouse_source.h"

#include <cstdint>

// Button states.
constexpr int32_t MouseReleased = 0;  // released this frame
constexpr int32_t MouseUp = 1;
constexpr int32_t MousePressed = 2;   // pressed this frame
constexpr int32_t MouseHeld = 3;

struct MouseState {
    int32_t dx = 0;  // cursor movement since the previous poll, pixels
    int32_t dy = 0;
    int32_t wheel = 0;  // wheel movement read in this poll
    // Client coordinates unless the device is exclusive (then screen).
    int32_t x = 0;
    int32_t y = 0;
    int32_t totalWheel = 0;
    int32_t lastX = 0;  // screen position at the previous poll
    int32_t lastY = 0;
    int32_t left = MouseUp;
    int32_t right = MouseUp;
    int32_t middle = MouseUp;
    // The strongest recent movement along its dominant axis (the other 0),
    // and when it last changed (seconds).
    float peakX = 0.0f;
    float peakY = 0.0f;
    float peakTime = 0.0f;
    int32_t minimumX = 0;
    int32_t maximumX = 0;
    int32_t minimumY = 0;
    int32_t maximumY = 0;
    int32_t values[3] = {0, 0, 0};
    MouseRecord lastRecord;
    // x and y are made relative to the client area (not exclusive).
    uint8_t clientCoordinates = 0;
    // Mouse-look: the cursor is put back to the window's centre after every
    // poll.
    uint8_t recentre = 0;
};
