/*
 * Lays out 128 bands of 258 indices with two joining indices between neighbours: 128 x 258 + 127 x
 * 2 = 33278.
 */
#include "world/water/water_grid_strip.h"

#include <cstddef>

std::vector<uint16_t> BuildWaterGridStrip()
{
    constexpr int32_t cells = 128;
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(cells) * (2 * (cells + 1) + 2));
    for (int32_t v = 0; v < cells; ++v) {
        // The joining triangles have no area, and an even count before each band preserves its
        // winding.
        if (v > 0) {
            indices.push_back(indices.back());
            indices.push_back(WaterGridIndex(0, v));
        }
        for (int32_t u = 0; u <= cells; ++u) {
            indices.push_back(WaterGridIndex(u, v));
            indices.push_back(WaterGridIndex(u, v + 1));
        }
    }
    return indices;
}
