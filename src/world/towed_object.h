// The towed object a character holds: the object in equipment slot 34 of
// its model, and its id.
#pragma once

#include "entities/creature.h"
#include "world/world_object.h"

// The towed object held in the model's slot 34; null without a model or
// object.
inline YObject*& TowedObjectPlace(Character& model) { return model.attached[AttachedIndexOfSlot(34)]; }

// Where a towed object held in the character's frame stands in the world:
// its place turned and moved by the character's, carried into its sector;
// its angles the sums of its own and the character's.
inline YPosition TowedObjectPlaceInWorld(const YorvuCreature& character, const YObject& towed)
{
    const YVector3 at = character.LocalToWorld(YVector3(towed.x, towed.y, towed.z));
    YPosition place;
    place.sector = character.position.sector;
    place.x = at.x;
    place.y = at.y;
    place.z = at.z;
    NormalizePosition(place.sector, place.x, place.z);
    place.pitch = towed.pitch + character.position.pitch;
    place.yaw = towed.yaw + character.position.yaw;
    place.roll = towed.roll + character.position.roll;
    return place;
}

// Whether the character holds a towed object (in its model or by id).
inline bool HoldsTowedObject(YorvuCreature& character)
{
    return character.towedObjectId != 0 ||
           (character.model != nullptr && TowedObjectPlace(*character.model) != nullptr);
}

// Gives from's towed object to to: the object moves between the models'
// slot-34 places and from's place clears. While either has no model the
// object stays where it is (only the id moves), so nothing is lost.
inline void HandOverTowedObject(YorvuCreature& from, YorvuCreature& to)
{
    if (from.model != nullptr && to.model != nullptr) {
        YObject*& given = TowedObjectPlace(*from.model);
        if (given != nullptr) {
            YObject*& taken = TowedObjectPlace(*to.model);
            if (taken != nullptr && taken != given)
                delete taken;
            taken = given;
            given = nullptr;
        }
    }
    if (from.towedObjectId != 0) {
        to.towedObjectId = from.towedObjectId;
        from.towedObjectId = 0;
    }
}
