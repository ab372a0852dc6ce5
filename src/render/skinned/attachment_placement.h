// Where an object attached to a character's bone is drawn.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "entities/animation/character_bone.h"

struct AttachmentPlacement {
    YVector3 position;  // the world position written back to the object
    YMatrix4 world;     // its world transform
};

// localPosition and localAngles (pitch, yaw, roll) are the object's own;
// extraAngles turn it further about X, Y and Z. The position goes through
// the bone's final world matrix (with a bone from a separate list, the
// bone's world position is added as well), is scaled, turned by the
// character's yaw and moved to origin. The transform is the extra turns,
// the object's own rotation, the bone's rotation, the character's yaw and
// the move to the position. bone null: no bone.
AttachmentPlacement PlaceAttachment(const YVector3& localPosition, const YVector3& localAngles,
                                    const YVector3& extraAngles, const CharacterBone* bone, bool boneFromList,
                                    float scale, float characterYaw, const YVector3& origin);
