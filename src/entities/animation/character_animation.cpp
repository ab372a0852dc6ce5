/*
 * Reads an animation's per-frame tables with checked indices: bone matrices, the quaternions
 * derived from them, and root translations. Bad input is reported and answered with a usable
 * fallback, so callers get a value without testing for errors. The quaternion table runs parallel
 * to the matrix table, and FillBoneQuaternions has to run again whenever the matrices change.
 */
#include "entities/animation/character_animation.h"

#include "core/error_reporter.h"

#include <functional>

namespace {

const YMatrix4 kIdentity;
const YVector3 kZero;

} // namespace

const YMatrix4& GetBoneXForm(const CharacterAnimation& animation, int32_t frame, int32_t bone)
{
    // Tested first because the later fallbacks return matrices[0], which needs a table that is not
    // empty. The flag limits this report to one per animation, as a pose would otherwise repeat it
    // for its bones.
    if (animation.matrices.empty()) {
        if (animation.missingTableReported == 0) {
            animation.missingTableReported = 1;
            ReportError(nullptr, "GetBoneXForm Error: Bones");
        }
        return kIdentity;
    }
    if (frame < 0 || frame >= animation.frameCount) {
        ReportError(nullptr, "GetBoneXForm Error: Frame input");
        return animation.matrices[0];
    }
    if (bone < 0 || bone >= animation.boneCount) {
        ReportError(nullptr, "GetBoneXForm Error: BoneID input");
        return animation.matrices[0];
    }
    // With 50 bones, bone 3 of frame 2 is element 2 x 50 + 3 = 103. The product is taken in size_t
    // so that it does not overflow int32_t.
    const size_t element = static_cast<size_t>(frame) * static_cast<size_t>(animation.boneCount) +
                           static_cast<size_t>(bone);
    // Catches a table shorter than frameCount x boneCount, which the two range checks above cannot
    // notice.
    if (element >= animation.matrices.size()) {
        ReportError(nullptr, "GetBoneXForm Error: Element");
        return animation.matrices[0];
    }
    return animation.matrices[element];
}

YQuaternion GetBoneQuaternion(const CharacterAnimation& animation, int32_t frame, int32_t bone)
{
    const YMatrix4& m = GetBoneXForm(animation, frame, bone);
    const YMatrix4* first = animation.matrices.data();
    const YMatrix4* end = first + animation.matrices.size();
    // The reference may be to kIdentity, outside the table, and std::less orders unrelated
    // pointers where the built-in operator gives no guarantee. Inside the table the offset picks
    // the matching quaternion, also for the matrices[0] fallback.
    const std::less<const YMatrix4*> before;
    if (animation.quaternions.size() == animation.matrices.size() && !before(&m, first) && before(&m, end))
        return animation.quaternions[static_cast<size_t>(&m - first)];
    return QuaternionFromMatrix(m);
}

void FillBoneQuaternions(CharacterAnimation& animation)
{
    animation.quaternions.clear();
    animation.quaternions.reserve(animation.matrices.size());
    for (const YMatrix4& m : animation.matrices)
        animation.quaternions.push_back(QuaternionFromMatrix(m));
}

const YVector3& GetRootTranslation(const CharacterAnimation& animation, int32_t frame)
{
    if (animation.rootTranslations.empty())
        return kZero;
    if (frame < 0 || frame >= animation.frameCount ||
        static_cast<size_t>(frame) >= animation.rootTranslations.size()) {
        ReportError(nullptr, "GetRootTranslation Error: Frame input");
        return kZero;
    }
    return animation.rootTranslations[frame];
}
