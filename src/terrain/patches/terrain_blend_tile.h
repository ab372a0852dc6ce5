// A patch's blend tile quadtree: which ground surfaces occur where, and the
// atlas cells that hold their blend weights. Leaves (16 cells or larger)
// carry up to nine surfaces in ascending order and one or two blend cells;
// a square with more than five surfaces keeps its split.
#pragma once

#include "terrain/patches/texture_atlas.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class TerrainCells;

constexpr int32_t TerrainBlendLeafSize = 16;
constexpr uint8_t NoTerrainSurface = 255;

struct TerrainBlendTile {
    TerrainBlendTile();
    // Releases its blend cells into their atlas and destroys its children.
    ~TerrainBlendTile();
    TerrainBlendTile(const TerrainBlendTile&) = delete;
    TerrainBlendTile& operator=(const TerrainBlendTile&) = delete;

    // Entries before the first 255 (9 when there is none).
    int32_t GetSurfaceCount() const;
    // Position of a surface id in the list; 0 when it is missing.
    int32_t SurfacePosition(uint8_t surface) const;
    void ReleaseCells();

    std::unique_ptr<TerrainBlendTile[]> children;
    std::array<uint8_t, 9> surfaces;
    AtlasCell* blendCells[2] = {};
};

// Builds the tile's surface lists over the square (x, z, size) of the sector
// (cells x to x + size inclusive).
void BuildBlendTile(TerrainBlendTile& tile, const TerrainCells& cells, int32_t x, int32_t z, int32_t size);

// The A4R4G4B4 texel of blend texture t (0 or 1) for surface position p:
// positions 0-3 red, green, blue, alpha of texture 0; 4-7 of texture 1; 8
// none.
uint16_t BlendTexel(int32_t position, int32_t texture);
