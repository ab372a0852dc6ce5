// A skeleton file as the "Character" pack hands it over: read, given to a
// model, and posed under an animation that drives every named bone.
#include "entities/animation/bone_names.h"
#include "entities/animation/character.h"
#include "entities/animation/character_animation.h"
#include "entities/animation/skeleton_file.h"
#include "entities/animation/skeleton_load.h"

#include <cstddef>
#include <cstdint>

namespace {

// Parses the input as a skeleton, applies it to a new model and, if both succeed, runs three
// rounds of update and pose. The animation comes from EveryBone, which builds it on the first call
// and returns the same object to every later run, so it outlives each model that plays it.
CharacterAnimation& EveryBone()
{
    static CharacterAnimation animation;
    if (animation.matrices.empty()) {
        animation.id = 1;
        animation.frameCount = 3;
        animation.boneCount = BoneNameCount;
        for (int32_t id = 0; id < BoneNameCount; ++id)
            animation.boneIdList.push_back(id);
        for (int32_t f = 0; f < animation.frameCount; ++f) {
            for (int32_t id = 0; id < BoneNameCount; ++id) {
                YMatrix4 m;
                // Matrices go in frame by frame, so a bone's entry is at f * BoneNameCount + id.
                // Frame 2 of bone 10 turns by 0.2, while frame 0 is unturned.
                m.SetRotationX(0.01f * static_cast<float>(f * id));
                animation.matrices.push_back(m);
            }
        }
    }
    return animation;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SkeletonFile file;
    const char* step = nullptr;
    if (!ParseSkeleton(data, size, file, step))
        return 0;
    Character model;
    if (!ApplySkeleton(model, file))
        return 0;
    AnimationPlayParams params;
    params.fadeInTime = 0.05f;
    model.StartAnimation(&EveryBone(), params);
    model.leanAngle = 0.2f;
    for (int i = 0; i < 3; ++i) {
        model.UpdateAnimations(0.04f, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0.0f);
        model.ComputePose();
    }
    return 0;
}
