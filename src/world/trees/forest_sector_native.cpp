/*
 * Serves a build without forests: creation and the lock give null, and lookups leave the caller's
 * vector as it was.
 */
#include "world/trees/forest_sector.h"

YCriticalSection* ForestLockOf(DXArborForest*) { return nullptr; }

DXArborForestSector* CreateForestSectorFor(DXArborForest*, int32_t) { return nullptr; }

void RegisterForestSector(DXArborForestSector*) {}

void DeleteForestSector(DXArborForestSector*) {}

void ForestInstancesInVolume(DXArborForestSector*, const YBoundingVolume&, std::vector<YTreeInstance>&) {}
