// The mouse as the interface reads it once a frame: movement, wheel, the
// cursor and the three buttons. Platform-free: the pieces' input logic
// builds natively.
#pragma once

#include <cstdint>

// Button states: 0 just released, 1 up, 2 just pressed, 3 held.
struct DXMouseState {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t wheel = 0;
    int32_t x = 0; // cursor position in the window's client area
    int32_t y = 0;
    uint8_t buttons[3] = {1, 1, 1}; // left, right, middle
};
