// What a sector's terrain reads of the world's cells: a cell given relative to
// the sector, resolved into the neighbouring loaded sector (or clamped at the
// grid's outer edge), and its height, water level or surface.
#pragma once

#include <cstddef>
#include <cstdint>

class TerrainCells {
public:
    virtual ~TerrainCells() = default;
    // Cells a side of the sector.
    virtual int32_t CellsPerSide() const = 0;
    // The resolved cell's height in units (stored tenths / 10); 0.0 when
    // the cell lies outside that sector's heights.
    virtual float CellHeight(int32_t x, int32_t z) const = 0;
    // The resolved cell's surface id; 0 when outside.
    virtual uint8_t CellSurface(int32_t x, int32_t z) const = 0;
    // The resolved cell's water level in units; 0.0 when outside.
    virtual float CellWaterLevel(int32_t x, int32_t z) const = 0;
    // The world's index of the sector (row x sectors per row + column).
    virtual int32_t SectorIndex() const = 0;
};
