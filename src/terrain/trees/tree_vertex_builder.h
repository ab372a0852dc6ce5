// The vertex and index data of a tree model, kind by kind, as the Direct3D
// model uploads it: one vertex array (and, except for leaf cards, one array
// of 32-bit indices) per kind, and the draw table that says where each
// level's material begins. Portable; the buffers are made from it in
// dx_arbor_win32.cpp.
#pragma once

#include "terrain/trees/tree_geometry.h"

#include <cstdint>
#include <vector>

// Flexible vertex formats and strides of the kinds.
constexpr uint32_t TreeBranchFvf = 0x28A4512;   // also leaf meshes
constexpr uint32_t TreeFrondFvf = 0x2AA4512;
constexpr uint32_t TreeLeafCardFvf = 0x2AA0512;
constexpr uint32_t TreeBranchStride = 100;
constexpr uint32_t TreeFrondStride = 108;
constexpr uint32_t TreeLeafCardStride = 104;

uint32_t TreeKindFvf(TreeGeometryKind kind);
uint32_t TreeKindStride(TreeGeometryKind kind);

struct TreeDrawEntry {
    int32_t material = -1; // -1: nothing to draw
    int32_t start = -1;    // first index, or first vertex for leaf cards
    int32_t count = -1;    // indices, or vertices for leaf cards
};

struct TreeDrawTable {
    std::vector<int32_t> materialsUsed; // in the order of first use
    int32_t levelCount = 0;
    int32_t materialSlots = 0;          // 1 + the largest material used
    std::vector<TreeDrawEntry> entries; // level x materialSlots + material

    // The entry, or an empty one outside the table.
    TreeDrawEntry At(int32_t level, int32_t material) const;
};

struct TreeKindData {
    TreeDrawTable table;
    int32_t vertexCount = 0;
    std::vector<uint8_t> vertices; // stride bytes each
    std::vector<uint32_t> indices; // none for leaf cards
};

// Levels with vertices, positions, index groups and indices.
bool TreeMeshLevelDrawable(const TreeMeshLevel& level);

// Branches, fronds or leaf meshes. Arrays a level lacks (tangents and
// binormals of a file without tangent frames, for one) take neutral values.
void BuildTreeMeshData(const TreeMeshLevel* levels, int32_t levelCount, TreeGeometryKind kind, TreeKindData& out);
// Leaf cards, six vertices a card; yUp swaps the corner offsets.
void BuildTreeLeafCardData(const std::vector<TreeLeafCardLevel>& levels, bool yUp, TreeKindData& out);
