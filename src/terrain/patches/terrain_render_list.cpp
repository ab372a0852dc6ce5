/*
 * Turns the visible parts of a sector into draw records and orders them for drawing.
 * CollectVisiblePatches first narrows the sector to patches in the frustum, then walks each
 * patch's tile tree and appends one record per visible leaf. Records from several sectors can
 * gather in one list, which is then sorted by one of the two sort functions. The remaining
 * functions derive the technique name, effect variant, water masks and blend coordinates used with
 * a record.
 */
#include "terrain/patches/terrain_render_list.h"

#include "core/math/frustum.h"
#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_sector.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <tuple>

// Surfaces are packed from the front, so the first NoTerrainSurface entry gives the count. A null
// list counts as 0 and a full one as 9.
int32_t TerrainPatchRecord::SurfaceCount() const
{
    if (surfaces == nullptr)
        return 0;
    for (int32_t i = 0; i < 9; ++i)
        if ((*surfaces)[static_cast<size_t>(i)] == NoTerrainSurface)
            return i;
    return 9;
}

size_t& TerrainRecordHighWater()
{
    static size_t highest = 0;
    return highest;
}

namespace {

// The heights are used as they are, without origin.y; only x and z are moved by the sector's
// origin.
YBoundingVolume Box(const YVector3& origin, float x, float z, float size, float minimum, float maximum)
{
    YBoundingVolume box;
    box.SetFromPoints(YVector3(origin.x + x, minimum, origin.z + z),
                      YVector3(origin.x + x + size, maximum, origin.z + z + size));
    return box;
}

// Holds references only, so it must not outlive the call that builds it.
struct Collector {
    const DXTerrainSector& sector;
    const DXTerrain& geometry;
    const YFrustum& frustum;
    const YVector3& camera;
    float terrainDistance;
    TerrainRenderList& list;

    void FindVisiblePatches(int32_t x, int32_t z, int32_t size, std::vector<int32_t>& visible) const
    {
        const int32_t p = TerrainPatchCells;
        // Squares larger than a patch are tested with the height range of the whole sector, so one
        // miss discards all patches below. A single patch is then tested with its own range.
        if (size > p) {
            if (!frustum.IntersectsBox(Box(sector.origin, static_cast<float>(x), static_cast<float>(z),
                                           static_cast<float>(size), sector.minimumHeight, sector.maximumHeight)))
                return;
            const int32_t h = size / 2;
            FindVisiblePatches(x, z, h, visible);
            FindVisiblePatches(x + h, z, h, visible);
            FindVisiblePatches(x, z + h, h, visible);
            FindVisiblePatches(x + h, z + h, h, visible);
            return;
        }
        // Patches are stored row by row: with 4 patches per side, x = 128 and z = 256 give index 2
        // x 4 + 1 = 9.
        const int32_t index = (z / p) * sector.PatchesPerSide() + x / p;
        const TerrainPatch& patch = sector.patches[static_cast<size_t>(index)];
        if (frustum.IntersectsBox(Box(sector.origin, static_cast<float>(x), static_cast<float>(z),
                                      static_cast<float>(size), patch.minimumHeight, patch.maximumHeight)))
            visible.push_back(index);
    }

    void CollectTileRecords(int32_t patchIndex, const TerrainPatch& patch, const TerrainBlendTile& tile,
                            int32_t indexOffset, int32_t x, int32_t z, int32_t size) const
    {
        const int32_t h = size / 2;
        const float dx = static_cast<float>(x + h) + sector.origin.x - camera.x;
        const float dz = static_cast<float>(z + h) + sector.origin.z - camera.z;
        // Horizontal distance to the tile's centre less half its diagonal, so it never exceeds the
        // distance to the nearest point of the tile. For 128 cells about 90.5 is taken off, and
        // the result is negative when the camera is close to the centre or above it.
        const float distance = std::sqrt(dx * dx + dz * dz) - std::sqrt(2.0f) * static_cast<float>(h);
        if (distance > terrainDistance)
            return;
        if (!frustum.IntersectsBox(Box(sector.origin, static_cast<float>(x), static_cast<float>(z),
                                       static_cast<float>(size), patch.minimumHeight, patch.maximumHeight)))
            return;
        if (tile.children) {
            // The children go x first, then z, the same order as in AddQuadIndices, so child q
            // starts q x 6 x h x h indices further on in the finest list. With h = 64, child 1
            // starts at 24576.
            for (int32_t q = 0; q < 4; ++q)
                CollectTileRecords(patchIndex, patch, tile.children[q], indexOffset + q * 6 * h * h,
                                   x + (q % 2) * h, z + (q / 2) * h, h);
            return;
        }
        int32_t level = geometry.GetLodLevel(distance);
        if (level > sector.levels)
            level = sector.levels;
        int32_t count = 6 * size * size;
        // Offset and count are in finest-level indices, and each coarser level has a quarter of
        // them. For that child at level 5, two rounds turn 24576 into 1536 for both, and
        // firstIndex becomes 2046 + 1536 = 3582. The division stays exact only while the tile
        // covers at least one square of the level, 16 cells at level 3.
        for (int32_t l = level; l <= geometry.LevelCount() - 2; ++l) {
            indexOffset /= 4;
            count /= 4;
        }
        TerrainPatchRecord record{};
        record.patch = patchIndex;
        record.firstIndex = geometry.levelOffsets[static_cast<size_t>(level)] + indexOffset;
        record.indexCount = count;
        record.level = level;
        record.x = x;
        record.z = z;
        // Points into the tile, so the record is valid only as long as the sector's blend tiles
        // stay in place.
        record.surfaces = &tile.surfaces;
        record.blendCells[0] = tile.blendCells[0];
        record.blendCells[1] = tile.blendCells[1];
        record.distance = distance;
        record.sector = &sector;
        record.sortKey = 0;
        list.records.push_back(record);
    }
};

bool RecordBefore(const TerrainPatchRecord& a, const TerrainPatchRecord& b)
{
    if (a.sortKey != b.sortKey)
        return a.sortKey < b.sortKey;
    // std::less gives a total order for pointers to unrelated objects, which a plain < does not
    // guarantee.
    if (a.sector != b.sector)
        return std::less<const DXTerrainSector*>()(a.sector, b.sector);
    return std::make_tuple(a.patch, a.distance) < std::make_tuple(b.patch, b.distance);
}

}  // namespace

void CollectVisiblePatches(const DXTerrainSector& sector, const YFrustum& frustum, const YVector3& cameraPosition,
                           float terrainDistance, TerrainRenderList& list)
{
    // Leaving here keeps both the records and the list's camera position as they were.
    const DXTerrain* geometry = SharedTerrainGeometry();
    if (geometry == nullptr || geometry->levelOffsets.empty() || !frustum.IntersectsBox(sector.GetBounds()))
        return;
    // Reserving the largest size reached so far avoids repeated growth while records are appended.
    if (list.records.capacity() < TerrainRecordHighWater())
        list.records.reserve(TerrainRecordHighWater());
    const Collector collector{sector, *geometry, frustum, cameraPosition, terrainDistance, list};
    std::vector<int32_t> visible;
    collector.FindVisiblePatches(0, 0, sector.CellsPerSide(), visible);
    const int32_t p = TerrainPatchCells;
    for (int32_t index : visible) {
        const TerrainPatch& patch = sector.patches[static_cast<size_t>(index)];
        if (!patch.blendTile)
            continue;
        const int32_t column = index % sector.PatchesPerSide(), row = index / sector.PatchesPerSide();
        // Each patch draws with the same index lists, so its root tile starts at offset 0.
        collector.CollectTileRecords(index, patch, *patch.blendTile, 0, p * column, p * row, p);
    }
    TerrainRecordHighWater() = std::max(TerrainRecordHighWater(), list.records.size());
    list.cameraPosition = cameraPosition;
}

void ComputeTerrainPatchSortKeys(TerrainRenderList& list)
{
    // Three surfaces give key 7 at distance 50 and key 6 at distance 90. Keys must be set before
    // the sort, which compares them first.
    for (TerrainPatchRecord& r : list.records)
        r.sortKey = r.SurfaceCount() * 2 + (r.distance < TerrainDetailDistance ? 1 : 0);
    std::sort(list.records.begin(), list.records.end(), RecordBefore);
}

void SortTerrainPatches(TerrainRenderList& list)
{
    // With equal keys the order falls to sector, patch and distance, whatever the surface counts
    // are.
    for (TerrainPatchRecord& r : list.records)
        r.sortKey = 0;
    std::sort(list.records.begin(), list.records.end(), RecordBefore);
}

const char* TerrainTechniqueName(int32_t index)
{
    static const char* const names[] = {"Wireframe", "Textured", "Geometry", "Depth", "ShadowGenerate", "Snow"};
    if (index < 0 || index > 5)
        throw std::runtime_error("invalid terrain technique");
    return names[index];
}

int32_t TerrainRecordVariant(int32_t technique, const TerrainPatchRecord& record)
{
    // Techniques other than "Textured" share variant 1, which is one surface without detail.
    if (technique != 1)
        return 1;
    // A record without surfaces counts as one, since 0 would give a negative variant.
    const int32_t n = std::max(record.SurfaceCount(), 1);
    return TerrainEffectVariant(n, record.distance < TerrainDetailDistance);
}

TerrainWaterMasks TerrainWaterSurfaceMasks(const std::array<uint8_t, 9>& surfaces)
{
    TerrainWaterMasks m{};
    int32_t p = -1;
    // The search ends at the first unused entry, so a 100 behind it is ignored.
    for (int32_t i = 0; i < 9 && surfaces[static_cast<size_t>(i)] != NoTerrainSurface; ++i)
        if (surfaces[static_cast<size_t>(i)] == 100) {
            p = i;
            break;
        }
    // Position 5 sets surface1[1]. Position 8 has no component and leaves every mask at 0, as does
    // a list without water.
    if (p >= 0 && p < 4)
        m.surface0[p] = 1.0f;
    else if (p >= 4 && p < 8)
        m.surface1[p - 4] = 1.0f;
    if (p >= 0 && p < 4)
        for (float& v : m.mask1)
            v = 1.0f;
    return m;
}

void TerrainBlendCoords(const AtlasCell& cell, int32_t x, int32_t z, int32_t column, int32_t row,
                        int32_t textureSize, float out[4])
{
    const float size = static_cast<float>(textureSize);
    // The half texel aims at texel centres. With left 10, x 192, column 1 and size 256 this is
    // (10.5 - 64) / 256; adding the patch-local 64 / 256 gives 10.5 / 256, the centre of the
    // cell's first texel.
    out[0] = (static_cast<float>(cell.left) + 0.5f - static_cast<float>(x - TerrainPatchCells * column)) / size;
    out[1] = (static_cast<float>(cell.top) + 0.5f - static_cast<float>(z - TerrainPatchCells * row)) / size;
    out[2] = 0.0f;
    out[3] = 0.0f;
}
