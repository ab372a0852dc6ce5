// A creature's equipment slots 20 to 34 (world objects in its model's
// attachment places), its conditions and its world box.
#include "entities/creature.h"

#include "core/error_reporter.h"
#include "entities/animation/character_animation.h"
#include "world/world_object.h"

namespace {

// Keeps a creature's equipment arrays in step with the attachment places of its model, answers
// condition and swimming queries, and moves its box into the sector's frame. SetEquipmentSlot puts
// the object's pointer into the model and its id and class into the arrays, ClearEquipmentSlot
// empties both, and FindCarriedObject searches the pointers. A model has to be loaded before an
// object can be attached.
constexpr int32_t FirstObjectSlot = 20;
constexpr int32_t LastObjectSlot = 34;

void LogNoModel(uint32_t id)
{
    YTextLong text("No character loaded for creature: ");
    text.AppendInt(static_cast<int32_t>(id));
    LogText(text.c_str());
}

} // namespace

void YorvuCreature::ComputeWorldBounds(bool scaled)
{
    // The test is negated so that a box with a NaN bound, for which a comparison is false, also
    // takes the single-point path.
    if (!(box.minimum.x <= box.maximum.x && box.minimum.y <= box.maximum.y && box.minimum.z <= box.maximum.z)) {
        const YVector3 at(position.x, position.y, position.z);
        worldBox.SetFromPoints(at, at);
        return;
    }
    YMatrix4 m;
    EntityTransform(m, position, scale, scaled);
    TransformVolume(worldBox, box, m);
}

bool YorvuCreature::IsSwimAnimationPlaying() const
{
    if (model == nullptr)
        return false;
    for (const AnimationSlot& slot : model->slots) {
        if (slot.active != 0 && slot.animation != nullptr && IsToolAnimationId(slot.animation->id))
            return true;
    }
    return false;
}

bool YorvuCreature::HasCondition(int32_t condition) const
{
    // The range checks come first because the number indexes the slot array directly.
    return condition >= 0 && condition < ConditionCount && conditions.slots[condition].active != 0;
}

void YorvuCreature::SetEquipmentSlot(YObject* object, int32_t slot)
{
    if (model == nullptr) {
        LogNoModel(id);
        return;
    }
    if (object == nullptr || slot < FirstObjectSlot || slot > LastObjectSlot)
        return;
    model->attached[AttachedIndexOfSlot(slot)] = object;
    object->visible = 1;
    equipmentIds[slot] = object->id;
    equipmentClasses[slot] = static_cast<int32_t>(object->classId);
}

bool YorvuCreature::ClearEquipmentSlot(int32_t slot)
{
    if (model == nullptr) {
        LogNoModel(id);
        return false;
    }
    if (slot < 0 || slot >= 35)
        return false;
    equipmentIds[slot] = 0;
    equipmentClasses[slot] = 0;
    // A worn slot, 0 to 19, has had its id and class zeroed by now but has no attachment place, so
    // false does not mean that nothing changed.
    if (slot < FirstObjectSlot)
        return false;
    model->attached[AttachedIndexOfSlot(slot)] = nullptr;
    return true;
}

YObject* YorvuCreature::FindCarriedObject(uint32_t objectId, int32_t& slot) const
{
    if (model == nullptr)
        return nullptr;
    // An object found in two of these places is reported under the one listed earlier.
    for (int32_t carried : {26, 27, 28, 32, 33, 31}) {
        YObject* object = model->attached[AttachedIndexOfSlot(carried)];
        if (object != nullptr && object->id == objectId) {
            slot = carried;
            return object;
        }
    }
    return nullptr;
}
