// Where the tooltip window goes beside what it describes: the screen
// quadrant of the anchor picks the side away from the nearer edges.
#pragma once

#include <cstdint>

// Bit 0: x at least half the width; bit 1: y at least 1.5 x half the
// height (the bottom quarter). 0 left upper, 1 right upper, 2 left bottom,
// 3 right bottom.
int32_t GetScreenQuadrant(float x, float y, float halfWidth, float halfHeight);

// The window's top left corner and its list's text alignment (0 left, 16
// right: the text ends at the window's left edge).
struct ToolTipPlace {
    float left = 0.0f;
    float top = 0.0f;
    uint32_t align = 0;
};

constexpr uint32_t ToolTipAlignLeft = 0;
constexpr uint32_t ToolTipAlignRight = 16;

// An item's tooltip beside an icon whose top left corner is (x, y), offset
// the window's placement offset (screen pixels).
ToolTipPlace ItemToolTipPlace(float x, float y, float offset, float halfWidth, float halfHeight);
// A status tooltip beside an image anchored at its left edge x and bottom
// edge y: the top edge is y on every side.
ToolTipPlace StatusToolTipPlace(float x, float y, float offset, float halfWidth, float halfHeight);
