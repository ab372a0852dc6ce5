/*
 * Ties the grass to terrain editing through a callback that turns a changed rectangle of cells
 * into a box in world units.
 */
#include "world/terrain/grass_services.h"

#include "terrain/grass/sector_grass.h"
#include "world/world.h"

void ConnectGrassServices(YorvuWorld& world)
{
    // The callback holds the world by reference, so the world must outlive it.
    world.terrainEdit.invalidateGrass = [&world](int32_t sectorIndex, int32_t x, int32_t z, int32_t width,
                                                 int32_t depth) {
        if (world.grass == nullptr)
            return;
        const float cell = static_cast<float>(world.cellSize);
        YBoundingVolume box;
        box.minimum = YVector3(static_cast<float>(x) * cell, 0.0f, static_cast<float>(z) * cell);
        box.maximum = YVector3(static_cast<float>(x + width) * cell, 0.0f, static_cast<float>(z + depth) * cell);
        world.grass->InvalidateArea(sectorIndex, box);
    };
}
