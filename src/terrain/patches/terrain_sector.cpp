/*
 * Turns a sector's cells into the heights, indices and blend textures its patches are drawn with.
 * CreateHeightVertexBuffer comes first: it makes the storage, sets the level count that height
 * rewrites depend on and fills the index lists, but takes no heights from the cells. A height
 * change, direct or drained from the queue, goes through RewriteHeightArea, which hands each
 * touched patch to UpdatePatchHeights under the device lock. A surface change rebuilds whole blend
 * tiles and paints them into atlas cells. Requests carry just a rectangle, so the cells must
 * already hold their new values when a change is applied.
 */
#include "terrain/patches/terrain_sector.h"

#include "core/error_reporter.h"
#include "core/process_locks.h"
#include "core/text.h"
#include "terrain/patches/terrain_cells.h"
#include "terrain/patches/terrain_geometry.h"
#include "world/terrain/half_float.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

DXTerrainSector::DXTerrainSector(const TerrainCells& sector_)
    : sector(&sector_), atlasSet(nullptr, TerrainAtlasSize, TerrainAtlasUnit, TerrainAtlasFormat)
{
    // The patch count comes from the sector's cells, so sector must be set by now; 512 cells a
    // side give 4 x 4 = 16 patches. A TerrainPatch can be neither copied nor moved, so the vector
    // is built at its final size and its storage moved in.
    const int32_t n = PatchesPerSide();
    patches = std::vector<TerrainPatch>(static_cast<size_t>(n * n));
}

DXTerrainSector::~DXTerrainSector()
{
    // The release walks the patches for their index storage, so it runs before they are cleared.
    // Clearing them here also destroys the blend tiles while atlasSet, whose nodes their cells
    // point into, still exists; plain member destruction would take atlasSet first.
    ReleaseDeviceResources();
    patches.clear();
    queue.clear();
}

int32_t DXTerrainSector::CellsPerSide() const
{
    return sector->CellsPerSide();
}

bool DXTerrainSector::CreateHeightVertexBuffer(IDirect3DDevice9* device_, int32_t levels_)
{
    device = device_;
    // A new atlas copies the set's device when it is added, so the device must be in place before
    // the first blend texture is built.
    atlasSet.device = device;
    if (!hostHeights.empty() || heightBuffer != nullptr) {
        if (levels == levels_)
            return true;
        // This empties the index storage too, so the loop below, which skips patches that have
        // some, fills them again for the new level count.
        ReleaseDeviceResources();
    }
    const DXTerrain* geometry = SharedTerrainGeometry();
    if (geometry == nullptr || levels_ < 0 || levels_ >= geometry->LevelCount())
        return false;
    // A patch split levels_ times has 2^levels_ + 1 vertices a side: 7 levels give 129, or 16641
    // vertices a patch. All patches lie one after another in the one buffer.
    const size_t side = (static_cast<size_t>(1) << levels_) + 1;
    if (!CreateHeightStorage(device, patches.size() * side * side))
        return false;
    levels = levels_;
    TerrainIndexLists lists;
    // The lists are made once and copied to each patch. The copies are separate because
    // Retriangulate later flips quads to suit the heights of its own patch.
    geometry->AddQuadIndices(lists, 0, 0, 0, TerrainPatchCells);
    bool made = true;
    for (size_t p = 0; p < patches.size(); ++p) {
        TerrainPatch& patch = patches[p];
        if (patch.indexBuffer != nullptr || !patch.hostIndices.empty())
            continue;
        if (!CreateIndexStorage(device, patch, static_cast<size_t>(geometry->totalIndexCount))) {
            made = false;
            continue;
        }
        uint16_t* indices = LockPatchIndices(static_cast<int32_t>(p));
        if (indices == nullptr) {
            made = false;
            continue;
        }
        for (size_t level = 0; level < lists.size(); ++level)
            std::copy(lists[level].begin(), lists[level].end(), indices + geometry->levelOffsets[level]);
        UnlockPatchIndices(static_cast<int32_t>(p));
    }
    return made;
}

void DXTerrainSector::QueueHeightChange(int32_t x, int32_t z, int32_t width, int32_t height)
{
    YScopedLock hold(lock);
    AddChangeRequest(TerrainHeightChange, x, z, width, height);
}

void DXTerrainSector::QueueSurfaceChange(int32_t x, int32_t z, int32_t width, int32_t height)
{
    YScopedLock hold(lock);
    AddChangeRequest(TerrainSurfaceChange, x, z, width, height);
}

// The callers hold the queue lock. The leading :: picks the free function; without it the name
// would find this member.
void DXTerrainSector::AddChangeRequest(int32_t type, int32_t x, int32_t z, int32_t width, int32_t height)
{
    ::AddChangeRequest(queue, TerrainChangeRequest{type, x, z, width, height});
}

size_t DXTerrainSector::QueuedRequestCount()
{
    YScopedLock hold(lock);
    return queue.size();
}

std::vector<TerrainChangeRequest> DXTerrainSector::QueuedRequests()
{
    YScopedLock hold(lock);
    return queue;
}

void DXTerrainSector::ProcessChangeRequests()
{
    // Held through the whole drain, so no other thread can append and move the storage that
    // request refers into; a thread that queues meanwhile waits.
    YScopedLock hold(lock);
    size_t applied = 0;
    for (; applied < queue.size(); ++applied) {
        const TerrainChangeRequest& request = queue[applied];
        if (request.type == TerrainHeightChange) {
            // UpdateHeightArea would not do here: on a missed device lock it appends to the queue
            // being walked. The break leaves applied at this request, so it and the later ones
            // keep their order.
            if (!RewriteHeightArea(request.x, request.z, request.width, request.height)) {
                LogText("Terrain changes wait for the device lock: kept for the next frame");
                break;
            }
        } else if (request.type == TerrainSurfaceChange) {
            UpdateSurfaceArea(request.x, request.z, request.width, request.height);
        } else {
            YTextLong text("Ivalid change request type: ");
            text.AppendInt(request.type);
            LogText(text.c_str());
        }
    }
    // With 5 requests and a missed lock at the third, applied is 2 and the last 3 remain.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(applied));
}

void DXTerrainSector::UpdateHeightArea(int32_t x, int32_t z, int32_t width, int32_t height)
{
    // On false no device lock was gained, so taking the queue lock below keeps to the lock order.
    if (RewriteHeightArea(x, z, width, height))
        return;
    LogText("Terrain heights wait for the device lock: queued for a later frame");
    QueueHeightChange(x, z, width, height);
}

bool DXTerrainSector::RewriteHeightArea(int32_t x, int32_t z, int32_t width, int32_t height)
{
    YBoundedLock device(DeviceLock(), DeviceLockWait());
    if (!device.IsHeld())
        return false;
    const int32_t s = CellsPerSide();
    const int32_t p = TerrainPatchCells;
    // A normal reads the cells on either side, so the rectangle grows by one all round and is
    // clipped to vertices 0 to S. For x = 10 and width = 4, x0 is 9, w is 6 and x2 below is 14.
    const int32_t x0 = std::max(x - 1, 0), z0 = std::max(z - 1, 0);
    const int32_t w = std::min(width + 2, s - x0 + 1), h = std::min(height + 2, s - z0 + 1);
    // The range starts afresh only for a rectangle that spans the sector. Smaller changes can just
    // widen it: lowering a peak from 90 to 40 leaves the maximum at 90, so the bounds may be too
    // large but still enclose the ground.
    if (x0 == 0 && z0 == 0 && w >= s && h >= s) {
        maximumHeight = -FLT_MAX;
        minimumHeight = FLT_MAX;
    }
    const int32_t x2 = x0 + w - 1, z2 = z0 + h - 1;
    const int32_t last = s / p - 1;
    // Neighbouring patches both store their common border, hence the x0 - 1: for x0 = x2 = 128 the
    // columns are 127 / 128 = 0 and 128 / 128 = 1, giving local x 128 in the first and 0 in the
    // second.
    for (int32_t column = std::max((x0 - 1) / p, 0); column <= std::min(x2 / p, last); ++column)
        for (int32_t row = std::max((z0 - 1) / p, 0); row <= std::min(z2 / p, last); ++row)
            UpdatePatchHeights(column, row, std::max(x0 - p * column, 0), std::max(z0 - p * row, 0),
                               std::min(x2 - p * column, p), std::min(z2 - p * row, p));
    return true;
}

void DXTerrainSector::UpdatePatchHeights(int32_t column, int32_t row, int32_t x0, int32_t z0, int32_t x1,
                                         int32_t z1)
{
    const DXTerrain* geometry = SharedTerrainGeometry();
    if (geometry == nullptr || levels <= 0)
        return;
    const int32_t index = row * PatchesPerSide() + column;
    TerrainHeightVertex* vertices = LockPatchHeights(index);
    if (vertices == nullptr)
        return;
    const int32_t p = TerrainPatchCells;
    const int32_t step = p >> levels;
    // Vertices exist only at multiples of step, so the range is rounded down to them. With 5
    // levels step is 4, and 9 to 14 becomes 8 to 12; vertex 16 lies outside the change.
    x0 -= x0 % step;
    z0 -= z0 % step;
    x1 -= x1 % step;
    z1 -= z1 % step;
    TerrainPatch& patch = patches[static_cast<size_t>(index)];
    if (x0 == 0 && z0 == 0 && x1 == p && z1 == p) {
        patch.maximumHeight = -FLT_MAX;
        patch.minimumHeight = FLT_MAX;
    }
    for (int32_t x = x0; x <= x1; x += step)
        for (int32_t z = z0; z <= z1; z += step) {
            const int32_t cx = p * column + x, cz = p * row + z;
            const float h = sector->CellHeight(cx, cz);
            maximumHeight = std::max(maximumHeight, h);
            minimumHeight = std::min(minimumHeight, h);
            patch.maximumHeight = std::max(patch.maximumHeight, h);
            patch.minimumHeight = std::min(patch.minimumHeight, h);
            TerrainHeightVertex& v = vertices[geometry->VertexAt(x, z)];
            v.height = h;
            const YVector3 normal = ComputeNormal(cx, cz);
            // Only x and z are stored. The normal has unit length and a positive y, so y follows
            // from them.
            v.normalX = FloatToHalf(normal.x);
            v.normalZ = FloatToHalf(normal.z);
        }
    // Both passes come after the loop because they read heights it wrote: Retriangulate compares
    // them across each quad, and UpdateMorphHeights copies those at the patch corners.
    Retriangulate(vertices, *geometry, index);
    UpdateMorphHeights(vertices, *geometry, column, row);
    UnlockPatchHeights();
    UpdatePatchWater(column, row);
}

// The normal leans towards the lower side: with 3 at x - 1, 7 at x + 1 and no slope along z, (-4,
// 4, 0) becomes about (-0.71, 0.71, 0). On the sector's edge this asks CellHeight for cells just
// outside, such as x = -1.
YVector3 DXTerrainSector::ComputeNormal(int32_t x, int32_t z) const
{
    YVector3 n(sector->CellHeight(x - 1, z) - sector->CellHeight(x + 1, z), 4.0f,
               sector->CellHeight(x, z - 1) - sector->CellHeight(x, z + 1));
    n.SetLength(1.0f);
    return n;
}

void DXTerrainSector::Retriangulate(const TerrainHeightVertex* vertices, const DXTerrain& geometry, int32_t patch)
{
    uint16_t* indices = LockPatchIndices(patch);
    if (indices == nullptr)
        return;
    // Only the finest list is adjusted: 4^levels quads of 6 indices, so 98304 indices for 7
    // levels.
    const size_t count = static_cast<size_t>(6) << (2 * levels);
    uint16_t* list = indices + geometry.levelOffsets[static_cast<size_t>(levels)];
    for (size_t q = 0; q < count; q += 6) {
        uint16_t* i = list + q;
        // Slots 3 and 4 hold the ends of the quad's diagonal, slots 5 and 0 the two other corners.
        const float diagonal = std::fabs(vertices[i[4]].height - vertices[i[3]].height);
        const float other = std::fabs(vertices[i[5]].height - vertices[i[0]].height);
        // The quad is split along the pair that differs less in height: 10 and 2 against 5 and 6
        // gives 8 > 1, so it flips. The new order again has the diagonal in slots 3 and 4 and the
        // other corners in 5 and 0, so a later pass can compare and flip it back; a tie changes
        // nothing.
        if (diagonal > other) {
            const uint16_t i0 = i[0], i3 = i[3], i4 = i[4], i5 = i[5];
            i[0] = i4;
            i[1] = i5;
            i[2] = i0;
            i[3] = i0;
            i[4] = i5;
            i[5] = i3;
        }
    }
    UnlockPatchIndices(patch);
}

void DXTerrainSector::UpdateMorphHeights(TerrainHeightVertex* vertices, const DXTerrain& geometry, int32_t column,
                                         int32_t row)
{
    const int32_t p = TerrainPatchCells;
    const int32_t bx = p * column, bz = p * row;
    // The whole patch is redone, not just the changed rectangle, because a height also feeds the
    // morph heights of vertices up to s cells away. The halving stops at the vertex spacing.
    for (int32_t s = p; s >= (p >> levels) && s >= 1; s /= 2)
        for (int32_t z = 0; z <= p; z += s)
            for (int32_t x = 0; x <= p; x += s) {
                TerrainHeightVertex& v = vertices[geometry.VertexAt(x, z)];
                if (s == p) {
                    v.morphHeight = v.height;
                    continue;
                }
                // A remainder is 0 or s. Both 0 means the vertex belongs to a coarser spacing and
                // was done in an earlier round. Otherwise it gets the mean of its two coarser
                // neighbours: for s = 4, vertex (12, 8) has dx = 4 and dz = 0 and averages (16, 8)
                // and (8, 8).
                const int32_t dx = x % (2 * s), dz = z % (2 * s);
                if (dx == 0 && dz == 0)
                    continue;
                v.morphHeight = 0.5f * (sector->CellHeight(bx + x + dx, bz + z + dz) +
                                        sector->CellHeight(bx + x - dx, bz + z - dz));
            }
}

void DXTerrainSector::UpdateSurfaceArea(int32_t x, int32_t z, int32_t width, int32_t height)
{
    const int32_t s = CellsPerSide();
    const int32_t p = TerrainPatchCells;
    const int32_t last = s / p - 1;
    // A patch's blend texels include the first cells of the next patch, so a change at x = 128
    // also reaches column 127 / 128 = 0.
    for (int32_t column = std::max((x - 1) / p, 0); column <= std::min((x + width - 1) / p, last); ++column)
        for (int32_t row = std::max((z - 1) / p, 0); row <= std::min((z + height - 1) / p, last); ++row) {
            TerrainPatch& patch = Patch(column, row);
            patch.blendTile = std::make_unique<TerrainBlendTile>();
            BuildBlendTile(*patch.blendTile, *sector, p * column, p * row, p);
            BuildBlendTexture(*patch.blendTile, p * column, p * row, p);
        }
}

void DXTerrainSector::BuildBlendTexture(TerrainBlendTile& tile, int32_t x, int32_t z, int32_t size)
{
    // Only leaf tiles get textures; a split tile passes each quadrant its own corner and half the
    // size.
    if (tile.children) {
        const int32_t h = size / 2;
        for (int32_t q = 0; q < 4; ++q)
            BuildBlendTexture(tile.children[q], x + (q % 2) * h, z + (q / 2) * h, h);
        return;
    }
    for (int32_t t = 0; t < 2; ++t) {
        // The second texture is needed only beyond five surfaces. A cell left from an earlier
        // build is given back, and the pointer cleared so that it is not used or released again.
        if (t == 1 && tile.GetSurfaceCount() <= 5) {
            ReleaseAtlasCell(tile.blendCells[1]);
            tile.blendCells[1] = nullptr;
            return;
        }
        // One texel more than the tile has cells, so that adjoining tiles both hold their common
        // edge.
        AtlasCell* cell = atlasSet.Allocate(size + 1);
        tile.blendCells[t] = cell;
        if (cell == nullptr) {
            YTextLong text("BuildBlendTexture NULL TextureEntry: size:");
            text.AppendInt(size);
            ReportWarning(text);
            return;
        }
        int32_t pitch = 0;
        uint16_t* texels = cell->atlas->LockCell(*cell, pitch);
        if (texels == nullptr) {
            // Nothing is written through a failed lock.
            LogText("Failed");
            continue;
        }
        for (int32_t i = 0; i <= size; ++i)
            for (int32_t j = 0; j <= size; ++j)
                texels[static_cast<size_t>(j) * static_cast<size_t>(pitch) + static_cast<size_t>(i)] =
                    BlendTexel(tile.SurfacePosition(sector->CellSurface(x + i, z + j)), t);
        cell->atlas->UnlockCell();
    }
}

// Meaningful only once heights have been written; until then the minimum is still above the
// maximum.
YBoundingVolume DXTerrainSector::GetBounds() const
{
    YBoundingVolume box;
    const float s = static_cast<float>(CellsPerSide());
    box.SetFromPoints(YVector3(origin.x, minimumHeight, origin.z),
                      YVector3(origin.x + s, maximumHeight, origin.z + s));
    return box;
}
