// One tree model of the tree runtime: the geometry read from one tree file
// (which points into the model's own copy of the file), its level-of-detail
// range, extents, wind and collision objects, and the level-of-detail
// questions the forest asks for every visible instance.
//
// Loaded on the world loader thread; used by the main thread once the
// world is ready. No lock of its own.
#pragma once

#include "terrain/trees/tree_geometry.h"
#include "terrain/trees/tree_wind.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The argument of Arbor::CCore::SetLodRange: near, far, billboard start,
// billboard end and two extras that must not be negative.
struct TreeLodRange {
    float nearDistance;
    float farDistance;
    float billboardStart;
    float billboardEnd;
    float extra1;
    float extra2;
};

namespace Arbor {

// Bytes the reader may use past the end of the block it is given (it moves
// the file's 16- and 32-bit index arrays onto their natural alignment).
constexpr size_t ParserBlockSlack = 4;

class CCore {
public:
    CCore();
    virtual ~CCore();
    CCore(const CCore&) = delete;
    CCore& operator=(const CCore&) = delete;

    // Copies the file and reads it; on success scales every length by
    // scale (unless 1.0) and sets the presence flags. False with the
    // reader's texts in the error queue.
    bool LoadFromMemory(const uint8_t* block, size_t size, float scale);
    void ApplyScale(float scale);
    void UpdateGeometryFlags();
    // Accepted when near < far < billboard start < billboard end and both
    // extras >= 0; otherwise reported, the old range kept, false.
    bool SetLodRange(const TreeLodRange& range);
    // 1 up to near, falling to 0 at far, 0 to the billboard start, falling
    // to -1 at the billboard end, -1 beyond; linear in the squared distance.
    float ComputeLodValue(float distanceSquared) const;
    // Branches, fronds, leaf cards, leaf meshes: the level to draw, 255 for
    // none.
    void ComputeDiscreteLods(float lodValue, uint8_t out[4]) const;
    // Records for the reader: empty names, points 0, radius -1.
    TreeCollisionObject* AllocateCollisionObjects(int32_t count);
    void FreeData();

    // The file copy the geometry points into (with the reader's slack).
    std::unique_ptr<uint8_t[]> fileBlock;
    size_t fileBlockSize = 0;
    bool ownsFileBlock = false;
    TreeGeometry geometry;
    // near, far, billboard start, billboard end, far - near, end - start.
    float lodDistances[6];
    // Their squares, and far^2 - near^2, end^2 - start^2.
    float lodSquares[6];
    enum Presence { HasBranches, HasFronds, HasLeafCards, HasLeafMeshes, HasBillboard, HasHorizontalBillboard };
    uint8_t presence[6] = {};
    TreeWind wind;
    float extents[6];
    std::vector<TreeCollisionObject> collisionObjects;

    bool Has(Presence p) const { return presence[p] != 0; }
    // The level count of a kind in discrete-level order.
    int32_t LevelCount(TreeGeometryKind kind) const { return geometry.LevelCount(kind); }
};

// The position of a level-of-detail value inside its discrete level for a
// kind with levelCount levels.
float ComputeLodFade(int32_t levelCount, float lodValue);

} // namespace Arbor
