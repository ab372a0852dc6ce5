// Terrain change maps: the new levels or surfaces of the cells one edit
// touches, collected per sector before they are sent; and TerrainFill, which
// keeps water from running out of an edited area.
//
// Both belong to the thread that runs the edit (the main thread) and live
// for that one edit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class YorvuWorld;

class TerrainChangeMap {
public:
    static constexpr int32_t BucketCount = 16;

    // A sector's values are triples (cell x, cell z, value): the value is a
    // float's bits in level maps and a surface id in surface maps. Cells are
    // always inside their sector (NormalizeCell).
    struct Entry {
        int32_t sectorIndex;
        std::vector<uint32_t> values;
    };

    // The sector's values, a new empty entry appended to its bucket
    // (sectorIndex & 0xF) when missing.
    std::vector<uint32_t>& GetOrAdd(int32_t sectorIndex);
    std::vector<uint32_t>* Find(int32_t sectorIndex);
    const std::vector<uint32_t>* Find(int32_t sectorIndex) const;

    // Carries the cell into its sector, then appends (x, z, value); with
    // replace, the value of the cell's last triple is overwritten instead
    // when there is one. False (nothing recorded) when the sector is outside
    // the world.
    bool Record(int32_t sectorIndex, int32_t cellX, int32_t cellZ, uint32_t value, bool replace);
    bool RecordLevel(int32_t sectorIndex, int32_t cellX, int32_t cellZ, float level, bool replace);

    // The value of the cell's last triple (after NormalizeCell); false when
    // the map holds none.
    bool Lookup(int32_t sectorIndex, int32_t cellX, int32_t cellZ, uint32_t& value) const;
    bool LookupLevel(int32_t sectorIndex, int32_t cellX, int32_t cellZ, float& level) const;

    // Buckets 0 to 15, each bucket's entries in the order added.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const auto& bucket : m_buckets) {
            for (const Entry& entry : bucket)
                visit(entry.sectorIndex, entry.values);
        }
    }

    // Number of triples over all sectors.
    size_t TripleCount() const;

private:
    std::vector<Entry> m_buckets[BucketCount];
};

uint32_t LevelBits(float level);
float LevelFromBits(uint32_t bits);

class TerrainFill {
public:
    TerrainFill(YorvuWorld& world, float radius, float bank);

    // For every cell of the w x d rectangle from (x0, z0) (rows of z, then x)
    // on which water stands above the pending ground: floods the lower
    // neighbours up to radius cells from the rectangle's centre with that
    // water level and raises a bank of ground at the flood's edge. Writes
    // water levels into waterMap and ground levels into groundMap.
    void FillRect(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t w, int32_t d,
                  TerrainChangeMap& groundMap, TerrainChangeMap& waterMap);

    bool changed = false;  // set when a bank was raised
    float radius;
    float bank;

private:
    struct EdgeEntry {
        int32_t sectorIndex;
        int32_t x;
        int32_t z;
        float top;
    };

    void Flood(int32_t sectorIndex, int32_t x, int32_t z, float level, int32_t centreX,
               int32_t centreZ, TerrainChangeMap& groundMap, TerrainChangeMap& waterMap,
               std::vector<EdgeEntry>& edges);
    void RaiseBank(const EdgeEntry& edge, TerrainChangeMap& groundMap);

    YorvuWorld& m_world;
};
