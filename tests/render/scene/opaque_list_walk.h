// The walk of the opaque lists as the object pass makes it, without its
// draws, for the CPU benchmarks of the scene.
#pragma once

#include "world/world.h"
#include "world/world_object.h"

#include <cstdint>

// The static opaque entries of the grid sectors in view whose object has a
// mesh set at its first level of detail.
inline uint64_t WalkOpaqueLists(YorvuWorld& world)
{
    uint64_t drawn = 0;
    world.ForEachGridSector([&](YorvuSector&, int32_t slot) {
        YSectorObjects& objects = world.slotObjects[slot];
        if (objects.draw.inView == 0)
            return true;
        for (const DrawListEntry& entry : objects.draw.staticOpaque) {
            YObject* const* found = objects.sectorObjects.Find(static_cast<int32_t>(entry.id));
            if (found != nullptr && *found != nullptr && world.ObjectMeshSetAt((*found)->lodMeshSets[0]) != nullptr)
                ++drawn;
        }
        return true;
    });
    return drawn;
}
