// Fixed-depth quadtrees over squares of the ground plane (x, z): the three
// trees of each sector (objects, item objects, characters). Built to full
// depth at once, never rebalanced. A leaf stores its items' 32-bit values
// with a copy of the box each was inserted with; an item goes into every leaf
// whose square its box touches.
//
// No lock of their own: callers hold the owning sector's access lock around
// every insertion, removal and walk of a sector tree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/bounding_volume.h"

// Trees deeper than this are refused (4^9 leaves).
constexpr int32_t QuadtreeMaxDepth = 10;

// Centre (x, 0, z); box (x - h, -h, z - h) .. (x + h, h, z + h); radius
// h x sqrt(3) to the corners. The extra vector is left as it is.
void SetCube(YBoundingVolume& volume, float x, float z, float h);

// The part of an item's box a leaf keeps for the overlap test, read from
// contiguous memory instead of the item.
struct QuadtreeBox {
    float minX, maxX, minZ, maxZ, minY, maxY;
};
static_assert(sizeof(QuadtreeBox) == 24, "QuadtreeBox is 6 floats");

class QuadtreeNode {
public:
    // Leaf-to-be at centre (x, z): inner 1, no children, no parent. Both
    // boxes are the cube of the half size with y from -256 to 4096.
    QuadtreeNode(float halfSize_, float centreX, float centreZ);
    ~QuadtreeNode();

    QuadtreeNode(const QuadtreeNode&) = delete;
    QuadtreeNode& operator=(const QuadtreeNode&) = delete;

    // Builds the subtree so that it has depth levels including this node;
    // depth 1 makes this node a leaf. False for a depth below 1 or above
    // QuadtreeMaxDepth, on a node that has children already, or when a node
    // cannot be allocated.
    bool Subdivide(int32_t depth);

    // Stores id in every leaf whose cellBox overlaps box (touching counts),
    // unless the leaf holds it already; true when some leaf took it. A box
    // with a NaN coordinate or a minimum above its maximum is stored nowhere.
    bool Insert(uint32_t id, const YBoundingVolume& box);
    // The same without the test for a value already held.
    bool InsertUnchecked(uint32_t value, const YBoundingVolume& box);
    // Removes the first occurrence of id from every leaf (later entries keep
    // their order); true when some leaf held it.
    bool Remove(uint32_t id);

    // Appends the entries of every leaf whose contentBox overlaps region, in
    // leaf order; an item held by several such leaves appears once per leaf.
    void Query(const YBoundingVolume& region, std::vector<uint32_t>& out) const;
    // Appends, once each, the items among Query's whose stored box overlaps
    // region (touching counts), reading only the leaves. An item is given by
    // the leaf that holds the low x, z corner of its box's overlap with
    // region (leaves owning the half-open squares up to their high sides),
    // so one spread over several leaves needs no marks; leaves in leaf
    // order, each leaf's items in their order. The boxes are those given at
    // insertion: an item whose box changes is found by its new box only once
    // it is removed and inserted again.
    void QueryOverlapping(const YBoundingVolume& region, std::vector<uint32_t>& out) const;

    float halfSize;
    // 1 for a node with four children, 0 for a leaf.
    bool inner;
    // Relative to the centre: 0 (-x, +z), 1 (+x, +z), 2 (+x, -z), 3 (-x, -z).
    std::unique_ptr<QuadtreeNode> children[4];
    QuadtreeNode* parent;
    // A leaf's items in order of insertion; empty in inner nodes.
    std::vector<uint32_t> entries;
    // boxes[i]: the box entries[i] was inserted with.
    std::vector<QuadtreeBox> boxes;
    // The node's square; in a leaf its y range follows the items inserted
    // since the leaf was last empty (removal does not narrow it).
    YBoundingVolume contentBox;
    // The node's square with the fixed y range; insertion tests against it.
    YBoundingVolume cellBox;

private:
    bool InsertValue(uint32_t value, const YBoundingVolume& box, bool unique);
};

// Leaf half size of a sector's tree of sector objects over a square of the
// given side: a thirty-second of it, leaves of 32 units in a 512-unit sector
// (256 leaves). It only sets speed: a query of 16 to 64 units reads a few
// hundred ids instead of a few thousand, and removal scans the same number of
// entries. (The other trees keep leaves of an eighth of the side.)
inline float SectorObjectTreeLeafHalfSize(float side) { return side / 32.0f; }

// The holder a sector keeps for each of its trees.
class Quadtree {
public:
    // Root at (x, z) with halfSize, subdivided to depth e + 1, e the base-2
    // exponent of halfSize / leafHalfSize (truncated). False, with no root,
    // when the sizes are not positive and finite, halfSize is below
    // leafHalfSize, the depth would pass QuadtreeMaxDepth, or allocation
    // fails.
    bool Create(float centreX, float centreZ, float halfSize, float leafHalfSize);
    void Destroy();

    std::unique_ptr<QuadtreeNode> root;
};
