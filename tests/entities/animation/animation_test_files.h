// Helpers of the animation tests: character files put where the packs look
// (loose folders), reports caught, and matrix comparisons.
#pragma once

#include "support/writers/character_file_writer.h"
#include "support/writers/pack_writer.h"
#include "support/recorders/report_capture.h"

#include "core/files/packer.h"
#include "entities/animation/animation_file.h"
#include "entities/animation/character.h"
#include "entities/animation/character_animation.h"
#include "entities/animation/skeleton_file.h"
#include "entities/animation/skeleton_load.h"
#include "core/math/matrix4.h"
#include "world/collision/transform_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Loose-file mode for its life, with the files it writes removed after.
class LoosePackFiles {
public:
    LoosePackFiles() : m_saved(PackLooseFiles()) { SetPackLooseFiles(true); }
    ~LoosePackFiles() { SetPackLooseFiles(m_saved); }
    LoosePackFiles(const LoosePackFiles&) = delete;
    LoosePackFiles& operator=(const LoosePackFiles&) = delete;

    void Write(const std::string& pack, const std::string& name, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(m_files.WriteLoose(pack, {{name, bytes}}));
    }

private:
    bool m_saved;
    StandardPackFiles m_files;
};

inline ::testing::AssertionResult MatrixNear(const YMatrix4& actual, const YMatrix4& expected,
                                             float tolerance = 1e-4f)
{
    for (int i = 0; i < 16; ++i) {
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << actual.m[i] << " expected " << expected.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult VectorNear(const YVector3& actual, const YVector3& expected,
                                             float tolerance = 1e-4f)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// a x b in row-vector order (a applied first).
inline YMatrix4 Product(const YMatrix4& a, const YMatrix4& b)
{
    YMatrix4 out;
    MatrixMultiply(out, a, b);
    return out;
}

// Parses the fixture's file into animation.
inline void ParseFixtureAnimation(CharacterAnimation& animation, const AnimationFixture& fixture,
                                  int32_t id = 1)
{
    const FixtureFile file = WriteAnimationFile(fixture);
    ASSERT_TRUE(ParseAnimation(animation, file.bytes.data(), file.bytes.size(), "fixture.anim", id));
}

// A model with the small synthetic skeleton (six bones: root, pelvis,
// spine, Spine1, head, left upper arm).
inline std::unique_ptr<Character> SmallModel()
{
    std::unique_ptr<Character> model(new Character());
    const FixtureFile file = WriteSkeletonFile(SmallSkeleton());
    SkeletonFile skeleton;
    const char* step = nullptr;
    EXPECT_TRUE(ParseSkeleton(file.bytes.data(), file.bytes.size(), skeleton, step));
    EXPECT_TRUE(ApplySkeleton(*model, skeleton));
    return model;
}

// An animation over the fixed bone ids whose bone k turns about Z by
// angle(frame, k) radians.
template <typename Angle>
std::unique_ptr<CharacterAnimation> TurningClip(int32_t id, int32_t frameCount,
                                                const std::vector<int32_t>& fixedIds, Angle angle)
{
    std::unique_ptr<CharacterAnimation> animation(new CharacterAnimation());
    animation->id = id;
    animation->frameCount = frameCount;
    animation->boneCount = static_cast<int32_t>(fixedIds.size());
    animation->boneIdList = fixedIds;
    for (int32_t f = 0; f < frameCount; ++f) {
        for (size_t k = 0; k < fixedIds.size(); ++k) {
            animation->matrices.push_back(FixtureRotationZ(angle(f, static_cast<int32_t>(k))));
            animation->frameBoneIds.push_back(fixedIds[k]);
        }
    }
    return animation;
}

// Every bone of the small skeleton.
inline std::vector<int32_t> SmallSkeletonIds() { return {0, 1, 2, 41, 90, 47}; }

// Play parameters at full weight from the first frame.
inline AnimationPlayParams FullWeight(int32_t loops = -1)
{
    AnimationPlayParams params;
    params.fadeIn = 0;
    params.startWeight = 1.0f;
    params.loops = loops;
    return params;
}
