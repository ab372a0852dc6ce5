/*
 * Covers the life of a world object: construction, copying, clearing for reuse and destruction.
 * Construction goes through Reset, so a new object and a cleared one differ only in the scale. An
 * object owns its particle effect and its attached children, while its mesh sets are mere indices
 * into the world's lists. None of the code here touches the reference counts of those sets.
 */
#include "world/world_object.h"
#include "environment/particles/dx_effect.h"

// The entity base's unit scale is kept: code that places objects without a
// server record (tests, carried children) relies on it.
YObject::YObject()
{
    // Reset puts the scale to 0, so the unit scale has to be set after it.
    Reset();
    scale = 1.0f;
}

// Deleting a child runs this same destructor, so a child's own children go with it.
YObject::~YObject()
{
    delete particleEffect;
    for (YObject* child : attached)
        delete child;
    attached.clear();
}

// The particle effect starts as null and the attached children are not among the members copied
// here, as two owners would delete the same objects twice. Mesh set indices are copied without
// counting a reference.
YObject::YObject(const YObject& other)
    : YEntity(other),
      category(other.category),
      heightLock(other.heightLock),
      groundOffset(other.groundOffset),
      numberingMode(other.numberingMode),
      subKind(other.subKind),
      quality(other.quality),
      quantity(other.quantity),
      label(other.label),
      ownerName(other.ownerName),
      facility(other.facility),
      placementState(other.placementState),
      ownerId(other.ownerId),
      pileUnits(other.pileUnits),
      pileCapacity(other.pileCapacity),
      timeValue(other.timeValue),
      safe(other.safe),
      fillRatio(other.fillRatio),
      carriedPosition(other.carriedPosition),
      attachOffset(other.attachOffset),
      turnAngle(other.turnAngle),
      attachedChild(other.attachedChild),
      listIndex(other.listIndex),
      visible(other.visible),
      blendMode(other.blendMode),
      particleEffect(nullptr),
      render(other.render)
{
    for (int32_t i = 0; i < LodCount; ++i)
        lodMeshSets[i] = other.lodMeshSets[i];
    for (int32_t i = 0; i < MeshSetCount; ++i)
        meshSets[i] = other.meshSets[i];
    for (int32_t i = 0; i < 3; ++i)
        itemValues[i] = other.itemValues[i];
    for (int32_t i = 0; i < 2; ++i) {
        groupNames[i] = other.groupNames[i];
        groupIds[i] = other.groupIds[i];
    }
    for (int32_t i = 0; i < 6; ++i)
        smallValues[i] = other.smallValues[i];
    itemSecond = other.itemSecond;
    itemFirst = other.itemFirst;
    linkValue = other.linkValue;
    extraValue = other.extraValue;
    colour = other.colour;
    colourRecord = other.colourRecord;
    states[0] = other.states[0];
    states[1] = other.states[1];
    variant = other.variant;
    fromItem = other.fromItem;
    thrownStart = other.thrownStart;
    velocity = other.velocity;
}

// Leaves the scale at 0, unlike the constructor, so the caller has to set it before the object is
// used. Attached children are not touched.
void YObject::Reset()
{
    sector = 0;
    x = y = z = 0.0f;
    pitch = yaw = roll = 0.0f;
    id = 0;
    classId = 0;
    scale = 0.0f;
    displayName[0] = '\0';
    kind = 0;
    heightLock = 0.0f;
    groundOffset = 0.0f;
    numberingMode = 0;
    subKind = 0;
    quality = 0.0f;
    quantity = 0;
    for (int32_t& v : itemValues)
        v = 0;
    label = "";
    ownerName = "";
    for (int32_t i = 0; i < 2; ++i) {
        groupNames[i] = "";
        groupIds[i] = 0;
    }
    facility = 0;
    placementState = 0;
    carriedPosition = YVector3(0.0f, 0.0f, 0.0f);
    timeValue = 0;
    safe = 0;
    fillRatio = 0.0f;
    for (int32_t& v : smallValues)
        v = 0;
    flags[PlacedFlag] = 0;
    flags[CollidableFlag] = 0;
    itemSecond = itemFirst = linkValue = extraValue = 0;
    colour = 0;
    colourRecord = YColorRecord{};
    states[0] = states[1] = 0;
    variant = 0;
    fromItem = 0;
    thrownStart = YPosition();
    velocity = YVector3(0.0f, 0.0f, 0.0f);
    delete particleEffect;
    // Without the null, the destructor or the next Reset would delete the same effect again.
    particleEffect = nullptr;
    // -1 stands for no set, since 0 is a valid index. Release the references before this point:
    // ReleaseObjectMesh needs the old indices to find the sets.
    for (int32_t& set : lodMeshSets)
        set = -1;
    for (int32_t& set : meshSets)
        set = -1;
    material.SetDefaults();
    for (YBoundingVolume& volume : volumes)
        volume.Reset();
}
