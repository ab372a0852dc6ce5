// Sector objects: the record of message 45 and the object it builds.
#include "entities/objects/sector_object_record.h"

#include "entities/objects/object_bounds.h"
#include "core/byte_reader.h"
#include "data/game_data.h"
#include "render/meshes/mesh.h"
#include "world/world.h"
#include "world/world_object.h"

bool ReadSectorObjectRecord(const uint8_t* entry, size_t size, SectorObjectRecord& record)
{
    if (entry == nullptr || size < SectorObjectRecordSize)
        return false;
    // The reader is limited to one record even when size is larger, so a caller must step entry by
    // 44 itself; the three padding bytes after state are not read.
    ByteReader reader(entry, SectorObjectRecordSize);
    record.id = reader.U32();
    record.classId = reader.U32();
    record.kind = reader.I32();
    record.x = reader.F32();
    record.y = reader.F32();
    record.z = reader.F32();
    record.pitch = reader.F32();
    record.yaw = reader.F32();
    record.roll = reader.F32();
    record.scale = reader.F32();
    record.state = reader.U8();
    return reader.Ok();
}

uint32_t ObjectBatchRecordCount(uint32_t announced, size_t messageSize, bool& shortMessage)
{
    // The comparison comes first because the subtraction is unsigned: a message under 20 bytes
    // would otherwise wrap to a huge room.
    const size_t room = messageSize > ObjectBatchHeaderSize ? messageSize - ObjectBatchHeaderSize : 0;
    const size_t fits = room / SectorObjectRecordSize;
    // With 3 announced in a 130-byte message, room is 110 and fits is 2, so the message is short
    // and 2 is returned. The narrowing cast loses nothing, since fits is then below a 32-bit
    // count.
    shortMessage = announced > fits;
    return shortMessage ? static_cast<uint32_t>(fits) : announced;
}

// Merges the outer bounds of the meshes in one set. A bad index, a null set or a set without
// usable meshes gives back the default volume, which callers test for emptiness.
YBoundingVolume MeshSetUprightBounds(const YorvuWorld& world, const std::vector<MeshSet*>& sets, int32_t index)
{
    YBoundingVolume volume;
    if (index < 0 || index >= static_cast<int32_t>(sets.size()) || sets[index] == nullptr)
        return volume;
    bool first = true;
    for (int32_t meshIndex : sets[index]->meshIndices) {
        if (meshIndex < 0 || meshIndex >= static_cast<int32_t>(world.meshLists.meshes.size()))
            continue;
        const DXMesh* mesh = world.meshLists.meshes[meshIndex];
        if (mesh == nullptr)
            continue;
        // The first usable mesh replaces the default volume, so the result never depends on what
        // that held; skipped meshes leave first set.
        if (first)
            volume = mesh->outerBounds;
        else
            volume.Merge(mesh->outerBounds);
        first = false;
    }
    return volume;
}

namespace {

// Only inverted x bounds count as empty; a single point, with minimum equal to maximum, does not.
bool IsEmpty(const YBoundingVolume& volume) { return volume.minimum.x > volume.maximum.x; }

} // namespace

void YorvuWorld::BuildSectorObject(YObject& object, int32_t sectorNumber, const SectorObjectRecord& record)
{
    // Reset comes before any field is filled, as it would otherwise undo them.
    object.Reset();
    object.id = record.id;
    object.classId = record.classId;
    YTextShort displayName;
    GameData().GetObjectClientDisplayName(static_cast<int32_t>(record.classId), displayName);
    TextCopy(object.displayName, displayName.c_str());
    object.quantity = 1;
    object.category = GameData().GetObjectClientCatID(static_cast<int32_t>(record.classId));

    LoadObjectMeshLods(static_cast<int32_t>(record.classId), 0, 0, 1, object.lodMeshSets);
    object.meshSets[YObject::ColSet] = GetColMeshSet(static_cast<int32_t>(record.classId), 0);

    object.scale = record.scale;
    object.x = record.x;
    object.y = record.y;
    object.z = record.z;
    object.pitch = record.pitch;
    object.yaw = record.yaw;
    object.roll = record.roll;
    object.sector = sectorNumber;
    object.flags[YEntity::PlacedFlag] = 1;
    // The server lists scenery that stands in the way.
    object.flags[YEntity::CollidableFlag] = 1;
    object.states[1] = record.state;
    object.kind = record.kind;

    YBoundingVolume render = MeshSetUprightBounds(*this, meshLists.objectSets, object.lodMeshSets[0]);
    // An object without a mesh is its own point, so the sector's tree still
    // finds it.
    if (IsEmpty(render))
        render.SetFromPoints(YVector3(0.0f, 0.0f, 0.0f), YVector3(0.0f, 0.0f, 0.0f));
    // Even slots hold local volumes and start out as the render bounds; slot 2 is then replaced if
    // the class has collision meshes of its own.
    for (int32_t local = 0; local < YEntity::VolumeCount; local += 2)
        object.volumes[local] = render;
    const YBoundingVolume collision = MeshSetUprightBounds(*this, meshLists.helperSets, object.meshSets[YObject::ColSet]);
    if (!IsEmpty(collision))
        object.volumes[2] = collision;
    // Comes last because the world volumes follow from the position, angles, scale and local
    // volumes set above.
    object.UpdateTransform(true);
}
