/*
 * Packs rectangles into an atlas page with a binary tree and moves vertex texture coordinates into
 * the cell obtained. Insert returns a leaf owned by the tree, or null when nothing fits;
 * RemapShadowVertices then uses that leaf's position and size.
 */
#include "environment/blob_shadows/shadow_atlas.h"

ShadowAtlasNode* ShadowAtlasNode::Insert(uint32_t w, uint32_t h)
{
    ShadowAtlasNode* node = this;
    for (;;) {
        // A node with children only routes the search: left by recursion, then right by looping.
        if (node->left != nullptr) {
            if (ShadowAtlasNode* found = node->left->Insert(w, h))
                return found;
            node = node->right.get();
            continue;
        }
        if (node->used || node->width < w || node->height < h)
            return nullptr;
        if (node->width == w && node->height == h) {
            node->used = true;
            return node;
        }
        node->left = std::make_unique<ShadowAtlasNode>();
        node->right = std::make_unique<ShadowAtlasNode>();
        ShadowAtlasNode& a = *node->left;
        ShadowAtlasNode& b = *node->right;
        a.page = b.page = node->page;
        a.x = b.x = node->x;
        a.y = b.y = node->y;
        // Cuts across the axis with more room left. Asking for 64x32 in 256x256 leaves 192 and
        // 224, so a 256x32 strip comes first and is then cut to 64 wide.
        if (node->height - h < node->width - w) {
            a.width = w;
            a.height = node->height;
            b.x = node->x + w;
            b.width = node->width - w;
            b.height = node->height;
        } else {
            a.width = node->width;
            a.height = h;
            b.y = node->y + h;
            b.width = node->width;
            b.height = node->height - h;
        }
        node = node->left.get();
    }
}

void RemapShadowVertices(DecalVertex* vertices, int32_t count, const ShadowAtlasNode& cell, bool shadowCell)
{
    const float size = static_cast<float>(ShadowAtlasSize);
    for (int32_t i = 0; i < count; ++i) {
        DecalVertex& vertex = vertices[i];
        // Scales in place, so run it once per vertex: u 0.5 in a cell at x 64, width 64, becomes
        // 96 / size.
        vertex.u = (static_cast<float>(cell.x) + vertex.u * static_cast<float>(cell.width)) / size;
        vertex.v = (static_cast<float>(cell.y) + vertex.v * static_cast<float>(cell.height)) / size;
        if (!shadowCell) {
            vertex.w = 0.0f;
            vertex.alpha = 1.0f;
        }
    }
}
