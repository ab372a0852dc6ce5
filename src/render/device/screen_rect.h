// The vertices of the interface's screen rectangles: four corners of a
// triangle fan, positioned in pixels relative to the window centre with y up
// (the orthographic 2D projection), with their texture coordinates.
//
// Platform-free; the vertex buffers are made by the DXTool (dx_tool.h).
// Rectangles are given as top, left, bottom, right in pixels from the
// window's top-left corner.
#pragma once

#include <cstdint>

// One vertex of the position | one texture coordinate format.
//   +0 x   +4 y   +8 z   +12 u   +16 v
struct ScreenVertex {
    float x;
    float y;
    float z;
    float u;
    float v;
};

static_assert(sizeof(ScreenVertex) == 20, "screen vertex is five floats");

constexpr uint32_t ScreenVertexFormat = 0x102;  // position | one texture set
constexpr uint32_t ScreenRectBytes = 4 * sizeof(ScreenVertex);

// Zeroes a five-word record.
void ClearFiveWords(void* record);

// The screen the rectangles are placed on: integer half sizes.
struct ScreenHalves {
    int32_t halfWidth;
    int32_t halfHeight;
};

// Texture size 0 maps the whole texture; sizeRelative maps the rectangle's
// size from the texture's corner; otherwise its own place in the texture.
void BuildRectVertices(const ScreenHalves& screen, float textureSize, bool sizeRelative, float top,
                       float left, float bottom, float right, ScreenVertex out[4]);
// The texture moved by (offsetX, offsetY) and cut to the rectangle.
void BuildRectVerticesOffset(const ScreenHalves& screen, float offsetX, float offsetY,
                             float textureSize, float top, float left, float bottom, float right,
                             ScreenVertex out[4]);
// The rewrite of an existing rectangle: texture coordinates from
// (1 / width, 1 / height) at the top-left to (1, 1) at the bottom-right. An
// empty side gives its coordinate 1 rather than dividing by zero.
void BuildResetRectVertices(const ScreenHalves& screen, float top, float left, float bottom,
                            float right, ScreenVertex out[4]);
