/*
 * Assembles skeletons bone by bone and animations frame by frame. Adding a bone hands back its
 * index, which is passed as the parent of later bones, so a parent stands before its children in
 * the list. An animation ties each matrix of a frame to a bone name by position alone; names taken
 * from a skeleton with BoneNamesOf keep that skeleton's order.
 */
#include "support/writers/character_file_writer.h"

namespace {

struct BipedBuilder {
    SkeletonFixture skeleton;

    // The id is worked out before the bone is appended, so it is the index plus 100: the first
    // bone gets 100, the seventh 106. Code that confuses id and index therefore finds no match in
    // these small skeletons. The root passes -1 as its parent.
    int32_t Add(const std::string& name, int32_t parent, float x, float y, float z, float tilt = 0.0f)
    {
        SkeletonFixtureBone bone;
        bone.boneId = static_cast<int32_t>(skeleton.bones.size()) + 100;
        bone.name = name;
        bone.positionParent = parent;
        bone.rotationParent = parent;
        bone.translation = YVector3(x, y, z);
        bone.transform = FixtureRotationZ(tilt);
        skeleton.bones.push_back(bone);
        return static_cast<int32_t>(skeleton.bones.size()) - 1;
    }
};

} // namespace

SkeletonFixture SmallSkeleton()
{
    BipedBuilder b;
    const int32_t root = b.Add("Bip01", -1, 0, 0, 0);
    const int32_t pelvis = b.Add("Bip01 Pelvis", root, 0, 1, 0);
    const int32_t spine = b.Add("Bip01 Spine", pelvis, 0, 1, 0);
    const int32_t upper = b.Add("Bip01 Spine1", spine, 0, 1, 0);
    b.Add("Bip01 Head", upper, 0, 1, 0);
    b.Add("Bip01 L UpperArm", upper, 1, 0, 0);
    return b.skeleton;
}

// The order of the calls fixes the indices. Both legs go in between Spine (2) and Spine1, which
// therefore gets index 13; the whole skeleton has 67 bones.
SkeletonFixture BipedSkeleton()
{
    BipedBuilder b;
    const int32_t root = b.Add("Bip01", -1, 0, 0, 0);
    const int32_t pelvis = b.Add("Bip01 Pelvis", root, 0, 9.5f, 0, 0.02f);
    const int32_t spine = b.Add("Bip01 Spine", pelvis, 0, 1.0f, 0, 0.01f);
    for (const char* side : {"L", "R"}) {
        // Mirrors the side: x offsets and the thigh's tilt change sign, while the calf's tilt is
        // the same on both legs.
        const float s = side[0] == 'L' ? 1.0f : -1.0f;
        const std::string p = std::string("Bip01 ") + side + " ";
        const int32_t thigh = b.Add(p + "Thigh", pelvis, 0.9f * s, -0.2f, 0, 0.05f * s);
        const int32_t calf = b.Add(p + "Calf", thigh, 0, -4.2f, 0, -0.03f);
        const int32_t foot = b.Add(p + "Foot", calf, 0, -4.1f, 0);
        const int32_t toe = b.Add(p + "Toe0", foot, 0, -0.6f, 1.1f);
        b.Add(p + "Toe0Nub", toe, 0, 0, 0.5f);
    }
    const int32_t spine1 = b.Add("Bip01 Spine1", spine, 0, 1.4f, 0, -0.01f);
    const int32_t spine2 = b.Add("Bip01 Spine2", spine1, 0, 1.4f, 0);
    const int32_t spine3 = b.Add("Bip01 Spine3", spine2, 0, 1.4f, 0, 0.01f);
    const int32_t neck = b.Add("Bip01 Neck", spine3, 0, 1.2f, 0);
    const int32_t head = b.Add("Bip01 Head", neck, 0, 0.8f, 0, 0.04f);
    b.Add("Bip01 HeadNub", head, 0, 1.8f, 0);
    for (const char* side : {"L", "R"}) {
        const float s = side[0] == 'L' ? 1.0f : -1.0f;
        const std::string p = std::string("Bip01 ") + side + " ";
        const int32_t clavicle = b.Add(p + "Clavicle", neck, 0.5f * s, -0.2f, 0, 0.1f * s);
        const int32_t upperArm = b.Add(p + "UpperArm", clavicle, 1.4f * s, 0, 0, -1.2f * s);
        const int32_t forearm = b.Add(p + "Forearm", upperArm, 2.9f * s, 0, 0, 0.1f * s);
        const int32_t hand = b.Add(p + "Hand", forearm, 2.6f * s, 0, 0);
        for (int finger = 0; finger < 5; ++finger) {
            const std::string f = p + "Finger" + std::to_string(finger);
            // The fingers spread along z from -0.4 to 0.4 around the hand. Each joint becomes the
            // parent of the next, so finger 1 runs Finger1, Finger11, Finger12, Finger1Nub.
            int32_t joint = b.Add(f, hand, 0.8f * s, 0, 0.2f * (finger - 2), 0.05f);
            joint = b.Add(f + "1", joint, 0.3f * s, 0, 0, 0.1f);
            joint = b.Add(f + "2", joint, 0.25f * s, 0, 0, 0.1f);
            b.Add(f + "Nub", joint, 0.2f * s, 0, 0);
        }
    }
    return b.skeleton;
}

AnimationFixture TurningAnimation(const std::vector<std::string>& boneNames, int32_t frameCount,
                                  float step)
{
    AnimationFixture animation;
    animation.boneNames = boneNames;
    for (int32_t f = 0; f < frameCount; ++f) {
        std::vector<YMatrix4> frame;
        // Counting from 1 means that frame 0 is already turned. With step 0.1, bone 1 in frame 2
        // turns by 3 * 0.1 * 2 = 0.6.
        for (size_t k = 0; k < boneNames.size(); ++k)
            frame.push_back(FixtureRotationZ(static_cast<float>(f + 1) * step * static_cast<float>(k + 1)));
        animation.frames.push_back(frame);
    }
    return animation;
}

std::vector<std::string> BoneNamesOf(const SkeletonFixture& skeleton)
{
    std::vector<std::string> names;
    for (const SkeletonFixtureBone& bone : skeleton.bones)
        names.push_back(bone.name);
    return names;
}
