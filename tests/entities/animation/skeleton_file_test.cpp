/*
 * Tests loading a skeleton file into a character model. Most cases build a fixture skeleton,
 * change one thing, serialise it, put it in a loose pack and load it by name, then compare the
 * model's bones, trees and ids, or the captured reports, with values worked out by hand. Failure
 * cases also pose and animate the model, since a rejected file must leave it usable but empty. A
 * few tests call the parser directly, to look at its result without a model or to feed it bytes
 * written without the fixture writer.
 */
#include "entities/animation/animation_test_files.h"

#include "core/byte_writer.h"
#include "entities/animation/bone_names.h"
#include "entities/animation/character.h"
#include "entities/animation/character_animation.h"
#include "entities/animation/skeleton_file.h"
#include "entities/animation/skeleton_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kSkeletonName[] = "small";
const char kSkeletonPath[] = "small.skel";

// Outcome of one load. The reports are kept beside the result because a failure has to give
// exactly one message, naming the step that stopped it.
struct SkeletonLoad {
    bool ok = false;
    std::vector<std::string> reports;
};

// Writes the bytes under the name that LoadSkeleton forms from kSkeletonName and ".skel", so the
// two constants and the extension must stay in step. The capture has to exist before the load and
// be emptied after it, or the load's messages would not be in the result.
SkeletonLoad LoadFromBytes(Character& model, const std::vector<uint8_t>& bytes)
{
    LoosePackFiles files;
    files.Write("Character", kSkeletonPath, bytes);
    ReportCapture capture;
    SkeletonLoad load;
    load.ok = LoadSkeleton(model, "", "", kSkeletonName, ".skel");
    load.reports = capture.Take();
    return load;
}

// Gives the children as indices into the model's bones, not as fixed bone ids, in the order the
// tree holds them. The comparisons therefore check sibling order too.
std::vector<int32_t> ChildBones(const BoneNode& node)
{
    std::vector<int32_t> bones;
    for (const BoneNode& child : node.children)
        bones.push_back(child.bone);
    return bones;
}

// A model of a failed load has nothing to pose and plays nothing.
void ExpectNoSkeleton(Character& model)
{
    EXPECT_TRUE(model.bones.empty());
    EXPECT_TRUE(model.boneIds.empty());
    EXPECT_TRUE(model.boneBlend.empty());
    EXPECT_EQ(model.rotationTree, nullptr);
    // The animation names two bones, but a model without bones can match neither, so the slot is
    // taken with a bone count of 0 and the first update releases it again. The slot was started
    // with a pointer to this local, so it must be inactive before the function returns.
    CharacterAnimation idle;
    ParseFixtureAnimation(idle, TurningAnimation({"Bip01", "Bip01 Pelvis"}, 4, 0.1f));
    AnimationPlayParams params;
    params.fadeIn = 0;
    params.startWeight = 1.0f;
    const int32_t slot = model.StartAnimation(&idle, params);
    // A fatal assertion here leaves only this helper; the calling test carries on with its next
    // case.
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(model.slots[0].boneCount, 0);
    EXPECT_TRUE(model.ComputePose());
    EXPECT_TRUE(model.UpdateAnimations(0.1f, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0));
    EXPECT_EQ(model.slots[0].active, 0);
    EXPECT_EQ(model.activeSlotCount, 0);
}

} // namespace

TEST(BoneNames, FixedIdsByTablePositionIgnoringCase)
{
    // Case is ignored but the rest must match exactly: "bip01 HEAD" gives 90, while "Bip01 Head "
    // with its trailing space gives -1, as does the empty name.
    const struct {
        const char* name;
        int32_t id;
    } cases[] = {{"Bip01", 0},         {"Bip01 Pelvis", 1},  {"Bip01 Spine1", 41},
                 {"Bip01 Head", 90},   {"bip01 HEAD", 90},   {"BoneEarLEnd", 136},
                 {"Bip01 Head ", -1},  {"Bip02", -1},        {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(BoneIdFromName(c.name), c.id) << c.name;
    // The round trip also shows that no two table names are equal when case is ignored: a shared
    // name could return only one id, and the other position would fail.
    for (int32_t id = 0; id < BoneNameCount; ++id)
        EXPECT_EQ(BoneIdFromName(BoneNameFromId(id)), id);
}

TEST(SkeletonFile, LoadsBonesTreesUpperBodyAndBindPose)
{
    Character model;
    const SkeletonLoad load = LoadFromBytes(model, WriteSkeletonFile(SmallSkeleton()).bytes);
    ASSERT_TRUE(load.ok);
    EXPECT_TRUE(load.reports.empty());

    ASSERT_EQ(model.bones.size(), 6u);
    EXPECT_EQ(model.boneCount, 6);
    // These ids come from the bone names, not from the id stored in the file. Bone 3 shows the
    // difference: its stored id is 103, kept in boneId, while its name "Bip01 Spine1" gives 41.
    EXPECT_EQ(model.boneIds, (std::vector<int32_t>{0, 1, 2, 41, 90, 47}));
    EXPECT_EQ(model.bones[3].boneId, 103);
    EXPECT_EQ(model.boneBlend.size(), 6u);

    ASSERT_NE(model.rotationTree, nullptr);
    EXPECT_EQ(model.rotationTree->bone, 0);
    EXPECT_EQ(ChildBones(*model.rotationTree), std::vector<int32_t>{1});
    EXPECT_EQ(model.rotationOrder, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));

    // "Bip01 Spine1" and everything below it.
    EXPECT_EQ(model.upperBodyRootBone, 3);
    EXPECT_EQ(model.upperBodyBones, (std::vector<int32_t>{3, 4, 5}));

    // Bind world: identity rotations, translations summed down the chain.
    const YVector3 bindPositions[] = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {1, 3, 0}};
    // With identity rotations the inverse bind matrix is just the negated world position. Bone 5
    // stands at (1, 3, 0), so its matrix must translate by (-1, -3, 0).
    for (int b = 0; b < 6; ++b) {
        const YVector3& p = bindPositions[b];
        EXPECT_TRUE(MatrixNear(model.bones[b].inverseBindMatrix, FixtureTranslation(-p.x, -p.y, -p.z)))
            << "bone " << b;
    }
}

TEST(SkeletonFile, PositionAndRotationParentsMakeTwoTrees)
{
    SkeletonFixture skeleton = SmallSkeleton();
    // The head takes its rotation from the pelvis but rides on Spine1.
    skeleton.bones[4].rotationParent = 1;
    // Two different angles make a mix-up of parents visible: the head's bind rotation must be 0.5
    // + 0.25 = 0.75 radians about Z, its own turn and then the pelvis's.
    skeleton.bones[4].transform = FixtureRotationZ(0.5f);
    skeleton.bones[1].transform = FixtureRotationZ(0.25f);
    Character model;
    ASSERT_TRUE(LoadFromBytes(model, WriteSkeletonFile(skeleton).bytes).ok);

    // The lookup takes a fixed bone id, not an index. For the pelvis both are 1, but Spine1 is id
    // 41 at index 3.
    const BoneNode* rotationPelvis = model.FindBoneNode(model.rotationTree.get(), 1);
    const BoneNode* positionSpine1 = model.FindBoneNode(model.positionTree.get(), 41);
    ASSERT_NE(rotationPelvis, nullptr);
    ASSERT_NE(positionSpine1, nullptr);
    EXPECT_EQ(ChildBones(*rotationPelvis), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(ChildBones(*positionSpine1), (std::vector<int32_t>{4, 5}));
    // The head is below Spine1 only in the position tree: still upper body.
    EXPECT_EQ(model.upperBodyBones, (std::vector<int32_t>{3, 5, 4}));

    // Its bind rotation comes from the pelvis, its place from Spine1 (the
    // bind translation goes through Spine1's bind world).
    YMatrix4 bind = Product(FixtureRotationZ(0.5f), FixtureRotationZ(0.25f));
    YVector3 spine1;
    // Spine1's bind world matrix is recovered by inverting its stored inverse. Carrying the head's
    // local offset (0, 1, 0) through it gives the head's world position, so from then on the
    // variable named spine1 holds the head's place, which goes into the matrix's translation row.
    YMatrix4 spine1Bind = model.bones[3].inverseBindMatrix;
    spine1Bind.Invert();
    spine1Bind.TransformPoint(spine1, YVector3(0, 1, 0));
    bind.m[12] = spine1.x;
    bind.m[13] = spine1.y;
    bind.m[14] = spine1.z;
    YMatrix4 inverse = bind;
    inverse.Invert();
    EXPECT_TRUE(MatrixNear(model.bones[4].inverseBindMatrix, inverse));
}

TEST(SkeletonFile, TranslationsAndTransformsInAnyOrder)
{
    SkeletonFixture skeleton = SmallSkeleton();
    skeleton.listOrder = {5, 2, 0, 1, 4, 3};
    // Every value depends on the bone's index, so storing by list position would show. The list
    // starts with bone 5, and a reader that ignored the stored index would give bone 0 an x of 5
    // instead of 0.
    for (size_t i = 0; i < skeleton.bones.size(); ++i) {
        skeleton.bones[i].translation = YVector3(static_cast<float>(i), 0.5f, -1.0f);
        skeleton.bones[i].transform = FixtureRotationX(0.1f * static_cast<float>(i));
    }
    Character model;
    ASSERT_TRUE(LoadFromBytes(model, WriteSkeletonFile(skeleton).bytes).ok);
    for (int b = 0; b < 6; ++b) {
        EXPECT_TRUE(VectorNear(model.bones[b].baseTranslation, YVector3(static_cast<float>(b), 0.5f, -1.0f)));
        EXPECT_TRUE(MatrixNear(model.bones[b].localRotation, FixtureRotationX(0.1f * static_cast<float>(b))));
        EXPECT_TRUE(MatrixNear(model.bones[b].bindLocalRotation, model.bones[b].localRotation));
    }
}

TEST(SkeletonFile, SingleBoneAndEmptySkeleton)
{
    SkeletonFixture one;
    SkeletonFixtureBone root;
    root.name = "Bip01";
    root.translation = YVector3(1, 2, 3);
    root.transform = FixtureRotationZ(0.3f);
    one.bones.push_back(root);
    Character model;
    ASSERT_TRUE(LoadFromBytes(model, WriteSkeletonFile(one).bytes).ok);
    // A lone root's bind world is its own transform: the rotation with the translation in elements
    // 12 to 14. The whole matrix is inverted, because negating the translation alone would be
    // wrong once there is a rotation.
    YMatrix4 expected = FixtureRotationZ(0.3f);
    expected.m[12] = 1;
    expected.m[13] = 2;
    expected.m[14] = 3;
    expected.Invert();
    EXPECT_TRUE(MatrixNear(model.bones[0].inverseBindMatrix, expected));
    EXPECT_TRUE(model.rotationTree->children.empty());
    EXPECT_TRUE(model.positionTree->children.empty());
    EXPECT_TRUE(model.upperBodyBones.empty());
    // Without a "Bip01 Spine1" there is no upper body: the root index is -1 and the list is empty.
    EXPECT_EQ(model.upperBodyRootBone, -1);

    // No bones at all: one default root in its place.
    Character empty;
    ASSERT_TRUE(LoadFromBytes(empty, WriteSkeletonFile(SkeletonFixture()).bytes).ok);
    ASSERT_EQ(empty.bones.size(), 1u);
    EXPECT_EQ(empty.bones[0].positionParent, -1);
    EXPECT_EQ(empty.boneIds, std::vector<int32_t>{-1});
    EXPECT_EQ(empty.boneBlend.size(), 1u);
}

// A name the table lacks keeps its place: the bones after it keep their own
// fixed ids, so animations and meshes still find them.
TEST(SkeletonFile, UnknownBoneNameKeepsItsPlace)
{
    SkeletonFixture skeleton = SmallSkeleton();
    skeleton.bones[1].name = "Bip01 Pelvis Extra";
    Character model;
    ASSERT_TRUE(LoadFromBytes(model, WriteSkeletonFile(skeleton).bytes).ok);
    EXPECT_EQ(model.boneIds, (std::vector<int32_t>{0, -1, 2, 41, 90, 47}));
    EXPECT_EQ(model.upperBodyRootBone, 3);

    CharacterAnimation animation;
    ParseFixtureAnimation(animation, TurningAnimation({"Bip01 Head", "Bip01 Spine1"}, 3, 0.1f));
    ASSERT_EQ(model.StartAnimation(&animation, AnimationPlayParams()), 0);
    // The map has one entry for each model bone, holding the index of the animation bone that
    // drives it, or -1. The animation lists Head first and Spine1 second, so model bone 4 gets 0
    // and model bone 3 gets 1. The slot's bone count is the number of matches, here 2.
    EXPECT_EQ(model.slots[0].boneMap, (std::vector<int32_t>{-1, -1, -1, 1, 0, -1}));
    EXPECT_EQ(model.slots[0].boneCount, 2);
}

TEST(SkeletonFile, TruncatedAtEveryStepReportsThatStep)
{
    const FixtureFile file = WriteSkeletonFile(SmallSkeleton());
    const std::vector<size_t>& s = file.sections;
    // Lengths are counted from the section starts. A bone takes 12 bytes in the id section, so
    // s[1] + 4 ends after the first id and s[1] + 8 after its position parent. A cut at s[2] - 1
    // takes one byte from the last bone's rotation parent, and s[5] - 1 does the same to the last
    // transform, so even a nearly whole file must fail.
    const struct {
        size_t length;
        const char* text;
    } cases[] = {
        {3, "Error reading versionNumber: "},
        {s[0] + 4, "Error reading numBone: "},       {s[1], "Error reading boneIDs: "},
        {s[1] + 4, "Error reading IDPositionParent: "}, {s[1] + 8, "Error reading IDRotationParent: "},
        {s[2] - 1, "Error reading IDRotationParent: "}, {s[2], "Error reading boneIndex: "},
        {s[2] + 4, "Error reading name length: "},   {s[2] + 8, "Error reading name: "},
        {s[2] + 12, "Error reading name: "},         {s[3], "Error reading boneID: "},
        {s[3] + 4, "Error reading bone translation: "}, {s[4], "Error reading boneBaseID: "},
        {s[4] + 4, "Error reading bone transform: "}, {s[5] - 1, "Error reading bone transform: "},
    };
    for (const auto& c : cases) {
        // Each case gets a new model, so nothing left by an earlier load can affect the checks.
        Character model;
        const std::vector<uint8_t> cut(file.bytes.begin(), file.bytes.begin() + c.length);
        const SkeletonLoad load = LoadFromBytes(model, cut);
        EXPECT_FALSE(load.ok) << c.length;
        EXPECT_EQ(load.reports, std::vector<std::string>{std::string(c.text) + kSkeletonPath}) << c.length;
        ExpectNoSkeleton(model);
    }
}

TEST(SkeletonFile, ValuesOutsideTheFormatFailTheLoad)
{
    // Parents may be -1 for none or an index from 0 to 5, so 6 and -2 fail while the field is
    // read. The cycles and the parented root use indices that are in range and are refused only by
    // the check of the parents as a whole, hence the different message. A 64-character name is
    // refused at its length, before its bytes are read.
    const struct {
        const char* label;
        void (*change)(SkeletonFixture&);
        const char* text;
    } cases[] = {
        {"negative count", [](SkeletonFixture& s) { s.countOverride = -1; },
         "Error reading numBone: "},
        {"name of 64", [](SkeletonFixture& s) { s.bones[2].name = std::string(64, 'a'); },
         "Error reading name length: "},
        {"position parent past the end", [](SkeletonFixture& s) { s.bones[2].positionParent = 6; },
         "Error reading IDPositionParent: "},
        {"rotation parent below -1", [](SkeletonFixture& s) { s.bones[2].rotationParent = -2; },
         "Error reading IDRotationParent: "},
        {"cycle", [](SkeletonFixture& s) {
             s.bones[1].positionParent = 2;
             s.bones[2].positionParent = 1;
         }, "Error reading bone parents: "},
        {"cycle away from the root", [](SkeletonFixture& s) {
             s.bones[4].rotationParent = 5;
             s.bones[5].rotationParent = 4;
         }, "Error reading bone parents: "},
        {"parent of the root", [](SkeletonFixture& s) { s.bones[0].rotationParent = 1; },
         "Error reading bone parents: "},
    };
    for (const auto& c : cases) {
        SkeletonFixture skeleton = SmallSkeleton();
        c.change(skeleton);
        Character model;
        const SkeletonLoad load = LoadFromBytes(model, WriteSkeletonFile(skeleton).bytes);
        EXPECT_FALSE(load.ok) << c.label;
        EXPECT_EQ(load.reports, std::vector<std::string>{std::string(c.text) + kSkeletonPath}) << c.label;
        ExpectNoSkeleton(model);
    }

    // A section index past the bones, in either section.
    for (size_t section : {3u, 4u}) {
        FixtureFile file = WriteSkeletonFile(SmallSkeleton());
        // Offset 3 is the top byte of the first entry's index in little-endian order. Setting it
        // to 0x40 makes the index at least 1073741824, positive and far beyond six bones, so the
        // upper bound is what refuses it.
        file.bytes[file.sections[section] + 3] = 0x40;
        Character model;
        const SkeletonLoad load = LoadFromBytes(model, file.bytes);
        EXPECT_FALSE(load.ok);
        const std::string text = section == 3 ? "Error reading boneID: " : "Error reading boneBaseID: ";
        EXPECT_EQ(load.reports, std::vector<std::string>{text + kSkeletonPath});
    }
}

TEST(SkeletonFile, CountLargerThanTheFileFailsWithoutReservingIt)
{
    SkeletonFixture skeleton = SmallSkeleton();
    // At 12 bytes a bone, the id section alone would need 600000000 bytes.
    skeleton.countOverride = 50000000;
    Character model;
    const SkeletonLoad load = LoadFromBytes(model, WriteSkeletonFile(skeleton).bytes);
    EXPECT_FALSE(load.ok);
    ASSERT_EQ(load.reports.size(), 1u);
    // Finding the prefix at position 0 means the report starts with it. The step is left open,
    // because reading on past the six real bones takes later sections as ids and parents.
    EXPECT_EQ(load.reports[0].rfind("Error reading ", 0), 0u) << load.reports[0];
    ExpectNoSkeleton(model);

    SkeletonFile parsed;
    const char* step = nullptr;
    const std::vector<uint8_t> bytes = WriteSkeletonFile(skeleton).bytes;
    EXPECT_FALSE(ParseSkeleton(bytes.data(), bytes.size(), parsed, step));
    // The limit leaves room for a vector's normal growth over the entries really read, but not for
    // reserving by the count in the header.
    EXPECT_LE(parsed.bones.capacity(), 64u);
}

TEST(SkeletonFile, MissingEntryIsAWarning)
{
    // The pack files are set up with nothing written to them, so the lookup itself fails. The
    // report then names the missing entry instead of a reading step.
    LoosePackFiles files;
    ReportCapture capture;
    Character model;
    EXPECT_FALSE(LoadSkeleton(model, "", "", "nobody", ".skel"));
    EXPECT_EQ(capture.Take(), std::vector<std::string>{"Missing Skeleton For File: nobody.skel"});
    EXPECT_TRUE(model.bones.empty());
}

// A skeleton spelled out field by field from the format's table, without the
// fixture writer: two bones, the head's parents bone 0.
TEST(SkeletonFile, AFileLaidOutByItsTableReads)
{
    ByteWriter w;
    w.U32(5).I32(2);                              // version, bone count
    w.I32(0).I32(-1).I32(-1);                     // bone 0: id, parents
    w.I32(90).I32(0).I32(0);                      // bone 1
    w.I32(0).I32(5).Bytes("Bip01", 5);            // names: index, length, bytes
    w.I32(1).I32(10).Bytes("Bip01 Head", 10);
    w.I32(1).F32(0.0f).F32(1.5f).F32(0.25f);      // translation of bone 1
    w.I32(0).F32(0.0f).F32(0.0f).F32(0.0f);       // translation of bone 0
    for (int bone = 1; bone >= 0; --bone) {       // transforms, bone 1 first
        w.I32(bone);
        // Elements 0, 5, 10 and 15 form the diagonal of ones. Element 12 is 2 for bone 1 and 0 for
        // bone 0, which tells the two transforms apart although they are written in reverse order.
        for (int i = 0; i < 16; ++i)
            w.F32(i % 5 == 0 ? 1.0f : (i == 12 ? 2.0f * static_cast<float>(bone) : 0.0f));
    }
    const std::vector<uint8_t> bytes = w.Release();
    // Checks the hand-written layout before it is parsed: 8 + 24 + 13 + 18 + 32 + 136 = 231 bytes.
    // A translation entry is a 4-byte index and 12 bytes of floats, a transform entry an index and
    // 64 bytes.
    ASSERT_EQ(bytes.size(), 8u + 2 * 12 + (8 + 5) + (8 + 10) + 2 * 16 + 2 * 68);

    SkeletonFile file;
    const char* step = nullptr;
    ASSERT_TRUE(ParseSkeleton(bytes.data(), bytes.size(), file, step)) << step;
    EXPECT_EQ(file.version, 5u);
    ASSERT_EQ(file.bones.size(), 2u);
    EXPECT_EQ(file.bones[1].boneId, 90);
    EXPECT_EQ(file.bones[1].positionParent, 0);
    EXPECT_EQ(file.bones[1].rotationParent, 0);
    EXPECT_STREQ(file.bones[1].name.c_str(), "Bip01 Head");
    EXPECT_FLOAT_EQ(file.bones[1].translation.y, 1.5f);
    EXPECT_FLOAT_EQ(file.bones[1].translation.z, 0.25f);
    EXPECT_FLOAT_EQ(file.bones[1].transform.m[12], 2.0f);
    EXPECT_FLOAT_EQ(file.bones[0].transform.m[12], 0.0f);
}
