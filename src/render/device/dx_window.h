// The game window: its name, handle and client size. Made once by the
// graphics object's creation and never re-created. Main thread.
#pragma once

#include "core/text.h"

#include <cstdint>

class DXWindow {
public:
    // Zeroes the name and stores the size with its derived floats.
    DXWindow(int32_t width, int32_t height);

    // Registers the window class named by the name and opens the window for
    // the mode (0 full screen, 1 windowed, 2 borderless), cut to the work
    // area when taller than it. The window handle, null on failure.
    void* Create(void* icon, const char* name, int32_t windowMode);

    // Updates the size and halves (not widthScale).
    void Resize(int32_t newWidth, int32_t newHeight);

    YTextShort name;
    void* instance = nullptr;
    void* handle = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float widthScale = 0.0f;
};
