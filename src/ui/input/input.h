// The DirectInput mouse: buffered, foreground.
#pragma once

#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

#include <cstdint>

#include "ui/input/mouse_state.h"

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
