/*
 * Ties the world's sectors to the forest's own sector objects, each of which reaches its forest
 * through a pointer. Creation attaches the sector, registration lists it, and deletion undoes
 * both; a lookup copies what the sector finds into the world's struct.
 */
#include "world/trees/forest_sector.h"

#include "terrain/arbor_forest.h"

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
    if (forestSector != nullptr && forestSector->forest != nullptr)
        forestSector->forest->AddSector(forestSector);
}

void DeleteForestSector(DXArborForestSector* forestSector)
{
    if (forestSector == nullptr)
        return;
    // Removal has to come before the delete, or the forest's list would keep a pointer to freed
    // memory. A sector without a forest is just deleted.
    if (forestSector->forest != nullptr)
        forestSector->forest->RemoveSector(forestSector);
    delete forestSector;
}

void ForestInstancesInVolume(DXArborForestSector* forestSector, const YBoundingVolume& volume,
                             std::vector<YTreeInstance>& instances)
{
    if (forestSector == nullptr)
        return;
    // Matches gather in a local vector first because the world's struct is a different type.
    std::vector<DXArborForestSector::Instance> found;
    forestSector->GetInstancesInVolume(volume, found);
    for (const DXArborForestSector::Instance& instance : found)
        instances.push_back({instance.id, instance.species, instance.position, instance.scale});
}
