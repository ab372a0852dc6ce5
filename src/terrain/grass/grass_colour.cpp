/*
 * Varies a packed colour at random by converting it to hue, saturation and value, shifting each,
 * clamping, and converting back through HsvToRgb.
 */
#include "terrain/grass/grass_colour.h"

#include "entities/character_appearance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// rand() over 0..1 (rand() / 32767 with the C runtime's range).
float Unit() { return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); }

float ClampTo(float value, float high)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value >= high)
        return high;
    return value;
}

// Drops the fraction and keeps the low 8 bits: 254.9 becomes 254.
uint32_t Byte(float channel) { return static_cast<uint32_t>(static_cast<int32_t>(channel)) & 0xFFu; }

} // namespace

void RgbToHsv(float red, float green, float blue, float& hue, float& saturation, float& value)
{
    const float high = std::max(red, std::max(green, blue));
    const float low = std::min(red, std::min(green, blue));
    hue = 0.0f;
    // Greys have no range to divide by, so their hue stays 0. Otherwise the largest channel picks
    // the base angle: (0, 255, 128) gives 128 * 60 / 255 + 120, about 150 degrees.
    if (high != low) {
        const float range = high - low;
        if (high == red)
            hue = (green - blue) * 60.0f / range;
        else if (high == green)
            hue = (blue - red) * 60.0f / range + 120.0f;
        else
            hue = (red - green) * 60.0f / range + 240.0f;
        hue = std::fmod(hue, 360.0f);
    }
    // Black would divide by zero, so its saturation is set to 0.
    saturation = high != 0.0f ? 1.0f - low / high : 0.0f;
    value = high / 255.0f;
}

uint32_t JitterColor(uint32_t colour, float dh, float ds, float dv)
{
    float hue = 0.0f, saturation = 0.0f, value = 0.0f;
    RgbToHsv(static_cast<float>((colour >> 16) & 0xFF), static_cast<float>((colour >> 8) & 0xFF),
             static_cast<float>(colour & 0xFF), hue, saturation, value);
    // Maps 0..1 onto -dh..dh: with dh = 10, a draw of 0.75 adds 5. Separate statements keep the
    // order of the random draws fixed.
    hue += Unit() * 2.0f * dh - dh;
    saturation += Unit() * 2.0f * ds - ds;
    value += Unit() * 2.0f * dv - dv;
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    HsvToRgb(ClampTo(hue, 360.0f), ClampTo(saturation, 1.0f), ClampTo(value, 1.0f), red, green, blue);
    return (Byte(red) << 16) | (Byte(green) << 8) | Byte(blue);
}
