/*
 * Keeps the selected creature and object as pointers with copied ids, and turns and builds the
 * circle that marks them. The two targets are independent: selecting one does not clear the other,
 * and GetTargetId prefers the object. DropMissingTargets has to run before code that follows the
 * pointers, such as the circle's Update and BuildCircles.
 */
#include "environment/selection/selection.h"

#include "entities/creature.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/world_object.h"

#include <cmath>

// The destructor is pure virtual but still needs a body, because derived destructors call it.
YorvuSelection::~YorvuSelection() = default;

void YorvuSelection::Draw(const DXCamera&, YorvuWorld&) {}
void YorvuSelection::DrawGlowPass(const DXCamera&, YorvuWorld&) {}
void YorvuSelection::Update(float) {}

void YorvuSelection::SelectCreature(YorvuCreature* target)
{
    creature = target;
    // The id is copied now so that the target can be looked up later without reading through a
    // pointer that may be stale.
    creatureId = target != nullptr ? target->id : 0;
}

void YorvuSelection::SelectObject(YObject* target, int32_t sector)
{
    object = target;
    objectId = target != nullptr ? target->id : 0;
    objectSector = target != nullptr ? sector : 0;
}

void YorvuSelection::Clear()
{
    creature = nullptr;
    object = nullptr;
    objectSector = 0;
    key = -1;
    creatureId = 0;
    objectId = 0;
}

uint32_t YorvuSelection::GetTargetId() const
{
    if (object != nullptr)
        return objectId;
    if (creature != nullptr)
        return creatureId;
    return 0;
}

void YorvuSelection::DropMissingTargets(YorvuWorld& world)
{
    if (creature != nullptr) {
        const bool isPlayer = world.player != nullptr && static_cast<const YorvuCreature*>(world.player) == creature;
        // The stored pointer is only compared, never followed, so this works even after the
        // creature was deleted. Comparing pointers also drops the target when its id now belongs
        // to another creature. The player is kept without a lookup.
        if (!isPlayer && world.GetCharacterById(creatureId) != creature) {
            creature = nullptr;
            creatureId = 0;
        }
    }
    if (object != nullptr) {
        // The object is dropped only when neither form of the lookup returns this same pointer.
        if (world.FindServerObject(objectId, false) != object && world.FindServerObject(objectId, true) != object) {
            object = nullptr;
            objectId = 0;
            objectSector = 0;
        }
    }
}

void YorvuCircleSelection::Update(float seconds)
{
    // Wrapping at a full turn keeps the angle small, so float precision does not fade over a long
    // session. From 6.28, a step of 0.016 seconds gives 6.296, which wraps to about 0.013.
    spin = std::fmod(spin + seconds * SpinRate, 2.0f * 3.14159265f);
    if (creature == nullptr)
        return;
    const bool countdownOver = creature->deathTimer <= 0.0f && creature->bodyTime <= 0.0f;
    // An unconscious creature keeps its circle until both timers have run out, while one that is
    // not set up loses it at once. The object is not affected.
    if ((creature->unconscious != 0 && countdownOver) || creature->setUp == 0) {
        creature = nullptr;
        creatureId = 0;
    }
}

void YorvuCircleSelection::BuildCircles(const DXCamera& camera, YorvuWorld& world)
{
    vertices.clear();
    if (creature != nullptr)
        BuildCharacterDecal(*creature, camera, world, 0.5f);
    if (object != nullptr)
        BuildObjectDecal(objectSector, *object, camera, world, 1.4f);
}

YMatrix4 SelectionRotation(float spin)
{
    YMatrix4 toCentre, rotation, back, product;
    // Elements 8 and 9 begin the third row, which shifts 2D texture coordinates (u, v, 1). The
    // centre (0.5, 0.5) moves to (0, 0), is unchanged by the rotation and moves back, so it stays
    // fixed for any spin.
    toCentre.m[8] = -0.5f;
    toCentre.m[9] = -0.5f;
    Matrix4x4SetRotationZ(rotation.m, spin);
    back.m[8] = 0.5f;
    back.m[9] = 0.5f;
    // toCentre x rotation, then x back.
    rotation.Multiply(product, toCentre);
    YMatrix4 result;
    back.Multiply(result, product);
    return result;
}
