// Terrain change maps and the water fill of an edited area.
#include "world/terrain/terrain_change_map.h"

#include "world/position.h"
#include "world/world.h"

#include <cmath>
#include <cstring>

// Copies the bits unchanged rather than converting the number, so a level can share the uint32_t
// triples with surface ids: 1.0f becomes 0x3F800000.
uint32_t LevelBits(float level)
{
    uint32_t bits;
    std::memcpy(&bits, &level, sizeof(bits));
    return bits;
}

float LevelFromBits(uint32_t bits)
{
    float level;
    std::memcpy(&level, &bits, sizeof(level));
    return level;
}

// Sectors whose low four bits agree share a bucket: 21 and 37 both land in bucket 5. Adding an
// entry may move the others in its bucket, so a reference from here or from Find must not be kept
// across a later GetOrAdd for another sector.
std::vector<uint32_t>& TerrainChangeMap::GetOrAdd(int32_t sectorIndex)
{
    if (std::vector<uint32_t>* values = Find(sectorIndex))
        return *values;
    std::vector<Entry>& bucket = m_buckets[sectorIndex & 0xF];
    bucket.push_back(Entry{sectorIndex, {}});
    return bucket.back().values;
}

std::vector<uint32_t>* TerrainChangeMap::Find(int32_t sectorIndex)
{
    for (Entry& entry : m_buckets[sectorIndex & 0xF]) {
        if (entry.sectorIndex == sectorIndex)
            return &entry.values;
    }
    return nullptr;
}

const std::vector<uint32_t>* TerrainChangeMap::Find(int32_t sectorIndex) const
{
    // The cast only reuses the search; the other overload changes nothing, and the result is const
    // again on return.
    return const_cast<TerrainChangeMap*>(this)->Find(sectorIndex);
}

namespace {

// Index of the cell's last triple in values, or -1.
ptrdiff_t LastTripleOf(const std::vector<uint32_t>& values, int32_t cellX, int32_t cellZ)
{
    // Searches from the end so that the newest triple of a repeated cell wins. With 9 values,
    // offsets 6, 3 and 0 are tried; an empty list skips the loop and gives -1.
    for (size_t i = values.size() / 3; i-- > 0;) {
        if (values[i * 3] == static_cast<uint32_t>(cellX) &&
            values[i * 3 + 1] == static_cast<uint32_t>(cellZ))
            return static_cast<ptrdiff_t>(i * 3);
    }
    return -1;
}

} // namespace

bool TerrainChangeMap::Record(int32_t sectorIndex, int32_t cellX, int32_t cellZ, uint32_t value,
                              bool replace)
{
    if (!NormalizeCell(sectorIndex, cellX, cellZ))
        return false;
    std::vector<uint32_t>& values = GetOrAdd(sectorIndex);
    // Without replace a cell may gather several triples. Lookup then returns the last one.
    if (replace) {
        const ptrdiff_t at = LastTripleOf(values, cellX, cellZ);
        if (at >= 0) {
            values[static_cast<size_t>(at) + 2] = value;
            return true;
        }
    }
    values.push_back(static_cast<uint32_t>(cellX));
    values.push_back(static_cast<uint32_t>(cellZ));
    values.push_back(value);
    return true;
}

bool TerrainChangeMap::RecordLevel(int32_t sectorIndex, int32_t cellX, int32_t cellZ,
                                   float level, bool replace)
{
    return Record(sectorIndex, cellX, cellZ, LevelBits(level), replace);
}

bool TerrainChangeMap::Lookup(int32_t sectorIndex, int32_t cellX, int32_t cellZ,
                              uint32_t& value) const
{
    if (!NormalizeCell(sectorIndex, cellX, cellZ))
        return false;
    const std::vector<uint32_t>* values = Find(sectorIndex);
    if (values == nullptr)
        return false;
    const ptrdiff_t at = LastTripleOf(*values, cellX, cellZ);
    if (at < 0)
        return false;
    value = (*values)[static_cast<size_t>(at) + 2];
    return true;
}

// The level is written only on success, so a caller's value survives a miss.
bool TerrainChangeMap::LookupLevel(int32_t sectorIndex, int32_t cellX, int32_t cellZ,
                                   float& level) const
{
    uint32_t bits;
    if (!Lookup(sectorIndex, cellX, cellZ, bits))
        return false;
    level = LevelFromBits(bits);
    return true;
}

size_t TerrainChangeMap::TripleCount() const
{
    size_t count = 0;
    ForEach([&count](int32_t, const std::vector<uint32_t>& values) { count += values.size() / 3; });
    return count;
}

TerrainFill::TerrainFill(YorvuWorld& world, float radius_, float bank_)
    : radius(radius_), bank(bank_), m_world(world)
{
}

void TerrainFill::FillRect(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t w, int32_t d,
                           TerrainChangeMap& groundMap, TerrainChangeMap& waterMap)
{
    // The centre uses whole division: x0 = 10 and w = 7 give 13. The flood radius is measured from
    // this point, not from the cell that started the flood.
    const int32_t centreX = x0 + w / 2;
    const int32_t centreZ = z0 + d / 2;
    for (int32_t z = z0; z < z0 + d; ++z) {
        for (int32_t x = x0; x < x0 + w; ++x) {
            // Both reads look in the maps before the world, so each cell sees the levels and banks
            // that earlier cells of the rectangle have already recorded.
            const float g = m_world.GetPendingGround(sectorIndex, x, z, &groundMap);
            const float l = m_world.GetPendingWater(sectorIndex, x, z, &waterMap);
            if (!(g < l))
                continue;
            std::vector<EdgeEntry> edges;
            // Banks are raised only after the flood has ended, so the spread is judged on ground
            // without its own banks.
            Flood(sectorIndex, x, z, l, centreX, centreZ, groundMap, waterMap, edges);
            for (const EdgeEntry& edge : edges)
                RaiseBank(edge, groundMap);
        }
    }
}

// The depth-first spread from (x, z): each neighbour in turn is filled, and a
// filled neighbour spreads before the next neighbour is visited. An explicit
// stack keeps that order without deep recursion.
void TerrainFill::Flood(int32_t sectorIndex, int32_t x, int32_t z, float level, int32_t centreX,
                        int32_t centreZ, TerrainChangeMap& groundMap, TerrainChangeMap& waterMap,
                        std::vector<EdgeEntry>& edges)
{
    static const int32_t kNeighbours[8][2] = {{0, -1}, {0, 1},  {-1, 0}, {1, 0},
                                              {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    struct Frame {
        int32_t x;
        int32_t z;
        int32_t next;
    };
    const float radiusSquared = radius * radius;
    std::vector<Frame> stack{{x, z, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == 8) {
            stack.pop_back();
            continue;
        }
        const int32_t cx = top.x + kNeighbours[top.next][0];
        const int32_t cz = top.z + kNeighbours[top.next][1];
        // Advanced before any push: the push may reallocate the stack and leave top dangling, and
        // the parent must resume at its next neighbour.
        ++top.next;

        const float w = m_world.GetPendingWater(sectorIndex, cx, cz, &waterMap);
        // A cell already at this level needs nothing. Since filled cells read their new level back
        // from waterMap, this also stops the spread from returning to them.
        if (std::fabs(w - level) < 0.001f)
            continue;
        const float g = m_world.GetPendingGround(sectorIndex, cx, cz, &groundMap);
        // The neighbour is dry. With level 100 and ground 101 the water is recorded beneath the
        // ground and spreads no further; with ground 98 the cell floods, or becomes an edge if it
        // lies at or beyond the radius.
        if (g > w) {
            if (level <= g) {
                waterMap.RecordLevel(sectorIndex, cx, cz, level, true);
                continue;
            }
            const float dz = static_cast<float>(cz - centreZ);
            const float dx = static_cast<float>(cx - centreX);
            if (dz * dz + dx * dx >= radiusSquared) {
                edges.push_back(EdgeEntry{sectorIndex, cx, cz, level + bank});
                continue;
            }
            waterMap.RecordLevel(sectorIndex, cx, cz, level, true);
            stack.push_back(Frame{cx, cz, 0});
        } else {
            // The neighbour holds water at another level, so the bank must top the higher of the
            // two: levels 100 and 104 with a bank of 1.5 give 105.5. Edge cells aren't recorded as
            // filled, so the same one can be listed again from another side.
            edges.push_back(EdgeEntry{sectorIndex, cx, cz, (w > level ? w : level) + bank});
        }
    }
}

void TerrainFill::RaiseBank(const EdgeEntry& edge, TerrainChangeMap& groundMap)
{
    changed = true;
    for (int32_t dx = -5; dx <= 5; ++dx) {
        for (int32_t dz = -5; dz <= 5; ++dz) {
            const float target = edge.top - static_cast<float>(dz * dz + dx * dx) * 0.5f;
            const int32_t x = edge.x + dx, z = edge.z + dz;
            if (m_world.GetPendingGround(edge.sectorIndex, x, z, &groundMap) < target)
                groundMap.RecordLevel(edge.sectorIndex, x, z, target, true);
        }
    }
}
