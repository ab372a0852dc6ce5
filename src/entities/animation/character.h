// The loaded, animated model of one creature: its own copy of a skeleton,
// the mesh records of its body parts and worn items, the objects attached at
// equipment slots, and ten animation slots blended bone by bone.
//
// Main thread under the engine lock; message handlers that start or stop
// animations run on reader threads under the same lock, and the world loader
// builds models (and starts their idle animation) while the frame only
// drives the loading screen. Nothing here locks.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "entities/animation/character_bone.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CharacterAnimation;
class YObject;
struct AnimationEvent;

constexpr int32_t CharacterSlotCount = 10;
constexpr int32_t CharacterPartCount = 13;
constexpr int32_t CharacterEquipmentCount = 23;
constexpr int32_t CharacterCoveredCount = 23;
constexpr int32_t CharacterAttachedCount = 15;

// Part slots of the body.
constexpr int32_t CharacterPartHead = 0;
constexpr int32_t CharacterPartNeck = 1;
constexpr int32_t CharacterPartEyes = 10;

// The equipment slot of each entry of Character::attached, in stored order.
constexpr int32_t CharacterAttachedSlots[CharacterAttachedCount] = {22, 23, 24, 25, 20, 21, 26, 27,
                                                                    28, 29, 30, 32, 33, 31, 34};
// Index into Character::attached of an equipment slot 20 to 34; -1 otherwise.
int32_t AttachedIndexOfSlot(int32_t equipmentSlot);

// A mesh drawn on the model: a body part, a worn item, hair or beard.
struct CharacterPartRecord {
    int32_t mesh = -1;                         // character mesh table index
    int32_t textures[4] = {-1, -1, -1, -1};    // texture-set indices; [0] the main one
    int32_t mask = -1;                         // mask texture set
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int32_t> boneMap;              // the mesh's bones on the skeleton

    // Back to a new record (the list emptied).
    void Clear();
};

// A request to play an animation; copied into the slot.
struct AnimationPlayParams {
    uint8_t override = 0;        // on top of every animation on its bones
    uint8_t holdLastFrame = 0;   // stay on the last frame; persistent; on top
    uint8_t exclusiveSound = 0;  // while any slot has it, sounds only from such slots
    uint8_t holdAtEnd = 0;       // stay on the last frame; on top, not persistent
    int32_t loops = -1;          // further passes; negative forever (-1: persistent)
    uint8_t reportA = 0;
    uint8_t reportB = 0;
    float fullWeight = 1.0f;
    float weight = 1.0f;         // current weight; startWeight at start
    float frameTimeScale = 1.0f; // one frame lasts frameTimeScale / 30 s
    int32_t startFrame = 0;
    uint8_t silent = 0;          // no sound events, no stop-reached report
    uint8_t fadeIn = 1;
    float fadeInTime = 0.25f;
    float startWeight = 0.0f;
    uint8_t fadingOut = 0;
    float fadeOutTime = 0.25f;
    float endWeight = 0.0f;
    int32_t fadeOutStartFrame = 0;
    float fadeTimer = 0.0f;
};

// The nominal frame length: 1/30 s as the playback computes it.
constexpr float AnimationFrameSeconds = 0.033333335f;

// Results of AnimationSlot::AdvanceFrames.
constexpr int32_t AnimationStepFinished = 0;
constexpr int32_t AnimationStepPlaying = 3;

struct AnimationSlot {
    uint8_t active = 0;
    uint8_t started = 0;         // 0 until the first frame step of the pass
    int32_t boneCount = 0;       // skeleton bones the slot still drives
    int32_t frame = 0;
    int32_t lastEventFrame = -1;
    float timeAccumulator = 0.0f;
    float frameDuration = AnimationFrameSeconds;
    uint8_t holdRequested = 0;
    int32_t holdFrame = 0;
    uint8_t stopping = 0;
    int32_t stopFrame = 0;
    CharacterAnimation* animation = nullptr;  // not owned
    AnimationPlayParams params;
    std::vector<int32_t> boneMap;  // per skeleton bone: the animation's bone, or -1

    // Free, with new parameters and an empty map (its storage kept).
    void Reset();
    // Steps n frames: fades, then the end of the pass (hold, loop or
    // finish). AnimationStepFinished when the pass ended for good.
    int32_t AdvanceFrames(float n);
};

// One slot's place on one bone. The slot index (0 to 9) is a byte: with
// the two flags the entry takes 12 bytes, and a bone's record two cache
// lines.
struct BoneSlotEntry {
    uint8_t active = 0;
    int8_t slot = 0;
    uint8_t persistent = 0;
    int32_t rank = -1;       // 0 is the top; -1 while inactive
    float weight = 1.0f;
};

struct BoneBlendRecord {
    uint8_t any = 0;         // some slot has driven the bone
    int32_t count = 0;       // slots on the bone now
    BoneSlotEntry entries[CharacterSlotCount];
};

class Character {
public:
    Character();
    ~Character();
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // The slot index, or -1 when all ten are busy.
    int32_t StartAnimation(CharacterAnimation* animation, AnimationPlayParams params);
    // Takes the slot off every bone and frees it; true.
    bool StopAnimationSlot(int32_t slot);
    // The first active slot playing exactly this id; false when none.
    bool StopAnimation(int32_t animationId);
    bool SetAnimationSpeed(int32_t animationId, float frameTimeScale);
    // An active slot plays an animation whose id modulo 10000 is baseId.
    bool IsAnimationPlaying(int32_t baseId) const;
    bool IsSleeping() const;
    bool IsSittingOrSleeping() const;
    bool IsSettled() const;

    // Advances every slot by seconds; events, holdEntered and stopReached
    // may be null. Always true.
    bool UpdateAnimations(float seconds, std::vector<AnimationEvent*>* events, bool* reportA,
                          bool* reportB, bool holdActive, bool* holdEntered, bool* stopReached,
                          bool allowHolds, float leadTimeMs);
    // One matrix set per bone from the playing animations. Always true. A
    // pose whose inputs are those of the last one (every slot's animation,
    // frame and weight, the lean, the skeleton and blend records) is not
    // computed again: it would come out the same.
    bool ComputePose();
    // The next ComputePose computes in full: called by whatever changes the
    // skeleton or the blend records.
    void InvalidatePose()
    {
        m_poseValid = false;
        m_weightsValid = false;
    }

    // The objects held in the hand slots 32 and 33 are hidden (or shown
    // again) while the playing animations ask for it.
    void HideHandAttachments(bool hideSlot32, bool hideSlot33);
    // Every slot lets go of its hold (the slots' holdRequested), or holds
    // the slots playing the key at their present frame.
    void ReleaseSlotHolds();
    void HoldSlots(int32_t animationKey);

    // This model's bones become copies of the other's.
    void CopyBones(const Character& other);
    // Drops the skeleton: bones, ids, trees, upper body and blend records.
    void DeleteBones();

    // The node of the bone with the fixed id at or below node (depth first,
    // children in order); null when none.
    BoneNode* FindBoneNode(BoneNode* node, int32_t fixedId);
    // Appends the bone of every node below node, each followed by its own
    // subtree.
    void CollectSubtreeBones(const BoneNode* node, std::vector<int32_t>& out) const;

    // Fixed id of a bone index; -1 outside the list.
    int32_t FixedIdOfBone(int32_t bone) const;

    int32_t boneCount = 0;
    int32_t activeSlotCount = 0;
    AnimationSlot slots[CharacterSlotCount];
    std::vector<BoneBlendRecord> boneBlend;    // one per bone
    std::vector<CharacterBone> bones;
    // Fixed id of each bone in bone order, -1 for a name the table lacks, so
    // entry i always belongs to bone i.
    std::vector<int32_t> boneIds;
    std::vector<int32_t> upperBodyBones;
    int32_t upperBodyRootBone = -1;
    YVector3 upperBodyPivot;
    std::unique_ptr<BoneNode> rotationTree;
    std::unique_ptr<BoneNode> positionTree;
    float leanAngle = 0.0f;      // radians about X for the upper body; 0 off
    int32_t modelVariant = 0;    // 1 selects female meshes

    CharacterPartRecord parts[CharacterPartCount];
    CharacterPartRecord equipment[CharacterEquipmentCount];
    CharacterPartRecord equipmentLayer2[CharacterEquipmentCount];
    CharacterPartRecord hair;
    CharacterPartRecord flatHair;
    CharacterPartRecord beard;
    uint32_t covered[CharacterCoveredCount] = {};
    // Owned, every slot's: each is made for its slot alone (CreateObject).
    YObject* attached[CharacterAttachedCount] = {};
    uint8_t drawAttachmentA = 1;
    uint8_t drawAttachmentB = 1;
    float tweenFactorA = 0.0f;
    float tweenFactorB = 0.0f;
    uint8_t placementFlag = 1;
    YBoundingVolume bounds;
    int32_t animationSet = 0;
    int32_t alternateAnimationSet = 0;

    // Derived from the trees when the skeleton is loaded: the bones of each
    // tree with every parent before its children, and a mark per bone of
    // the upper body.
    std::vector<int32_t> rotationOrder;
    std::vector<int32_t> positionOrder;
    std::vector<uint8_t> upperBodyMark;

private:
    // What the last full pose read of each slot.
    struct PoseSlotKey {
        const CharacterAnimation* animation = nullptr;
        int32_t frame = 0;
        float weight = 0.0f;
        uint8_t active = 0;
    };
    // True when the inputs of the pose are those of the last full one.
    bool PoseUnchanged() const;
    // True when the blend records hold the weights of the last full pose and
    // every slot's weight is the one that pose read: weighing again would
    // give the same weights.
    bool WeightsUnchanged() const;
    void StorePoseKey();

    void RemoveSlotFromBone(int32_t slot, int32_t bone);
    // The weights of every bone not weighed yet in this pose; of one bone.
    void UpdateBoneWeights();
    void WeighBone(int32_t bone);
    void BlendBoneRotations();
    void ComputeBonePositions();
    void ComputeFinalMatrices();

    PoseSlotKey m_poseSlots[CharacterSlotCount];
    float m_poseLean = 0.0f;
    // Cleared by every change to the skeleton or the blend records, and by
    // a pose that took a slot off a bone.
    bool m_poseValid = false;
    // Cleared with the pose mark, and by a pose that took a slot off a
    // bone; set by a pose that weighed every bone without doing so.
    bool m_weightsValid = false;
    // The pose under way weighs the bones.
    bool m_weighing = true;
    // Per bone: its weights are done in the pose under way.
    std::vector<uint8_t> m_boneWeighed;
};
