// Colour jitter of grass blades in hue, saturation and value.
#pragma once

#include <cstdint>

// Hue in degrees (the remainder by 360, so it may stay negative),
// saturation and value 0 to 1, from channels 0 to 255.
void RgbToHsv(float red, float green, float blue, float& hue, float& saturation, float& value);
// HsvToRgb (channels 0 to 255 back from these) is the character
// appearance's (entities/character_appearance.h).

// The colour's hue, saturation and value moved at random by up to dh, ds and
// dv either way (three rand() calls, in that order), clamped, and packed as
// 0x00RRGGBB (each channel truncated, alpha 0).
uint32_t JitterColor(uint32_t colour, float dh, float ds, float dv);
