/*
 * Loads one tree model and answers which level of detail suits a distance. LoadFromMemory drops
 * the old model, copies the file, lets the parser fill geometry with pointers into that copy, then
 * scales and flags the result. SetLodRange prepares the distances and squares that ComputeLodValue
 * reads; the value it returns feeds ComputeDiscreteLods, which picks a level per geometry kind,
 * and ComputeLodFade, which gives the place inside that level.
 */
#include "terrain/trees/tree_core.h"

#include "terrain/trees/error_queue.h"
#include "terrain/trees/srt_parser.h"

#include <cmath>
#include <cstring>

namespace Arbor {

CCore::CCore()
{
    for (int32_t axis = 0; axis < 3; ++axis) {
        extents[axis] = 3.4028235e38f;
        extents[axis + 3] = -3.4028235e38f;
    }
    const TreeLodRange defaults = {300.0f, 1200.0f, 1300.0f, 1500.0f, 900.0f, 200.0f};
    lodDistances[0] = lodDistances[1] = lodDistances[2] = lodDistances[3] = 0.0f;
    SetLodRange(defaults);
}

CCore::~CCore() { FreeData(); }

void CCore::FreeData()
{
    // The geometry points into fileBlock, so both go together. The level-of-detail range, presence
    // flags, extents and wind are not touched here.
    geometry.Clear();
    fileBlock.reset();
    fileBlockSize = 0;
    ownsFileBlock = false;
    collisionObjects.clear();
}

bool CCore::LoadFromMemory(const uint8_t* block, size_t size, float scale)
{
    // This releases the previous file copy before the new one is made, so block must not point
    // into this model's own fileBlock.
    FreeData();
    fileBlock.reset(new uint8_t[size + ParserBlockSlack]());
    if (block != nullptr && size > 0)
        std::memcpy(fileBlock.get(), block, size);
    fileBlockSize = size;
    ownsFileBlock = true;
    CParser parser;
    if (!parser.Parse(block != nullptr ? fileBlock.get() : nullptr, size, this, &geometry))
        return false;
    // Scaling precedes the flags because the billboard flag tests the scaled width.
    if (scale != 1.0f)
        ApplyScale(scale);
    UpdateGeometryFlags();
    return true;
}

TreeCollisionObject* CCore::AllocateCollisionObjects(int32_t count)
{
    // A negative count is taken as 0. The returned pointer holds only until collisionObjects is
    // next assigned or cleared.
    collisionObjects.assign(static_cast<size_t>(count > 0 ? count : 0), TreeCollisionObject());
    return collisionObjects.data();
}

bool CCore::SetLodRange(const TreeLodRange& range)
{
    // Strict comparisons keep both spans above zero and also reject NaN. The extras are checked
    // but not stored.
    const bool valid = range.nearDistance < range.farDistance && range.billboardStart < range.billboardEnd &&
                       range.farDistance < range.billboardStart && range.extra1 >= 0.0f && range.extra2 >= 0.0f;
    if (!valid) {
        CErrorHandler::ReportError(
            "CCore::SetLodRange, one of the near/start values exceeds its corresponding far/end value");
        return false;
    }
    lodDistances[0] = range.nearDistance;
    lodDistances[1] = range.farDistance;
    lodDistances[2] = range.billboardStart;
    lodDistances[3] = range.billboardEnd;
    lodDistances[4] = range.farDistance - range.nearDistance;
    lodDistances[5] = range.billboardEnd - range.billboardStart;
    for (int32_t i = 0; i < 4; ++i)
        lodSquares[i] = lodDistances[i] * lodDistances[i];
    // Divisors of ComputeLodValue. For the default range they are 1440000 - 90000 = 1350000 and
    // 2250000 - 1690000 = 560000.
    lodSquares[4] = lodSquares[1] - lodSquares[0];
    lodSquares[5] = lodSquares[3] - lodSquares[2];
    return true;
}

float CCore::ComputeLodValue(float d2) const
{
    if (d2 < lodSquares[0])
        return 1.0f;
    // With the default range, distance 750 gives d2 = 562500 and 1 - 472500 / 1350000 = 0.65, not
    // 0.5, because the fall is linear in the square.
    if (d2 < lodSquares[1])
        return 1.0f - (d2 - lodSquares[0]) / lodSquares[4];
    if (d2 < lodSquares[2])
        return 0.0f;
    if (d2 < lodSquares[3])
        return -(d2 - lodSquares[2]) / lodSquares[5];
    return -1.0f;
}

void CCore::ComputeDiscreteLods(float value, uint8_t out[4]) const
{
    static const TreeGeometryKind kOrder[4] = {TreeBranches, TreeFronds, TreeLeafCards, TreeLeafMeshes};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t n = geometry.LevelCount(kOrder[i]);
        // An exact comparison suffices, as ComputeLodValue returns exactly -1.0f beyond the
        // billboard end. Values between -1 and 0 keep the coarsest level while the billboard range
        // is crossed. In between 0 and 1, three levels at 0.65 give 0.35 x 3 = 1.05, so level 1.
        if (value == -1.0f)
            out[i] = 255;
        else if (value <= 0.0f)
            out[i] = n <= 0 ? 255 : static_cast<uint8_t>(n - 1);
        else if (value >= 1.0f)
            out[i] = n <= 0 ? 255 : 0;
        else
            out[i] = static_cast<uint8_t>(static_cast<int32_t>((1.0f - value) * static_cast<float>(n)));
    }
}

float ComputeLodFade(int32_t n, float v)
{
    if (n == 0)
        return 1.0f;
    // Each level covers one step of the value. With n = 4 and v = 0.65 the step is 0.25, the
    // remainder 0.15 and the fade 0.6.
    const float step = 1.0f / static_cast<float>(n);
    const float b = v > 0.0f ? v : 0.0f;
    const float r = b - step * std::trunc(b / step);
    if (v <= 0.0f)
        return r / step;
    // A positive value on a step boundary is the top of its level, so it fades as 1: for n = 4, v
    // = 0.5 starts level 2.
    if (r == 0.0f)
        return 1.0f;
    return r / step;
}

void CCore::ApplyScale(float s)
{
    if (s == 1.0f)
        return;
    // Works in place on the file copy, so repeated calls multiply. Counts are 64-bit because three
    // floats per vertex could overflow 32 bits.
    auto scale = [s](float* values, int64_t count) {
        if (values == nullptr)
            return;
        for (int64_t i = 0; i < count; ++i)
            values[i] *= s;
    };
    // meshLevels holds branches, fronds and leaf meshes together; going through it once avoids
    // scaling a level twice.
    for (TreeMeshLevel& level : geometry.meshLevels) {
        scale(level.positions, 3 * static_cast<int64_t>(level.vertexCount));
        scale(level.lodPositions, 3 * static_cast<int64_t>(level.vertexCount));
    }
    for (TreeLeafCardLevel& level : geometry.leafCardLevels) {
        if (level.cardCount <= 0 || level.positions == nullptr)
            continue;
        const int64_t k = level.cardCount;
        scale(level.positions, 3 * k);
        scale(level.sizes, 2 * k);
        scale(level.secondValues, 2 * k);
        scale(level.pivots, 2 * k);
    }
    geometry.billboardWidth *= s;
    geometry.billboardBottom *= s;
    geometry.billboardTop *= s;
    if (geometry.horizontalBillboard)
        scale(geometry.horizontalCorners, 12);
    for (TreeCollisionObject& object : collisionObjects) {
        scale(object.first, 3);
        scale(object.second, 3);
        object.radius *= s;
    }
    scale(extents, 6);
}

namespace {

// The same test as TreeMeshLevelDrawable in the vertex builder. Change both together, or a
// presence flag could announce geometry for which no vertices are built.
bool DrawableMeshLevel(const TreeMeshLevel& level)
{
    return level.vertexCount > 0 && level.positions != nullptr && level.groupCount > 0 && level.groups != nullptr &&
           (level.indices16 != nullptr || level.indices32 != nullptr);
}

bool AnyDrawable(const TreeMeshLevel* levels, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (DrawableMeshLevel(levels[i]))
            return true;
    }
    return false;
}

} // namespace

void CCore::UpdateGeometryFlags()
{
    const TreeGeometry& g = geometry;
    presence[HasBranches] = AnyDrawable(g.branchLevels, g.branchLevelCount);
    presence[HasFronds] = AnyDrawable(g.frondLevels, g.frondLevelCount);
    presence[HasLeafMeshes] = AnyDrawable(g.leafMeshLevels, g.leafMeshLevelCount);
    presence[HasLeafCards] = 0;
    for (const TreeLeafCardLevel& level : g.leafCardLevels) {
        if (level.groupCount <= 0 || level.groups == nullptr || level.positions == nullptr)
            continue;
        // One group with cards is enough, as in BuildTreeLeafCardData.
        for (int32_t i = 0; i < level.groupCount; ++i) {
            if (level.groups[i].count > 0)
                presence[HasLeafCards] = 1;
        }
    }
    presence[HasBillboard] = g.billboardImageCount > 0 && g.billboardRects != nullptr && g.billboardWidth > 0.0f;
    presence[HasHorizontalBillboard] = g.horizontalBillboard;
}

} // namespace Arbor
