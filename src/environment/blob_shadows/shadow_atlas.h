// The blob shadows' picture atlas: pages of 1024 x 1024 texels packed by a
// binary-tree allocator, and the remap of decal texture coordinates into a
// picture's cell.
#pragma once

#include "environment/decals/decal_vertex.h"

#include <cstdint>
#include <memory>

constexpr uint32_t ShadowAtlasSize = 1024;

// A free or used cell, or a node split into two children (both or none).
// A node with children is never used itself.
struct ShadowAtlasNode {
    bool used = false;
    std::unique_ptr<ShadowAtlasNode> left;
    std::unique_ptr<ShadowAtlasNode> right;
    uint32_t x = 0, y = 0, width = 0, height = 0;
    int32_t page = 0;

    // Reserves a cell of width x height below this node, splitting free
    // nodes along their longer leftover side; null when none fits.
    ShadowAtlasNode* Insert(uint32_t w, uint32_t h);
};

// u and v of count vertices moved into the cell's part of the page; for a
// cell other than the shadow picture's, w is cleared and alpha set to 1.
void RemapShadowVertices(DecalVertex* vertices, int32_t count, const ShadowAtlasNode& cell, bool shadowCell);
