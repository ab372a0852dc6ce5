// Item-backed world objects: made or updated from the server's item records
// in the sector that holds their position, filled from the record, given
// their attached children or facility sign, moved and read back.
#include "world/server_objects.h"

#include "core/error_reporter.h"
#include "core/math/matrix4.h"
#include "data/game_data.h"
#include "data/records/item_record.h"
#include "entities/objects/object_bounds.h"
#include "entities/player.h"
#include "world/collision/quadtree.h"
#include "world/sectors/sector.h"

#include <cmath>

namespace {

// Thrown items fly at this speed along their facing.
constexpr float ThrownSpeed = 50.0f;
constexpr int32_t ThrownKind = 34;
// Buildings (their children are the facility sign) and construction sites.
constexpr int32_t BuildingKind = 6;
constexpr int32_t SiteKind = 13;
// Facility 5 names the player's pet after the object.
constexpr int32_t PetFacility = 5;
// Numbering mode of the objects filed in the tree with world volume 5.
constexpr int32_t Volume5NumberingMode = 18;
constexpr float DegreesToRadians = 0.017453292f;

// The fields an object takes from its item record:
//   values[0] kind          values[1] itemSecond     values[4] subKind
//   values[5] numberingMode values[6] quantity       values[7..9] itemValues
//   value10   itemFirst     colour    colour         flags[0], flags[2] states
//   values2[1] variant      values2[0] extraValue    values3[1] / values3[2] fillRatio
//   value4    quality       value5    linkValue      values6[0] ownerId
//   values6[1], values6[3] groupIds                  values6[7] facility
//   values6[8] timeValue    flag6     safe           shorts     smallValues
//   name, text2, ownerName, permName1, permName2: display name, label, owner
//   name and the two group names.
void CopyItemFields(YObject& object, const ItemRecord& item)
{
    object.id = static_cast<uint32_t>(item.itemId);
    object.classId = static_cast<uint32_t>(item.classId);
    object.kind = item.values[0];
    object.itemSecond = item.values[1];
    object.subKind = item.values[4];
    object.numberingMode = item.values[5];
    object.quantity = item.values[6];
    for (int32_t i = 0; i < 3; ++i)
        object.itemValues[i] = item.values[7 + i];
    object.itemFirst = item.value10;
    object.colour = item.colour;
    object.states[0] = item.flags[0];
    object.states[1] = item.flags[2];
    object.variant = item.values2[1];
    object.extraValue = item.values2[0];
    // Both unsigned; a part of nothing is empty.
    const uint32_t part = static_cast<uint32_t>(item.values3[1]);
    const uint32_t whole = static_cast<uint32_t>(item.values3[2]);
    object.fillRatio = whole != 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
    object.quality = static_cast<float>(static_cast<uint32_t>(item.value4));
    object.linkValue = item.value5;
    object.ownerId = item.values6[0];
    object.groupIds[0] = item.values6[1];
    object.groupIds[1] = item.values6[3];
    object.facility = item.values6[7];
    object.timeValue = item.values6[8];
    object.safe = item.flag6;
    for (int32_t i = 0; i < 6; ++i)
        object.smallValues[i] = item.shorts[i];
    TextCopy(object.displayName, item.name);
    object.label = item.text2;
    object.ownerName = item.ownerName;
    object.groupNames[0] = item.permName1;
    object.groupNames[1] = item.permName2;
}

bool IsEmptyVolume(const YBoundingVolume& volume) { return volume.minimum.x > volume.maximum.x; }

// The world volume the object is filed with in its sector's tree.
const YBoundingVolume& TreeVolume(const YObject& object)
{
    return object.volumes[object.numberingMode == Volume5NumberingMode ? 5 : 1];
}

// Volume 0 from the LOD 0 set, the collision volumes from their sets (a
// copy of volume 0 where the class has none), then the world volumes.
void SetItemObjectVolumes(const YorvuWorld& world, YObject& object)
{
    YBoundingVolume render = MeshSetUprightBounds(world, world.meshLists.objectSets, object.lodMeshSets[0]);
    // An object without a mesh is its own point, so its sector's tree still
    // finds it.
    if (IsEmptyVolume(render))
        render.SetFromPoints(YVector3(0.0f, 0.0f, 0.0f), YVector3(0.0f, 0.0f, 0.0f));
    object.volumes[0] = render;
    const int32_t sets[5] = {YObject::ColSet, YObject::PlaceSet, YObject::MatchSet, YObject::SupportSet,
                             YObject::TrussSet};
    for (int32_t i = 0; i < 5; ++i) {
        const YBoundingVolume part = MeshSetUprightBounds(world, world.meshLists.helperSets, object.meshSets[sets[i]]);
        object.volumes[2 + 2 * i] = IsEmptyVolume(part) ? render : part;
    }
    object.UpdateTransform(true);
}

// A child placed at offset (in the parent's frame, before its scale) from
// the parent, with the parent's sector, angles and scale.
void PlaceChild(YObject& child, const YObject& parent, const YVector3& offset)
{
    YMatrix4 rotation;
    rotation.RotateY(parent.yaw);
    rotation.RotateX(parent.pitch);
    rotation.RotateZ(parent.roll);
    YVector3 turned;
    rotation.TransformPoint(turned, offset);
    child.sector = parent.sector;
    child.x = parent.x + turned.x * parent.scale;
    child.y = parent.y + turned.y * parent.scale;
    child.z = parent.z + turned.z * parent.scale;
    child.pitch = parent.pitch;
    child.yaw = parent.yaw;
    child.roll = parent.roll;
    child.scale = parent.scale;
    child.attachOffset = offset;
    child.flags[YEntity::PlacedFlag] = 1;
    child.attachedChild = 1;
}

}  // namespace

// Each child holds a reference on its LOD 0 set, dropped here.
void DestroyAttachedChildren(YorvuWorld& world, YObject& object)
{
    for (YObject* child : object.attached) {
        world.ReleaseObjectMesh(*child);
        delete child;
    }
    object.attached.clear();
}

namespace {

// A child with the LOD 0 set of the mesh index, placed and referenced.
YObject& AttachChild(YorvuWorld& world, YObject& parent, int32_t meshIndex, const YVector3& offset)
{
    YObject* child = new YObject();
    child->lodMeshSets[0] = meshIndex;
    PlaceChild(*child, parent, offset);
    world.AddObjectMeshReferences(*child);
    child->volumes[0] = MeshSetUprightBounds(world, world.meshLists.objectSets, meshIndex);
    if (!IsEmptyVolume(child->volumes[0]))
        child->UpdateTransform(true);
    parent.attached.push_back(child);
    return *child;
}

// Every update rebuilds the children from the class's table, up to the
// first without a mesh.
void AttachClassChildren(YorvuWorld& world, YObject& object)
{
    DestroyAttachedChildren(world, object);
    const AttachmentList* entries = GameData().FindAttached(static_cast<int32_t>(object.classId));
    if (entries == nullptr)
        return;
    for (const AttachmentEntry& entry : *entries) {
        const int32_t mesh =
            world.LoadObjectMesh(entry.attachedClassID, object.numberingMode, object.variant, object.quantity);
        if (mesh < 0)
            return;
        AttachChild(world, object, mesh, entry.offset);
    }
}

// A building shows the sign of its facility (1 to 4) at the offset and
// turn its class's sign row gives, and no other child.
void AttachFacilitySign(YorvuWorld& world, YObject& building)
{
    DestroyAttachedChildren(world, building);
    const int32_t signClass = YorvuGameData::GetSignBoardClassID(building.facility);
    if (signClass == 0)
        return;
    YVector3 offset(0.0f, 0.0f, 0.0f);
    float yawOffset = 0.0f;
    GameData().GetSignPlacement(static_cast<int32_t>(building.classId), offset, yawOffset);
    const int32_t mesh = world.LoadObjectMesh(signClass, 0, 0, 0);
    if (mesh < 0)
        return;
    YObject& sign = AttachChild(world, building, mesh, offset);
    sign.yaw += yawOffset * DegreesToRadians;
    if (!IsEmptyVolume(sign.volumes[0]))
        sign.UpdateTransform(true);
}

}  // namespace

bool YorvuWorld::AddWorldObject(int32_t slot, uint32_t id)
{
    YorvuSector* sector = sectors[slot];
    if (sector == nullptr)
        return false;
    std::unique_ptr<YObject>& owned =
        serverObjects.objects->itemObjects[ServerObjects::Key(sector->sectorIndex, id)];
    if (owned == nullptr)
        owned = std::make_unique<YObject>();
    owned->id = id;
    slotObjects[slot].itemObjects.FindOrInsert(static_cast<int32_t>(id)) = owned.get();
    return true;
}

bool YorvuWorld::SetObjectFromItem(YObject& object, const ItemRecord& item)
{
    // An update lets go of what the object held before it takes new
    // references.
    if (object.IsLoaded())
        ReleaseObjectMesh(object);
    object.Reset();
    CopyItemFields(object, item);
    object.fromItem = 1;
    object.category = GameData().GetObjectClientCatID(item.classId);

    const int32_t classId = item.classId;
    if (!LoadObjectMeshLods(classId, object.numberingMode, object.variant, object.quantity, object.lodMeshSets) ||
        object.lodMeshSets[0] < 0) {
        YTextLong text("Unable to Reset Motic for entity: ");
        text.AppendInt(item.itemId);
        text.Append(" classID: ");
        text.AppendInt(classId);
        ReportWarning(text);
        for (int32_t& set : object.lodMeshSets)
            set = -1;
        return false;
    }
    object.meshSets[YObject::ColSet] = GetColMeshSet(classId, object.variant);
    object.meshSets[YObject::VolSet] = GetVolMeshSet(classId);
    object.meshSets[YObject::RooSet] = GetRooMeshSet(classId);
    object.meshSets[YObject::PlaceSet] = GetPlaceMeshSet(classId);
    object.meshSets[YObject::MatchSet] = GetMatchMeshSet(classId);
    object.meshSets[YObject::SupportSet] = GetSupportMeshSet(classId);
    object.meshSets[YObject::TrussSet] = GetTrussMeshSet(classId);
    if (object.colour != 0)
        ColorFromArgb(object.colourRecord, object.colour);
    AddObjectMeshReferences(object);
    object.flags[YEntity::PlacedFlag] = 1;
    // The record's physical flag: a physical object stands in the way.
    object.flags[YEntity::CollidableFlag] = item.IsPhysical() ? 1 : 0;
    return true;
}

bool YorvuWorld::UpdateObject(const ItemRecord& item, const YPosition& position, float scale,
                              int32_t placementState, int32_t effectId, bool withEffect)
{
    PruneLeftSectors(*this);
    const uint32_t id = static_cast<uint32_t>(item.itemId);
    bool made = false;
    {
        YReadHold read(sectorsCS);
        const int32_t target = FindGridSlot(position.sector);
        if (target < 0)
            return false;

        // A loaded copy in another slot (the object moved across a sector
        // edge) is deactivated there.
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            YorvuSector* sector = sectors[k];
            if (sector == nullptr)
                continue;
            YSectorAccess access(*sector, k);
            YObject* const* entry = slotObjects[k].itemObjects.Find(static_cast<int32_t>(id));
            if (entry == nullptr || *entry == nullptr || !(*entry)->IsLoaded())
                continue;
            if (k == target)
                break;
            DeactivateObject(**entry, k);
        }

        YorvuSector& sector = *sectors[target];
        YSectorAccess access(sector, target);
        YSectorObjects& objects = slotObjects[target];
        YObject* const* entry = objects.itemObjects.Find(static_cast<int32_t>(id));
        if (entry == nullptr || *entry == nullptr) {
            AddWorldObject(target, id);
            entry = objects.itemObjects.Find(static_cast<int32_t>(id));
        }
        YObject& object = **entry;
        if (!SetObjectFromItem(object, item)) {
            // Nothing of it is kept: its table entry, tree entry and owned
            // object go.
            DestroyAttachedChildren(*this, object);
            if (objects.itemObjectTree.root != nullptr)
                objects.itemObjectTree.root->Remove(id);
            objects.itemObjects.Remove(static_cast<int32_t>(id));
            serverObjects.objects->itemObjects.erase(ServerObjects::Key(sector.sectorIndex, id));
        } else {
            made = true;
            static_cast<YPosition&>(object) = position;
            object.scale = scale;
            object.placementState = placementState;

            if (item.values2[5] == ThrownKind) {
                const YVector3 direction = DirectionFromAngles(YVector3(object.pitch, object.yaw, object.roll));
                direction.Scale(object.velocity, ThrownSpeed);
                object.thrownStart = object;
                object.timeValue = static_cast<int32_t>(SnapshotTime());
                bool listed = false;
                for (std::pair<uint32_t, int32_t>& thrown : thrownObjects) {
                    if (thrown.first == id) {
                        thrown.second = target;
                        listed = true;
                    }
                }
                if (!listed)
                    thrownObjects.emplace_back(id, target);
            }

            AttachClassChildren(*this, object);
            if (object.kind == BuildingKind)
                AttachFacilitySign(*this, object);

            if (object.facility == PetFacility && player != nullptr) {
                for (YPetEntry& pet : player->pets) {
                    if (static_cast<uint32_t>(pet.petId) == object.id)
                        pet.names[0] = object.displayName;
                }
                if (objectServices != nullptr)
                    objectServices->RefreshPetsWindow();
            }

            SetItemObjectVolumes(*this, object);
            sector.objectBounds.Merge(object.volumes[1]);
            Quadtree& tree = SlotObjectTree(objects, true, cellsPerSector);
            if (tree.root != nullptr) {
                tree.root->Remove(id);
                tree.root->Insert(id, TreeVolume(object));
            }

            if (object.kind == BuildingKind || object.kind == SiteKind) {
                const int32_t cell = cellSize > 0 ? cellSize : 1;
                const int32_t cx = static_cast<int32_t>(std::floor(object.x / static_cast<float>(cell)));
                const int32_t cz = static_cast<int32_t>(std::floor(object.z / static_cast<float>(cell)));
                float corners[4] = {};
                if (cx >= 0 && cz >= 0 && cx < cellsPerSector && cz < cellsPerSector) {
                    GetGroundCorners(corners, cx * cellsPerSector + cz, target);
                    if (object.y - corners[0] > 0.05f)
                        object.groundOffset = object.y - corners[0];
                }
            }
        }
    }
    if (!made) {
        RemoveWorldObject(id);
        return false;
    }
    if (withEffect)
        SetCharacterEffect(id, effectId, 0, 0);
    return true;
}

namespace {

// The loaded item-backed object with the id in the first grid slot that
// holds one, visited (object, slot) with the read hold and its sector lock;
// false when none does.
template <typename Visit>
bool VisitLoadedObject(YorvuWorld& world, uint32_t id, Visit visit)
{
    bool found = false;
    world.ForEachGridSector([&](YorvuSector&, int32_t k) {
        YObject* const* entry = world.slotObjects[k].itemObjects.Find(static_cast<int32_t>(id));
        if (entry == nullptr || *entry == nullptr || !(*entry)->IsLoaded() || (*entry)->id != id)
            return true;
        visit(**entry, k);
        found = true;
        return false;
    });
    return found;
}

}  // namespace

bool YorvuWorld::MoveObject(uint32_t id, int32_t sector, const YVector3& point, const YVector3& angles)
{
    return VisitLoadedObject(*this, id, [&](YObject& object, int32_t slot) {
        object.sector = sector;
        object.x = point.x;
        object.y = point.y;
        object.z = point.z;
        object.pitch = angles.x;
        object.yaw = angles.y;
        object.roll = angles.z;
        object.UpdateTransform(true);
        // Within the sector that holds it, its tree entry follows. A move into
        // another sector leaves the entry where it was until the server's
        // update files the object in that sector's slot.
        Quadtree& tree = slotObjects[slot].itemObjectTree;
        if (tree.root != nullptr && sectors[slot]->sectorIndex == sector) {
            tree.root->Remove(id);
            tree.root->Insert(id, TreeVolume(object));
        }
    });
}

int32_t YorvuWorld::GetObjectPosition(uint32_t id, YPosition& out)
{
    int32_t placementState = 0;
    VisitLoadedObject(*this, id, [&](YObject& object, int32_t) {
        out = object;
        placementState = object.placementState;
    });
    return placementState;
}
