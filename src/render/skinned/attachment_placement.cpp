/*
 * Places an object carried by a character, with or without a bone. Position and rotation are
 * worked out separately and joined only at the end, and the scale affects the position alone, not
 * the object's size.
 */
#include "render/skinned/attachment_placement.h"

#include "world/collision/transform_math.h"

AttachmentPlacement PlaceAttachment(const YVector3& localPosition, const YVector3& localAngles,
                                    const YVector3& extraAngles, const CharacterBone* bone, bool boneFromList,
                                    float scale, float characterYaw, const YVector3& origin)
{
    AttachmentPlacement placed;
    YVector3 p = localPosition;
    YMatrix4 boneRotation;
    if (bone != nullptr) {
        bone->worldMatrix.TransformPoint(p, p);
        if (boneFromList)
            p.Add(p, bone->worldPosition);
        boneRotation = bone->worldMatrix;
        // The bone's offset is already in p, so it is removed here; otherwise the final matrix
        // would contain it twice.
        boneRotation.m[12] = 0.0f;
        boneRotation.m[13] = 0.0f;
        boneRotation.m[14] = 0.0f;
    }
    p.Scale(p, scale);

    // R = Rx(a1) x Ry(a2) x Rz(a3) x E, E the object's own rotation.
    YMatrix4 own;
    own.SetTransform(YVector3(), localAngles);
    YMatrix4 turn;
    turn.SetRotationX(extraAngles.x);
    YMatrix4 step;
    step.SetRotationY(extraAngles.y);
    MatrixMultiply(turn, turn, step);
    Matrix4x4SetRotationZ(step.m, extraAngles.z);
    MatrixMultiply(turn, turn, step);
    YMatrix4 rotation;
    MatrixMultiply(rotation, turn, own);

    YMatrix4 yaw;
    yaw.SetRotationY(characterYaw);
    yaw.TransformPoint(p, p);
    p.Add(p, origin);
    placed.position = p;

    // Without a bone boneRotation is still as constructed, which has to be the identity.
    MatrixMultiply(placed.world, rotation, boneRotation);
    MatrixMultiply(placed.world, placed.world, yaw);
    // The factors are pure rotations with no translation, so the sum is p itself and matches
    // placed.position.
    placed.world.m[12] += p.x;
    placed.world.m[13] += p.y;
    placed.world.m[14] += p.z;
    return placed;
}
