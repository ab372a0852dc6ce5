// Terrain edits from the server and the client's brushes.
#include "world/terrain/terrain_editing.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/client_state.h"
#include "core/critical_section.h"
#include "core/error_reporter.h"
#include "data/tree_species.h"
#include "world/collision/object_collision.h"
#include "world/position.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <optional>

// Marks the cells whose centres lie within (n - 1) / 2 of the brush centre. For n = 5 the radius
// is 2: the middle of each side is at squared distance 4 and counts, while the cell beside it is
// at 5 and does not. The small tolerance keeps rounding from dropping cells exactly on the circle.
void BuildCircularMask(int32_t n, float* mask)
{
    const float c = static_cast<float>(n - 1) / 2.0f;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            const float dj = static_cast<float>(j) - c;
            const float di = static_cast<float>(i) - c;
            mask[i * n + j] = (dj * dj + di * di <= c * c + 0.0001f) ? 1.0f : 0.0f;
        }
    }
}

// An empty result means that every cell has weight 1. Callers must test for it before indexing, or
// pass null to MeasureBrush.
std::vector<float> MakeBrushMask(int32_t n, bool circular)
{
    std::vector<float> mask;
    if (n <= 1 || !circular)
        return mask;
    mask.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
    BuildCircularMask(n, mask.data());
    return mask;
}

// Writes a 12-byte header with the total length at byte 4, then the sector, the count, the layer
// and a zero byte, then the triples. The count is cut to 16 bits, so larger changes must be split
// by the caller as SendGroundLevelChanges does. Surface messages carry layer 0 whatever was
// passed.
std::vector<uint8_t> BuildTerrainChangeMessage(uint16_t id, int32_t sectorIndex,
                                               const uint32_t* values, size_t tripleCount,
                                               uint8_t layer)
{
    ByteWriter w;
    w.U16(id).U16(0).U32(static_cast<uint32_t>(TerrainTriplesOffset + tripleCount * TerrainTripleSize));
    w.Zeros(4);
    w.U32(static_cast<uint32_t>(sectorIndex)).U16(static_cast<uint16_t>(tripleCount));
    w.U8(id == MsgTerrainHeights ? layer : 0).U8(0);
    for (size_t i = 0; i < tripleCount * 3; ++i)
        w.U32(values[i]);
    return w.Release();
}

namespace {

// A level in units as the arrays keep it: tenths, rounded half away from
// zero, within the 16-bit range. False for a level that is not a number.
bool LevelTenths(float level, int16_t& tenths)
{
    // Without this test the clamp below would turn a NaN into 32767, the highest level. Infinite
    // levels need no test, since the clamp brings them into range. 12.3 units are kept as 123, and
    // anything above 3276.7 units is held there.
    if (std::isnan(level))
        return false;
    const float t = std::round(level * 10.0f);
    tenths = static_cast<int16_t>(std::max(-32768.0f, std::min(32767.0f, t)));
    return true;
}

struct Rect {
    int32_t x, z, width, depth;
};

// The rows of the seam table: for a change whose smallest cell is (x0, z0),
// the neighbour and the rectangles queued on it.
struct SeamRule {
    bool applies;
    int32_t neighbour;
    Rect rects[2];
    int32_t rectCount;
};

// The minimum starts at 5000 and the maximum at 0, so these values come back when no cell was
// measured. They also bound the results: the minimum never exceeds 5000 and the maximum never
// falls below 0.
struct BrushStats {
    float sum = 0.0f;
    float weight = 0.0f;
    float minimum = 5000.0f;
    float maximum = 0.0f;
    bool HasAverage() const { return weight > 0.0f; }
    float Average() const { return HasAverage() ? sum / weight : 0.0f; }
};

} // namespace

// Checks the header, then reads the body for its id and hands the values to the matching Server
// method. False means the message was null, too short, of an unknown id, or inconsistent in its
// lengths; true means that it was read in full, not that a loaded sector took the change.
bool YorvuWorld::HandleTerrainEditMessage(const uint8_t* message, size_t size)
{
    if (message == nullptr)
        return false;
    ByteReader header(message, size);
    const uint16_t id = header.U16();
    header.Skip(2);
    const uint32_t length = header.U32();
    // The declared length must fit the bytes received and hold at least the 12-byte header. The
    // second reader is bounded by that length, so bytes after the message can't be taken for its
    // fields.
    if (!header.Ok() || length > size || length < 12)
        return false;
    ByteReader r(message, length);
    r.Seek(12);
    switch (id) {
    case MsgTreeRemoved: {
        const int32_t sector = static_cast<int32_t>(r.U32());
        const int32_t x = static_cast<int32_t>(r.U32());
        const int32_t z = static_cast<int32_t>(r.U32());
        if (!r.Ok())
            return false;
        ServerTreeRemoved(sector, x, z);
        return true;
    }
    case MsgTreeAdded: {
        const uint32_t treeId = r.U32();
        const int32_t sector = static_cast<int32_t>(r.U32());
        const int32_t x = r.U16();
        const int32_t z = r.U16();
        const int32_t species = r.U8();
        r.Skip(3);
        const float rotation = r.F32();
        const float scale = r.F32();
        if (!r.Ok())
            return false;
        ServerTreeAdded(treeId, sector, x, z, species, rotation, scale);
        return true;
    }
    case MsgTreesAdded: {
        const uint16_t count = r.U16();
        r.Skip(2);
        const int32_t sector = static_cast<int32_t>(r.U32());
        // The whole batch must fit before the first tree is added, so a short message doesn't
        // leave half its trees in place.
        if (!r.Ok() || !r.Fits(count, TreeBatchEntrySize))
            return false;
        for (uint16_t i = 0; i < count; ++i) {
            const uint32_t treeId = r.U32();
            r.Skip(4);
            const int32_t x = r.U16();
            const int32_t z = r.U16();
            const int32_t species = r.U8();
            r.Skip(3);
            const float rotation = r.F32();
            const float scale = r.F32();
            ServerTreeAdded(treeId, sector, x, z, species, rotation, scale);
        }
        return r.Ok();
    }
    case MsgTerrainSurfaces:
    case MsgTerrainHeights: {
        const int32_t sector = static_cast<int32_t>(r.U32());
        const uint16_t count = r.U16();
        const uint8_t layer = r.U8();
        r.Skip(1);
        if (!r.Ok() || !r.Fits(count, TerrainTripleSize))
            return false;
        // All triples are decoded before any is applied. The values stay raw 32-bit words here:
        // height changes read them as a float's bits and surface changes use their low byte.
        std::vector<TerrainTriple> triples(count);
        for (TerrainTriple& t : triples) {
            t.x = r.U32();
            t.z = r.U32();
            t.value = r.U32();
        }
        if (!r.Ok())
            return false;
        if (id == MsgTerrainHeights)
            ServerTerrainHeights(sector, count, triples.data(), layer);
        else
            ServerTerrainSurfaces(sector, count, triples.data());
        return true;
    }
    default:
        return false;
    }
}

// Writes the new levels into the loaded sector, tracks the rectangle they cover, then refreshes
// what is drawn from it. Layer 0 is ground and queues a height change, followed by the seams of
// the neighbours; other layers are water and rebuild the water meshes touched. A sector that isn't
// loaded is ignored.
void YorvuWorld::ServerTerrainHeights(int32_t sectorIndex, uint32_t count,
                                      const TerrainTriple* triples, uint8_t layer)
{
    if (triples == nullptr || count == 0)
        return;
    const uint32_t a = static_cast<uint32_t>(cellsPerSector);
    // Starts inverted, so the first accepted triple sets both ends. Cells x = 3 and x = 7 give
    // minX 3 and a width of 7 - 3 + 1 = 5.
    uint32_t minX = a, minZ = a, maxX = 0, maxZ = 0;
    bool taken = false;
    YReadHold hold(sectorsCS);
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = sectors[slot];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, slot);
        if (sector->sectorIndex != sectorIndex)
            continue;
        std::vector<int16_t>& levels = layer == 0 ? sector->groundLevels : sector->waterLevels;
        std::vector<const TerrainTriple*> inside;
        for (uint32_t i = 0; i < count; ++i) {
            const TerrainTriple& t = triples[i];
            const size_t index = static_cast<size_t>(t.x) * a + t.z;
            int16_t tenths;
            // Coordinates are unsigned, so a negative cell arrives as a huge number and fails the
            // range test. The index test alone wouldn't do: with 64 cells a side, x = 0 and z = 70
            // would fall on x = 1, z = 6.
            if (t.x >= a || t.z >= a || index >= levels.size() ||
                !LevelTenths(LevelFromBits(t.value), tenths))
                continue;
            minX = std::min(minX, t.x);
            minZ = std::min(minZ, t.z);
            maxX = std::max(maxX, t.x);
            maxZ = std::max(maxZ, t.z);
            levels[index] = tenths;
            inside.push_back(&t);
            taken = true;
        }
        // The sector was found but no triple was usable, so there is no rectangle to refresh and
        // no reason to look at other slots.
        if (!taken)
            return;
        if (layer == 0) {
            if (terrainEdit.queueHeightChange)
                terrainEdit.queueHeightChange(sectorIndex, static_cast<int32_t>(minX),
                                              static_cast<int32_t>(minZ),
                                              static_cast<int32_t>(maxX - minX + 1),
                                              static_cast<int32_t>(maxZ - minZ + 1));
        } else if (terrainEdit.waterMeshes) {
            const float side = static_cast<float>(cellSize * cellsPerSector);
            const std::vector<WaterMeshArea> meshes = terrainEdit.waterMeshes();
            // A water mesh can be affected from its own sector or, when it reaches its far edge,
            // from the next sector in x or z. The shift moves the changed cells into the mesh's
            // own coordinates: with a cellSize of 5 and 64 cells, side is 320, and cell x = 0 lies
            // at 320 for a mesh in the previous sector.
            for (size_t m = 0; m < meshes.size(); ++m) {
                const WaterMeshArea& mesh = meshes[m];
                float shiftX = 0.0f, shiftZ = 0.0f;
                if (mesh.sectorIndex == sectorIndex) {
                } else if (mesh.sectorIndex == sectorIndex - 1 && mesh.maxX >= side - 1.0f) {
                    shiftX = side;
                } else if (mesh.sectorIndex == sectorIndex - worldWidth &&
                           mesh.maxZ >= side - 1.0f) {
                    shiftZ = side;
                } else {
                    continue;
                }
                // One changed cell inside or on the border of the mesh's rectangle is enough, and
                // the mesh is then rebuilt once however many cells touch it.
                const bool touched =
                    std::any_of(inside.begin(), inside.end(), [&](const TerrainTriple* t) {
                        const float px = static_cast<float>(t->x) * cellSize + shiftX;
                        const float pz = static_cast<float>(t->z) * cellSize + shiftZ;
                        return px >= mesh.minX && px <= mesh.maxX && pz >= mesh.minZ &&
                               pz <= mesh.maxZ;
                    });
                if (touched && terrainEdit.rebuildWaterMesh)
                    terrainEdit.rebuildWaterMesh(m);
            }
        }
        break;
    }
    if (taken && layer == 0)
        RefreshHeightSeams(sectorIndex, static_cast<int32_t>(minX), static_cast<int32_t>(minZ));
}

// Follows the pattern of ServerTerrainHeights, but stores one byte a cell and also marks the grass
// over the changed rectangle as stale. Surface ids are stored as received, without a check that
// they are known.
void YorvuWorld::ServerTerrainSurfaces(int32_t sectorIndex, uint32_t count,
                                       const TerrainTriple* triples)
{
    if (triples == nullptr || count == 0)
        return;
    const uint32_t a = static_cast<uint32_t>(cellsPerSector);
    uint32_t minX = a, minZ = a, maxX = 0, maxZ = 0;
    bool taken = false;
    {
        // The inner scope lets go of the sector lock before the seam refresh, which takes its own
        // hold, and before the grass callback runs.
        YReadHold hold(sectorsCS);
        for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
            YorvuSector* sector = sectors[slot];
            if (sector == nullptr)
                continue;
            YSectorAccess access(*sector, slot);
            if (sector->sectorIndex != sectorIndex)
                continue;
            for (uint32_t i = 0; i < count; ++i) {
                const TerrainTriple& t = triples[i];
                const size_t index = static_cast<size_t>(t.x) * a + t.z;
                if (t.x >= a || t.z >= a || index >= sector->surfaces.size())
                    continue;
                minX = std::min(minX, t.x);
                minZ = std::min(minZ, t.z);
                maxX = std::max(maxX, t.x);
                maxZ = std::max(maxZ, t.z);
                sector->surfaces[index] = static_cast<uint8_t>(t.value & 0xFF);
                taken = true;
            }
            if (taken && terrainEdit.queueSurfaceChange)
                terrainEdit.queueSurfaceChange(sectorIndex, static_cast<int32_t>(minX),
                                               static_cast<int32_t>(minZ),
                                               static_cast<int32_t>(maxX - minX + 1),
                                               static_cast<int32_t>(maxZ - minZ + 1));
            break;
        }
    }
    if (!taken)
        return;
    RefreshSurfaceSeams(sectorIndex, static_cast<int32_t>(minX), static_cast<int32_t>(minZ));
    if (terrainEdit.invalidateGrass)
        terrainEdit.invalidateGrass(sectorIndex, static_cast<int32_t>(minX),
                                    static_cast<int32_t>(minZ),
                                    static_cast<int32_t>(maxX - minX + 1),
                                    static_cast<int32_t>(maxZ - minZ + 1));
}

namespace {

// Shared by heights and surfaces, which differ only in the queue passed in. A change on a sector's
// border also alters how the adjoining sectors look there, so their facing rows or columns are
// queued again. An unset queue returns before any lock is taken.
template <class Queue>
void RefreshSeams(YorvuWorld& world, int32_t s, int32_t x0, int32_t z0, const Queue& queue)
{
    if (!queue)
        return;
    const int32_t a = world.cellsPerSector;
    const int32_t W = world.worldWidth;
    const Rect lastColumn{a - 1, 0, 1, a}, lastRow{0, a - 1, a, 1};
    const Rect firstColumn{0, 0, 1, a}, firstRow{0, 0, a, 1};
    const bool left = x0 == 0, below = z0 == 0, right = x0 >= a - 1, above = z0 >= a - 1;
    // Corner rules apply on top of the side rules. With W = 100, a change at cell (0, 0) of sector
    // 505 queues the last column of 504, the last row of 405, and both of these on 404.
    const SeamRule rules[] = {
        {left, s - 1, {lastColumn}, 1},
        {below, s - W, {lastRow}, 1},
        {right, s + 1, {firstColumn}, 1},
        {above, s + W, {firstRow}, 1},
        {left && below, s - W - 1, {lastColumn, lastRow}, 2},
        {left && above, s + W - 1, {lastColumn, firstRow}, 2},
        {right && below, s - W + 1, {lastRow, firstColumn}, 2},
        {right && above, s + W + 1, {firstRow, firstColumn}, 2},
    };
    YReadHold hold(world.sectorsCS);
    for (const SeamRule& rule : rules) {
        if (!rule.applies)
            continue;
        // Neighbours that aren't in the grid are skipped, as they have no loaded sector to redraw.
        const int32_t slot = world.FindGridSlot(rule.neighbour);
        if (slot < 0)
            continue;
        YSectorAccess access(*world.sectors[slot], slot);
        for (int32_t i = 0; i < rule.rectCount; ++i) {
            const Rect& r = rule.rects[i];
            queue(rule.neighbour, r.x, r.z, r.width, r.depth);
        }
    }
}

} // namespace

void YorvuWorld::RefreshHeightSeams(int32_t sectorIndex, int32_t x0, int32_t z0)
{
    RefreshSeams(*this, sectorIndex, x0, z0, terrainEdit.queueHeightChange);
}

void YorvuWorld::RefreshSurfaceSeams(int32_t sectorIndex, int32_t x0, int32_t z0)
{
    RefreshSeams(*this, sectorIndex, x0, z0, terrainEdit.queueSurfaceChange);
}

// Places one tree in a loaded sector, standing on the lowest ground around its trunk. The sector
// is looked up under the locks, and a tree for a sector that isn't loaded or of an unknown species
// is logged and dropped.
void YorvuWorld::ServerTreeAdded(uint32_t id, int32_t sectorIndex, int32_t cellX, int32_t cellZ,
                                 int32_t species, float rotation, float scale)
{
    // The forest's lock, then the world's, then the sector's (world.h).
    YScopedLock forestHold(terrainEdit.forestLock);
    YReadHold hold(sectorsCS);
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = sectors[slot];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, slot);
        if (sector->sectorIndex != sectorIndex)
            continue;
        // Species 0 places no tree: it asks for the sector's forest render data to be built, so it
        // must be handled before the species lookup.
        if (species == 0) {
            if (terrainEdit.buildForestRenderData)
                terrainEdit.buildForestRenderData(sectorIndex);
            return;
        }
        const TreeSpecies* kind = terrainEdit.treeSpecies ? terrainEdit.treeSpecies(species)
                                                          : nullptr;
        if (kind == nullptr) {
            YTextLong line("Tree of unknown species ");
            line.AppendInt(species);
            line.Append(" ignored");
            LogText(line.c_str());
            return;
        }
        // The trunk radius uses the scale as received; only the instance gets the multiplied one
        // further down.
        const float r = kind->trunkRadius * scale;
        const float x = static_cast<float>(cellX * cellSize);
        const float z = static_cast<float>(cellZ * cellSize);
        static const float kOffsets[9][2] = {{0, 0},  {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                             {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        float y = 0.0f;
        // Samples the ground at the centre and at eight points around the trunk and keeps the
        // lowest, so that on a slope the base doesn't hang over the downhill side. Heights of
        // 100.0 at the centre and 99.4 at one offset give 99.4. The first sample replaces the
        // initial 0 outright, which would otherwise win every minimum.
        for (int32_t i = 0; i < 9; ++i) {
            const float h = GetGroundHeightOrFallback(sectorIndex, x + r * kOffsets[i][0],
                                                      z + r * kOffsets[i][1], x, z);
            y = i == 0 ? h : std::min(y, h);
        }
        if (terrainEdit.forestHasTreeModels && terrainEdit.forestHasTreeModels(sectorIndex) &&
            terrainEdit.addTreeInstance)
            terrainEdit.addTreeInstance(sectorIndex, id, *kind, YVector3(x, y, z), rotation,
                                        scale * 3.28084f);
        return;
    }
    YTextLong line("Tree for sector ");
    line.AppendInt(sectorIndex);
    line.Append(" ignored: the sector is not loaded");
    LogText(line.c_str());
}

void YorvuWorld::ServerTreeRemoved(int32_t sectorIndex, int32_t cellX, int32_t cellZ)
{
    // A change of the sector's trees: the forest's lock first, as for an
    // addition.
    std::optional<YScopedLock> forestHold;
    if (terrainEdit.forestLock != nullptr)
        forestHold.emplace(*terrainEdit.forestLock);
    YReadHold hold(sectorsCS);
    const int32_t slot = FindGridSlot(sectorIndex);
    if (slot < 0)
        return;
    YSectorAccess access(*sectors[slot], slot);
    // The index is compared again once access to the sector is held, and the cell is turned into a
    // position in units for the deletion.
    if (sectors[slot]->sectorIndex == sectorIndex && terrainEdit.deleteTreesNear)
        terrainEdit.deleteTreesNear(sectorIndex, static_cast<float>(cellX * cellSize),
                                    static_cast<float>(cellZ * cellSize), 0.5f);
}

// --- Brushes ---

namespace {

// Heights are asked for by position, so the cell index is multiplied by the cell size; the result
// is the height at the cell's low corner.
float CornerHeight(YorvuWorld& world, int32_t s, int32_t cx, int32_t cz)
{
    return world.GetTerrainHeightXZ(s, static_cast<float>(cx * world.cellSize),
                                    static_cast<float>(cz * world.cellSize));
}

// Weighted heights under the brush. The average keeps only cells whose
// weighted height is 100.0 or more; the extremes only cells inside the mask
// (a masked-out corner is not part of the brush).
BrushStats MeasureBrush(YorvuWorld& world, int32_t s, int32_t x0, int32_t z0, int32_t n,
                        const float* mask)
{
    BrushStats stats;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            // Rows of the mask run along z and columns along x, so i moves z and j moves x. Code
            // that fills or reads a mask must keep this order.
            const float w = mask != nullptr ? mask[i * n + j] : 1.0f;
            if (w == 0.0f)
                continue;
            const float wh = w * CornerHeight(world, s, x0 + j, z0 + i);
            // Heights of 120, 90 and 110 give an average of 115, because 90 is left out of the
            // sum, while the minimum is still 90.
            if (wh >= 100.0f) {
                stats.sum += wh;
                stats.weight += w;
            }
            stats.minimum = std::min(stats.minimum, wh);
            stats.maximum = std::max(stats.maximum, wh);
        }
    }
    return stats;
}

// Without client state, or before the world is entered, there is no server to answer. Ground edits
// are then applied locally and surface brushes do nothing.
bool IsOnline(const TerrainEditServices& services)
{
    return services.clientState != nullptr && services.clientState->HasEnteredWorld();
}

} // namespace

// An average of 0 is also what comes back when no cell counted; hasAverage lets the caller tell
// the two apart.
float YorvuWorld::GetBrushAverageHeight(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t n,
                                        const float* mask, bool* hasAverage)
{
    const BrushStats stats = MeasureBrush(*this, sectorIndex, x0, z0, n, mask);
    if (hasAverage != nullptr)
        *hasAverage = stats.HasAverage();
    return stats.Average();
}

float YorvuWorld::GetBrushMinHeight(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t n,
                                    const float* mask)
{
    return MeasureBrush(*this, sectorIndex, x0, z0, n, mask).minimum;
}

float YorvuWorld::GetBrushMaxHeight(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t n,
                                    const float* mask)
{
    return MeasureBrush(*this, sectorIndex, x0, z0, n, mask).maximum;
}

// Averages the outer ring of an m x m square and skips its inside. For m = 4 that is 12 of the 16
// cells. TerraformBrush passes the square one cell larger than the brush on each side, so the ring
// is the ground just outside it.
float YorvuWorld::GetRingAverageHeight(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t m)
{
    float sum = 0.0f;
    int32_t cells = 0;
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j < m; ++j) {
            if (i != 0 && i != m - 1 && j != 0 && j != m - 1)
                continue;
            sum += CornerHeight(*this, sectorIndex, x0 + i, z0 + j);
            ++cells;
        }
    }
    return cells > 0 ? sum / static_cast<float>(cells) : 0.0f;
}

// Looks only at the cells exactly d steps away, the border of a square 2d + 1 wide: d = 1 reads
// the 8 cells around the centre and not the centre itself. With d = 0 the single cell gives a
// range of 0.
float YorvuWorld::GetHeightRangeAround(int32_t sectorIndex, int32_t cx, int32_t cz, int32_t d)
{
    if (d < 0)
        return 0.0f;
    float lowest = 0.0f, highest = 0.0f;
    bool first = true;
    for (int32_t i = -d; i <= d; ++i) {
        for (int32_t j = -d; j <= d; ++j) {
            if (std::abs(i) != d && std::abs(j) != d)
                continue;
            const float h = CornerHeight(*this, sectorIndex, cx + i, cz + j);
            // The first height replaces both zeros; otherwise ground lying wholly above 0 would be
            // measured from 0.
            lowest = first ? h : std::min(lowest, h);
            highest = first ? h : std::max(highest, h);
            first = false;
        }
    }
    return highest - lowest;
}

// Returns true only when a new level was recorded. A cell outside the world, a difference below
// 0.01 or a tree object on the cell leaves the ground as it is. The level is appended without
// replace, so callers should visit each cell once.
bool YorvuWorld::RecordGroundChange(int32_t sectorIndex, int32_t cellX, int32_t cellZ,
                                    float oldLevel, TerrainChangeMap& map, float newLevel)
{
    if (!NormalizeCell(sectorIndex, cellX, cellZ))
        return false;
    // Makes the sector's entry even if nothing is recorded for it. Empty entries do no harm when
    // sent: online no message is built, and offline a count of 0 returns at once.
    map.GetOrAdd(sectorIndex);
    if (std::fabs(oldLevel - newLevel) < 0.01f)
        return false;
    // A tree object standing on the cell keeps the ground as it is.
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = sectors[slot];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, slot);
        char name[64];
        uint32_t id = 0;
        if (FirstTreeObjectAtCell(sectorIndex, cellX, oldLevel, cellZ, slotObjects[slot].itemObjects, name, id))
            return false;
    }
    return map.RecordLevel(sectorIndex, cellX, cellZ, newLevel, false);
}

// A level already recorded in the map wins over the world's, so later steps of one edit build on
// earlier ones before anything has been sent. A null map reads the world directly.
float YorvuWorld::GetPendingGround(int32_t sectorIndex, int32_t cellX, int32_t cellZ,
                                   const TerrainChangeMap* map)
{
    float level;
    if (map != nullptr && map->LookupLevel(sectorIndex, cellX, cellZ, level))
        return level;
    return CornerHeight(*this, sectorIndex, cellX, cellZ);
}

// The same rule for water: the pending level first, then the world's.
float YorvuWorld::GetPendingWater(int32_t sectorIndex, int32_t cellX, int32_t cellZ,
                                  const TerrainChangeMap* map)
{
    float level;
    if (map != nullptr && map->LookupLevel(sectorIndex, cellX, cellZ, level))
        return level;
    return GetWaterLevel(sectorIndex, static_cast<float>(cellX * cellSize),
                         static_cast<float>(cellZ * cellSize));
}

// Levels the ground under the brush towards one target: the average for mode 0, the minimum for 1,
// the maximum for 2. It collects all new levels in the two maps, lets TerrainFill contain the
// water, then sends both maps. The result is whether any ground cell was recorded; changed
// separately tells whether the ground under the brush was uneven by more than 0.1 before the edit.
bool YorvuWorld::TerraformBrush(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t n,
                                bool circular, float offset, float blend, float limit,
                                int32_t mode, float& changed)
{
    changed = 0.0f;
    if (n <= 0)
        return false;
    const std::vector<float> mask = MakeBrushMask(n, circular);
    const float* weights = mask.empty() ? nullptr : mask.data();
    const BrushStats stats = MeasureBrush(*this, sectorIndex, x0, z0, n, weights);
    const float average = stats.Average() + offset;
    const float minimum = stats.minimum + offset;
    const float maximum = stats.maximum + offset;
    if (std::fabs(maximum - minimum) > 0.1f)
        changed = 1.0f;

    float target;
    switch (mode) {
    case 0:
        // With no cell counted the average would be 0 plus the offset, and the brush would pull
        // the ground down towards it.
        if (!stats.HasAverage())
            return false;
        target = average;
        break;
    case 1:
        target = minimum;
        break;
    case 2:
        target = maximum;
        break;
    default:
        return false;
    }
    const float ring = GetRingAverageHeight(sectorIndex, x0 - 1, z0 - 1, n + 2);
    // Holds the target within limit of the surrounding ground: with a ring average of 120 and a
    // limit of 5, a target of 130 becomes 125.
    target = std::max(ring - limit, std::min(ring + limit, target));

    TerrainChangeMap groundMap, waterMap;
    bool recorded = false;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            if (weights != nullptr && weights[i * n + j] == 0.0f)
                continue;
            // The sector is copied for each cell because NormalizeCell may carry a cell of a brush
            // that crosses a border into the neighbouring sector, with coordinates of its own.
            int32_t s = sectorIndex, x = x0 + j, z = z0 + i;
            if (!NormalizeCell(s, x, z))
                continue;
            const float g = CornerHeight(*this, s, x, z);
            const float w = GetWaterLevel(s, static_cast<float>(x * cellSize),
                                          static_cast<float>(z * cellSize));
            // A blend of 0 keeps the old height and 1 takes the target in full: ground at 110 with
            // target 125 and blend 0.5 becomes 117.5.
            const float level = g * (1.0f - blend) + target * blend;
            if (RecordGroundChange(s, x, z, g, groundMap, level))
                recorded = true;
            // Water that was hidden below the ground would show, or nearly show, after the change,
            // so it is lowered to half a unit under the new level. With water 99, ground 100 and a
            // new level of 99.3, it goes to 98.8. Water already standing above the ground is left
            // to the fill.
            if (w < g && level - 0.5f <= w)
                waterMap.RecordLevel(s, x, z, level - 0.5f, false);
        }
    }
    TerrainFill fill(*this, 9.0f, 1.5f);
    // Runs after the whole brush is recorded, since it compares pending ground with pending water.
    // The rectangle is one cell wider on each side, so water next to the brush is also considered.
    fill.FillRect(sectorIndex, x0 - 1, z0 - 1, n + 2, n + 2, groundMap, waterMap);
    if (recorded) {
        // Ground is sent before water, each map with its own layer number. Both wait for at least
        // one recorded ground cell.
        SendGroundLevelChanges(groundMap, 0);
        SendGroundLevelChanges(waterMap, 1);
    }
    return recorded;
}

// Online, each sector's triples go to the server in messages of at most MaxTerrainTriples.
// Offline, the same triples go straight to ServerTerrainHeights, so both ways use one format and a
// local edit refreshes meshes and seams as a server edit does.
void YorvuWorld::SendGroundLevelChanges(const TerrainChangeMap& map, uint8_t layer)
{
    const bool online = IsOnline(terrainEdit);
    map.ForEach([&](int32_t sectorIndex, const std::vector<uint32_t>& values) {
        const size_t total = values.size() / 3;
        if (!online) {
            std::vector<TerrainTriple> triples(total);
            for (size_t i = 0; i < total; ++i)
                triples[i] = TerrainTriple{values[i * 3], values[i * 3 + 1], values[i * 3 + 2]};
            ServerTerrainHeights(sectorIndex, static_cast<uint32_t>(total), triples.data(),
                                 layer);
            return;
        }
        for (size_t first = 0; first < total; first += MaxTerrainTriples) {
            // The last message takes what is left: with a maximum of 100, 250 triples go out as
            // 100, 100 and 50. The offset is multiplied by 3 because each triple is three values.
            const size_t count = std::min<size_t>(MaxTerrainTriples, total - first);
            if (terrainEdit.send)
                terrainEdit.send(BuildTerrainChangeMessage(MsgTerrainHeights, sectorIndex,
                                                           values.data() + first * 3, count,
                                                           layer));
        }
    });
}

// Paints one surface id under the brush by sending it to the server; nothing is changed locally
// here.
void YorvuWorld::SurfaceBrush(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t n,
                              uint8_t surface, bool circular)
{
    if (n <= 0 || !IsOnline(terrainEdit))
        return;
    const std::vector<float> mask = MakeBrushMask(n, circular);
    TerrainChangeMap map;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            if (!mask.empty() && mask[static_cast<size_t>(i * n + j)] == 0.0f)
                continue;
            // Record carries cells over sector borders and drops those outside the world, so the
            // map ends up with one list for each sector touched.
            map.Record(sectorIndex, x0 + j, z0 + i, surface, false);
        }
    }
    map.ForEach([&](int32_t s, const std::vector<uint32_t>& values) {
        const size_t total = values.size() / 3;
        for (size_t first = 0; first < total; first += MaxTerrainTriples) {
            const size_t count = std::min<size_t>(MaxTerrainTriples, total - first);
            if (terrainEdit.send)
                terrainEdit.send(BuildTerrainChangeMessage(MsgTerrainSurfaces, s,
                                                           values.data() + first * 3, count, 0));
        }
    });
}
