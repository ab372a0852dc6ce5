// Colour checks of pixels read back from an X8R8G8B8 back buffer.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

inline uint32_t PackRgb(int32_t r, int32_t g, int32_t b)
{
    return static_cast<uint32_t>(r & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 | static_cast<uint32_t>(b & 0xFF);
}

// Each of red, green and blue within the tolerance of the colour's.
inline bool PixelNear(uint32_t pixel, uint32_t rgb, int32_t tolerance)
{
    for (int32_t shift : {0, 8, 16}) {
        const int32_t a = static_cast<int32_t>((pixel >> shift) & 0xFF);
        const int32_t b = static_cast<int32_t>((rgb >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// "r,g,b" for failure messages.
inline std::string PixelRgb(uint32_t pixel)
{
    return std::to_string(pixel >> 16 & 0xFF) + "," + std::to_string(pixel >> 8 & 0xFF) + "," +
           std::to_string(pixel & 0xFF);
}

// The colour at a point of a captured picture of 0x00RRGGBB rows (0 off the
// picture).
inline uint32_t PixelAt(const std::vector<uint32_t>& pixels, int32_t width, float x, float y)
{
    const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    const int32_t height = width > 0 ? static_cast<int32_t>(pixels.size()) / width : 0;
    if (ix < 0 || iy < 0 || ix >= width || iy >= height)
        return 0;
    return pixels[static_cast<size_t>(iy) * static_cast<size_t>(width) + static_cast<size_t>(ix)] & 0xFFFFFFu;
}
