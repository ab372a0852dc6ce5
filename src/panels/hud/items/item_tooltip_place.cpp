/*
 * Chooses a tooltip's corner and text alignment from the screen part its anchor lies in. Both
 * placement functions take the side from the same quadrant test.
 */
#include "panels/hud/items/item_tooltip_place.h"

int32_t GetScreenQuadrant(float x, float y, float halfWidth, float halfHeight)
{
    int32_t quadrant = 0;
    if (x >= halfWidth)
        quadrant |= 1;
    // With a half height of 540 the limit is 810: y 809 still counts as upper, 810 as bottom.
    if (y >= halfHeight * 1.5f)
        quadrant |= 2;
    return quadrant;
}

ToolTipPlace ItemToolTipPlace(float x, float y, float offset, float halfWidth, float halfHeight)
{
    const int32_t quadrant = GetScreenQuadrant(x, y, halfWidth, halfHeight);
    ToolTipPlace place;
    const bool right = (quadrant & 1) != 0;
    const bool bottom = (quadrant & 2) != 0;
    place.left = right ? x : x + offset;
    place.top = bottom ? y - offset : y + offset;
    place.align = right ? ToolTipAlignRight : ToolTipAlignLeft;
    return place;
}

ToolTipPlace StatusToolTipPlace(float x, float y, float offset, float halfWidth, float halfHeight)
{
    const bool right = (GetScreenQuadrant(x, y, halfWidth, halfHeight) & 1) != 0;
    ToolTipPlace place;
    place.left = right ? x : x + offset;
    // The bottom bit is ignored here; only left or right matters.
    place.top = y;
    place.align = right ? ToolTipAlignRight : ToolTipAlignLeft;
    return place;
}
