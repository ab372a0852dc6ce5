#include "core/math/angles.h"
#include "entities/animation/animation_test_files.h"
#include "world/position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The angle of a rotation about Z.
float AngleZ(const YMatrix4& m) { return std::atan2(m.m[1], m.m[0]); }

YVector3 Through(const YMatrix4& m, const YVector3& p)
{
    YVector3 out;
    m.TransformPoint(out, p);
    return out;
}

void UpdateFrames(Character& model, int frames)
{
    for (int i = 0; i < frames; ++i)
        model.UpdateAnimations(AnimationFrameSeconds, nullptr, nullptr, nullptr, false, nullptr, nullptr,
                               true, 0);
}

} // namespace

// One animation turns the pelvis a quarter turn in frame 0 and back in frame
// 1: every bone above it swings round, and the skin matrices carry the bind
// pose there.
TEST(CharacterPose, GoldenPosesOfOneAnimation)
{
    auto model = SmallModel();
    auto clip = TurningClip(1, 3, {0, 1}, [](int32_t f, int32_t k) { return k == 1 && f == 0 ? HalfPi : 0.0f; });
    ASSERT_EQ(model->StartAnimation(clip.get(), FullWeight()), 0);

    const struct {
        int frame;
        YVector3 positions[6];
        YVector3 headVertex;  // (0, 5, 0) in the bind pose, bound to the head
    } cases[] = {
        {0, {{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {-2, 1, 0}, {-3, 1, 0}, {-2, 2, 0}}, {-4, 1, 0}},
        {1, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {1, 3, 0}}, {0, 5, 0}},
    };
    for (const auto& c : cases) {
        if (c.frame > 0)
            UpdateFrames(*model, 1);
        ASSERT_EQ(model->slots[0].frame, c.frame);
        ASSERT_TRUE(model->ComputePose());
        for (int b = 0; b < 6; ++b) {
            EXPECT_TRUE(VectorNear(model->bones[b].worldPosition, c.positions[b])) << c.frame << " bone " << b;
            EXPECT_TRUE(VectorNear(model->bones[b].markerPosition, c.positions[b])) << c.frame << " bone " << b;
        }
        EXPECT_TRUE(VectorNear(Through(model->bones[4].skinMatrix, YVector3(0, 5, 0)), c.headVertex)) << c.frame;
        EXPECT_NEAR(AngleZ(model->bones[4].worldRotation), c.frame == 0 ? HalfPi : 0.0f, 1e-5f);
    }
}

// The later animation fades in over the earlier one: at weight 0.25 the
// earlier keeps 0.75 and the rotations blend along the arc (the blend's
// angle comes from 0.999 of the dot product, so a quarter of the way from 0
// to 1 radian is 0.2500294, not 0.25); once the later one is full the
// earlier is taken off every bone and stops.
TEST(CharacterPose, FadeInBlendsThenCovers)
{
    auto model = SmallModel();
    auto lower = TurningClip(1, 30, SmallSkeletonIds(), [](int32_t, int32_t) { return 0.0f; });
    auto top = TurningClip(2, 30, SmallSkeletonIds(), [](int32_t, int32_t k) { return k == 3 ? 1.0f : 0.0f; });
    model->StartAnimation(lower.get(), FullWeight());
    AnimationPlayParams fading;
    fading.fadeInTime = 4.0f / 30.0f;
    model->StartAnimation(top.get(), fading);

    UpdateFrames(*model, 1);
    model->ComputePose();
    EXPECT_NEAR(model->slots[1].params.weight, 0.25f, 1e-5f);
    EXPECT_NEAR(model->boneBlend[3].entries[1].weight, 0.25f, 1e-5f);
    EXPECT_NEAR(model->boneBlend[3].entries[0].weight, 0.75f, 1e-5f);
    EXPECT_NEAR(AngleZ(model->bones[3].localRotation), 0.2500294f, 3e-6f);

    UpdateFrames(*model, 5);
    model->ComputePose();
    EXPECT_FLOAT_EQ(model->slots[1].params.weight, 1.0f);
    EXPECT_EQ(model->boneBlend[3].count, 1);
    EXPECT_EQ(model->boneBlend[3].entries[0].active, 0);
    EXPECT_EQ(model->slots[0].boneCount, 0);
    EXPECT_TRUE(MatrixNear(model->bones[3].localRotation, FixtureRotationZ(1.0f), 1e-6f));
    UpdateFrames(*model, 1);
    EXPECT_EQ(model->slots[0].active, 0);
    EXPECT_EQ(model->activeSlotCount, 1);
}

// A top animation that plays once is not persistent: the one below stays on
// its bones at weight 0.
TEST(CharacterPose, NonPersistentTopLeavesTheLowerAtZero)
{
    auto model = SmallModel();
    auto lower = TurningClip(1, 30, SmallSkeletonIds(), [](int32_t, int32_t) { return 0.5f; });
    auto top = TurningClip(2, 30, SmallSkeletonIds(), [](int32_t, int32_t) { return 0.0f; });
    model->StartAnimation(lower.get(), FullWeight());
    model->StartAnimation(top.get(), FullWeight(0));
    UpdateFrames(*model, 1);
    model->ComputePose();
    EXPECT_EQ(model->boneBlend[2].count, 2);
    EXPECT_FLOAT_EQ(model->boneBlend[2].entries[0].weight, 0.0f);
    EXPECT_FLOAT_EQ(model->boneBlend[2].entries[1].weight, 1.0f);
    UpdateFrames(*model, 1);
    EXPECT_EQ(model->slots[0].active, 1);
    EXPECT_NEAR(AngleZ(model->bones[2].localRotation), 0.0f, 1e-5f);
}

TEST(CharacterPose, SlerpOfEqualAndNearlyEqualRotations)
{
    for (float delta : {0.0f, 1e-4f, 2.0f}) {
        auto model = SmallModel();
        auto lower = TurningClip(1, 30, SmallSkeletonIds(), [](int32_t, int32_t) { return 0.3f; });
        auto top = TurningClip(2, 30, SmallSkeletonIds(), [delta](int32_t, int32_t) { return 0.3f + delta; });
        model->StartAnimation(lower.get(), FullWeight());
        AnimationPlayParams half;
        half.fadeInTime = 0.0f;
        half.startWeight = 0.5f;
        model->StartAnimation(top.get(), half);
        model->ComputePose();
        const YMatrix4& local = model->bones[2].localRotation;
        for (float v : local.m)
            EXPECT_TRUE(std::isfinite(v)) << delta;
        EXPECT_NEAR(AngleZ(local), 0.3f + delta * 0.5f, 2e-5f) << delta;
        // Still a rotation: unit rows.
        EXPECT_NEAR(local.m[0] * local.m[0] + local.m[1] * local.m[1], 1.0f, 1e-5f) << delta;
    }
}

// A clip over the small skeleton whose bone k turns about all three axes,
// differently in each frame.
std::unique_ptr<CharacterAnimation> TumblingClip(int32_t id, float seed)
{
    auto clip = TurningClip(id, 3, SmallSkeletonIds(), [](int32_t, int32_t) { return 0.0f; });
    for (size_t i = 0; i < clip->matrices.size(); ++i) {
        const float t = seed + 1.3f * static_cast<float>(i);
        clip->matrices[i].SetTransform(YVector3(), YVector3(std::sin(t) * 2.0f, std::cos(t * 0.7f) * 3.0f,
                                                            std::sin(t * 1.9f)));
    }
    return clip;
}

// Bit for bit where floats are computed at their own width. The x87 unit
// keeps intermediate results wider and the compiler picks where they are
// rounded to float, so there the pose and the test's own inline copy of the
// same functions may part in the last bits of a float: up to a few units of
// float precision, relative to the value or to 1 below 1.
template <typename T>
bool SameFloats(const T& a, const T& b)
{
    static_assert(sizeof(T) % sizeof(float) == 0, "a record of floats");
    if (FLT_EVAL_METHOD == 0)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    float x[sizeof(T) / sizeof(float)];
    float y[sizeof(T) / sizeof(float)];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    double worst = 0.0;
    for (size_t i = 0; i < sizeof x / sizeof x[0]; ++i)
        worst = std::max(worst, std::fabs(double(x[i]) - y[i]) / std::max(1.0, std::fabs(double(y[i]))));
    return worst <= 4.0 * FLT_EPSILON;
}

// Two slots blend to what the library's own quaternions, slerp,
// normalisation and products give, bit for bit: at a fading weight, at full
// weight (the slerp's far end), for clips with and without their quaternion
// table, and for a table that ends inside the frame (the bones beyond it
// take the first matrix, each reported).
TEST(CharacterPose, BlendEqualsTheLibraryMathBitForBit)
{
    const struct {
        const char* what;
        float topWeight;
        bool quaternionTables;
        bool shortTable;
    } cases[] = {
        {"fading", 0.3f, true, false},
        {"full", 1.0f, true, false},
        {"no quaternion tables", 0.6f, false, false},
        {"table ends in the frame", 0.45f, true, true},
    };
    for (const auto& c : cases) {
        auto model = SmallModel();
        auto lower = TumblingClip(1, 0.4f);
        auto top = TumblingClip(2, 1.7f);
        if (c.shortTable)
            top->matrices.resize(static_cast<size_t>(top->boneCount) + 2);
        if (c.quaternionTables) {
            FillBoneQuaternions(*lower);
            FillBoneQuaternions(*top);
        }
        ASSERT_EQ(model->StartAnimation(lower.get(), FullWeight()), 0);
        AnimationPlayParams params;
        params.fadeIn = 0;
        params.startWeight = c.topWeight;
        params.startFrame = 1;
        params.loops = 0;  // not persistent: at full weight the lower slot stays on at 0
        ASSERT_EQ(model->StartAnimation(top.get(), params), 1);
        ReportCapture capture;
        model->ComputePose();
        EXPECT_EQ(capture.Take(), std::vector<std::string>(c.shortTable ? 4 : 0, "GetBoneXForm Error: Element"))
            << c.what;

        for (size_t b = 0; b < model->bones.size(); ++b) {
            const CharacterBone& bone = model->bones[b];
            const BoneBlendRecord& blend = model->boneBlend[b];
            ASSERT_EQ(blend.count, 2) << c.what;
            YQuaternion q = GetBoneQuaternion(*lower, 0, model->slots[0].boneMap[b]);
            const float accumulated = blend.entries[0].weight;
            const float w = blend.entries[1].weight;
            if (accumulated + w > 0.0f)
                q = QuaternionSlerp(q, GetBoneQuaternion(*top, 1, model->slots[1].boneMap[b]), w / (accumulated + w));
            NormalizeQuaternion(q);
            YMatrix4 local;
            MatrixFromQuaternion(local, q);
            YMatrix4 world = local;
            if (bone.rotationParent >= 0)
                MatrixMultiply(world, local, model->bones[bone.rotationParent].worldRotation);
            YMatrix4 placed = bone.worldRotation;
            placed.m[12] = bone.worldPosition.x;
            placed.m[13] = bone.worldPosition.y;
            placed.m[14] = bone.worldPosition.z;
            YMatrix4 skin;
            MatrixMultiply(skin, bone.inverseBindMatrix, placed);
            YVector3 z(skin.m[8], skin.m[9], skin.m[10]);
            z.SetLength(1.0f);
            const YVector3 angles = AnglesFromDirection(z);
            EXPECT_TRUE(SameFloats(bone.localRotation, local)) << c.what << " bone " << b;
            EXPECT_TRUE(SameFloats(bone.worldRotation, world)) << c.what << " bone " << b;
            EXPECT_TRUE(SameFloats(bone.skinMatrix, skin)) << c.what << " bone " << b;
            EXPECT_TRUE(SameFloats(bone.MarkerAngles(), angles)) << c.what << " bone " << b;
        }
    }
}

TEST(CharacterPose, RootTranslationMovesTheWholeBody)
{
    auto model = SmallModel();
    auto clip = TurningClip(1, 2, {0, 1}, [](int32_t, int32_t) { return 0.0f; });
    clip->hasRootTranslation = 1;
    clip->rootTranslations = {YVector3(2, 0, 3), YVector3(4, 0.5f, 3)};
    model->StartAnimation(clip.get(), FullWeight());
    model->ComputePose();
    EXPECT_TRUE(VectorNear(model->bones[0].worldPosition, YVector3(2, 0, 3)));
    EXPECT_TRUE(VectorNear(model->bones[4].worldPosition, YVector3(2, 4, 3)));
    UpdateFrames(*model, 1);
    model->ComputePose();
    EXPECT_TRUE(VectorNear(model->bones[5].worldPosition, YVector3(5, 3.5f, 3)));
}

// The lean turns the bones from "Bip01 Spine1" up about X through the pivot
// (where Spine1 hangs from its parent); the skin matrices and markers follow.
TEST(CharacterPose, LeanTurnsTheUpperBodyAboutThePivot)
{
    const float lean = 0.3f;
    const float c = std::cos(lean);
    const float s = std::sin(lean);
    auto model = SmallModel();
    model->leanAngle = lean;
    model->ComputePose();
    EXPECT_TRUE(VectorNear(model->upperBodyPivot, YVector3(0, 2, 0)));
    const YVector3 expected[6] = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 2 + c, s}, {0, 2 + 2 * c, 2 * s}, {1, 2 + c, s}};
    for (int b = 0; b < 6; ++b)
        EXPECT_TRUE(VectorNear(model->bones[b].markerPosition, expected[b])) << "bone " << b;
    EXPECT_TRUE(VectorNear(Through(model->bones[4].skinMatrix, YVector3(0, 4, 0)), expected[4]));
    EXPECT_TRUE(VectorNear(model->bones[4].MarkerAngles(), YVector3(lean, 0, 0)));
    EXPECT_TRUE(VectorNear(model->bones[1].MarkerAngles(), YVector3(0, 0, 0)));
    // The lower body is untouched.
    EXPECT_TRUE(MatrixNear(model->bones[2].worldMatrix, FixtureTranslation(0, 2, 0)));

    model->leanAngle = 0.0f;
    model->ComputePose();
    EXPECT_TRUE(VectorNear(model->bones[4].markerPosition, YVector3(0, 4, 0)));
    EXPECT_TRUE(MatrixNear(model->bones[4].skinMatrix, YMatrix4()));

    // Without "Bip01 Spine1" there is no upper body and the lean does nothing.
    SkeletonFixture fixture = SmallSkeleton();
    fixture.bones[3].name = "Bip01 Spine9";
    const FixtureFile file = WriteSkeletonFile(fixture);
    SkeletonFile skeleton;
    const char* step = nullptr;
    ASSERT_TRUE(ParseSkeleton(file.bytes.data(), file.bytes.size(), skeleton, step));
    Character plain;
    ASSERT_TRUE(ApplySkeleton(plain, skeleton));
    EXPECT_TRUE(plain.upperBodyBones.empty());
    plain.leanAngle = lean;
    plain.ComputePose();
    EXPECT_TRUE(VectorNear(plain.bones[4].markerPosition, YVector3(0, 4, 0)));
}

TEST(CharacterPose, CopiedBonesCarryThePose)
{
    auto model = SmallModel();
    auto clip = TurningClip(1, 3, {0, 1}, [](int32_t, int32_t k) { return k == 1 ? HalfPi : 0.0f; });
    model->StartAnimation(clip.get(), FullWeight());
    model->ComputePose();
    Character copy;
    copy.CopyBones(*model);
    ASSERT_EQ(copy.bones.size(), 6u);
    EXPECT_TRUE(MatrixNear(copy.bones[4].skinMatrix, model->bones[4].skinMatrix, 0.0f));
    EXPECT_TRUE(VectorNear(copy.bones[5].markerPosition, YVector3(-2, 2, 0)));
    // A model with copied bones but no trees poses without touching them.
    EXPECT_TRUE(copy.ComputePose());
}

namespace {

// Every output of the pose, bit for bit.
bool SamePose(const Character& a, const Character& b)
{
    if (a.bones.size() != b.bones.size() || std::memcmp(&a.upperBodyPivot, &b.upperBodyPivot, sizeof(YVector3)) != 0)
        return false;
    for (size_t i = 0; i < a.bones.size(); ++i) {
        const CharacterBone& x = a.bones[i];
        const CharacterBone& y = b.bones[i];
        const YVector3 xAngles = x.MarkerAngles();
        const YVector3 yAngles = y.MarkerAngles();
        if (std::memcmp(&x.worldRotation, &y.worldRotation, sizeof(YMatrix4)) != 0 ||
            std::memcmp(&x.worldMatrix, &y.worldMatrix, sizeof(YMatrix4)) != 0 ||
            std::memcmp(&x.skinMatrix, &y.skinMatrix, sizeof(YMatrix4)) != 0 ||
            std::memcmp(&x.worldPosition, &y.worldPosition, sizeof(YVector3)) != 0 ||
            std::memcmp(&x.markerPosition, &y.markerPosition, sizeof(YVector3)) != 0 ||
            std::memcmp(&xAngles, &yAngles, sizeof(YVector3)) != 0)
            return false;
    }
    return true;
}

} // namespace

// A model posed again with nothing changed keeps its pose; after each change
// (a frame, a fade's weight, a slot taken off its bones, the lean, a new or
// stopped animation) it comes out bit for bit as a pose computed in full.
TEST(CharacterPose, RepeatedPoseEqualsAFullOne)
{
    auto lower = TurningClip(1, 30, SmallSkeletonIds(), [](int32_t f, int32_t k) { return 0.01f * f * k; });
    auto top = TurningClip(2, 30, SmallSkeletonIds(), [](int32_t f, int32_t k) { return k == 3 ? 1.0f - 0.02f * f : 0.0f; });
    auto extra = TurningClip(3, 30, {0, 1}, [](int32_t f, int32_t) { return 0.05f * f; });
    auto cached = SmallModel();
    auto full = SmallModel();
    AnimationPlayParams fading;
    fading.fadeInTime = 4.0f / 30.0f;
    const struct Step {
        const char* what;
        void (*apply)(Character&, CharacterAnimation*);
    } steps[] = {
        {"start", [](Character& m, CharacterAnimation*) {}},
        {"a frame", [](Character& m, CharacterAnimation*) { UpdateFrames(m, 1); }},
        {"less than a frame",
         [](Character& m, CharacterAnimation*) {
             m.UpdateAnimations(AnimationFrameSeconds / 4, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0);
         }},
        {"the fade covers the lower", [](Character& m, CharacterAnimation*) { UpdateFrames(m, 5); }},
        {"lean", [](Character& m, CharacterAnimation*) { m.leanAngle = 0.2f; }},
        {"another animation", [](Character& m, CharacterAnimation* clip) { m.StartAnimation(clip, FullWeight()); }},
        {"stopped", [](Character& m, CharacterAnimation*) { m.StopAnimation(3); }},
    };
    for (Character* m : {cached.get(), full.get()}) {
        m->StartAnimation(lower.get(), FullWeight());
        m->StartAnimation(top.get(), fading);
    }
    for (const Step& step : steps) {
        step.apply(*cached, extra.get());
        step.apply(*full, extra.get());
        for (int pass = 0; pass < 2; ++pass) {
            cached->ComputePose();
            full->InvalidatePose();
            full->ComputePose();
            EXPECT_TRUE(SamePose(*cached, *full)) << step.what << ", pass " << pass;
        }
    }
}
