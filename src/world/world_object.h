// The part of a world object that the collision code reads: its entity
// part, its construction category and its collision mesh sets. The object
// layer derives the full object from it and fills these fields.
#pragma once

#include <cstdint>

#include "data/id_table.h"
#include "world/entity.h"

class YObject : public YEntity {
public:
    // Mesh sets in field order: sets 1, 2, 3, 4, 5, 6, 7.
    static constexpr int32_t MeshSetCount = 7;

    YObject() = default;

    // Index of mesh set n (1 to 7) in the world's collision mesh sets, or -1
    // when absent (and for n out of range).
    int32_t MeshSet(int32_t n) const { return n >= 1 && n <= MeshSetCount ? meshSets[n - 1] : -1; }
    bool HasMeshSet(int32_t n) const { return MeshSet(n) >= 0; }

    // Construction category of the object's class; the pair rules use 3 and
    // 7 to 22.
    int32_t category = 0;
    int32_t meshSets[MeshSetCount] = {-1, -1, -1, -1, -1, -1, -1};

    // Read by the placement and construction checks.
    int32_t ownerId = 0;      // 0 when none
    int32_t pileUnits = 0;    // units a pile object holds
    int32_t pileCapacity = 0; // the most it holds
};

// A sector's object table: object id to object (not owned here).
using YObjectTable = YIdTable<YObject*>;
