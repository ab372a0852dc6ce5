/*
 * Holds one sector's cells, water and access lock, and answers cell queries that may run past its
 * edge. A query goes through ResolveCell, which steps into the neighbouring grid slot, and then
 * indexes the array of the sector found there, giving 0 when there is no such cell. The access
 * lock pairs a critical section with the id of its holder, so nested and unmatched calls can be
 * told apart and reported. The cell queries take no lock themselves.
 */
#include "world/sectors/sector.h"

#include "terrain/patches/terrain_sector.h"

#include "core/error_reporter.h"
#include "world/trees/forest_sector.h"
#include "world/water/water_vertex_buffer.h"
#include "world/world_constants.h"

#include <algorithm>

namespace {

YTextLong SlotText(const char* text, int32_t slot)
{
    YTextLong line(text);
    line.AppendInt(slot);
    return line;
}

} // namespace

YorvuSector::YorvuSector(int32_t cellsPerSide_)
{
    Construct(cellsPerSide_);
    ResetLimits(0, 0);
}

YorvuSector::YorvuSector(int32_t cellsPerSide_, int32_t xOffsetCells, int32_t zOffsetCells,
                         int32_t baseSectorIndex)
{
    Construct(cellsPerSide_);
    // Must be set before ResetLimits, which adds to the index instead of replacing it.
    sectorIndex = baseSectorIndex;
    ResetLimits(xOffsetCells, zOffsetCells);
    // The box reaches 544 either way from the centre: 256 - 544 = -288 and 256 + 544 = 800 on x
    // and z, and -544 to 544 on y.
    objectBounds.centre = YVector3(256.0f, 0.0f, 256.0f);
    objectBounds.radius = 544.0f;
    objectBounds.radiusSquared = 544.0f * 544.0f;
    objectBounds.minimum = YVector3(-288.0f, -544.0f, -288.0f);
    objectBounds.maximum = YVector3(800.0f, 544.0f, 800.0f);
}

void YorvuSector::Construct(int32_t cellsPerSide_)
{
    // A negative side becomes 0, which gives empty arrays and makes ResetLimits return before it
    // divides.
    cellsPerSide = std::max<int32_t>(cellsPerSide_, 0);
    cellCount = cellsPerSide * cellsPerSide;
    groundLevels.assign(static_cast<size_t>(cellCount), 0);
    waterLevels.assign(static_cast<size_t>(cellCount), 0);
    surfaces.assign(static_cast<size_t>(cellCount), 0);
    terrain = std::make_unique<DXTerrainSector>(*this);
}

YorvuSector::~YorvuSector()
{
    {
        // When this thread already holds the access lock, this entry nests on top of it: the Leave
        // below gives back the AccessBegin hold, and the end of the scope gives back this one.
        YScopedLock hold(m_accessCS);
        if (IsLocked()) {
            ReportWarning("Sector Already Locked On Destruction!");
            // A nest of AccessBegin calls holds the critical section once.
            m_holder.store(std::thread::id());
            m_nestedBegins = 0;
            m_accessCS.Leave();
        }
    }
    ReleaseWaterVertexBuffer(waterVertexBuffer);
    DeleteForestSector(forestSector);
}

void YorvuSector::AccessBegin(int32_t slot)
{
    m_accessCS.Enter();
    // IsLocked compares with the calling thread, so once the section is entered it is true just
    // for a nested begin. The extra entry is then undone at once.
    if (IsLocked()) {
        ReportError(nullptr, SlotText("Sector Already Locked On Access Begin! Sector: ", slot));
        // One hold of the critical section stands for the whole nest.
        ++m_nestedBegins;
        m_accessCS.Leave();
        return;
    }
    m_holder.store(std::this_thread::get_id());
}

void YorvuSector::AccessEnd(int32_t slot)
{
    if (!IsLocked()) {
        ReportError(nullptr, SlotText("Sector Not Locked On Access End! Sector: ", slot));
        return;
    }
    // For two begins and two ends, the first end lowers the count from 1 to 0 and the second one
    // frees the lock.
    if (m_nestedBegins > 0) {
        --m_nestedBegins;
        return;
    }
    // The holder is cleared while the section is still held; after Leave, the store could wipe out
    // the id of the next thread to enter.
    m_holder.store(std::thread::id());
    m_accessCS.Leave();
}

// Only the index and the two sizes are copied, by way of locals so that the locks never overlap.
// This sector's cell arrays keep their length and content.
void YorvuSector::Inherit(YorvuSector& source)
{
    if (IsLocked())
        ReportWarning("Sector Already Locked On Inherit!");
    // One sector lock at a time: a sector moves between the grid and the
    // move slots, so no order of the two roles holds for long.
    int32_t index, side, count;
    {
        YSectorAccess hold(source, 0);
        index = source.sectorIndex;
        side = source.cellsPerSide;
        count = source.cellCount;
    }
    YScopedLock hold(m_accessCS);
    sectorIndex = index;
    cellsPerSide = side;
    cellCount = count;
}

void YorvuSector::ResetLimits(int32_t xCells, int32_t zCells)
{
    YScopedLock hold(m_accessCS);
    if (IsLocked())
        ReportWarning("Sector Already Locked On Reset Limits!");
    if (cellsPerSide <= 0)
        return;
    // A row step is worth WorldWidth indices and a column step 1. With 64 cells per side, offsets
    // of 130 and -64 cells add 2 - WorldWidth, while an offset of -63 moves nothing.
    sectorIndex += (zCells / cellsPerSide) * WorldWidth + xCells / cellsPerSide;
}

int32_t YorvuSector::SetWaterChunks(IDirect3DDevice9* device, std::vector<WaterChunk>&& chunks,
                                    const std::vector<uint8_t>& vertices)
{
    ReleaseWaterVertexBuffer(waterVertexBuffer);
    waterChunks = std::move(chunks);
    if (waterChunks.empty())
        return 0;
    const WaterChunk& last = waterChunks.back();
    // The last chunk alone decides the size, so the chunks must come in vertex order. The sum is
    // made in 64 bits so that large vertex numbers cannot wrap past the check below.
    const uint64_t bytes =
        (static_cast<uint64_t>(last.firstVertex) + last.vertexCount) * WaterVertexSize;
    // By the time -1 is returned, the new chunks have already replaced the old ones.
    if (bytes == 0 || bytes > vertices.size())
        return -1;
    return CreateWaterVertexBuffer(device, vertices.data(), static_cast<uint32_t>(bytes),
                                   waterVertexBuffer);
}

// For a terrain box from 0 to 512 on x, an object box of -288 to 800 becomes -288 to 1312, and the
// widened result runs from -320 to 1344. Object heights are merged unmoved.
void YorvuSector::GetBounds(const YBoundingVolume& terrainBox, YBoundingVolume& box) const
{
    YBoundingVolume objects = objectBounds;
    objects.minimum.x += terrainBox.minimum.x;
    objects.minimum.z += terrainBox.minimum.z;
    objects.maximum.x += terrainBox.maximum.x;
    objects.maximum.z += terrainBox.maximum.z;
    box = terrainBox;
    box.Merge(objects);
    box.minimum.x -= 32.0f;
    box.minimum.z -= 32.0f;
    box.maximum.x += 32.0f;
    box.maximum.z += 32.0f;
}

void YorvuSector::ResolveCell(YorvuSector* const grid[GridSlotCount], int32_t& x, int32_t& z,
                              YorvuSector*& sector) const
{
    const int32_t s = SectorUnits;
    // Outside the grid the answer is this sector itself, and the grid argument is not read.
    if (gridSlot < 0 || gridSlot >= GridSlotCount) {
        x = std::clamp(x, 0, s - 1);
        z = std::clamp(z, 0, s - 1);
        sector = const_cast<YorvuSector*>(this);
        return;
    }
    // Slot % 3 is the column and slot / 3 the row. With 64 cells per side, cell (-1, 64) seen from
    // slot 4 first becomes x 63 in slot 3, then z 0 in slot 6.
    int32_t slot = gridSlot;
    if (x < 0) {
        if (slot % 3 != 0) {
            x += s;
            slot -= 1;
        } else {
            x = 0;
        }
    } else if (x >= s) {
        if (slot % 3 == 2) {
            x = s - 1;
        } else {
            x -= s;
            slot += 1;
        }
    }
    // The x step stayed within its row, so the row tests here still hold for the changed slot.
    if (z < 0) {
        if (slot < 3) {
            z = 0;
        } else {
            z += s;
            slot -= 3;
        }
    } else if (z >= s) {
        if (slot >= 6) {
            z = s - 1;
        } else {
            z -= s;
            slot += 3;
        }
    }
    sector = grid[slot];
}

namespace {

// The resolved cell's sector and index (-1 when it lies outside the arrays).
const YorvuSector* ResolveTerrainCell(const YorvuSector& self, int32_t x, int32_t z, int64_t& index)
{
    const YorvuSector* sector = &self;
    if (self.grid == nullptr) {
        x = std::clamp(x, 0, SectorUnits - 1);
        z = std::clamp(z, 0, SectorUnits - 1);
    } else {
        YorvuSector* found = nullptr;
        self.ResolveCell(self.grid, x, z, found);
        sector = found;
    }
    index = static_cast<int64_t>(SectorUnits) * x + z;
    // An empty grid slot leaves the sector null and the index -1, so callers must test the index
    // before they touch the sector.
    if (sector == nullptr || index < 0 || index >= sector->cellCount)
        index = -1;
    return sector;
}

} // namespace

float YorvuSector::CellHeight(int32_t x, int32_t z) const
{
    int64_t index = -1;
    const YorvuSector* sector = ResolveTerrainCell(*this, x, z, index);
    // The array's own length is checked as well, because Inherit can change cellCount without
    // resizing the arrays.
    if (index < 0 || static_cast<size_t>(index) >= sector->groundLevels.size())
        return 0.0f;
    return static_cast<float>(sector->groundLevels[static_cast<size_t>(index)]) / 10.0f;
}

float YorvuSector::CellWaterLevel(int32_t x, int32_t z) const
{
    int64_t index = -1;
    const YorvuSector* sector = ResolveTerrainCell(*this, x, z, index);
    if (index < 0 || static_cast<size_t>(index) >= sector->waterLevels.size())
        return 0.0f;
    return static_cast<float>(sector->waterLevels[static_cast<size_t>(index)]) / 10.0f;
}

uint8_t YorvuSector::CellSurface(int32_t x, int32_t z) const
{
    int64_t index = -1;
    const YorvuSector* sector = ResolveTerrainCell(*this, x, z, index);
    if (index < 0 || static_cast<size_t>(index) >= sector->surfaces.size())
        return 0;
    return sector->surfaces[static_cast<size_t>(index)];
}

// Resolves through the caller's grid instead of the grid member, so it also works before that
// member is set. A stored level of 125 comes back as 12.5.
float YorvuSector::GetGroundLevelAt(YorvuSector* const grid[GridSlotCount], int32_t x,
                                    int32_t z) const
{
    YorvuSector* sector = nullptr;
    ResolveCell(grid, x, z, sector);
    if (sector == nullptr)
        return 0.0f;
    const int64_t index = static_cast<int64_t>(SectorUnits) * x + z;
    if (index < 0 || index >= sector->cellCount)
        return 0.0f;
    return static_cast<float>(sector->groundLevels[static_cast<size_t>(index)]) / 10.0f;
}

// Half extents (3, 4, 5) with setCentreHeight give centre height 4, radius 5 and a box from (-3,
// 0, -5) to (3, 8, 5). The centre height has to be set before c is read; the centre's x and z are
// left as they were, while the box always lies around 0 on those axes.
bool SetBoxExtents(YBoundingVolume& box, const YVector3& halfExtents, bool setCentreHeight)
{
    box.extra = halfExtents;
    if (setCentreHeight)
        box.centre.y = halfExtents.y;
    box.radius = std::max({halfExtents.x, halfExtents.y, halfExtents.z});
    box.radiusSquared = box.radius * box.radius;
    const float c = box.centre.y;
    box.minimum = YVector3(-halfExtents.x, c - halfExtents.y, -halfExtents.z);
    box.maximum = YVector3(halfExtents.x, c + halfExtents.y, halfExtents.z);
    return true;
}
