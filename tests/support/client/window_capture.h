// What the display shows of a window's client area: for a program whose
// device this process does not own. Wine draws Direct3D with OpenGL, which
// the system's screen copies do not see, so the host's X display is read by
// the native helper yorvu_screen_grab (started as Wine starts any program).
// Windows only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WindowPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // X8R8G8B8, rows top first

    uint32_t At(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu
                                                           : 0u;
    }
};

// The window's client area read by the helper (its Linux path) through the
// scratch file (a Windows path); false when the window has no client area or
// the helper gives no picture within a few seconds.
bool CaptureWindow(void* window, const std::string& grabProgram, const std::string& scratchFile,
                   WindowPicture& out);
// Writes the picture as a PNG file.
bool SavePicture(const WindowPicture& picture, const std::string& path);
