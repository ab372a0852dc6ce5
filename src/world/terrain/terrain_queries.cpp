// Terrain height, water level and cell queries over the 3x3 grid.
#include "world/world.h"

#include "core/error_reporter.h"
#include "core/math/float_math.h"
#include "world/position.h"

#include <cmath>

namespace {

// floor(v / cellSize) as an integer; false for NaN and values far outside
// any sector, which no cell lookup could use.
bool CellOf(float v, int32_t cellSize, int32_t& cell)
{
    // Floor rather than a plain cast keeps negatives in their own cell: -0.5 with cell size 1
    // gives -1, not 0.
    const float c = std::floor(v / static_cast<float>(cellSize));
    // Written as a negated range test because NaN fails both comparisons; the bound also keeps the
    // cast below within int32_t.
    if (!(c > -1.0e9f && c < 1.0e9f))
        return false;
    cell = static_cast<int32_t>(c);
    return true;
}

// Corners in the order h00, h01, h10, h11.
float TwoTriangleHeight(const float h[4], float fx, float fz)
{
    const float h00 = h[0], h01 = h[1], h10 = h[2], h11 = h[3];
    // The cell is split along the diagonal fx + fz = 1, and each half is a plane through its three
    // corners. With corners 1, 2, 3, 6 the point (0.25, 0.25) gives 1 + 0.5 + 0.25 = 1.75, and
    // (0.75, 0.75) gives 6 - 1 - 0.75 = 4.25. On the diagonal both formulas agree, so the surface
    // has no step there.
    if (fx + fz < 1.0f)
        return h00 + fx * (h10 - h00) + fz * (h01 - h00);
    return h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
}

// Crosses two edges of the triangle that holds the point, split as in TwoTriangleHeight. The z
// edge comes before the x edge, and both flip sign in the second triangle, so the y part is s * s
// either way and the normal points up.
YVector3 TwoTriangleNormal(const float h[4], float fx, float fz, float s)
{
    const float h00 = h[0], h01 = h[1], h10 = h[2], h11 = h[3];
    YVector3 n;
    if (fx + fz < 1.0f)
        YVector3(0.0f, h01 - h00, s).Cross(n, YVector3(s, h10 - h00, 0.0f));
    else
        YVector3(0.0f, h10 - h11, -s).Cross(n, YVector3(-s, h01 - h11, 0.0f));
    n.SetLength(1.0f);
    return n;
}

} // namespace

int32_t YorvuWorld::FindGridSlot(int32_t sectorIndex) const
{
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        if (sectors[slot] != nullptr && sectors[slot]->sectorIndex == sectorIndex)
            return slot;
    }
    return -1;
}

// Moves a coordinate by at most one sector per axis, so the input may lie no further out than
// that. A step in x changes the index by 1, a step in z by worldWidth: with side 64 and worldWidth
// 100, sector 205 at (-2, 70) becomes sector 304 at (62, 6).
void YorvuWorld::NormalizeLocal(int32_t& sectorIndex, float& x, float& z) const
{
    const float side = static_cast<float>(cellSize * cellsPerSector);
    if (x < 0.0f) {
        sectorIndex -= 1;
        x += side;
    } else if (x >= side) {
        sectorIndex += 1;
        x -= side;
    }
    if (z < 0.0f) {
        sectorIndex -= worldWidth;
        z += side;
    } else if (z >= side) {
        sectorIndex += worldWidth;
        z -= side;
    }
}

// Finds the sector that owns a cell corner lying one past the high edge, and rewrites ix and iz to
// that sector's cells. Slots run three to a row along x, so with 64 cells, corner (64, 10) of slot
// 4 becomes (0, 10) of slot 5. On the grid's outer edge there is no neighbour and the last cell is
// reused. The result is null when that slot is empty.
const YorvuSector* YorvuWorld::CornerSector(int32_t slot, int32_t& ix, int32_t& iz) const
{
    const int32_t a = cellsPerSector;
    int32_t k = slot;
    if (ix >= a) {
        if (slot % 3 < 2) {
            k += 1;
            ix -= a;
        } else {
            ix = a - 1;
        }
    }
    if (iz >= a) {
        if (slot < 6) {
            k += 3;
            iz -= a;
        } else {
            iz = a - 1;
        }
    }
    return sectors[k];
}

// Cells are stored with x as the major index, and levels in tenths of a unit: 125 reads as 12.5.
// An index outside the sector or the array reads as 0.
float YorvuWorld::Level(const YorvuSector& sector, const std::vector<int16_t>& levels, int32_t ix,
                        int32_t iz) const
{
    const int64_t index = static_cast<int64_t>(ix) * cellsPerSector + iz;
    if (index < 0 || index >= sector.cellCount || index >= static_cast<int64_t>(levels.size()))
        return 0.0f;
    return static_cast<float>(levels[static_cast<size_t>(index)]) / 10.0f;
}

void YorvuWorld::GetGroundCorners(float corners[4], int32_t cellIndex, int32_t slot) const
{
    const int32_t a = cellsPerSector;
    if (slot < 0 || slot >= GridSlotCount || a <= 0)
        return;
    // Undoes x * cellsPerSector + z: with 64 cells per side, cell 130 is (2, 2).
    const int32_t cx = cellIndex / a, cz = cellIndex % a;
    const int32_t offsets[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int32_t i = 0; i < 4; ++i) {
        int32_t ix = cx + offsets[i][0], iz = cz + offsets[i][1];
        // ix and iz are passed by reference, so Level must use them after this call, when they
        // belong to the returned sector.
        const YorvuSector* sector = CornerSector(slot, ix, iz);
        corners[i] = sector != nullptr ? Level(*sector, sector->groundLevels, ix, iz) : 0.0f;
    }
}

// Unlike GetGroundCorners, a corner whose sector is missing keeps the value it came in with, so
// the caller has to fill the array first.
void YorvuWorld::GetWaterCorners(float corners[4], int32_t cellIndex, int32_t slot) const
{
    const int32_t a = cellsPerSector;
    if (slot < 0 || slot >= GridSlotCount || a <= 0)
        return;
    const int32_t cx = cellIndex / a, cz = cellIndex % a;
    const int32_t offsets[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int32_t i = 0; i < 4; ++i) {
        int32_t ix = cx + offsets[i][0], iz = cz + offsets[i][1];
        const YorvuSector* sector = CornerSector(slot, ix, iz);
        if (sector != nullptr)
            corners[i] = Level(*sector, sector->waterLevels, ix, iz);
    }
}

float YorvuWorld::GetSectorTerrainHeight(int32_t slot, int32_t cx, int32_t cz, float x, float z,
                                         uint8_t* surface, YVector3* normal)
{
    if (slot < 0 || slot >= GridSlotCount || sectors[slot] == nullptr)
        return 0.0f;
    const float s = static_cast<float>(cellSize);
    // Position inside the cell as a fraction: with cell size 2, x = 7.5 in cell 3 gives 0.75.
    const float fx = (x - static_cast<float>(cx) * s) / s;
    const float fz = (z - static_cast<float>(cz) * s) / s;
    if (surface != nullptr) {
        // The surface is taken from the nearest corner, which may belong to the next sector;
        // exactly 0.5 stays with the lower one.
        int32_t ix = fx > 0.5f ? cx + 1 : cx;
        int32_t iz = fz > 0.5f ? cz + 1 : cz;
        const YorvuSector* sector = CornerSector(slot, ix, iz);
        const int64_t index = static_cast<int64_t>(ix) * cellsPerSector + iz;
        *surface = (sector != nullptr && index >= 0 && index < sector->cellCount)
                       ? sector->surfaces[static_cast<size_t>(index)]
                       : 0;
    }
    float h[4];
    GetGroundCorners(h, cx * cellsPerSector + cz, slot);
    if (normal != nullptr)
        *normal = TwoTriangleNormal(h, fx, fz, s);
    return TwoTriangleHeight(h, fx, fz);
}

float YorvuWorld::GetCellGroundHeight(int32_t slot, int32_t cx, int32_t cz, float x, float z)
{
    return GetSectorTerrainHeight(slot, cx, cz, x, z);
}

// Normalises the caller's own position, so its sector and coordinates can differ afterwards. When
// the lookup fails the height is 0 and surface and normal are left unwritten.
float YorvuWorld::GetTerrainHeight(YPosition& position, uint8_t* surface, YVector3* normal)
{
    NormalizePosition(position.sector, position.x, position.z);
    int32_t cx, cz;
    if (!CellOf(position.x, cellSize, cx) || !CellOf(position.z, cellSize, cz))
        return 0.0f;
    const int32_t slot = FindGridSlot(position.sector);
    if (slot < 0)
        return 0.0f;
    return GetSectorTerrainHeight(slot, cx, cz, position.x, position.z, surface, normal);
}

// Works on a local position, so the caller's values stay as they were, unlike with
// GetTerrainHeight.
float YorvuWorld::GetTerrainHeightXZ(int32_t sectorIndex, float x, float z, uint8_t* surface,
                                     YVector3* normal)
{
    YPosition position;
    position.sector = sectorIndex;
    position.x = x;
    position.z = z;
    return GetTerrainHeight(position, surface, normal);
}

// Takes the position as it stands; callers that may have left the sector normalise it first, as
// TraceProjectileGround does after each step.
float YorvuWorld::GetGroundHeight(const YPosition& position)
{
    const int32_t slot = FindGridSlot(position.sector);
    int32_t cx, cz;
    if (slot < 0 || !CellOf(position.x, cellSize, cx) || !CellOf(position.z, cellSize, cz))
        return 0.0f;
    return GetCellGroundHeight(slot, cx, cz, position.x, position.z);
}

// Each coordinate falls back on its own: with 64 cells, (70, 12) and fallback (5, 6) gives (5,
// 12). NaN also takes the fallback.
float YorvuWorld::GetGroundHeightOrFallback(int32_t sectorIndex, float x, float z,
                                            float fallbackX, float fallbackZ)
{
    const float a = static_cast<float>(cellsPerSector);
    YPosition position;
    position.sector = sectorIndex;
    position.x = (x >= 0.0f && x < a) ? x : fallbackX;
    position.z = (z >= 0.0f && z < a) ? z : fallbackZ;
    NormalizePosition(position.sector, position.x, position.z);
    return GetGroundHeight(position);
}

// Probes half a unit straight ahead and 45 degrees to either side, and succeeds at the first probe
// whose ground lies above the position's own y.
bool YorvuWorld::IsGroundRisingAhead(const YPosition& position, float directionX,
                                     float directionZ)
{
    const float yaw = Atan2Float(directionX, directionZ);
    const float quarter = 0.785398163f;
    for (float probeYaw : {yaw, yaw + quarter, yaw - quarter}) {
        const YVector3 ahead = DirectionFromAngles(YVector3(0.0f, probeYaw, 0.0f));
        YPosition probe = position;
        probe.x += ahead.x * 0.5f;
        probe.z += ahead.z * 0.5f;
        NormalizePosition(probe.sector, probe.x, probe.z);
        if (GetGroundHeight(probe) > probe.y)
            return true;
    }
    return false;
}

float YorvuWorld::GetHeightLocked(const YPosition& position)
{
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = sectors[slot];
        if (sector == nullptr)
            continue;
        // Held until the end of this pass, so it covers both the index comparison and the height
        // read. It is taken before sectorIndex is looked at, hence also for sectors that turn out
        // not to match.
        YSectorAccess access(*sector, slot);
        if (sector->sectorIndex != position.sector)
            continue;
        int32_t cx, cz;
        if (!CellOf(position.x, cellSize, cx) || !CellOf(position.z, cellSize, cz))
            return 0.0f;
        return GetCellGroundHeight(slot, cx, cz, position.x, position.z);
    }
    return 0.0f;
}

float YorvuWorld::GetWaterLevel(int32_t sectorIndex, float x, float z)
{
    NormalizeLocal(sectorIndex, x, z);
    const int32_t slot = FindGridSlot(sectorIndex);
    int32_t cx, cz;
    if (slot < 0 || !CellOf(x, cellSize, cx) || !CellOf(z, cellSize, cz))
        return 0.0f;
    const float s = static_cast<float>(cellSize);
    // Zeroed because GetWaterCorners skips corners without a sector; those then count as level 0.
    float h[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GetWaterCorners(h, cx * cellsPerSector + cz, slot);
    return TwoTriangleHeight(h, (x - static_cast<float>(cx) * s) / s,
                             (z - static_cast<float>(cz) * s) / s);
}

int32_t YorvuWorld::GetCellNumber(const YPosition& position) const
{
    int32_t sectorIndex = position.sector;
    float x = position.x, z = position.z;
    NormalizeLocal(sectorIndex, x, z);
    int32_t cx, cz;
    // Floors to whole units first and divides by the cell size afterwards: with cell size 2 and 64
    // cells per side, (5.5, 9) becomes cell (2, 4), number 132.
    if (FindGridSlot(sectorIndex) < 0 || !CellOf(x, 1, cx) || !CellOf(z, 1, cz))
        return -1;
    return cellsPerSector * (cx / cellSize) + cz / cellSize;
}

// Here x and z count in cells, since they wrap at cellsPerSector rather than at the sector's side
// length.
int32_t YorvuWorld::GetCellNumberWorld(float x, float z, int32_t sectorIndex, int32_t& slot) const
{
    const float a = static_cast<float>(cellsPerSector);
    if (x < 0.0f) {
        sectorIndex -= 1;
        x += a;
    }
    if (z < 0.0f) {
        sectorIndex -= worldWidth;
        z += a;
    }
    // Tested separately from the negative case, not as its else: a tiny negative x plus a can
    // round to exactly a, and this step then brings it back to 0 in the original sector.
    if (x >= a) {
        x -= a;
        sectorIndex += 1;
    }
    if (z >= a) {
        z -= a;
        sectorIndex += worldWidth;
    }
    // Set before the range check, so slot is written even when the result is -1; it is itself -1
    // when the sector is not in the grid.
    slot = FindGridSlot(sectorIndex);
    // Truncated toward zero; NaN and far values count as out of range.
    const int32_t ix = (x > -1.0e9f && x < 1.0e9f) ? static_cast<int32_t>(x) : INT32_MIN;
    const int32_t iz = (z > -1.0e9f && z < 1.0e9f) ? static_cast<int32_t>(z) : INT32_MIN;
    if (ix >= 0 && ix < cellsPerSector && iz >= 0 && iz < cellsPerSector)
        return cellsPerSector * ix + iz;
    YTextLong text("GetCellNumberWorld Out Of Range: x:");
    text.AppendInt(ix).Append(" z:").AppendInt(iz);
    ReportWarning(text);
    return -1;
}

bool YorvuWorld::TraceProjectileGround(const YPosition& from, const YPosition& to,
                                       YPosition& hit, float& distance)
{
    const YVector3 d = to.Difference(from);
    const float length = d.Length();
    // Rejects a zero length and NaN, and the upper limit keeps the step count at ten million or
    // less.
    if (!(length > 0.0f) || !(length < 1.0e6f))
        return false;
    // Ten steps per unit of the rounded-up length, so a step is at most about 0.1 long: a length
    // of 2.3 gives 30 steps.
    const int32_t steps = static_cast<int32_t>(CeilF(length)) * 10;
    const YVector3 step(d.x / static_cast<float>(steps), d.y / static_cast<float>(steps),
                        d.z / static_cast<float>(steps));
    YPosition point = from;
    // The point moves before it is tested, so the start itself is not checked and the last test
    // falls at the target.
    for (int32_t i = 0; i < steps; ++i) {
        point.x += step.x;
        point.y += step.y;
        point.z += step.z;
        NormalizePosition(point.sector, point.x, point.z);
        if (GetGroundHeight(point) > point.y) {
            // The hit is the first sampled point below the ground, not the exact crossing, and
            // distance leaves out the height difference. Without a hit neither output is written.
            hit = point;
            distance = from.HorizontalDistance(point);
            return true;
        }
    }
    return false;
}
