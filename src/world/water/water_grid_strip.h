// The one triangle strip every water surface is drawn with: full detail over
// its 129 x 129 vertex grid.
#pragma once

#include <cstdint>
#include <vector>

// Index of the vertex over cell (u, v) of the surface's square: u x 129 + v
// (u along x, v along z).
constexpr uint16_t WaterGridIndex(int32_t u, int32_t v)
{
    return static_cast<uint16_t>(u * 129 + v);
}

// Bands of constant v follow in increasing v, each the pairs (u, v),
// (u, v + 1) for u = 0 to 128, joined by repeating the band's last and the
// next band's first index. Every visible triangle is clockwise seen from +y
// (x right, z away); the first is (0, 0), (0, 1), (1, 0). 33278 indices,
// 33276 triangles.
std::vector<uint16_t> BuildWaterGridStrip();
