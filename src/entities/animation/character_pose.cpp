// Turning a model's playing animations into one set of matrices per bone.
#include "entities/animation/character.h"

#include "entities/animation/character_animation.h"
#include "world/collision/transform_math.h"
#include "world/position.h"

#include <cstring>

namespace {

// F: the rotation with its translation row replaced by the position.
YMatrix4 PlacedMatrix(const YMatrix4& rotation, const YVector3& position)
{
    YMatrix4 f = rotation;
    f.m[12] = position.x;
    f.m[13] = position.y;
    f.m[14] = position.z;
    return f;
}

// (pitch, yaw, 0) of a direction set to length 1.
YVector3 MarkerAngles(YVector3 direction)
{
    direction.SetLength(1.0f);
    return AnglesFromDirection(direction);
}

} // namespace

bool Character::PoseUnchanged() const
{
    if (!m_poseValid || std::memcmp(&m_poseLean, &leanAngle, sizeof leanAngle) != 0)
        return false;
    for (int32_t s = 0; s < CharacterSlotCount; ++s) {
        const AnimationSlot& slot = slots[s];
        const PoseSlotKey& key = m_poseSlots[s];
        if (key.active != slot.active || key.animation != slot.animation || key.frame != slot.frame ||
            std::memcmp(&key.weight, &slot.params.weight, sizeof key.weight) != 0)
            return false;
    }
    return true;
}

void Character::StorePoseKey()
{
    for (int32_t s = 0; s < CharacterSlotCount; ++s) {
        const AnimationSlot& slot = slots[s];
        PoseSlotKey& key = m_poseSlots[s];
        key.active = slot.active;
        key.animation = slot.animation;
        key.frame = slot.frame;
        key.weight = slot.params.weight;
    }
    m_poseLean = leanAngle;
    m_poseValid = true;
}

bool Character::ComputePose()
{
    if (PoseUnchanged())
        return true;
    // A slot taken off a bone below clears the mark again.
    StorePoseKey();
    UpdateBoneWeights();
    BlendBoneRotations();
    ComputeBonePositions();
    ComputeFinalMatrices();
    return true;
}

void Character::UpdateBoneWeights()
{
    for (size_t b = 0; b < boneBlend.size(); ++b) {
        BoneBlendRecord& blend = boneBlend[b];
        if (blend.any == 0)
            continue;
        if (blend.count <= 1) {
            for (BoneSlotEntry& entry : blend.entries) {
                if (entry.active == 1)
                    entry.weight = 1.0f;
            }
            continue;
        }
        // Places by rank; a later slot of an equal rank takes the place.
        int32_t places[CharacterSlotCount];
        for (int32_t& p : places)
            p = -1;
        for (int32_t s = 0; s < CharacterSlotCount; ++s) {
            BoneSlotEntry& entry = blend.entries[s];
            if (entry.active == 0)
                continue;
            entry.slot = s;
            if (entry.rank >= 0 && entry.rank < CharacterSlotCount)
                places[entry.rank] = s;
        }
        float remaining = 1.0f;
        const int32_t walked = blend.count < CharacterSlotCount ? blend.count : CharacterSlotCount;
        for (int32_t place = 0; place < walked; ++place) {
            const int32_t s = places[place];
            if (s < 0)
                continue;
            BoneSlotEntry& entry = blend.entries[s];
            const float w = remaining * slots[s].params.weight;
            if (w >= 1.0f) {
                entry.weight = 1.0f;
                for (int32_t later = place + 1; later < CharacterSlotCount; ++later) {
                    const int32_t k = places[later];
                    if (k < 0)
                        continue;
                    blend.entries[k].weight = 0.0f;
                    if (entry.persistent != 0)
                        RemoveSlotFromBone(k, static_cast<int32_t>(b));
                }
                break;
            }
            if (w < 0.0f) {
                entry.weight = 0.0f;
                if (entry.persistent == 0)
                    RemoveSlotFromBone(s, static_cast<int32_t>(b));
            } else {
                entry.weight = w;
                remaining -= w;
            }
        }
    }
}

void Character::BlendBoneRotations()
{
    const size_t boneTotal = std::min(bones.size(), boneBlend.size());
    for (int32_t b : rotationOrder) {
        if (b < 0 || static_cast<size_t>(b) >= boneTotal)
            continue;
        CharacterBone& bone = bones[b];
        const BoneBlendRecord& blend = boneBlend[b];
        YMatrix4 local = bone.bindLocalRotation;
        YQuaternion q;
        float accumulated = 0.0f;
        bool empty = true;
        for (int32_t s = 0; s < CharacterSlotCount; ++s) {
            const BoneSlotEntry& entry = blend.entries[s];
            const AnimationSlot& slot = slots[s];
            if (entry.active == 0 || slot.animation == nullptr)
                continue;
            if (static_cast<size_t>(b) >= slot.boneMap.size() || slot.boneMap[b] < 0)
                continue;
            if (blend.count <= 1) {
                local = GetBoneXForm(*slot.animation, slot.frame, slot.boneMap[b]);
                continue;
            }
            const float w = entry.weight;
            const YQuaternion mq = GetBoneQuaternion(*slot.animation, slot.frame, slot.boneMap[b]);
            if (empty) {
                q = mq;
                accumulated += w;
                empty = false;
            } else if (accumulated + w > 0.0f) {
                q = QuaternionSlerp(q, mq, w / (accumulated + w));
                accumulated += w;
            } else {
                accumulated += w;
            }
        }
        if (blend.count > 1) {
            NormalizeQuaternion(q);
            MatrixFromQuaternion(local, q);
        }
        bone.localRotation = local;
        const int32_t parent = bone.rotationParent;
        if (parent >= 0 && static_cast<size_t>(parent) < bones.size())
            MatrixMultiply(bone.worldRotation, local, bones[parent].worldRotation);
        else
            bone.worldRotation = local;
    }
}

void Character::ComputeBonePositions()
{
    const size_t boneTotal = std::min(bones.size(), boneBlend.size());
    for (int32_t b : positionOrder) {
        if (b < 0 || static_cast<size_t>(b) >= boneTotal)
            continue;
        CharacterBone& bone = bones[b];
        YMatrix4 rotation;
        YVector3 offset;
        const int32_t parent = bone.positionParent;
        if (parent >= 0 && static_cast<size_t>(parent) < bones.size()) {
            offset = bones[parent].worldPosition;
            rotation = bones[parent].worldRotation;
        } else {
            const BoneBlendRecord& blend = boneBlend[b];
            for (int32_t s = 0; s < CharacterSlotCount; ++s) {
                const AnimationSlot& slot = slots[s];
                if (blend.entries[s].active == 0 || slot.animation == nullptr ||
                    slot.animation->hasRootTranslation == 0)
                    continue;
                YVector3 moved;
                GetRootTranslation(*slot.animation, slot.frame).Subtract(moved, bone.baseTranslation);
                moved.Scale(moved, blend.entries[s].weight);
                offset.Add(offset, moved);
            }
        }
        if (b == upperBodyRootBone)
            upperBodyPivot = offset;
        rotation.TransformPoint(bone.worldPosition, bone.baseTranslation);
        bone.worldPosition.Add(bone.worldPosition, offset);
    }
}

void Character::ComputeFinalMatrices()
{
    const bool lean = leanAngle != 0.0f && !upperBodyBones.empty();
    YMatrix4 leanMatrix;
    if (lean) {
        // K = T(-pivot) x RotationX(lean) x T(+pivot).
        YMatrix4 rotation;
        rotation.SetRotationX(leanAngle);
        YMatrix4 toPivot;
        toPivot.m[12] = -upperBodyPivot.x;
        toPivot.m[13] = -upperBodyPivot.y;
        toPivot.m[14] = -upperBodyPivot.z;
        YMatrix4 back;
        back.m[12] = upperBodyPivot.x;
        back.m[13] = upperBodyPivot.y;
        back.m[14] = upperBodyPivot.z;
        YMatrix4 partial;
        MatrixMultiply(partial, toPivot, rotation);
        MatrixMultiply(leanMatrix, partial, back);
    }
    for (size_t b = 0; b < bones.size(); ++b) {
        CharacterBone& bone = bones[b];
        const YMatrix4 placed = PlacedMatrix(bone.worldRotation, bone.worldPosition);
        const bool leans = lean && b < upperBodyMark.size() && upperBodyMark[b] != 0;
        if (!leans) {
            bone.worldMatrix = placed;
            MatrixMultiply(bone.skinMatrix, bone.inverseBindMatrix, placed);
            bone.markerPosition = YVector3(bone.worldRotation.m[12] + bone.worldPosition.x,
                                           bone.worldRotation.m[13] + bone.worldPosition.y,
                                           bone.worldRotation.m[14] + bone.worldPosition.z);
            const float* s = bone.skinMatrix.m;
            // The unit Z vector through the upper 3x3 of the skin matrix.
            bone.markerAngles = MarkerAngles(YVector3(s[8], s[9], s[10]));
        } else {
            MatrixMultiply(bone.worldMatrix, placed, leanMatrix);
            MatrixMultiply(bone.skinMatrix, bone.inverseBindMatrix, bone.worldMatrix);
            const float* w = bone.worldMatrix.m;
            bone.markerPosition = YVector3(w[12], w[13], w[14]);
            bone.markerAngles = MarkerAngles(YVector3(w[8], w[9], w[10]));
        }
    }
}
