// Bone names the name table lacks, in skeleton and animation files spelled
// out byte by byte from the formats' tables, loaded from the packs by the
// loaders a model uses and played: every bone takes the matrix of the
// animation bone of its own name, an unknown name takes none and shifts
// nothing.
#include "entities/animation/animation_test_files.h"

#include "core/byte_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A chain of bones (bone i's parents bone i - 1), each with its name, its
// transform the identity with 100 + i in row 4, column 2.
std::vector<uint8_t> SpelledSkeleton(const std::vector<std::string>& names)
{
    const int32_t n = static_cast<int32_t>(names.size());
    ByteWriter w;
    w.U32(1).I32(n);                                   // version, bone count
    for (int32_t i = 0; i < n; ++i)                    // section 1: id, parents
        w.I32(i).I32(i - 1).I32(i - 1);
    for (int32_t i = 0; i < n; ++i) {                  // section 2: index, length, name
        w.I32(i).I32(static_cast<int32_t>(names[i].size()));
        w.Bytes(names[i].data(), names[i].size());
    }
    for (int32_t i = 0; i < n; ++i)                    // section 3: index, translation
        w.I32(i).F32(0.0f).F32(1.0f).F32(0.0f);
    for (int32_t i = 0; i < n; ++i) {                  // section 4: index, transform
        w.I32(i);
        for (int32_t e = 0; e < 16; ++e)
            w.F32(e % 5 == 0 ? 1.0f : (e == 13 ? 100.0f + static_cast<float>(i) : 0.0f));
    }
    return w.Release();
}

// One frame, no root translation; bone k's matrix the identity with 10 + k
// in row 4, column 1.
std::vector<uint8_t> SpelledAnimation(const std::vector<std::string>& names)
{
    const int32_t n = static_cast<int32_t>(names.size());
    ByteWriter w;
    w.U32(1).I32(n).I32(1).U8(0);                      // version, bones, frames, root flag
    for (int32_t k = 0; k < n; ++k) {                  // names: index, length, name
        w.I32(k).I32(static_cast<int32_t>(names[k].size()));
        w.Bytes(names[k].data(), names[k].size());
    }
    for (int32_t k = 0; k < n; ++k) {                  // the frame: bone id, matrix
        w.I32(k);
        for (int32_t e = 0; e < 16; ++e)
            w.F32(e % 5 == 0 ? 1.0f : (e == 12 ? 10.0f + static_cast<float>(k) : 0.0f));
    }
    return w.Release();
}

} // namespace

TEST(UnknownBoneNames, EveryBoneTakesTheMatrixOfItsOwnNameAndAnUnknownOneNone)
{
    struct Case {
        const char* what;
        std::vector<std::string> skeleton;
        std::vector<std::string> animation;
        std::vector<int32_t> boneIds;      // the skeleton's fixed ids
        std::vector<int32_t> boneIdList;   // the animation's
        std::vector<int32_t> column;       // per bone: the animation bone it plays, -1 its own transform
    };
    const Case cases[] = {
        {"unknown skeleton bone in the middle",
         {"Bip01", "Tail Extra", "Bip01 Spine", "Bip01 Head"},
         {"Bip01", "Bip01 Spine", "Bip01 Head"},
         {0, -1, 2, 90},
         {0, 2, 90},
         {0, -1, 1, 2}},
        {"unknown animation bone in the middle",
         {"Bip01", "Bip01 Pelvis", "Bip01 Head"},
         {"Bip01", "Wing", "Bip01 Head", "Bip01 Pelvis"},
         {0, 1, 90},
         {0, -1, 90, 1},
         {0, 3, 2}},
        {"the same unknown name on both sides matches nothing",
         {"Bip01", "Wing", "Bip01 Head"},
         {"Bip01", "Wing", "Bip01 Head"},
         {0, -1, 90},
         {0, -1, 90},
         {0, -1, 2}},
        {"unknown root, names in any case",
         {"Root", "BIP01 PELVIS", "bip01 head"},
         {"Bip01 Head", "Bip01", "Bip01 Pelvis"},
         {-1, 1, 90},
         {90, 0, 1},
         {-1, 2, 0}},
        {"an empty name and a name of 63 characters",
         {"Bip01", "", std::string(63, 'x'), "Bip01 Head"},
         {"", "Bip01 Head", std::string(63, 'x')},
         {0, -1, -1, 90},
         {-1, 90, -1},
         {-1, -1, -1, 1}},
    };
    for (const Case& c : cases) {
        LoosePackFiles files;
        files.Write("Character", "spelled.skel", SpelledSkeleton(c.skeleton));
        files.Write("Anim", "0001_spelled.anim", SpelledAnimation(c.animation));
        ReportCapture reports;
        Character model;
        ASSERT_TRUE(LoadSkeleton(model, "", "", "spelled", ".skel")) << c.what;
        CharacterAnimation animation;
        ASSERT_TRUE(LoadAnimation(animation, "0001_spelled", 1)) << c.what;
        EXPECT_EQ(model.boneIds, c.boneIds) << c.what;
        EXPECT_EQ(animation.boneIdList, c.boneIdList) << c.what;
        EXPECT_EQ(animation.boneCount, static_cast<int32_t>(c.animation.size())) << c.what;

        ASSERT_EQ(model.StartAnimation(&animation, FullWeight()), 0) << c.what;
        EXPECT_EQ(model.slots[0].boneMap, c.column) << c.what;
        EXPECT_TRUE(model.ComputePose()) << c.what;
        for (size_t b = 0; b < c.column.size(); ++b) {
            const YMatrix4& local = model.bones[b].localRotation;
            if (c.column[b] < 0) {
                EXPECT_EQ(local.m[12], 0.0f) << c.what << ", bone " << b;
                EXPECT_EQ(local.m[13], 100.0f + static_cast<float>(b)) << c.what << ", bone " << b << " keeps its own";
            } else {
                EXPECT_EQ(local.m[12], 10.0f + static_cast<float>(c.column[b])) << c.what << ", bone " << b;
                EXPECT_EQ(local.m[13], 0.0f) << c.what << ", bone " << b;
            }
        }
        EXPECT_TRUE(reports.Take().empty()) << c.what;
    }
}
