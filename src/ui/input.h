// The DirectInput mouse: buffered, foreground.
#pragma once

#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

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

class DXInput {
public:
    DXInput() = default;
    ~DXInput();
    DXInput(const DXInput&) = delete;
    DXInput& operator=(const DXInput&) = delete;

    bool Create(HWND window, HINSTANCE instance, bool fullScreen);
    void OnActivate();
    void OnDeactivate();
    // Reads the buffered mouse data into the mouse state.
    void PollMouse();

    DXMouseState mouse;

private:
    HWND m_window = nullptr;
    IDirectInput8A* m_directInput = nullptr;
    IDirectInputDevice8A* m_mouse = nullptr;
    bool m_acquired = false;
};

// Display names of the 256 virtual keys from the keyboard layout.
class YTextShort;
struct KeyNameTable {
    // Fills keyNames; a non-zero result is a system error code.
    static uint32_t Build(YTextShort* keyNames);
};
