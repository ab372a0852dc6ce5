// The world objects, lights and effects of the server's messages: sector
// objects (message 45 and 46), entity lights (53) and effects (54), and the
// falling tree of a felled one. Item-backed objects are in entities/objects/.
#include "world/server_objects.h"

#include "core/byte_reader.h"
#include "core/error_reporter.h"
#include "entities/objects/sector_object_record.h"
#include "data/records/item_record.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "world/collision/collision_mesh.h"
#include "world/trees/falling_tree.h"
#include "world/collision/quadtree.h"
#include "world/read_write_lock.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

YorvuWorld::ServerObjectsOwner::ServerObjectsOwner() : objects(new ServerObjects()) {}

YorvuWorld::ServerObjectsOwner::~ServerObjectsOwner() { delete objects; }

namespace {

using Store = YorvuWorld::ServerObjects::Store;

// Takes the id out of the slot's tree, when it has one.
void RemoveFromTree(YSectorObjects& objects, bool itemObjects, uint32_t id)
{
    Quadtree& tree = itemObjects ? objects.itemObjectTree : objects.sectorObjectTree;
    if (tree.root != nullptr)
        tree.root->Remove(id);
}

// Takes the id out of the slot's list of sector object ids.
void RemoveFromIdList(YSectorObjects& objects, uint32_t id)
{
    std::vector<int32_t>& ids = objects.sectorObjectIds;
    ids.erase(std::remove(ids.begin(), ids.end(), static_cast<int32_t>(id)), ids.end());
}

// Sector and item objects of the grid slot's table.
YObjectTable& TableOf(YSectorObjects& objects, bool itemObjects)
{
    return itemObjects ? objects.itemObjects : objects.sectorObjects;
}

}  // namespace

Quadtree& SlotObjectTree(YSectorObjects& objects, bool itemObjects, int32_t cellsPerSector)
{
    Quadtree& tree = itemObjects ? objects.itemObjectTree : objects.sectorObjectTree;
    if (tree.root == nullptr) {
        const float side = static_cast<float>(cellsPerSector);
        const float leafHalfSize = itemObjects ? side / 8.0f : SectorObjectTreeLeafHalfSize(side);
        tree.Create(side / 2.0f, side / 2.0f, side / 2.0f, leafHalfSize);
    }
    return tree;
}

YObject* YorvuWorld::FindServerObject(uint32_t objectId, bool itemObject, int32_t* slot)
{
    YObject* found = nullptr;
    ForEachGridSector([&](YorvuSector&, int32_t k) {
        YObject* const* entry = TableOf(slotObjects[k], itemObject).Find(static_cast<int32_t>(objectId));
        if (entry == nullptr || *entry == nullptr || !(*entry)->IsLoaded())
            return true;
        found = *entry;
        if (slot != nullptr)
            *slot = k;
        return false;
    });
    return found;
}

const Quadtree* YorvuWorld::ObjectTree(int32_t sectorIndex, bool itemObjects) const
{
    const int32_t slot = FindGridSlot(sectorIndex);
    if (slot < 0)
        return nullptr;
    const YSectorObjects& objects = slotObjects[slot];
    const Quadtree& tree = itemObjects ? objects.itemObjectTree : objects.sectorObjectTree;
    return tree.root != nullptr ? &tree : nullptr;
}

namespace {

}  // namespace

void PruneLeftSectors(YorvuWorld& world)
{
    YorvuWorld::ServerObjects& state = *world.serverObjects.objects;
    int32_t grid[GridSlotCount];
    bool changed = !state.gridKnown;
    {
        YReadHold read(world.sectorsCS);
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            grid[k] = world.sectors[k] != nullptr ? world.sectors[k]->sectorIndex : -1;
            changed = changed || grid[k] != state.grid[k];
        }
    }
    if (!changed)
        return;
    std::memcpy(state.grid, grid, sizeof(grid));
    state.gridKnown = true;
    auto inGrid = [&grid](int32_t sectorIndex) {
        for (int32_t index : grid) {
            if (index == sectorIndex)
                return true;
        }
        return false;
    };
    for (auto it = state.sectorObjects.begin(); it != state.sectorObjects.end();) {
        if (inGrid(it->second->sector)) {
            ++it;
        } else {
            world.ReleaseObjectMesh(*it->second);
            it = state.sectorObjects.erase(it);
        }
    }
    for (auto it = state.itemObjects.begin(); it != state.itemObjects.end();) {
        if (inGrid(YorvuWorld::ServerObjects::SectorOfKey(it->first))) {
            ++it;
            continue;
        }
        YObject& object = *it->second;
        if (object.IsLoaded())
            world.ReleaseObjectMesh(object);
        for (YObject* child : object.attached)
            world.ReleaseObjectMesh(*child);
        it = state.itemObjects.erase(it);
    }
}

namespace {

// Files the sector object under its id in the grid slot holding its sector:
// a new or moved object goes into the slot's table, id list and tree. An
// object met in another slot first leaves that slot. False when the sector
// is not in the grid.
bool FileObject(YorvuWorld& world, YObject& object)
{
    const uint32_t id = object.id;
    YReadHold read(world.sectorsCS);
    int32_t target = -1;
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        YorvuSector* sector = world.sectors[k];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, k);
        if (sector->sectorIndex == object.sector) {
            target = k;
            continue;
        }
        YObject** entry = world.slotObjects[k].sectorObjects.Find(static_cast<int32_t>(id));
        if (entry != nullptr && *entry == &object) {
            *entry = nullptr;
            RemoveFromTree(world.slotObjects[k], false, id);
            RemoveFromIdList(world.slotObjects[k], id);
        }
    }
    if (target < 0)
        return false;
    YorvuSector& sector = *world.sectors[target];
    YSectorAccess access(sector, target);
    YObject*& entry = world.slotObjects[target].sectorObjects.FindOrInsert(static_cast<int32_t>(id));
    if (entry != &object) {
        std::vector<int32_t>& ids = world.slotObjects[target].sectorObjectIds;
        object.listIndex = static_cast<int32_t>(ids.size());
        ids.push_back(static_cast<int32_t>(id));
    }
    entry = &object;
    Quadtree& tree = SlotObjectTree(world.slotObjects[target], false, world.cellsPerSector);
    if (tree.root != nullptr) {
        tree.root->Remove(id);
        tree.root->Insert(id, object.volumes[1]);
    }
    sector.objectBounds.Merge(object.volumes[1]);
    return true;
}

// Takes the sector object out of every slot table, id list and tree that
// holds it; the selections that show it let go; then it is freed. False when
// the store does not hold the id.
bool DropObject(YorvuWorld& world, YorvuWorld::ServerObjects& state, uint32_t id)
{
    Store& store = state.sectorObjects;
    const auto found = store.find(id);
    if (found == store.end())
        return false;
    const YObject* object = found->second.get();
    bool filed = false;
    world.ForEachGridSector([&](YorvuSector&, int32_t k) {
        YObject** entry = world.slotObjects[k].sectorObjects.Find(static_cast<int32_t>(id));
        if (entry != nullptr && *entry == object) {
            *entry = nullptr;
            filed = true;
            RemoveFromTree(world.slotObjects[k], false, id);
            RemoveFromIdList(world.slotObjects[k], id);
        }
        return true;
    });
    if (world.objectServices != nullptr)
        world.objectServices->ClearSelections(*object);
    world.ReleaseObjectMesh(*object);
    store.erase(found);
    return filed;
}

}  // namespace

bool YorvuWorld::ServerObjectAdd(int32_t sectorIndex, const uint8_t* entry, size_t size)
{
    SectorObjectRecord record;
    if (!ReadSectorObjectRecord(entry, size, record))
        return false;
    ServerObjects& state = *serverObjects.objects;
    PruneLeftSectors(*this);
    // A record for a sector not in the grid is dropped before any mesh is
    // loaded for it.
    if (FindGridSlot(sectorIndex) < 0)
        return false;
    // A second record of an id replaces the first: one table entry, the old
    // mesh references dropped.
    DropObject(*this, state, record.id);
    std::unique_ptr<YObject>& owned = state.sectorObjects[record.id];
    owned = std::make_unique<YObject>();
    YObject& object = *owned;
    BuildSectorObject(object, sectorIndex, record);
    if (!FileObject(*this, object)) {
        state.sectorObjects.erase(record.id);
        return false;
    }
    AddObjectMeshReferences(object);
    return true;
}

bool YorvuWorld::ServerObjectRemove(uint32_t objectId)
{
    return DropObject(*this, *serverObjects.objects, objectId);
}

bool YorvuWorld::StartFallingTree(uint32_t objectId, int32_t value)
{
    if (value != 1)
        return false;
    motionControllers.push_back(new YorvuFallingTreeController(objectId, this));
    return true;
}

bool YorvuWorld::SetEntityLight(uint32_t entityId, uint8_t characterBound, const float colour[4], float range, float fade)
{
    lightsChanged = true;
    EntityLight* target = nullptr;
    for (EntityLight& light : lights) {
        if (light.owner == entityId) {
            target = &light;
            break;
        }
    }
    for (size_t i = 0; target == nullptr && i < lights.size(); ++i) {
        if (!lights[i].on)
            target = &lights[i];
    }
    if (target == nullptr) {
        if (!(range > 0.0f))
            return true;
        lights.emplace_back();
        target = &lights.back();
    }
    // Lights carried by the local player or a world character shine
    // stronger, so that they hold up in daylight.
    float dayFactor = 1.0f;
    if (characterBound != 0) {
        bool character = player != nullptr && player->id == entityId;
        for (size_t i = 0; !character && i < characters.size(); ++i)
            character = characters[i]->id == entityId;
        if (character)
            dayFactor = 2.5f;
    }
    target->Set(entityId, characterBound, dayFactor, range, colour[0], colour[1], colour[2], colour[3], fade);
    return true;
}

