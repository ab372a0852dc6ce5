// The files of the pack "Anim": the first byte picks the reader.
//   0  an animation file, then played on a small skeleton (events, holds
//      and poses over whatever tables were read);
//   1  an animation script.
#include "entities/animation/animation_file.h"
#include "entities/animation/character.h"
#include "entities/animation/skeleton_file.h"
#include "entities/animation/skeleton_load.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Root, pelvis, spine, Spine1, head and left upper arm in a chain.
void GiveSkeleton(Character& model)
{
    const char* names[] = {"Bip01", "Bip01 Pelvis", "Bip01 Spine", "Bip01 Spine1", "Bip01 Head",
                           "Bip01 L UpperArm"};
    const int32_t parents[] = {-1, 0, 1, 2, 3, 3};
    SkeletonFile file;
    for (int32_t i = 0; i < 6; ++i) {
        SkeletonFileBone bone;
        bone.name = names[i];
        bone.positionParent = parents[i];
        bone.rotationParent = parents[i];
        bone.translation = YVector3(0, 1, 0);
        file.bones.push_back(bone);
    }
    ApplySkeleton(model, file);
}

void PlayAnimation(const uint8_t* data, size_t size)
{
    CharacterAnimation animation;
    const bool ok = ParseAnimation(animation, data, size, "fuzz.anim", 10001);
    AnimationEvent hold;
    hold.type = AnimationEventHold;
    hold.frame = 1;
    animation.events.push_back(hold);
    Character model;
    GiveSkeleton(model);
    AnimationPlayParams params;
    params.loops = ok ? 1 : 0;
    params.holdLastFrame = ok ? 0 : 1;
    model.StartAnimation(&animation, params);
    std::vector<AnimationEvent*> events;
    bool a = false, b = false, entered = false, stop = false;
    for (int i = 0; i < 4; ++i) {
        model.UpdateAnimations(0.05f, &events, &a, &b, i == 1, &entered, &stop, true, 30.0f);
        model.ComputePose();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        PlayAnimation(data + 1, size - 1);
    } else {
        std::vector<AnimationEvent> events;
        ParseAnimationScript(data + 1, size - 1, "fuzz.script", events);
    }
    return 0;
}
