// The glow pass's fixed tables, made once from the back buffer's size: the
// two 13-tap blur kernels at half resolution and the three screen strips.
#pragma once

#include <cstdint>

constexpr int32_t GlowKernelTaps = 13;
constexpr int32_t GlowQuadVertices = 12;

// x, y, z, rhw, u, v (24 bytes; XYZRHW | TEX1).
struct GlowQuadVertex {
    float x, y, z, rhw, u, v;
};
static_assert(sizeof(GlowQuadVertex) == 24, "a screen vertex is 24 bytes");

constexpr uint32_t ScreenQuadFvf = 0x104;

// Horizontal: (k / (width / 2), 0, 0, 0); vertical: (0, k / (height / 2),
// 0, 0), k = -6 .. 6; the halves in whole numbers.
void GlowKernels(uint32_t width, uint32_t height, float horizontal[GlowKernelTaps][4],
                 float vertical[GlowKernelTaps][4]);

// Three strips of four vertices (right-top, right-bottom, left-top,
// left-bottom, shifted by -0.5 pixel): 0 the half-size rectangle with u, v
// 0..1; 1 the same with u, v 0..0.5; 2 the whole screen with u, v 0..1.
void GlowQuads(uint32_t width, uint32_t height, GlowQuadVertex out[GlowQuadVertices]);

// One strip of four over (0, 0)..(right, bottom) in the same order.
void ScreenStrip(float right, float bottom, float uv, GlowQuadVertex out[4]);
