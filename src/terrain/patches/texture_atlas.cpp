/*
 * Hands out square cells of a texture by walking a quadtree whose nodes count the units in use
 * below them. A set asks its atlases in order; each makes its texture when needed and descends
 * from its root to a free node of the right extent. The cell returned points at that node, and
 * ReleaseAtlasCell uses the link to take the area off the same path again. Cells must therefore be
 * released before their atlas is destroyed.
 */
#include "terrain/patches/texture_atlas.h"

#include "core/error_reporter.h"

#include <string>

void AtlasNode::Split()
{
    if (children)
        return;
    children.reset(new AtlasNode[4]);
    for (int32_t q = 0; q < 4; ++q)
        children[q].parent = this;
}

void ReleaseAtlasCell(AtlasCell* cell)
{
    if (cell == nullptr)
        return;
    if (AtlasNode* node = cell->node) {
        // Read before the loop, which starts at this node and brings its own count to 0. Children
        // left from an earlier split stay, but the node can be taken whole again once its count is
        // 0.
        const int32_t area = node->used;
        node->occupied = false;
        for (AtlasNode* n = node; n != nullptr; n = n->parent)
            n->used -= area;
    }
    delete cell;
}

// With units of 17 texels, sizes 17, 33, 65 and 129 take 1, 2, 4 and 8 units; 129 needs 8 because
// 4 * 17 = 68 is too small.
int32_t AtlasCellUnits(int32_t size, int32_t cellUnit)
{
    int32_t k = 1;
    while (cellUnit * k < size)
        k *= 2;
    return k;
}

YTextureAtlas::YTextureAtlas(IDirect3DDevice9* device_, int32_t textureSize_, int32_t cellUnit_,
                             uint32_t format_)
    : device(device_), textureSize(textureSize_), cellUnit(cellUnit_), format(format_)
{
}

YTextureAtlas::~YTextureAtlas()
{
    ReleaseTexture();
}

// The extent is a power of two so that it halves evenly down to one unit. For 2048 / 17 = 120
// usable units it is 128, and Insert refuses what lies beyond 120.
int32_t YTextureAtlas::RootExtent() const
{
    int32_t extent = 1;
    while (extent < Limit())
        extent *= 2;
    return extent;
}

// The rounding to powers of two decides: with 120 units, 1088 texels take 64 and fit, while 1089
// take 128 and do not.
bool YTextureAtlas::CanEverHold(int32_t size) const
{
    return size > 0 && AtlasCellUnits(size, cellUnit) <= Limit();
}

AtlasCell* YTextureAtlas::Allocate(int32_t size)
{
    // After a failure there is still no texture, so the next call tries again.
    if (!HasTexture()) {
        int32_t code = 0;
        if (!CreateTexture(code)) {
            const std::string line =
                "YTextureAtlas D3DXCreateTexture error. Error code: " + std::to_string(code) + "\n";
            LogText(line.c_str());
        }
    }
    return Insert(root, size, RootExtent(), 0, 0);
}

AtlasCell* YTextureAtlas::Insert(AtlasNode& node, int32_t size, int32_t extent, int32_t ux, int32_t uz)
{
    const int32_t limit = Limit();
    const int32_t k = AtlasCellUnits(size, cellUnit);
    const int32_t area = k * k;
    // The area test prunes full subtrees. When k equals extent it also proves the node empty,
    // since any used unit would push the sum over.
    if (ux >= limit || uz >= limit || node.used + area > extent * extent)
        return nullptr;
    if (k == extent) {
        if (ux + k > limit || uz + k > limit)
            return nullptr;
        node.used = area;
        node.occupied = true;
        auto* cell = new AtlasCell();
        cell->atlas = this;
        cell->node = &node;
        cell->left = cellUnit * ux;
        cell->top = cellUnit * uz;
        cell->right = cell->left + size;
        cell->bottom = cell->top + size;
        return cell;
    }
    if (k > extent || node.occupied)
        return nullptr;
    node.Split();
    const int32_t h = extent / 2;
    for (int32_t q = 0; q < 4; ++q) {
        AtlasCell* cell = Insert(node.children[q], size, h, ux + (q % 2) * h, uz + (q / 2) * h);
        if (cell != nullptr) {
            // Each level adds the area on the way back up, so every ancestor's count includes the
            // new cell.
            node.used += area;
            return cell;
        }
    }
    return nullptr;
}

TextureAtlasSet::TextureAtlasSet(IDirect3DDevice9* device_, int32_t textureSize_, int32_t cellUnit_,
                                 uint32_t format_)
    : device(device_), textureSize(textureSize_), cellUnit(cellUnit_), format(format_)
{
}

AtlasCell* TextureAtlasSet::Allocate(int32_t size)
{
    for (const std::unique_ptr<YTextureAtlas>& atlas : atlases)
        if (AtlasCell* cell = atlas->Allocate(size))
            return cell;
    // Atlases are held by pointer, so growing the vector does not move the nodes that existing
    // cells point to.
    auto atlas = std::make_unique<YTextureAtlas>(device, textureSize, cellUnit, format);
    // A cell no empty atlas can hold would only add an empty atlas and its
    // texture on every request.
    if (!atlas->CanEverHold(size))
        return nullptr;
    atlases.push_back(std::move(atlas));
    return atlases.back()->Allocate(size);
}

void TextureAtlasSet::Clear()
{
    atlases.clear();
}
