#include "world/trees/forest_sector.h"

DXArborForestSector* CreateForestSectorFor(DXArborForest*, int32_t) { return nullptr; }

void DeleteForestSector(DXArborForestSector*) {}

void ForestInstancesInVolume(DXArborForestSector*, const YBoundingVolume&, std::vector<YTreeInstance>&) {}
