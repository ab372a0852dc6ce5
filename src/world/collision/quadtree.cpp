/*
 * Builds a full tree of squares over the ground plane and finds the items whose boxes lie near a
 * region. Create turns the size ratio into a depth and Subdivide makes the nodes; insertion then
 * passes a box down through cellBox into each leaf it touches, where value and box are stored at
 * the same index. Queries descend by contentBox instead, whose height range in a leaf follows its
 * items, so leaves at other heights are skipped. Query returns whole leaves, while
 * QueryOverlapping tests the stored boxes and lets a single leaf report an item.
 */
#include "world/collision/quadtree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

constexpr float kBottom = -256.0f;
constexpr float kTop = 4096.0f;
constexpr float kSqrt3 = 1.73205081f;

// Minimum not above maximum on every axis; false for NaN.
bool UsableBox(const YBoundingVolume& b)
{
    // Comparisons with NaN are false, so a NaN coordinate fails here without a separate test.
    return b.minimum.x <= b.maximum.x && b.minimum.y <= b.maximum.y && b.minimum.z <= b.maximum.z;
}

// Truncated base-2 exponent of a finite ratio of at least 1; -1 otherwise.
int32_t Exponent(double ratio)
{
    if (!std::isfinite(ratio) || !(ratio >= 1.0))
        return -1;
    // For example, ratios of 16 and 20 both give 4, and a ratio of 1 gives 0.
    return static_cast<int32_t>(std::logb(ratio));
}

// Walks children in slot order and copies whole leaves without looking at the items' own boxes, so
// the result can hold duplicates and items outside the region.
void CollectEntries(const QuadtreeNode& node, const YBoundingVolume& region, std::vector<uint32_t>& out)
{
    if (!node.contentBox.Overlaps(region))
        return;
    if (node.inner) {
        for (const auto& child : node.children)
            if (child)
                CollectEntries(*child, region, out);
        return;
    }
    out.insert(out.end(), node.entries.begin(), node.entries.end());
}

QuadtreeBox LeafBox(const YBoundingVolume& b)
{
    return QuadtreeBox{b.minimum.x, b.maximum.x, b.minimum.z, b.maximum.z, b.minimum.y, b.maximum.y};
}

// The squares (x, z) a leaf owns for QueryOverlapping: [lowX, highX) x
// [lowZ, highZ), unbounded past the root's sides. Children split their
// parent's square at its centre, so the squares tile the plane.
struct OwnedSquare {
    float lowX, highX, lowZ, highZ;
};

void CollectOverlapping(const QuadtreeNode& node, const YBoundingVolume& region, const OwnedSquare& square,
                        std::vector<uint32_t>& out)
{
    if (!node.contentBox.Overlaps(region))
        return;
    if (node.inner) {
        // Insertion alters only the y range of contentBox, so its centre is still the point at
        // which Subdivide split the square.
        const float cx = node.contentBox.centre.x;
        const float cz = node.contentBox.centre.z;
        // Slots 0 (-x, +z), 1 (+x, +z), 2 (+x, -z), 3 (-x, -z).
        const OwnedSquare squares[4] = {{square.lowX, cx, cz, square.highZ},
                                        {cx, square.highX, cz, square.highZ},
                                        {cx, square.highX, square.lowZ, cz},
                                        {square.lowX, cx, square.lowZ, cz}};
        for (int slot = 0; slot < 4; ++slot)
            if (node.children[slot])
                CollectOverlapping(*node.children[slot], region, squares[slot], out);
        return;
    }
    // Branch-free: whether an entry is given varies from one to the next, so
    // each is written and the end moves on by its hit.
    const QuadtreeBox r = LeafBox(region);
    const QuadtreeBox* boxes = node.boxes.data();
    const uint32_t* ids = node.entries.data();
    const size_t count = node.boxes.size();
    size_t n = out.size();
    // Room for the whole leaf is made first, because the loop writes every id, even a rejected
    // one. The data pointer must be taken after this call, since resizing may move the storage.
    out.resize(n + count);
    uint32_t* given = out.data();
    for (size_t i = 0; i < count; ++i) {
        const QuadtreeBox& b = boxes[i];
        // The low corner of the overlap; there is one when it lies below the
        // high sides of both boxes.
        const float x = std::max(b.minX, r.minX);
        const float z = std::max(b.minZ, r.minZ);
        // The single & evaluates all terms without branching. Take an item spanning x 10 to 40 and
        // a region spanning 20 to 50: the low corner is at x = 20, so a leaf owning [0, 32)
        // reports the item and its neighbour owning [32, 64) does not, though both store it.
        const int hit = static_cast<int>(x <= std::min(b.maxX, r.maxX)) & (z <= std::min(b.maxZ, r.maxZ)) &
                        (b.minY <= r.maxY) & (r.minY <= b.maxY) & (x >= square.lowX) & (x < square.highX) &
                        (z >= square.lowZ) & (z < square.highZ);
        given[n] = ids[i];
        // After a miss n stays put, so the next id overwrites the rejected one; the final resize
        // cuts off what is left over.
        n += hit;
    }
    out.resize(n);
}

} // namespace

void SetCube(YBoundingVolume& volume, float x, float z, float h)
{
    volume.centre = YVector3(x, 0.0f, z);
    volume.minimum = YVector3(x - h, -h, z - h);
    volume.maximum = YVector3(x + h, h, z + h);
    volume.radius = h * kSqrt3;
    volume.radiusSquared = volume.radius * volume.radius;
}

QuadtreeNode::QuadtreeNode(float halfSize_, float centreX, float centreZ)
    : halfSize(halfSize_), inner(true), parent(nullptr)
{
    SetCube(contentBox, centreX, centreZ, halfSize);
    contentBox.minimum.y = kBottom;
    contentBox.maximum.y = kTop;
    // Copied while the y range is still the full fixed one; in a leaf contentBox later departs
    // from it.
    cellBox = contentBox;
}

QuadtreeNode::~QuadtreeNode() = default;

bool QuadtreeNode::Subdivide(int32_t depth)
{
    if (depth < 1 || depth > QuadtreeMaxDepth)
        return false;
    // Existing children would be destroyed by the resets below, together with their items, so such
    // a node is refused.
    for (const auto& child : children)
        if (child)
            return false;
    if (depth == 1) {
        inner = false;
        return true;
    }

    // A node of half size 256 gets children of half size 128, centred 128 away from its centre on
    // x and z.
    const float q = halfSize * 0.5f;
    const float cx = contentBox.centre.x;
    const float cz = contentBox.centre.z;
    const float offsets[4][2] = {{-q, q}, {q, q}, {q, -q}, {-q, -q}};
    for (int slot = 0; slot < 4; ++slot) {
        // A failed allocation gives null instead of throwing. The part already built stays
        // attached to this node, and Create drops it by resetting the root.
        children[slot].reset(new (std::nothrow) QuadtreeNode(q, cx + offsets[slot][0], cz + offsets[slot][1]));
        if (!children[slot])
            return false;
        children[slot]->parent = this;
    }
    for (const auto& child : children)
        if (!child->Subdivide(depth - 1))
            return false;
    return true;
}

bool QuadtreeNode::Insert(uint32_t id, const YBoundingVolume& box)
{
    return UsableBox(box) && InsertValue(id, box, true);
}

bool QuadtreeNode::InsertUnchecked(uint32_t value, const YBoundingVolume& box)
{
    return UsableBox(box) && InsertValue(value, box, false);
}

// Shared descent of both insert methods; unique decides whether a leaf searches for the value
// before storing it.
bool QuadtreeNode::InsertValue(uint32_t value, const YBoundingVolume& box, bool unique)
{
    // Testing contentBox here would be wrong for leaves: its y range has shrunk to the stored
    // items, so an item at another height would be turned away.
    if (!cellBox.Overlaps(box))
        return false;

    if (inner) {
        bool taken = false;
        // The loop does not stop at the first taker, because a box across a border belongs in
        // several children.
        for (const auto& child : children)
            if (child && child->InsertValue(value, box, unique))
                taken = true;
        return taken;
    }

    if (unique && std::find(entries.begin(), entries.end(), value) != entries.end())
        return false;
    // The first item replaces the range instead of widening it; otherwise the initial full range,
    // or that of items since removed, would stay and the leaf would be skipped less often.
    if (entries.empty()) {
        contentBox.minimum.y = box.minimum.y;
        contentBox.maximum.y = box.maximum.y;
    } else {
        contentBox.minimum.y = std::min(contentBox.minimum.y, box.minimum.y);
        contentBox.maximum.y = std::max(contentBox.maximum.y, box.maximum.y);
    }
    entries.push_back(value);
    boxes.push_back(LeafBox(box));
    return true;
}

// Without a box to steer by, this visits the whole subtree and searches each leaf linearly.
bool QuadtreeNode::Remove(uint32_t id)
{
    if (inner) {
        bool removed = false;
        for (const auto& child : children)
            if (child && child->Remove(id))
                removed = true;
        return removed;
    }
    const auto found = std::find(entries.begin(), entries.end(), id);
    if (found == entries.end())
        return false;
    // The box goes first because its index is computed from found, which erasing the entry would
    // invalidate. Both erasures are needed to keep the two vectors in step.
    boxes.erase(boxes.begin() + (found - entries.begin()));
    entries.erase(found);
    return true;
}

void QuadtreeNode::Query(const YBoundingVolume& region, std::vector<uint32_t>& out) const
{
    if (UsableBox(region))
        CollectEntries(*this, region, out);
}

void QuadtreeNode::QueryOverlapping(const YBoundingVolume& region, std::vector<uint32_t>& out) const
{
    if (!UsableBox(region))
        return;
    const float infinity = std::numeric_limits<float>::infinity();
    // Infinite sides give the outer leaves any low corner beyond the root's square, so an item and
    // a region that both begin outside it are still reported.
    CollectOverlapping(*this, region, OwnedSquare{-infinity, infinity, -infinity, infinity}, out);
}

bool Quadtree::Create(float centreX, float centreZ, float halfSize, float leafHalfSize)
{
    // The old tree goes before the sizes are checked, so a refused call also leaves the holder
    // empty.
    root.reset();
    if (!(halfSize > 0.0f) || !(leafHalfSize > 0.0f) || !std::isfinite(halfSize))
        return false;
    // Half sizes 256 and 16 give e = 4, hence 5 levels and 256 leaves of half size 16. With 320
    // and 16 the ratio 20 also gives 4, and the leaves get half size 20: truncation makes them
    // larger than asked, never smaller.
    const int32_t e = Exponent(static_cast<double>(halfSize) / leafHalfSize);
    if (e < 0 || e + 1 > QuadtreeMaxDepth)
        return false;

    root.reset(new (std::nothrow) QuadtreeNode(halfSize, centreX, centreZ));
    if (!root)
        return false;
    if (!root->Subdivide(e + 1)) {
        root.reset();
        return false;
    }
    return true;
}

void Quadtree::Destroy()
{
    root.reset();
}
