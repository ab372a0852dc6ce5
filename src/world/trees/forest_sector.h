// The platform edge of a sector's tree forest: the terrain layer's forest
// sector on Windows; the native build has no forest.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/vector3.h"

#include <cstdint>
#include <vector>

class DXArborForest;
class DXArborForestSector;

// A new, empty forest sector for the world sector, attached to the forest
// and registered with it; null without a forest.
DXArborForestSector* CreateForestSectorFor(DXArborForest* forest, int32_t sectorIndex);
// Unregisters the forest sector from its forest and deletes it; null is
// ignored.
void DeleteForestSector(DXArborForestSector* forestSector);

// One tree instance as a lookup sees it.
struct YTreeInstance {
    int32_t id = 0;
    int32_t species = 0;  // the tree model's species
    YVector3 position;    // in the sector's frame
    float scale = 1.0f;
};

// Appends the forest sector's tree instances in the cells that the volume
// overlaps; null (or the native build) gives none.
void ForestInstancesInVolume(DXArborForestSector* forestSector, const YBoundingVolume& volume,
                             std::vector<YTreeInstance>& instances);
