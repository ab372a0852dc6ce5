// The eight gauges of the player's condition: their names, colours and
// maxima, and the four layouts a gauge steps through (vertical, vertical
// mirrored, horizontal, horizontal mirrored).
#pragma once

#include "ui/widgets/dx_rect.h"

#include <cstdint>

constexpr int32_t GaugeWindowCount = 8;
constexpr int32_t FirstGaugeWindowId = 123;
constexpr int32_t ExperienceGauge = 3;
constexpr int32_t HealthGauge = 0;

enum GaugeLayout : int32_t {
    GaugeVertical = 0,
    GaugeVerticalMirrored = 1,
    GaugeHorizontal = 2,
    GaugeHorizontalMirrored = 3,
};

struct GaugeInfo {
    const char* name;
    const char* colour;  // of the slider textures "slider_" + colour + "_128_h" / "_v"
    uint8_t numbers;     // the bar's caption carries its numbers
    int32_t maximum;
};

extern const GaugeInfo Gauges[GaugeWindowCount];

// Faith and Comfort are built like the others but always kept closed.
bool GaugeAlwaysClosed(int32_t gauge);
// The layout after one step: above 3 back to 0.
int32_t NextGaugeLayout(int32_t layout);
// The index of the layout's background image and mini switch (pieces are
// added h, v, hr, vr).
int32_t GaugePieceOfLayout(int32_t layout);
bool GaugeLayoutIsHorizontal(int32_t layout);
// The window's rectangle for a layout at the kept corner (scale s): 18 x 128
// upright, 136 x 18 across; the mirrored horizontal one extends 112 to the
// left of the corner. A layout outside 0-3 is taken as 0.
DXRect GaugeWindowRect(int32_t layout, float left, float top, float s);
// The bar's rectangle inside a window rectangle of that layout.
DXRect GaugeBarRect(int32_t layout, const DXRect& window, float s);
// The mini switch's rectangle inside a window rectangle of that layout.
DXRect GaugeSwitchRect(int32_t layout, const DXRect& window, float s);
