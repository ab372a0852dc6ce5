// What rests on a placed object or a creature.
#include "entities/creature.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

constexpr float RestingLift = 0.2f;
constexpr int32_t RestingBoxVolume = 1;

// Stops at the first match in table order and writes name only then, so a miss leaves the caller's
// text alone.
bool ObjectRestsOn(const YObjectTable& table, const YObject* target, const YBoundingVolume& raised, float baseY,
             const char* defaultName, YTextShort& name)
{
    YIdTablePosition walk;
    table.First(walk);
    YObject* const* entry = nullptr;
    while (table.Next(walk, entry)) {
        const YObject* other = *entry;
        // The strict test on y also drops objects level with the base, such as neighbours on the
        // same floor.
        if (other == nullptr || other == target || !other->IsPlaced() || !(other->y > baseY))
            continue;
        if (!other->volumes[RestingBoxVolume].Overlaps(raised))
            continue;
        name = other->displayName[0] != '\0' ? YTextShort(other->displayName) : YTextShort(defaultName);
        return true;
    }
    return false;
}

} // namespace

// The object takes precedence when both are given. For a creature the excluded target is null, so
// only the height and box tests apply.
bool YorvuWorld::FindRestingObject(const YObject* object, const YorvuCreature* creature, const char* defaultName,
                                   YTextShort& name)
{
    if (object == nullptr && creature == nullptr)
        return false;
    const int32_t sectorIndex = object != nullptr ? object->sector : creature->position.sector;
    YBoundingVolume raised = object != nullptr ? object->volumes[RestingBoxVolume] : creature->worldBox;
    const float baseY = object != nullptr ? object->y : creature->position.y;
    // Only the top is raised: a box ending at 1.0 now reaches 1.2, so something whose box starts
    // at 1.15 still counts as resting on it.
    raised.maximum.y += RestingLift;
    raised.SetFromPoints(raised.minimum, raised.maximum);
    YReadHold read(sectorsCS);
    const int32_t slot = FindGridSlot(sectorIndex);
    if (slot < 0 || sectors[slot] == nullptr)
        return false;
    YSectorAccess access(*sectors[slot], slot);
    // Item objects are searched first; sector objects supply the name only when no item rests
    // there.
    return ObjectRestsOn(slotObjects[slot].itemObjects, object, raised, baseY, defaultName, name) ||
           ObjectRestsOn(slotObjects[slot].sectorObjects, object, raised, baseY, defaultName, name);
}
