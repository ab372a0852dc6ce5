/*
 * Builds the quadtree of ground surfaces bottom-up: small squares are scanned cell by cell, and
 * four children fold into their parent when together they have at most five surfaces. A surface's
 * position in its list later selects the texture and colour channel of its blend weight.
 */
#include "terrain/patches/terrain_blend_tile.h"

#include "terrain/patches/terrain_cells.h"

#include <algorithm>

TerrainBlendTile::TerrainBlendTile()
{
    surfaces.fill(NoTerrainSurface);
}

TerrainBlendTile::~TerrainBlendTile()
{
    ReleaseCells();
}

void TerrainBlendTile::ReleaseCells()
{
    for (AtlasCell*& cell : blendCells) {
        ReleaseAtlasCell(cell);
        // Cleared so that a later call, such as the destructor's, does not release the cell twice.
        cell = nullptr;
    }
}

int32_t TerrainBlendTile::GetSurfaceCount() const
{
    for (int32_t i = 0; i < 9; ++i)
        if (surfaces[static_cast<size_t>(i)] == NoTerrainSurface)
            return i;
    return 9;
}

int32_t TerrainBlendTile::SurfacePosition(uint8_t surface) const
{
    for (int32_t i = 0; i < 9; ++i)
        if (surfaces[static_cast<size_t>(i)] == surface)
            return i;
    return 0;
}

namespace {

// Adds the surface at the first free entry; false when the list is full or
// the surface landed at position `stopAt` or later.
bool AddSurface(std::array<uint8_t, 9>& list, uint8_t surface, int32_t stopAt)
{
    // A surface already listed is judged by its position too. With stopAt 5, a sixth surface is
    // stored at position 5 and the result is false.
    for (int32_t i = 0; i < 9; ++i) {
        if (list[static_cast<size_t>(i)] == surface)
            return i < stopAt;
        if (list[static_cast<size_t>(i)] == NoTerrainSurface) {
            list[static_cast<size_t>(i)] = surface;
            return i < stopAt;
        }
    }
    return false;
}

void SortUsed(TerrainBlendTile& tile)
{
    std::sort(tile.surfaces.begin(), tile.surfaces.begin() + tile.GetSurfaceCount());
}

}  // namespace

void BuildBlendTile(TerrainBlendTile& tile, const TerrainCells& cells, int32_t x, int32_t z, int32_t size)
{
    tile.surfaces.fill(NoTerrainSurface);
    if (size > TerrainBlendLeafSize) {
        const int32_t h = size / 2;
        tile.children.reset(new TerrainBlendTile[4]);
        for (int32_t q = 0; q < 4; ++q)
            BuildBlendTile(tile.children[q], cells, x + (q % 2) * h, z + (q / 2) * h, h);
        for (int32_t q = 0; q < 4; ++q) {
            const TerrainBlendTile& child = tile.children[q];
            // A split child keeps this square split as well. Returning here or below leaves the
            // children in place and the parent's list partial and unsorted.
            if (child.children)
                return;
            for (int32_t i = 0; i < child.GetSurfaceCount(); ++i)
                if (!AddSurface(tile.surfaces, child.surfaces[static_cast<size_t>(i)], 5))
                    return;
        }
        // Five surfaces or fewer, so this square becomes a leaf.
        tile.children.reset();
        SortUsed(tile);
        return;
    }
    // A tenth surface stops the walk with the list full and unsorted.
    for (int32_t i = 0; i <= size; ++i)
        for (int32_t j = 0; j <= size; ++j)
            if (!AddSurface(tile.surfaces, cells.CellSurface(x + i, z + j), 9))
                return;
    SortUsed(tile);
}

uint16_t BlendTexel(int32_t position, int32_t texture)
{
    static const uint16_t channels[4] = {0x0F00, 0x00F0, 0x000F, 0xF000};
    if (position < 0 || position >= 8 || position / 4 != texture)
        return 0;
    // Position 5 belongs to texture 1 and has channel 1, giving 0x00F0; position 8 gets 0 in
    // either texture.
    return channels[position % 4];
}
