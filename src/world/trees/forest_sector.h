// The world's side of the tree runtime's sector forests
// (terrain/trees/sector_forest.h): making, listing and deleting them, and
// the tree lookups of the world's own queries.
#pragma once

#include "core/critical_section.h"
#include "core/math/bounding_volume.h"
#include "core/math/vector3.h"

#include <cstdint>
#include <vector>

class DXArborForest;
class DXArborForestSector;

// The forest manager's lock: null without a forest (and natively). It comes
// before the world's locks (world.h): registering, unregistering and tree
// changes take it first.
YCriticalSection* ForestLockOf(DXArborForest* forest);

// Holds the forest manager's lock for a scope; nothing without a forest.
class YForestHold {
public:
    explicit YForestHold(DXArborForest* forest) : m_lock(ForestLockOf(forest))
    {
        if (m_lock != nullptr)
            m_lock->Enter();
    }
    ~YForestHold()
    {
        if (m_lock != nullptr)
            m_lock->Leave();
    }
    YForestHold(const YForestHold&) = delete;
    YForestHold& operator=(const YForestHold&) = delete;

private:
    YCriticalSection* m_lock;
};

// A new, empty forest sector for the world sector, attached to the forest
// but not yet in its list of sector forests; null without a forest.
DXArborForestSector* CreateForestSectorFor(DXArborForest* forest, int32_t sectorIndex);
// Adds the forest sector to its forest's list (under the forest's lock);
// null is ignored.
void RegisterForestSector(DXArborForestSector* forestSector);
// Takes the forest sector out of its forest's list (under the forest's
// lock) and deletes it; null is ignored.
void DeleteForestSector(DXArborForestSector* forestSector);

// One tree instance as a lookup sees it.
struct YTreeInstance {
    int32_t id = 0;
    int32_t species = 0;  // the tree model's species
    YVector3 position;    // in the sector's frame
    float scale = 1.0f;
};

// Appends the forest sector's tree instances whose trunk circle overlaps
// the volume's box (in x and z); null gives none.
void ForestInstancesInVolume(DXArborForestSector* forestSector, const YBoundingVolume& volume,
                             std::vector<YTreeInstance>& instances);

class YorvuWorld;
// Binds the world's tree hooks (the tree messages' additions, batches and
// removals, and the pick and collide queries) to the forest sectors of its
// grid. The world's initialisation calls it when it has made its forest.
void ConnectForestServices(YorvuWorld& world);
