/*
 * Works out the glow's blur offsets and screen rectangles from the back buffer's size alone.
 */
#include "environment/glow/glow_tables.h"

void GlowKernels(uint32_t width, uint32_t height, float horizontal[GlowKernelTaps][4],
                 float vertical[GlowKernelTaps][4])
{
    const float halfWidth = static_cast<float>(width / 2);
    const float halfHeight = static_cast<float>(height / 2);
    for (int32_t i = 0; i < GlowKernelTaps; ++i) {
        const float k = static_cast<float>(i - GlowKernelTaps / 2);
        for (int32_t c = 0; c < 4; ++c)
            horizontal[i][c] = vertical[i][c] = 0.0f;
        // For width 1024 the offsets run from -6/512 to 6/512, one texel of the half-size target
        // apart; a width below 2 halves to 0 and gives zero offsets.
        horizontal[i][0] = halfWidth > 0.0f ? k / halfWidth : 0.0f;
        vertical[i][1] = halfHeight > 0.0f ? k / halfHeight : 0.0f;
    }
}

void ScreenStrip(float right, float bottom, float uv, GlowQuadVertex out[4])
{
    // The half-pixel shift lines up Direct3D 9's pixel centres with texel centres.
    out[0] = {right - 0.5f, -0.5f, 0.0f, 1.0f, uv, 0.0f};
    out[1] = {right - 0.5f, bottom - 0.5f, 0.0f, 1.0f, uv, uv};
    out[2] = {-0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 0.0f};
    out[3] = {-0.5f, bottom - 0.5f, 0.0f, 1.0f, 0.0f, uv};
}

void GlowQuads(uint32_t width, uint32_t height, GlowQuadVertex out[GlowQuadVertices])
{
    const float halfWidth = static_cast<float>(width / 2);
    const float halfHeight = static_cast<float>(height / 2);
    ScreenStrip(halfWidth, halfHeight, 1.0f, out);
    // A uv of 0.5 reads only the top-left quarter of the full texture, where the first blur is
    // written.
    ScreenStrip(halfWidth, halfHeight, 0.5f, out + 4);
    ScreenStrip(static_cast<float>(width), static_cast<float>(height), 1.0f, out + 8);
}
