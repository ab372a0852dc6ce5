// Triangle strips of a terrain patch's 129 x 129 vertex grid: one per level
// of detail (step 1, 2, 4, 8, 16 cells) and per mask of coarser neighbours,
// all in one array of 16-bit indices.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t PatchCells = 128;
constexpr int32_t PatchVertexSide = PatchCells + 1;
constexpr int32_t PatchLevelCount = 5;
constexpr int32_t PatchEdgeMaskCount = 16;
constexpr int32_t PatchStripCount = PatchEdgeMaskCount * PatchLevelCount;

// Edge bits of a patch: set when the neighbour on that side is drawn at a
// coarser level.
constexpr uint16_t PatchEdgeZ0 = 1;    // the edge z = 0
constexpr uint16_t PatchEdgeX0 = 2;    // the edge x = 0
constexpr uint16_t PatchEdgeZ128 = 4;  // the edge z = 128
constexpr uint16_t PatchEdgeX128 = 8;  // the edge x = 128

// Index of the vertex at cell corner (x, z) of a patch.
constexpr uint16_t PatchVertex(int32_t x, int32_t z)
{
    return static_cast<uint16_t>(x * PatchVertexSide + z);
}

// Appends the strip of step s (1 to 16, a power of two) and edge mask m.
// Bands of constant z follow in increasing z, each a run of pairs
// (x, z0), (x, z1) for increasing x, joined by repeating the band's last and
// the next band's first index. Every visible triangle is clockwise seen from
// +y (x right, z away). On a masked edge only the vertices at multiples of 2s
// are used: each dropped vertex becomes a triangle from its two kept
// neighbours to the inner vertex opposite it.
void BuildPatchStrip(int32_t step, uint16_t mask, std::vector<uint16_t>& indices);

// All 80 strips; entry m x 5 + k is edge mask m at level k (step 2^k).
struct PatchStripTable {
    std::vector<uint16_t> indices;
    uint32_t startIndices[PatchStripCount] = {};
    uint32_t primitiveCounts[PatchStripCount] = {};
};
void BuildPatchStripTable(PatchStripTable& table);
