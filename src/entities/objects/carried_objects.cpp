// Carried objects: the tools, weapons, clothing parts and torches that
// characters hold or wear, made by class id from the named mesh sets.
#include "world/world.h"

#include "core/math/matrix4.h"
#include "data/game_data.h"
#include "entities/objects/object_mesh_names.h"
#include "entities/player.h"
#include "render/meshes/mesh.h"
#include "world/world_object.h"

#include <memory>

// The object's present position and angles go in and whatever the lookup leaves in the two vectors
// is written back. The angles travel as x = pitch, y = yaw, z = roll.
bool YObject::SetEquipmentPlacement(int32_t equipSlot, bool female, bool action)
{
    YVector3 position(x, y, z);
    YVector3 angles(pitch, yaw, roll);
    GameData().GetEquipmentInfo(static_cast<int32_t>(classId), equipSlot, position, angles, female, action);
    x = position.x;
    y = position.y;
    z = position.z;
    pitch = angles.x;
    yaw = angles.y;
    roll = angles.z;
    return true;
}

namespace {

// Union of the vertex boxes of the named set's meshes.
YBoundingVolume NamedSetBox(const YorvuWorld& world, int32_t index)
{
    YBoundingVolume volume;
    const std::vector<MeshSet*>& sets = world.meshLists.namedSets;
    // An index out of range or a freed slot gives the volume as its constructor left it.
    if (index < 0 || index >= static_cast<int32_t>(sets.size()) || sets[index] == nullptr)
        return volume;
    bool first = true;
    for (int32_t meshIndex : sets[index]->meshIndices) {
        if (meshIndex < 0 || meshIndex >= static_cast<int32_t>(world.meshLists.namedMeshes.size()))
            continue;
        const DXMesh* mesh = world.meshLists.namedMeshes[meshIndex];
        if (mesh == nullptr)
            continue;
        // The first box is copied rather than merged, so the starting values of the volume do not
        // enter the union.
        if (first)
            volume = mesh->bounds;
        else
            volume.Merge(mesh->bounds);
        first = false;
    }
    return volume;
}

} // namespace

// The caller owns the result, and the object owns its children, which its destructor deletes. Null
// when the class has no name or no mesh set can be had. With number 3 the set name gets "_3"
// appended; 0 leaves it plain.
YObject* YorvuWorld::CreateObject(int32_t classId, uint32_t id, int32_t equipSlot, int32_t number, bool female)
{
    YTextShort name;
    if (!GameData().GetObjectClientClassName(classId, name))
        return nullptr;
    std::unique_ptr<YObject> object(new YObject());
    if (number != 0)
        name = WithNumber(name, number);
    // GetNamedMeshSet falls back to "no_art_0", so a negative index means that set could not be
    // had either.
    const int32_t set = GetNamedMeshSet(name);
    object->id = id;
    object->classId = static_cast<uint32_t>(classId);
    object->lodMeshSets[0] = set;
    object->quantity = number;
    if (set < 0)
        return nullptr;
    object->volumes[0] = NamedSetBox(*this, set);
    // Must come before the children are made, because their position and angles are computed from
    // the object's.
    object->SetEquipmentPlacement(equipSlot, female, false);

    const AttachmentList* children = GameData().FindAttached(classId);
    if (children == nullptr)
        return object.release();
    // No player, or a player scale of zero, counts as 1, which keeps the divisions below defined.
    const float playerScale = player != nullptr && player->scale != 0.0f ? player->scale : 1.0f;
    for (const AttachmentEntry& entry : *children) {
        YTextShort childName;
        GameData().GetObjectClientClassName(entry.attachedClassID, childName);
        const int32_t childSet = GetNamedMeshSet(childName);
        // Ends the whole loop, not just this entry: the object is returned with the children made
        // so far.
        if (childSet < 0)
            break;
        std::unique_ptr<YObject> child(new YObject());
        child->lodMeshSets[0] = childSet;
        YMatrix4 rotation;
        // The offset is turned by the object's angles and then divided by the player's scale. With
        // no turn, an object at x = 1, an offset of 0.5 and a scale of 2 put the child at x =
        // 1.25.
        rotation.SetTransform(YVector3(0.0f, 0.0f, 0.0f), YVector3(object->pitch, object->yaw, object->roll));
        YVector3 turned;
        rotation.TransformPoint(turned, entry.offset);
        child->x = object->x + turned.x / playerScale;
        child->y = object->y + turned.y / playerScale;
        child->z = object->z + turned.z / playerScale;
        child->pitch = object->pitch;
        child->yaw = object->yaw;
        child->roll = object->roll;
        child->attachOffset = entry.offset;
        child->attachedChild = 1;
        child->volumes[0] = NamedSetBox(*this, childSet);
        object->attached.push_back(child.release());
    }
    return object.release();
}
