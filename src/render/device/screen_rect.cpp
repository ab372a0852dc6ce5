/*
 * Turns pixel rectangles into four fan vertices. Each builder works out only the texture
 * coordinates, and for the offset case the visible part, then hands over to Corners, which moves
 * the origin to the window centre and flips y. No state is kept; results go to the caller's array,
 * which must have room for four vertices.
 */
#include "render/device/screen_rect.h"

#include <algorithm>
#include <cstring>

namespace {

// Corners in fan order: left-bottom, left-top, right-top, right-bottom.
void Corners(const ScreenHalves& s, float top, float left, float bottom, float right, float uLeft,
             float vTop, float uRight, float vBottom, ScreenVertex out[4])
{
    const float hw = static_cast<float>(s.halfWidth);
    const float hh = static_cast<float>(s.halfHeight);
    const float xl = left - hw, xr = right - hw;
    // Pixel y grows downwards and the projection's y upwards: with a half height of 300, top 0
    // becomes 300 and bottom 600 becomes -300.
    const float yt = hh - top, yb = hh - bottom;
    out[0] = {xl, yb, 0.0f, uLeft, vBottom};
    out[1] = {xl, yt, 0.0f, uLeft, vTop};
    out[2] = {xr, yt, 0.0f, uRight, vTop};
    out[3] = {xr, yb, 0.0f, uRight, vBottom};
}

float Reciprocal(float extent) { return extent != 0.0f ? 1.0f / extent : 1.0f; }

} // namespace

void ClearFiveWords(void* record) { std::memset(record, 0, 5 * sizeof(uint32_t)); }

void BuildRectVertices(const ScreenHalves& screen, float size, bool sizeRelative, float top,
                       float left, float bottom, float right, ScreenVertex out[4])
{
    float uLeft = 0.0f, vTop = 0.0f, uRight = 1.0f, vBottom = 1.0f;
    if (size != 0.0f) {
        // For a rectangle from 100 to 150 and a size of 200, the relative form gives u from 0 to
        // 0.25, and the other form gives 0.5 to 0.75.
        if (sizeRelative) {
            uRight = (right - left) / size;
            vBottom = (bottom - top) / size;
        } else {
            uLeft = left / size;
            vTop = top / size;
            uRight = right / size;
            vBottom = bottom / size;
        }
    }
    Corners(screen, top, left, bottom, right, uLeft, vTop, uRight, vBottom, out);
}

// The size divides directly here, so unlike in BuildRectVertices it must not be zero.
void BuildRectVerticesOffset(const ScreenHalves& screen, float offsetX, float offsetY, float size,
                             float top, float left, float bottom, float right, ScreenVertex out[4])
{
    // With left 0, right 100, size 100 and offsetX 30, the visible part is 0 to 70 with u from 0.3
    // to 1. With offsetX -30 it is 30 to 100 with u from 0 to 0.7.
    const float visibleLeft = std::max(left - offsetX, left);
    const float visibleRight = std::min(right - offsetX, right);
    const float visibleTop = std::max(top - offsetY, top);
    const float visibleBottom = std::min(bottom - offsetY, bottom);
    const float uLeft = std::max(offsetX / size, 0.0f);
    const float uRight = uLeft + (visibleRight - visibleLeft) / size;
    const float vTop = std::max(offsetY / size, 0.0f);
    const float vBottom = vTop + (visibleBottom - visibleTop) / size;
    Corners(screen, visibleTop, visibleLeft, visibleBottom, visibleRight, uLeft, vTop, uRight,
            vBottom, out);
}

void BuildResetRectVertices(const ScreenHalves& screen, float top, float left, float bottom,
                            float right, ScreenVertex out[4])
{
    // A rectangle 200 wide and 100 high starts at u 0.005 and v 0.01.
    Corners(screen, top, left, bottom, right, Reciprocal(right - left), Reciprocal(bottom - top),
            1.0f, 1.0f, out);
}
