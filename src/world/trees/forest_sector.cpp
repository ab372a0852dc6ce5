/*
 * Gives the world its forest sectors as opaque pointers. A new sector is attached to its forest
 * first and enters the manager's list only through a later RegisterForestSector call, while
 * lookups turn the runtime's instances into the world's own struct.
 */
#include "world/trees/forest_sector.h"

#include "terrain/trees/forest_manager.h"
#include "terrain/trees/sector_forest.h"

YCriticalSection* ForestLockOf(DXArborForest* forest) { return forest != nullptr ? &forest->lock : nullptr; }

DXArborForestSector* CreateForestSectorFor(DXArborForest* forest, int32_t sectorIndex)
{
    if (forest == nullptr)
        return nullptr;
    auto* forestSector = new DXArborForestSector();
    forestSector->AttachToForest(forest);
    forestSector->sectorIndex = sectorIndex;
    return forestSector;
}

void RegisterForestSector(DXArborForestSector* forestSector)
{
    // A sector that holds no manager is passed over silently, since there is no list to join.
    if (forestSector != nullptr && forestSector->manager != nullptr)
        forestSector->manager->AddSector(forestSector);
}

void DeleteForestSector(DXArborForestSector* forestSector)
{
    // The forest sector leaves its manager's list itself.
    delete forestSector;
}

void ForestInstancesInVolume(DXArborForestSector* forestSector, const YBoundingVolume& volume,
                             std::vector<YTreeInstance>& instances)
{
    if (forestSector == nullptr)
        return;
    // Results are collected in the runtime's type, then appended field by field, so entries
    // already in the caller's vector stay.
    std::vector<Arbor::CInstance> found;
    forestSector->GetInstancesInVolume(volume, found);
    for (const Arbor::CInstance& instance : found)
        instances.push_back({instance.id, instance.species, instance.position, instance.scale});
}
