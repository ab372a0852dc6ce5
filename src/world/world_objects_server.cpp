// The world objects, lights and effects of the server's messages: sector
// objects (message 45 and 46), item-backed objects (47, 49, 50 and 51), entity
// lights (53) and effects (54), and the falling tree of a felled one.
#include "world/world.h"

#include "core/byte_reader.h"
#include "core/error_reporter.h"
#include "entities/objects/sector_object_record.h"
#include "data/item_record.h"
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

struct YorvuWorld::ServerObjects {
    using Store = std::unordered_map<uint32_t, std::unique_ptr<YObject>>;

    Store sectorObjects;
    Store itemObjects;
    std::map<uint32_t, int32_t> effects;
    // The grid's sector indexes when the store was last pruned.
    int32_t grid[GridSlotCount] = {};
    bool gridKnown = false;
};

YorvuWorld::ServerObjectsOwner::ServerObjectsOwner() : objects(new ServerObjects()) {}

YorvuWorld::ServerObjectsOwner::~ServerObjectsOwner() { delete objects; }

namespace {

using Store = YorvuWorld::ServerObjects::Store;

// The slot's tree over its sector square, built at the first use: leaves
// of an eighth of the side.
Quadtree& TreeOf(YSectorObjects& objects, bool itemObjects, int32_t cellsPerSector)
{
    Quadtree& tree = itemObjects ? objects.itemObjectTree : objects.sectorObjectTree;
    if (tree.root == nullptr) {
        const float side = static_cast<float>(cellsPerSector);
        tree.Create(side / 2.0f, side / 2.0f, side / 2.0f, side / 8.0f);
    }
    return tree;
}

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

// Local volume 0 from the class's render meshes, collision set 1 from its
// collision meshes; without meshes the object is its own point. The other
// local volumes are copies of volume 0.
void SetObjectVolumes(const YorvuWorld& world, YObject& object)
{
    std::vector<const YMesh*> meshes;
    YBoundingVolume render;
    if (world.FindClassMeshes(static_cast<int32_t>(object.classId), YClassMeshKind::Render, meshes)) {
        for (const YMesh* mesh : meshes)
            render.Merge(mesh->bounds);
    }
    if (render.minimum.x > render.maximum.x)
        render.SetFromPoints(YVector3(0.0f, 0.0f, 0.0f), YVector3(0.0f, 0.0f, 0.0f));
    for (int32_t local = 0; local < YEntity::VolumeCount; local += 2)
        object.volumes[local] = render;
    meshes.clear();
    if (world.FindClassMeshes(static_cast<int32_t>(object.classId), YClassMeshKind::Collision, meshes) &&
        !meshes.empty()) {
        YBoundingVolume collision;
        for (const YMesh* mesh : meshes)
            collision.Merge(mesh->bounds);
        object.volumes[2] = collision;
    }
    object.UpdateTransform(true);
}

// Sector and item objects of the grid slot's table.
YObjectTable& TableOf(YSectorObjects& objects, bool itemObjects)
{
    return itemObjects ? objects.itemObjects : objects.sectorObjects;
}

YTextLong NotPhysicalText(const char* prefix, int32_t classId)
{
    YTextLong text(prefix);
    text.AppendInt(classId);
    text.Append(" is not a valid physical world object.");
    return text;
}

}  // namespace

YObject* YorvuWorld::FindServerObject(uint32_t objectId, bool itemObject, int32_t* slot)
{
    YObject* found = nullptr;
    ForEachGridSector([&](YorvuSector&, int32_t k) {
        YObject* const* entry = TableOf(slotObjects[k], itemObject).Find(static_cast<int32_t>(objectId));
        if (entry == nullptr || *entry == nullptr)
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

int32_t YorvuWorld::EntityEffect(uint32_t entityId) const
{
    const auto found = serverObjects.objects->effects.find(entityId);
    return found != serverObjects.objects->effects.end() ? found->second : 0;
}

namespace {

// Frees the objects of sectors that have left the grid: their slot tables
// and trees went with them, so nothing refers to these objects any more.
// Runs when the grid's sector indexes changed since the last time.
void PruneLeftSectors(YorvuWorld& world, YorvuWorld::ServerObjects& state)
{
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
    for (Store* store : {&state.sectorObjects, &state.itemObjects}) {
        for (auto it = store->begin(); it != store->end();) {
            if (inGrid(it->second->sector)) {
                ++it;
            } else {
                world.ReleaseObjectMesh(*it->second);
                it = store->erase(it);
            }
        }
    }
}

// Files the object under its id in the grid slot holding its sector: a new
// or moved object goes into the slot's table and its sector's tree (an
// object of category 18 in the item tree with its world volume 5). An
// object met in another slot first leaves that slot. False when the sector
// is not in the grid.
bool FileObject(YorvuWorld& world, YObject& object, bool itemObject)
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
        YObject** entry = TableOf(world.slotObjects[k], itemObject).Find(static_cast<int32_t>(id));
        if (entry != nullptr && *entry == &object) {
            *entry = nullptr;
            RemoveFromTree(world.slotObjects[k], itemObject, id);
            if (!itemObject)
                RemoveFromIdList(world.slotObjects[k], id);
        }
    }
    if (target < 0)
        return false;
    YorvuSector& sector = *world.sectors[target];
    YSectorAccess access(sector, target);
    YObject*& entry = TableOf(world.slotObjects[target], itemObject).FindOrInsert(static_cast<int32_t>(id));
    if (!itemObject && entry != &object) {
        std::vector<int32_t>& ids = world.slotObjects[target].sectorObjectIds;
        object.listIndex = static_cast<int32_t>(ids.size());
        ids.push_back(static_cast<int32_t>(id));
    }
    entry = &object;
    Quadtree& tree = TreeOf(world.slotObjects[target], itemObject, world.cellsPerSector);
    if (tree.root != nullptr) {
        tree.root->Remove(id);
        const YBoundingVolume& box = itemObject && object.category == 18 ? object.volumes[5] : object.volumes[1];
        tree.root->Insert(id, box);
    }
    sector.objectBounds.Merge(object.volumes[1]);
    return true;
}

// Takes the object out of every slot table and sector tree that holds it,
// then frees it. False when the store does not hold the id.
bool DropObject(YorvuWorld& world, YorvuWorld::ServerObjects& state, uint32_t id, bool itemObject)
{
    Store& store = itemObject ? state.itemObjects : state.sectorObjects;
    const auto found = store.find(id);
    if (found == store.end())
        return false;
    const YObject* object = found->second.get();
    bool filed = false;
    world.ForEachGridSector([&](YorvuSector&, int32_t k) {
        YObject** entry = TableOf(world.slotObjects[k], itemObject).Find(static_cast<int32_t>(id));
        if (entry != nullptr && *entry == object) {
            *entry = nullptr;
            filed = true;
            RemoveFromTree(world.slotObjects[k], itemObject, id);
            if (!itemObject)
                RemoveFromIdList(world.slotObjects[k], id);
        }
        return true;
    });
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
    PruneLeftSectors(*this, state);
    // A record for a sector not in the grid is dropped before any mesh is
    // loaded for it.
    if (FindGridSlot(sectorIndex) < 0)
        return false;
    // A second record of an id replaces the first: one table entry, the old
    // mesh references dropped.
    DropObject(*this, state, record.id, false);
    std::unique_ptr<YObject>& owned = state.sectorObjects[record.id];
    owned = std::make_unique<YObject>();
    YObject& object = *owned;
    BuildSectorObject(object, sectorIndex, record);
    if (!FileObject(*this, object, false)) {
        state.sectorObjects.erase(record.id);
        return false;
    }
    AddObjectMeshReferences(object);
    return true;
}

bool YorvuWorld::ServerObjectRemove(uint32_t objectId)
{
    return DropObject(*this, *serverObjects.objects, objectId, false);
}

namespace {

// Creates or moves the item-backed object of the item; false when the
// position's sector is not in the grid.
bool PlaceItemObject(YorvuWorld& world, const ItemRecord& item, const YPosition& position, float scale)
{
    YorvuWorld::ServerObjects& state = *world.serverObjects.objects;
    PruneLeftSectors(world, state);
    const uint32_t id = static_cast<uint32_t>(item.itemId);
    std::unique_ptr<YObject>& owned = state.itemObjects[id];
    if (owned == nullptr)
        owned = std::make_unique<YObject>();
    YObject& object = *owned;
    static_cast<YPosition&>(object) = position;
    object.id = id;
    object.classId = static_cast<uint32_t>(item.classId);
    object.scale = scale;
    object.flags[YEntity::PlacedFlag] = 1;
    std::memcpy(object.displayName, item.name, sizeof(object.displayName));
    object.displayName[sizeof(object.displayName) - 1] = '\0';
    object.category = world.classCategory != nullptr ? world.classCategory(item.classId) : 0;
    SetObjectVolumes(world, object);
    if (!FileObject(world, object, true)) {
        state.itemObjects.erase(id);
        return false;
    }
    return true;
}

// The item's second flag byte marks an object with a physical form.
bool IsPhysical(const ItemRecord& item) { return item.flags[1] != 0; }

}  // namespace

bool YorvuWorld::ServerObjectUpdate(const ItemRecord& item, const YPosition& position, float scale)
{
    if (!IsPhysical(item)) {
        const YTextLong text = NotPhysicalText("Object ID: ", item.classId);
        if (consoleLine != nullptr)
            consoleLine(text);
        ReportWarning(text);
        return false;
    }
    return PlaceItemObject(*this, item, position, scale);
}

bool YorvuWorld::ServerObjectPlace(const ItemRecord& item, const YPosition& position, float scale, int32_t,
                                   int32_t)
{
    if (!IsPhysical(item)) {
        const YTextLong text = NotPhysicalText("Object: ", item.classId);
        if (consoleLine != nullptr)
            consoleLine(text);
        ReportWarning(text);
        return false;
    }
    return PlaceItemObject(*this, item, position, scale);
}

bool YorvuWorld::StartFallingTree(uint32_t objectId, int32_t value)
{
    if (value != 1)
        return false;
    motionControllers.push_back(new YorvuFallingTreeController(objectId, this));
    return true;
}

bool YorvuWorld::ServerObjectDelete(uint32_t objectId)
{
    for (EntityLight& light : lights) {
        if (light.ownerId == objectId && light.on) {
            light = EntityLight();
            lightsChanged = true;
        }
    }
    serverObjects.objects->effects.erase(objectId);
    return DropObject(*this, *serverObjects.objects, objectId, true);
}

bool YorvuWorld::SetEntityLight(uint32_t entityId, uint8_t characterBound, const float colour[4], float range, float fade)
{
    lightsChanged = true;
    EntityLight* target = nullptr;
    for (EntityLight& light : lights) {
        if (light.ownerId == entityId) {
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
    // A range of 0 or less only switches the record off: its owner, colour
    // and range stay for a later setting.
    if (!(range > 0.0f)) {
        target->on = false;
        return true;
    }
    // Lights carried by the local player or a world character shine
    // stronger, so that they hold up in daylight.
    float intensity = 1.0f;
    if (characterBound != 0) {
        bool character = player != nullptr && player->id == entityId;
        for (size_t i = 0; !character && i < characters.size(); ++i)
            character = characters[i]->id == entityId;
        if (character)
            intensity = 2.5f;
    }
    target->ownerId = entityId;
    target->characterBound = characterBound;
    target->intensity = intensity;
    std::memcpy(target->colour, colour, sizeof(target->colour));
    target->range = range;
    target->fade = fade;
    target->on = true;
    return true;
}

bool YorvuWorld::SetCharacterEffect(uint32_t entityId, int32_t effect, uint8_t, int32_t)
{
    if (effect == 0)
        serverObjects.objects->effects.erase(entityId);
    else
        serverObjects.objects->effects[entityId] = effect;
    return true;
}
