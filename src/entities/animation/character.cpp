/*
 * Looks after the state of a creature's model around its playback and pose: mesh records, owned
 * attachments, holds, and the skeleton's copying, removal and searching. The questions about what
 * the creature is doing all come down to one test per animation slot, on the animation id without
 * its set. Code here that replaces or drops bones also calls InvalidatePose, since ComputePose
 * would otherwise keep the matrices of its last result.
 */
#include "entities/animation/character.h"

#include "entities/animation/character_animation.h"
#include "world/world_object.h"

// The table is not in numeric order, so the index cannot be computed from the slot: 20 is at index
// 4, 32 at 11 and 31 at 13.
int32_t AttachedIndexOfSlot(int32_t equipmentSlot)
{
    for (int32_t i = 0; i < CharacterAttachedCount; ++i) {
        if (CharacterAttachedSlots[i] == equipmentSlot)
            return i;
    }
    return -1;
}

void CharacterPartRecord::Clear()
{
    mesh = -1;
    for (int32_t& t : textures)
        t = -1;
    mask = -1;
    for (float& c : color)
        c = 0.0f;
    boneMap.clear();
}

// The eyes start with the colour (1, 1, 1, 255) while other records start at zeros. Clear sets
// zeros too, so clearing the eyes does not bring this colour back.
Character::Character()
{
    parts[CharacterPartEyes].color[0] = 1.0f;
    parts[CharacterPartEyes].color[1] = 1.0f;
    parts[CharacterPartEyes].color[2] = 1.0f;
    parts[CharacterPartEyes].color[3] = 255.0f;
}

Character::~Character()
{
    for (YObject*& object : attached) {
        delete object;
        object = nullptr;
    }
}

namespace {

bool SlotPlaysBase(const AnimationSlot& slot, int32_t low, int32_t high)
{
    if (slot.active == 0 || slot.animation == nullptr)
        return false;
    // Ids are set x 10000 + base id, so 23034 is base 3034 and matches in whatever set it belongs
    // to.
    const int32_t base = slot.animation->id % 10000;
    return base >= low && base <= high;
}

} // namespace

bool Character::IsAnimationPlaying(int32_t baseId) const
{
    for (const AnimationSlot& slot : slots) {
        if (SlotPlaysBase(slot, baseId, baseId))
            return true;
    }
    return false;
}

bool Character::IsSleeping() const
{
    for (const AnimationSlot& slot : slots) {
        if (SlotPlaysBase(slot, 3034, 3036))
            return true;
    }
    return false;
}

bool Character::IsSittingOrSleeping() const
{
    for (const AnimationSlot& slot : slots) {
        if (SlotPlaysBase(slot, 3031, 3036) || SlotPlaysBase(slot, 3075, 3077))
            return true;
    }
    return false;
}

bool Character::IsSettled() const
{
    for (const AnimationSlot& slot : slots) {
        // These are the middle ids of the three ranges 3031-3033, 3034-3036 and 3075-3077 that
        // IsSittingOrSleeping accepts, so a settled creature also counts as sitting or sleeping.
        if (SlotPlaysBase(slot, 3032, 3032) || SlotPlaysBase(slot, 3035, 3035) ||
            SlotPlaysBase(slot, 3076, 3076))
            return true;
    }
    return false;
}

void Character::HideHandAttachments(bool hideSlot32, bool hideSlot33)
{
    // The index needs no check because 32 and 33 are both in CharacterAttachedSlots; an empty
    // place is null and is skipped.
    if (YObject* object = attached[AttachedIndexOfSlot(32)])
        object->visible = hideSlot32 ? 0 : 1;
    if (YObject* object = attached[AttachedIndexOfSlot(33)])
        object->visible = hideSlot33 ? 0 : 1;
}

void Character::ReleaseSlotHolds()
{
    for (AnimationSlot& slot : slots)
        slot.holdRequested = 0;
}

void Character::HoldSlots(int32_t animationKey)
{
    for (AnimationSlot& slot : slots) {
        // Compares the full id, set included, unlike IsAnimationPlaying, which takes the base id.
        if (slot.active != 0 && slot.animation != nullptr && slot.animation->id == animationKey) {
            slot.holdRequested = 1;
            slot.holdFrame = slot.frame;
        }
    }
}

void Character::CopyBones(const Character& other)
{
    // Only the bones are copied; boneIds, the trees and the blend records stay, so both models
    // must have the same bones in the same order.
    bones = other.bones;
    InvalidatePose();
}

void Character::DeleteBones()
{
    InvalidatePose();
    // The slots are stopped while the blend records still exist, because stopping takes a slot off
    // its bones.
    for (int32_t i = 0; i < CharacterSlotCount; ++i) {
        if (slots[i].active != 0)
            StopAnimationSlot(i);
    }
    boneCount = 0;
    bones.clear();
    boneIds.clear();
    boneBlend.clear();
    upperBodyBones.clear();
    upperBodyRootBone = -1;
    upperBodyPivot = YVector3();
    rotationTree.reset();
    positionTree.reset();
    rotationOrder.clear();
    positionOrder.clear();
    upperBodyMark.clear();
}

int32_t Character::FixedIdOfBone(int32_t bone) const
{
    if (bone < 0 || static_cast<size_t>(bone) >= boneIds.size())
        return -1;
    return boneIds[bone];
}

BoneNode* Character::FindBoneNode(BoneNode* node, int32_t fixedId)
{
    // A negative id is refused because -1 marks bones whose name the table lacks, and searching
    // for it would match one of them.
    if (node == nullptr || fixedId < 0)
        return nullptr;
    std::vector<BoneNode*> pending(1, node);
    while (!pending.empty()) {
        BoneNode* at = pending.back();
        pending.pop_back();
        if (FixedIdOfBone(at->bone) == fixedId)
            return at;
        for (size_t i = at->children.size(); i-- > 0;)
            pending.push_back(&at->children[i]);
    }
    return nullptr;
}

void Character::CollectSubtreeBones(const BoneNode* node, std::vector<int32_t>& out) const
{
    if (node == nullptr)
        return;
    // Starts from the children, so the bone of node itself is left out.
    std::vector<const BoneNode*> pending;
    for (size_t i = node->children.size(); i-- > 0;)
        pending.push_back(&node->children[i]);
    while (!pending.empty()) {
        const BoneNode* at = pending.back();
        pending.pop_back();
        out.push_back(at->bone);
        for (size_t i = at->children.size(); i-- > 0;)
            pending.push_back(&at->children[i]);
    }
}
