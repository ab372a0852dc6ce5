// Interface rectangles: top, left, bottom, right in screen pixels, y down.
#pragma once

struct DXRect {
    float top = 0.0f;
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;

    // left <= x < right and top <= y < bottom.
    bool Contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
    void Offset(float dx, float dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
};

inline DXRect MakeRect(float top, float left, float bottom, float right)
{
    DXRect rect;
    rect.top = top;
    rect.left = left;
    rect.bottom = bottom;
    rect.right = right;
    return rect;
}

// Moves the rectangle back inside the bounds, checking the left, right, top
// and bottom edges in that order (so one wider than the bounds ends on the
// right edge, one taller on the bottom edge), and adds each shift to dx or
// dy when given.
void ClampRectToScreen(DXRect& rect, float minTop, float maxBottom, float minLeft, float maxRight, float* dx,
                       float* dy);
