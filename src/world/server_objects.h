// The objects the world's message handlers own, shared by the sector-object
// code (world_objects_server.cpp) and the item-backed objects
// (entities/objects/world_object_updates.cpp, object_state_messages.cpp).
// Under the engine lock.
#pragma once

#include "world/world.h"
#include "world/world_object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

struct YorvuWorld::ServerObjects {
    using Store = std::unordered_map<uint32_t, std::unique_ptr<YObject>>;
    // Item-backed objects belong to the table of the sector that made them:
    // one per sector and id, kept (unloaded) after a deactivation until the
    // sector leaves the grid.
    using SectorStore = std::unordered_map<uint64_t, std::unique_ptr<YObject>>;

    static uint64_t Key(int32_t sectorIndex, uint32_t id)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(sectorIndex)) << 32) | id;
    }
    static int32_t SectorOfKey(uint64_t key) { return static_cast<int32_t>(static_cast<uint32_t>(key >> 32)); }

    Store sectorObjects;
    SectorStore itemObjects;
    // The grid's sector indexes when the stores were last pruned.
    int32_t grid[GridSlotCount] = {};
    bool gridKnown = false;
};

// The slot's tree of item-backed or sector objects over its sector square,
// built at the first use. The caller holds the slot's sector lock.
Quadtree& SlotObjectTree(YSectorObjects& objects, bool itemObjects, int32_t cellsPerSector);
// Frees the objects of sectors that have left the grid since the last call
// (their slot tables went with them). Takes the read hold.
void PruneLeftSectors(YorvuWorld& world);
// Destroys the object's attached children (each letting go of its mesh
// references) and empties the list.
void DestroyAttachedChildren(YorvuWorld& world, YObject& object);
