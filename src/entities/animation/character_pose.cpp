// Turning a model's playing animations into one set of matrices per bone.
#include "entities/animation/character.h"

#include "entities/animation/character_animation.h"
#include "world/collision/transform_math.h"
#include "world/position.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const YMatrix4 kIdentityRotation;

// F: the rotation with its translation row replaced by the position.
inline void PlaceMatrix(YMatrix4& f, const YMatrix4& rotation, const YVector3& position)
{
    std::memcpy(f.m, rotation.m, 12 * sizeof(float));
    f.m[12] = position.x;
    f.m[13] = position.y;
    f.m[14] = position.z;
    f.m[15] = rotation.m[15];
}

#if defined(__SSE2_MATH__)
// The macro means scalar floats also use SSE, so both paths of Multiply round each step to float
// and agree.
typedef float Float4 __attribute__((vector_size(16)));

inline Float4 LoadRow(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
#endif

// out = a x b with every sum taken as MatrixMultiply takes it (from 0, k in
// order), so the product is the same bit for bit. out may be a or b.
inline void Multiply(float* out, const float* a, const float* b)
{
#if defined(__SSE2_MATH__)
    // Each row of the product is a sum of the rows of b weighted by one row of a, so four columns
    // are done at once. The rows are gathered locally and copied out at the end, since writing
    // them directly would spoil an operand that is also the output.
    const Float4 b0 = LoadRow(b), b1 = LoadRow(b + 4), b2 = LoadRow(b + 8), b3 = LoadRow(b + 12);
    Float4 rows[4];
    for (int r = 0; r < 4; ++r) {
        const float* ar = a + r * 4;
        // Starting from zero matters for the sign: 0 + -0 is +0, whereas starting from the first
        // product could keep -0.
        Float4 sum = {0.0f, 0.0f, 0.0f, 0.0f};
        sum += ar[0] * b0;
        sum += ar[1] * b1;
        sum += ar[2] * b2;
        sum += ar[3] * b3;
        rows[r] = sum;
    }
    std::memcpy(out, rows, sizeof rows);
#else
    float product[16];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[row * 4 + k] * b[k * 4 + col];
            product[row * 4 + col] = sum;
        }
    }
    std::memcpy(out, product, sizeof product);
#endif
}

// (pitch, yaw, 0) of a direction set to length 1, as YVector3::SetLength
// and AnglesFromDirection give them.
YVector3 DirectionAngles(YVector3 direction)
{
    if (direction.x != 0.0f || direction.y != 0.0f || direction.z != 0.0f) {
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                       direction.z * direction.z);
        // Very small components can square to 0, so the length is tested again before the
        // division.
        if (length != 0.0f) {
            const float s = 1.0f / length;
            direction = YVector3(direction.x * s, direction.y * s, direction.z * s);
        }
    }
    return AnglesFromDirection(direction);
}

} // namespace

YVector3 CharacterBone::MarkerAngles() const
{
    // The unit Z vector through the upper 3x3 of the matrix is its Z row.
    const float* m = markerFromWorld != 0 ? worldMatrix.m : skinMatrix.m;
    return DirectionAngles(YVector3(m[8], m[9], m[10]));
}

bool Character::PoseUnchanged() const
{
    // Floats are compared by their bytes: a NaN then equals itself, and 0 and -0 count as
    // different, so reuse happens just for identical input.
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

bool Character::WeightsUnchanged() const
{
    if (!m_weightsValid)
        return false;
    for (int32_t s = 0; s < CharacterSlotCount; ++s) {
        if (std::memcmp(&m_poseSlots[s].weight, &slots[s].params.weight, sizeof(float)) != 0)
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

// Runs the passes in the order they depend on: weights, rotations, positions, final matrices.
// Rotations need the weights, positions need the parents' finished world rotations, and the final
// matrices need both.
bool Character::ComputePose()
{
    if (PoseUnchanged())
        return true;
    // Has to come before StorePoseKey, which overwrites the stored weights this compares against.
    // A new frame at unchanged weights therefore blends again without weighing again.
    m_weighing = !WeightsUnchanged();
    // A slot taken off a bone below clears the mark again.
    StorePoseKey();
    // The rotation pass weighs each bone as it reaches it (a bone's weights
    // touch only its own record); the weights pass then takes the rest.
    if (m_weighing)
        m_boneWeighed.assign(boneBlend.size(), 0);
    BlendBoneRotations();
    if (m_weighing) {
        UpdateBoneWeights();
        // RemoveSlotFromBone clears m_poseValid, so a pose that dropped a slot leaves both marks
        // false and the next one weighs and computes in full.
        m_weightsValid = m_poseValid;
    }
    ComputeBonePositions();
    ComputeFinalMatrices();
    return true;
}

// Takes the bones that the rotation walk did not reach, so that every blend record is weighed
// before m_weightsValid can be set.
void Character::UpdateBoneWeights()
{
    for (size_t b = 0; b < boneBlend.size(); ++b) {
        if (m_boneWeighed[b] == 0)
            WeighBone(static_cast<int32_t>(b));
    }
}

void Character::WeighBone(int32_t b)
{
    m_boneWeighed[b] = 1;
    BoneBlendRecord& blend = boneBlend[b];
    if (blend.any == 0)
        return;
    // A slot alone on the bone counts in full whatever its own weight, so a fade shows on a bone
    // only while another slot shares it.
    if (blend.count <= 1) {
        for (BoneSlotEntry& entry : blend.entries) {
            if (entry.active == 1)
                entry.weight = 1.0f;
        }
        return;
    }
    // Places by rank; a later slot of an equal rank takes the place.
    int32_t places[CharacterSlotCount];
    for (int32_t& p : places)
        p = -1;
    for (int32_t s = 0; s < CharacterSlotCount; ++s) {
        BoneSlotEntry& entry = blend.entries[s];
        if (entry.active == 0)
            continue;
        entry.slot = static_cast<int8_t>(s);
        if (entry.rank >= 0 && entry.rank < CharacterSlotCount)
            places[entry.rank] = s;
    }
    float remaining = 1.0f;
    // The count and the places are read before the walk, so taking slots off the bone during it
    // does not change which places are visited.
    const int32_t walked = blend.count < CharacterSlotCount ? blend.count : CharacterSlotCount;
    for (int32_t place = 0; place < walked; ++place) {
        const int32_t s = places[place];
        if (s < 0)
            continue;
        BoneSlotEntry& entry = blend.entries[s];
        const float w = remaining * slots[s].params.weight;
        if (w >= 1.0f) {
            entry.weight = 1.0f;
            // Nothing is left for the lower ranks. Below a persistent slot they are taken off the
            // bone for good; below another slot they stay with weight 0 and can show again once it
            // fades or ends.
            for (int32_t later = place + 1; later < CharacterSlotCount; ++later) {
                const int32_t k = places[later];
                if (k < 0)
                    continue;
                blend.entries[k].weight = 0.0f;
                if (entry.persistent != 0)
                    RemoveSlotFromBone(k, b);
            }
            break;
        }
        // A negative share counts as 0 and leaves the remainder as it was; a slot that is not
        // persistent also loses the bone.
        if (w < 0.0f) {
            entry.weight = 0.0f;
            if (entry.persistent == 0)
                RemoveSlotFromBone(s, b);
        } else {
            entry.weight = w;
            remaining -= w;
        }
    }
}

namespace {

// A slot's rows of its present frame, when GetBoneXForm and
// GetBoneQuaternion would read them without a report; rows null otherwise
// (every bone of the slot then takes those calls).
struct SlotFrameRows {
    const YMatrix4* matrices = nullptr;
    const YQuaternion* quaternions = nullptr;
    int32_t boneCount = 0;   // columns of the row
    int32_t columns = 0;     // of them inside the table
};

// Does the frame checks of GetBoneXForm once per slot, so the bone loop can index the row
// directly. On a failed check the rows stay null, and the bones then go through the checked calls,
// which report the error.
SlotFrameRows FrameRowsOf(const AnimationSlot& slot)
{
    SlotFrameRows rows;
    const CharacterAnimation& a = *slot.animation;
    if (a.matrices.empty() || a.quaternions.size() != a.matrices.size() || slot.frame < 0 ||
        slot.frame >= a.frameCount || a.boneCount <= 0)
        return rows;
    const size_t first = static_cast<size_t>(slot.frame) * static_cast<size_t>(a.boneCount);
    if (first >= a.matrices.size())
        return rows;
    const size_t left = a.matrices.size() - first;
    rows.matrices = a.matrices.data() + first;
    rows.quaternions = a.quaternions.data() + first;
    rows.boneCount = a.boneCount;
    // A table cut short can end inside the row: with 40 bones and 100 matrices, frame 2 starts at
    // 80 and has 20 columns. Column 25 then goes to GetBoneXForm and is reported.
    rows.columns = static_cast<int32_t>(left < static_cast<size_t>(a.boneCount) ? left : a.boneCount);
    return rows;
}

} // namespace

// Sets localRotation and worldRotation of each bone in rotationOrder. That order puts parents
// first, so the parent's worldRotation read at the end of the loop already belongs to this pose.
void Character::BlendBoneRotations()
{
    const size_t boneTotal = std::min(bones.size(), boneBlend.size());
    // The slots with an animation, in slot order, with their maps and rows.
    struct Playing {
        int32_t slot;
        const int32_t* map;
        size_t mapSize;
        SlotFrameRows rows;
    };
    Playing playing[CharacterSlotCount];
    int32_t playingCount = 0;
    for (int32_t s = 0; s < CharacterSlotCount; ++s) {
        const AnimationSlot& slot = slots[s];
        if (slot.animation == nullptr)
            continue;
        playing[playingCount++] = {s, slot.boneMap.data(), slot.boneMap.size(), FrameRowsOf(slot)};
    }
    for (int32_t b : rotationOrder) {
        if (b < 0 || static_cast<size_t>(b) >= boneTotal)
            continue;
        // m_boneWeighed is sized only for a pose that weighs, so m_weighing must be tested first.
        // Weighing also comes before blend.count is read below, because it can take slots off the
        // bone.
        if (m_weighing && m_boneWeighed[b] == 0)
            WeighBone(b);
        CharacterBone& bone = bones[b];
        const BoneBlendRecord& blend = boneBlend[b];
        const bool blended = blend.count > 1;
        // Stays the bind transform when no slot supplies a matrix, so an undriven bone returns to
        // its file pose instead of keeping the last blended one.
        const YMatrix4* single = &bone.bindLocalRotation;
        YQuaternion q;
        float accumulated = 0.0f;
        bool empty = true;
        for (int32_t i = 0; i < playingCount; ++i) {
            const Playing& p = playing[i];
            const BoneSlotEntry& entry = blend.entries[p.slot];
            if (entry.active == 0 || static_cast<size_t>(b) >= p.mapSize)
                continue;
            const int32_t column = p.map[b];
            if (column < 0)
                continue;
            const bool inRow = p.rows.matrices != nullptr && column < p.rows.columns;
            // A bone with one slot copies the matrix as it is and skips the quaternion work.
            if (!blended) {
                single = inRow ? &p.rows.matrices[column]
                               : &GetBoneXForm(*slots[p.slot].animation, slots[p.slot].frame, column);
                continue;
            }
            const float w = entry.weight;
            const YQuaternion mq = inRow ? p.rows.quaternions[column]
                                         : GetBoneQuaternion(*slots[p.slot].animation, slots[p.slot].frame, column);
            if (empty) {
                q = mq;
                accumulated += w;
                empty = false;
            } else if (accumulated + w > 0.0f) {
                // Keeps a running weighted mean. For weights 0.25, 0.375 and 0.375 the steps are
                // 0.375 / 0.625 = 0.6 and 0.375 / 1 = 0.375, which leaves the first rotation its
                // share of 0.4 x 0.625 = 0.25. If the weights so far are 0, the step is 1 and the
                // new rotation replaces the old.
                q = QuaternionSlerp(q, mq, w / (accumulated + w));
                accumulated += w;
            } else {
                // Both weights are 0 here, and dividing by their sum would give NaN, so q keeps
                // the earlier rotation.
                accumulated += w;
            }
        }
        if (blended) {
            NormalizeQuaternion(q);
            MatrixFromQuaternion(bone.localRotation, q);
        } else {
            bone.localRotation = *single;
        }
        const int32_t parent = bone.rotationParent;
        if (parent >= 0 && static_cast<size_t>(parent) < bones.size())
            Multiply(bone.worldRotation.m, bone.localRotation.m, bones[parent].worldRotation.m);
        else
            bone.worldRotation = bone.localRotation;
    }
}

// Places each bone from its position parent. This is a separate walk because the position parent
// can differ from the rotation parent and may come later in rotationOrder; by now all the
// rotations are done.
void Character::ComputeBonePositions()
{
    const size_t boneTotal = std::min(bones.size(), boneBlend.size());
    for (int32_t b : positionOrder) {
        if (b < 0 || static_cast<size_t>(b) >= boneTotal)
            continue;
        CharacterBone& bone = bones[b];
        const YMatrix4* rotation = &kIdentityRotation;
        YVector3 offset;
        const int32_t parent = bone.positionParent;
        if (parent >= 0 && static_cast<size_t>(parent) < bones.size()) {
            offset = bones[parent].worldPosition;
            rotation = &bones[parent].worldRotation;
        } else {
            // Only a bone without a position parent reads the root translation; the bones below it
            // receive the movement through its worldPosition.
            const BoneBlendRecord& blend = boneBlend[b];
            for (int32_t s = 0; s < CharacterSlotCount; ++s) {
                const AnimationSlot& slot = slots[s];
                if (blend.entries[s].active == 0 || slot.animation == nullptr ||
                    slot.animation->hasRootTranslation == 0)
                    continue;
                YVector3 moved;
                // Each slot adds its weighted distance from the base position, which is added back
                // below. With base z 10, root z 14 and weight 0.5 the offset is 2 and the bone
                // ends at z 12; at weight 1 it ends at 14.
                GetRootTranslation(*slot.animation, slot.frame).Subtract(moved, bone.baseTranslation);
                moved.Scale(moved, blend.entries[s].weight);
                offset.Add(offset, moved);
            }
        }
        // The pivot is the point the bone hangs from, its parent's position, and not the bone's
        // own. It is taken here for ComputeFinalMatrices, which therefore has to run after this
        // walk.
        if (b == upperBodyRootBone)
            upperBodyPivot = offset;
        const float* r = rotation->m;
        const YVector3 p = bone.baseTranslation;
        // The base translation as a row vector through the parent's world rotation, then moved by
        // the offset: (1, 0, 0) under an unrotated parent at (2, 3, 0) gives (3, 3, 0).
        bone.worldPosition = YVector3(p.x * r[0] + p.y * r[4] + p.z * r[8] + r[12] + offset.x,
                                      p.x * r[1] + p.y * r[5] + p.z * r[9] + r[13] + offset.y,
                                      p.x * r[2] + p.y * r[6] + p.z * r[10] + r[14] + offset.z);
    }
}

// Turns each bone's world rotation and position into the matrices used for drawing and
// attachments. A bone reads just its own results here, so the order of the bones does not matter.
void Character::ComputeFinalMatrices()
{
    const bool lean = leanAngle != 0.0f && !upperBodyBones.empty();
    YMatrix4 leanMatrix;
    if (lean) {
        // K = T(-pivot) x RotationX(lean) x T(+pivot).
        YMatrix4 rotation;
        rotation.SetRotationX(leanAngle);
        // With row vectors the leftmost matrix acts first: the pivot goes to the origin, the
        // rotation turns about it, and the pivot goes back, so the pivot itself does not move.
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
        // Each marked bone gets the lean directly, not through its parent. worldRotation and
        // worldPosition stay without it, so the lean is not applied twice down a chain.
        const bool leans = lean && b < upperBodyMark.size() && upperBodyMark[b] != 0;
        if (!leans) {
            PlaceMatrix(bone.worldMatrix, bone.worldRotation, bone.worldPosition);
            // worldMatrix must be set first. The inverse bind matrix takes a vertex from the bind
            // pose into the bone's space, and worldMatrix takes it to the posed place.
            Multiply(bone.skinMatrix.m, bone.inverseBindMatrix.m, bone.worldMatrix.m);
            // Adds the translation row of worldRotation, which PlaceMatrix leaves out of
            // worldMatrix, so the marker can differ from the bone's own position when that row is
            // not zero.
            bone.markerPosition = YVector3(bone.worldRotation.m[12] + bone.worldPosition.x,
                                           bone.worldRotation.m[13] + bone.worldPosition.y,
                                           bone.worldRotation.m[14] + bone.worldPosition.z);
            bone.markerFromWorld = 0;
        } else {
            YMatrix4 placed;
            PlaceMatrix(placed, bone.worldRotation, bone.worldPosition);
            // The lean is on the right so that it acts after the bone has been placed, in the
            // model's space where the pivot is given.
            Multiply(bone.worldMatrix.m, placed.m, leanMatrix.m);
            Multiply(bone.skinMatrix.m, bone.inverseBindMatrix.m, bone.worldMatrix.m);
            const float* w = bone.worldMatrix.m;
            bone.markerPosition = YVector3(w[12], w[13], w[14]);
            // Tells MarkerAngles to read worldMatrix for this bone. Both branches set the flag, so
            // a bone that stops leaning goes back to skinMatrix.
            bone.markerFromWorld = 1;
        }
    }
}
