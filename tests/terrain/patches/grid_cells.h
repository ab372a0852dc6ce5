// A sector's cells for the terrain tests: heights and water levels in units
// and surface ids on an S x S grid, a cell past the edge clamped to the edge
// cell (as at the grid's outer edge). The water lies far below the ground
// until a test raises it.
#pragma once

#include "terrain/patches/terrain_cells.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The native build keeps a sector's buffers and atlas textures in memory,
// where these tests read them; on Windows they live on the device, which the
// scene test draws.
#ifdef _WIN32
#define SKIP_WITHOUT_HOST_BUFFERS() GTEST_SKIP() << "reads the in-memory buffers of the native build"
#else
#define SKIP_WITHOUT_HOST_BUFFERS() (void)0
#endif

class GridCells final : public TerrainCells {
public:
    static constexpr float NoWater = -3251.2f;

    explicit GridCells(int32_t side, uint8_t surface = 1, int32_t sectorIndex = 0)
        : side_(side), sector_(sectorIndex), heights(static_cast<size_t>(side * side), 0.0f),
          water(static_cast<size_t>(side * side), NoWater), surfaces(static_cast<size_t>(side * side), surface)
    {
    }
    int32_t CellsPerSide() const override { return side_; }
    float CellHeight(int32_t x, int32_t z) const override { return heights[Index(x, z)]; }
    uint8_t CellSurface(int32_t x, int32_t z) const override { return surfaces[Index(x, z)]; }
    float CellWaterLevel(int32_t x, int32_t z) const override { return water[Index(x, z)]; }
    int32_t SectorIndex() const override { return sector_; }

    float& Height(int32_t x, int32_t z) { return heights[Index(x, z)]; }
    float& Water(int32_t x, int32_t z) { return water[Index(x, z)]; }
    uint8_t& Surface(int32_t x, int32_t z) { return surfaces[Index(x, z)]; }
    // Fills the square from (x, z) of side n (inclusive bounds clamped).
    void FillSurface(int32_t x, int32_t z, int32_t n, uint8_t surface)
    {
        for (int32_t i = x; i < x + n && i < side_; ++i)
            for (int32_t j = z; j < z + n && j < side_; ++j)
                Surface(i, j) = surface;
    }

private:
    size_t Index(int32_t x, int32_t z) const
    {
        x = std::clamp(x, 0, side_ - 1);
        z = std::clamp(z, 0, side_ - 1);
        return static_cast<size_t>(x) * static_cast<size_t>(side_) + static_cast<size_t>(z);
    }
    int32_t side_;
    int32_t sector_;
    std::vector<float> heights;
    std::vector<float> water;
    std::vector<uint8_t> surfaces;
};
