/*
 * Holds the gauge table and the geometry of the four layouts. A window rectangle comes from
 * GaugeWindowRect, and the bar and switch rectangles are then cut out of it, so the three calls
 * must be given the same layout and scale.
 */
#include "panels/hud/world/gauge_layouts.h"

// The index is the gauge number that also selects the window id and the player's values, so
// entries cannot be reordered on their own.
const GaugeInfo Gauges[GaugeWindowCount] = {
    {"Health", "red", 1, 100},      {"Faith", "blue", 1, 100},       {"Energy", "green", 1, 100},
    {"Experience", "yellow", 1, 1000}, {"Nourishment", "white", 1, 100}, {"Hydration", "white", 1, 100},
    {"Comfort", "purple", 0, 100},  {"Encumbrance", "brown", 1, 100},
};

bool GaugeAlwaysClosed(int32_t gauge) { return gauge == 1 || gauge == 6; }

int32_t NextGaugeLayout(int32_t layout)
{
    const int32_t next = layout + 1;
    return next > GaugeHorizontalMirrored || next < GaugeVertical ? GaugeVertical : next;
}

int32_t GaugePieceOfLayout(int32_t layout)
{
    // The piece order differs from the enum's: mirrored vertical is layout 1 but piece 3.
    switch (layout) {
    case GaugeHorizontal:
        return 0;
    case GaugeVertical:
        return 1;
    case GaugeHorizontalMirrored:
        return 2;
    case GaugeVerticalMirrored:
        return 3;
    default:
        return 1;
    }
}

bool GaugeLayoutIsHorizontal(int32_t layout) { return layout == GaugeHorizontal || layout == GaugeHorizontalMirrored; }

DXRect GaugeWindowRect(int32_t layout, float left, float top, float s)
{
    if (layout == GaugeHorizontal)
        return MakeRect(top, left, top + 18.0f * s, left + 136.0f * s);
    // Also 136 wide, from 112 left of the corner to 24 right of it.
    if (layout == GaugeHorizontalMirrored)
        return MakeRect(top, left - 112.0f * s, top + 18.0f * s, left + 24.0f * s);
    return MakeRect(top, left, top + 128.0f * s, left + 18.0f * s);
}

DXRect GaugeBarRect(int32_t layout, const DXRect& w, float s)
{
    // The margin is 1 on three sides and 17 at the switch's end, its 16 plus the 1: horizontally
    // at scale 1, the bar runs from 1 to 119 of 136.
    switch (layout) {
    case GaugeHorizontal:
        return MakeRect(w.top + 1.0f * s, w.left + 1.0f * s, w.bottom - 1.0f * s, w.right - 17.0f * s);
    case GaugeHorizontalMirrored:
        return MakeRect(w.top + 1.0f * s, w.left + 17.0f * s, w.bottom - 1.0f * s, w.right - 1.0f * s);
    case GaugeVerticalMirrored:
        return MakeRect(w.top + 17.0f * s, w.left + 1.0f * s, w.bottom - 1.0f * s, w.right - 1.0f * s);
    default:
        return MakeRect(w.top + 1.0f * s, w.left + 1.0f * s, w.bottom - 17.0f * s, w.right - 1.0f * s);
    }
}

DXRect GaugeSwitchRect(int32_t layout, const DXRect& w, float s)
{
    const float side = 16.0f * s;
    // Takes the end GaugeBarRect leaves free: horizontally at scale 1 it spans 119 to 135,
    // starting where the bar stops.
    switch (layout) {
    case GaugeHorizontal:
        return MakeRect(w.top + 1.0f * s, w.right - side - 1.0f * s, w.top + 1.0f * s + side, w.right - 1.0f * s);
    case GaugeHorizontalMirrored:
        return MakeRect(w.top + 1.0f * s, w.left + 1.0f * s, w.top + 1.0f * s + side, w.left + 1.0f * s + side);
    case GaugeVerticalMirrored:
        return MakeRect(w.top + 1.0f * s, w.left + 1.0f * s, w.top + 1.0f * s + side, w.left + 1.0f * s + side);
    default:
        return MakeRect(w.bottom - side - 1.0f * s, w.left + 1.0f * s, w.bottom - 1.0f * s, w.left + 1.0f * s + side);
    }
}
