// The server's messages about item-backed objects: an item dropped into the
// world (47), object updates (49, 50) and removals (51), and the
// deactivation that both removals and moves across a sector edge share.
#include "world/server_objects.h"

#include "core/error_reporter.h"
#include "data/records/item_record.h"
#include "entities/objects/object_place_request.h"
#include "world/collision/quadtree.h"
#include "world/placement/placement_checker.h"
#include "world/sectors/sector.h"

#include <algorithm>
#include <optional>

namespace {

void ReportNotPhysical(const YorvuWorld& world, const char* prefix, int32_t classId)
{
    YTextLong text(prefix);
    text.AppendInt(classId);
    text.Append(" is not a valid physical world object.");
    if (world.consoleLine != nullptr)
        world.consoleLine(text);
    ReportWarning(text);
}

// The frame/input lock, taken after the caller's engine lock and before any
// of the world's locks; none without an engine.
void HoldFrameInput(std::optional<YScopedLock>& hold, YCriticalSection* frameInputLock)
{
    if (frameInputLock != nullptr)
        hold.emplace(*frameInputLock);
}

// What a deactivation does in the slot: the selections let go, the object
// is unloaded with its ids, flags and state cleared, its meshes, effect and
// children released, and it leaves its sector's tree and the thrown list.
// The object stays in its table.
void Deactivate(YorvuWorld& world, YObject& object, int32_t slot)
{
    const uint32_t id = object.id;
    if (world.objectServices != nullptr)
        world.objectServices->ClearSelections(object);
    world.ReleaseObjectMesh(object);
    object.flags[YEntity::PlacedFlag] = 0;
    object.flags[2] = 0;
    object.flags[3] = 0;
    object.id = 0;
    object.classId = 0;
    object.placementState = 0;
    world.RemoveObjectEffect(&object);
    DestroyAttachedChildren(world, object);
    Quadtree& tree = world.slotObjects[slot].itemObjectTree;
    if (tree.root != nullptr)
        tree.root->Remove(id);
    std::vector<std::pair<uint32_t, int32_t>>& thrown = world.thrownObjects;
    thrown.erase(std::remove(thrown.begin(), thrown.end(), std::make_pair(id, slot)), thrown.end());
}

}  // namespace

bool YorvuWorld::ServerObjectPlace(const ItemRecord& item, const YPosition& position, float scale)
{
    if (!item.IsPhysical()) {
        ReportNotPhysical(*this, "Object ID: ", item.classId);
        return false;
    }
    std::optional<YScopedLock> input;
    HoldFrameInput(input, frameInputLock);
    YPosition place = position;
    place.y = GetTerrainHeight(place);
    int32_t targetId = 0;
    uint8_t flag = 0;
    int32_t amount = 0;
    int32_t overflow = 0;
    PlacementChecker(this).CheckObject(item, place, targetId, flag, amount, overflow, true);
    NormalizeLocal(place.sector, place.x, place.z);
    const uint32_t id = static_cast<uint32_t>(item.itemId);
    if (!MoveObject(id, place.sector, YVector3(place.x, place.y, place.z),
                    YVector3(place.pitch, place.yaw, place.roll))) {
        if (!UpdateObject(item, place, scale, 0, 0, false))
            return false;
        if (objectServices != nullptr)
            objectServices->SortSectorObjectLists();
    }
    SendObjectPlace(socket, id, static_cast<uint32_t>(item.classId), place);
    return true;
}

bool YorvuWorld::ServerObjectUpdate(const ItemRecord& item, const YPosition& position, float scale,
                                    int32_t placementState, int32_t effectId)
{
    if (!item.IsPhysical()) {
        ReportNotPhysical(*this, "Object: ", item.classId);
        return false;
    }
    std::optional<YScopedLock> input;
    HoldFrameInput(input, frameInputLock);
    return UpdateObject(item, position, scale, placementState, effectId, true);
}

bool YorvuWorld::DeactivateObject(YObject& object, int32_t slot)
{
    if (!object.IsLoaded())
        return false;
    // The owner's lights are free for the next owner; the object's next
    // update (in its new sector) sets them again.
    for (EntityLight& light : lights) {
        if (light.owner == object.id && light.on) {
            light.on = false;
            lightsChanged = true;
        }
    }
    Deactivate(*this, object, slot);
    return true;
}

bool YorvuWorld::RemoveWorldObject(uint32_t id)
{
    std::optional<YScopedLock> input;
    HoldFrameInput(input, frameInputLock);
    if (objectServices != nullptr)
        objectServices->CloseObjectPanels(id);
    for (EntityLight& light : lights) {
        if (light.owner != id)
            continue;
        light.Set(id, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        lightsChanged = true;
    }
    bool removed = false;
    ForEachGridSector([&](YorvuSector&, int32_t k) {
        YObject* const* entry = slotObjects[k].itemObjects.Find(static_cast<int32_t>(id));
        if (entry != nullptr && *entry != nullptr && (*entry)->IsLoaded() && (*entry)->id == id) {
            Deactivate(*this, **entry, k);
            removed = true;
        }
        return true;
    });
    return removed;
}
