/*
 * Builds a character's skeleton from an entry of the character pack. LoadSkeleton joins the path,
 * loads the bytes and parses them into a temporary SkeletonFile, then hands that to ApplySkeleton,
 * which fills the model. The steps there depend on each other: the bones come first, then the two
 * trees, then the bone orders taken from them, and last the upper body and the bind pose. Both
 * functions delete the old bones before anything can fail, so a failed load does not leave the
 * previous skeleton in place.
 */
#include "entities/animation/skeleton_load.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "entities/animation/bone_names.h"
#include "entities/animation/character.h"
#include "entities/animation/skeleton_file.h"
#include "world/collision/transform_math.h"

#include <memory>

namespace {

constexpr char kCharacterPack[] = "Character";

// Gathers the bones under the upper-body bone in both trees, since a bone can hang below it in one
// tree and not in the other. If either tree lacks the bone, the root stays -1, the list empty and
// all marks 0.
void FindUpperBody(Character& model)
{
    model.upperBodyRootBone = -1;
    model.upperBodyBones.clear();
    model.upperBodyMark.assign(model.bones.size(), 0);
    BoneNode* rotationNode = model.FindBoneNode(model.rotationTree.get(), BoneIdUpperBody);
    BoneNode* positionNode = model.FindBoneNode(model.positionTree.get(), BoneIdUpperBody);
    if (rotationNode == nullptr || positionNode == nullptr)
        return;
    model.upperBodyRootBone = rotationNode->bone;
    model.upperBodyPivot = YVector3();
    std::vector<int32_t> below;
    // The root bone is added by hand so that it comes first in the final list.
    below.push_back(rotationNode->bone);
    model.CollectSubtreeBones(rotationNode, below);
    model.CollectSubtreeBones(positionNode, below);
    for (int32_t bone : below) {
        // The two subtrees overlap, and the mark lets each bone into the list once, at its first
        // appearance.
        if (model.upperBodyMark[bone] != 0)
            continue;
        model.upperBodyMark[bone] = 1;
        model.upperBodyBones.push_back(bone);
    }
}

// Bind world matrices (kept in inverseBindMatrix until inverted): rotations
// down the rotation tree, then translation rows down the position tree.
void ComputeBindPose(Character& model)
{
    std::vector<CharacterBone>& bones = model.bones;
    // The order must give parents before children, because each product reads the parent's
    // finished matrix.
    for (int32_t b : model.rotationOrder) {
        CharacterBone& bone = bones[b];
        const int32_t parent = bone.rotationParent;
        if (parent >= 0)
            MatrixMultiply(bone.inverseBindMatrix, bone.localRotation, bones[parent].inverseBindMatrix);
        else
            bone.inverseBindMatrix = bone.localRotation;
    }
    // This pass needs the rotations of the first one: the parent's matrix turns the child's offset
    // and adds the parent's own position. With an unrotated parent at (0, 10, 0), an offset of (0,
    // 5, 0) ends at (0, 15, 0).
    for (int32_t b : model.positionOrder) {
        CharacterBone& bone = bones[b];
        const int32_t parent = bone.positionParent;
        YVector3 at = bone.baseTranslation;
        if (parent >= 0)
            bones[parent].inverseBindMatrix.TransformPoint(at, bone.baseTranslation);
        // Overwrites whatever translation the rotation pass left in the matrix, so position comes
        // from the position tree alone.
        bone.inverseBindMatrix.m[12] = at.x;
        bone.inverseBindMatrix.m[13] = at.y;
        bone.inverseBindMatrix.m[14] = at.z;
    }
    // Inverting has to wait until both passes are done, since children read their parents'
    // matrices before inversion.
    for (CharacterBone& bone : bones)
        bone.inverseBindMatrix.Invert();
}

} // namespace

bool ApplySkeleton(Character& model, const SkeletonFile& file)
{
    model.DeleteBones();
    const int32_t count = static_cast<int32_t>(file.bones.size());
    for (int32_t i = 0; i < count; ++i) {
        const SkeletonFileBone& record = file.bones[i];
        const bool root = i == 0;
        // Parents are checked again because a SkeletonFile can reach this function without going
        // through ParseSkeleton. They are used as indices into bones later on.
        if (record.positionParent < -1 || record.positionParent >= count ||
            record.rotationParent < -1 || record.rotationParent >= count ||
            (root && (record.positionParent != -1 || record.rotationParent != -1)))
            return false;
    }
    model.bones.reserve(file.bones.empty() ? 1 : file.bones.size());
    for (const SkeletonFileBone& record : file.bones) {
        CharacterBone bone;
        bone.boneId = record.boneId;
        bone.positionParent = record.positionParent;
        bone.rotationParent = record.rotationParent;
        bone.baseTranslation = record.translation;
        bone.localRotation = record.transform;
        bone.bindLocalRotation = record.transform;
        model.bones.push_back(bone);
        model.boneIds.push_back(BoneIdFromName(record.name));
    }
    // Both trees start at bone 0, so an empty file still gets one default entry with the id -1.
    if (model.bones.empty()) {
        model.bones.emplace_back();
        model.boneIds.push_back(-1);
    }
    // Taken from the file and not from model.bones: for an empty file boneCount is 0 while bones
    // holds the default root.
    model.boneCount = static_cast<int32_t>(file.bones.size());

    model.rotationTree.reset(new BoneNode(0));
    model.positionTree.reset(new BoneNode(0));
    // The bones are already in the model at this point, so a failed build has to delete them
    // again.
    if (!model.rotationTree->Build(model.bones, BoneTreeByRotation) ||
        !model.positionTree->Build(model.bones, BoneTreeByPosition)) {
        model.DeleteBones();
        return false;
    }
    CollectTreeOrder(*model.rotationTree, model.rotationOrder);
    CollectTreeOrder(*model.positionTree, model.positionOrder);
    FindUpperBody(model);
    ComputeBindPose(model);
    model.boneBlend.assign(model.bones.size(), BoneBlendRecord());
    model.InvalidatePose();
    return true;
}

bool LoadSkeleton(Character& model, const char* drive, const char* folder, const char* fileName,
                  const char* extension)
{
    YSplitPath split;
    TextCopy(split.drive, drive != nullptr ? drive : "");
    TextCopy(split.folder, folder != nullptr ? folder : "");
    TextCopy(split.fileName, fileName != nullptr ? fileName : "");
    TextCopy(split.extension, extension != nullptr ? extension : "");
    YTextLong path;
    MakePath(split, path);

    model.DeleteBones();
    std::unique_ptr<YPacker> pack(OpenPack(kCharacterPack));
    if (pack == nullptr) {
        ReportOutOfMemory(nullptr, path);
        return false;
    }
    // Starting from null means that a load which delivers nothing ends in the missing-skeleton
    // warning below.
    uint8_t* raw = nullptr;
    uint32_t size = 0;
    pack->Load(path, raw, size);
    // Takes ownership at once, so the buffer is freed on every return from here on.
    std::unique_ptr<uint8_t[]> data(raw);
    if (data == nullptr) {
        ReportWarning(YTextLong("Missing Skeleton For File: ") + path);
        return false;
    }

    SkeletonFile file;
    const char* failedStep = nullptr;
    if (!ParseSkeleton(data.get(), size, file, failedStep)) {
        // The step texts end in a colon and a space, so the path can follow directly.
        YTextLong text(failedStep);
        if (!path.IsEmpty())
            text.Append(path);
        ReportError(nullptr, text);
        return false;
    }
    return ApplySkeleton(model, file);
}
