// The sample world's human as the client's readers take it: the description
// files by their grammar, the skeleton, every body-part mesh, texture list
// and texture set they name, and the animations the client asks for by the
// animation vocabulary, all with bones the skeleton has.
#include "sample_world/sample_world.h"
#include "support/sample_set.h"

#include "core/files/memory_file.h"
#include "data/game_data.h"
#include "entities/animation/animation_file.h"
#include "entities/animation/bone_names.h"
#include "entities/animation/character_animation.h"
#include "entities/animation/skeleton_file.h"
#include "render/skinned/char_mesh_file.h"
#include "render/skinned/character_texture_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// name -> bytes of one pack of the set.
std::map<std::string, std::vector<uint8_t>> PackFiles(const char* pack)
{
    // Stays empty when no pack has the name, so a misspelt pack shows up later as missing files.
    // The bytes are copied into the map, so a caller may index and change it freely.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const SamplePack& p : BuiltSampleSet().packs) {
        if (p.name == pack) {
            // A name that occurs twice keeps the bytes of its last file. The count checks in the
            // tests therefore prove that a name is present, not that the pack holds it once.
            for (const PackFixtureFile& file : p.files)
                files[file.name] = file.data;
        }
    }
    return files;
}

// One body part as three text lines of the description. The mesh is a stem without extension: the
// test adds ".char" for the geometry and ".ctexts" for the texture list.
struct ActorPart {
    std::string part, mesh, texture;
};

// A description as ReadActor fills it. After a successful read, bounds holds six floats, the first
// corner at 0 to 2 and the second at 3 to 5. After a failed one, the fields may be partly filled.
struct Actor {
    int32_t animationSet = -1;
    int32_t alternateSet = -1;
    std::string skeleton;
    std::vector<float> bounds;
    std::vector<ActorPart> parts;
};

// The description file read by its grammar with the client's text reader.
bool ReadActor(const std::vector<uint8_t>& bytes, Actor& out)
{
    YMemoryFile file("actor", bytes.data(), static_cast<int32_t>(bytes.size()), false);
    // Four lines are taken in one call but three are kept; the fourth is read so that the next
    // read starts at the right line.
    YTextLong items[4];
    if (!file.ReadLines(4, items))
        return false;
    // atoi turns text that is no number into 0, so a bad line looks like set 0, while -1 is left
    // only if this point is not reached.
    out.animationSet = std::atoi(items[0]);
    out.alternateSet = std::atoi(items[1]);
    out.skeleton = static_cast<const char*>(items[2]);
    // Read only to move past its line. Without it the six corner values would each be taken one
    // line too early.
    YTextLong placement;
    if (!file.ReadLines(1, &placement))
        return false;
    // Each coordinate stands on its own line, so the two corners use up six lines.
    for (int32_t corner = 0; corner < 2; ++corner) {
        YTextLong xyz[3];
        if (!file.ReadLines(3, xyz))
            return false;
        for (const YTextLong& v : xyz)
            out.bounds.push_back(static_cast<float>(std::atof(v)));
    }
    YTextLong entry[3];
    // The list ends where three more lines can't be read or where an entry's third line is empty.
    // Neither is a failure, so a description with no parts still returns true; the slot comparison
    // in the test is what catches missing parts.
    while (file.ReadLines(3, entry) && entry[2][0] != '\0')
        out.parts.push_back({static_cast<const char*>(entry[0]), static_cast<const char*>(entry[1]),
                             static_cast<const char*>(entry[2])});
    return true;
}

// The position in this array is the slot number that a mesh carries in its own part list: "head"
// is 0, "torso" 2 and "eyes" 10. Reordering the names breaks the comparison with mesh.parts[0].
const char* const kPartNames[] = {"head",   "neck",   "torso",  "upperarms", "forearms", "hands",
                                  "pelvis", "thighs", "calves", "feet",      "eyes"};

} // namespace

TEST(SampleCharacter, DescriptionsNameMeshesTexturesAndASkeletonThatRead)
{
    auto character = PackFiles("Character");
    auto textures = PackFiles("Texture");
    for (int32_t gender = 0; gender < 2; ++gender) {
        const std::string actorName = "human_" + std::to_string(gender) + ".actor";
        // The presence check must come before the indexing, because operator[] on a missing name
        // would insert an empty file instead of failing.
        ASSERT_EQ(character.count(actorName), 1u) << actorName;
        Actor actor;
        ASSERT_TRUE(ReadActor(character[actorName], actor)) << actorName;
        EXPECT_EQ(actor.animationSet, gender) << "the idle animations the world loads are of sets 0 and 1";
        ASSERT_EQ(actor.bounds.size(), 6u);
        // Indexes 1 and 4 are the second coordinates of the two corners, so the first corner has
        // to be the lower one on that axis.
        EXPECT_LT(actor.bounds[1], actor.bounds[4]);

        // The skeleton: every bone known to the name table.
        const std::string skeletonName = actor.skeleton + ".skel";
        ASSERT_EQ(character.count(skeletonName), 1u) << skeletonName;
        SkeletonFile skeleton;
        const char* step = nullptr;
        ASSERT_TRUE(ParseSkeleton(character[skeletonName].data(), character[skeletonName].size(), skeleton, step))
            << step;
        // Ids rather than names are gathered, since the meshes below refer to bones by id.
        std::vector<int32_t> skeletonIds;
        for (const SkeletonFileBone& bone : skeleton.bones) {
            skeletonIds.push_back(BoneIdFromName(bone.name));
            EXPECT_NE(skeletonIds.back(), -1) << bone.name;
        }

        // Every part: a known part name, its mesh on bones of the skeleton
        // with the part's slot first in its list, and its texture sets.
        std::vector<int32_t> slots;
        for (const ActorPart& part : actor.parts) {
            const auto name = std::find(std::begin(kPartNames), std::end(kPartNames), part.part);
            // Has to stop the test here: an unknown name would otherwise give slot 11, one past
            // the last real slot.
            ASSERT_NE(name, std::end(kPartNames)) << part.part;
            const int32_t slot = static_cast<int32_t>(name - std::begin(kPartNames));
            slots.push_back(slot);
            const std::string meshName = part.mesh + ".char";
            ASSERT_EQ(character.count(meshName), 1u) << meshName;
            CharMeshFile mesh;
            ASSERT_TRUE(ReadCharMesh(character[meshName].data(), character[meshName].size(), mesh, step))
                << meshName << ": " << step;
            // Guards the read of parts[0] on the next line.
            ASSERT_FALSE(mesh.parts.empty()) << meshName;
            EXPECT_EQ(mesh.parts[0], slot) << meshName;
            EXPECT_STREQ(mesh.effectName, "Skin") << meshName;
            EXPECT_GT(mesh.faceCount, 0u) << meshName;
            for (int32_t id : mesh.boneIds)
                EXPECT_NE(std::find(skeletonIds.begin(), skeletonIds.end(), id), skeletonIds.end()) << meshName;

            const std::string listName = part.mesh + ".ctexts";
            ASSERT_EQ(character.count(listName), 1u) << listName;
            // Receives the one base name from the list, from which CharacterTextureName builds the
            // four variants. Each variant needs two files, the texture itself and its "_mask"
            // companion.
            YTextShort base;
            ASSERT_TRUE(ReadCharacterTextureList(character[listName].data(), character[listName].size(),
                                                 listName.c_str(), base))
                << listName;
            for (int32_t variant = 0; variant < 4; ++variant) {
                const std::string set = static_cast<const char*>(CharacterTextureName(base, variant));
                EXPECT_EQ(textures.count(set + ".dds"), 1u) << set;
                EXPECT_EQ(textures.count(set + "_mask.dds"), 1u) << set;
            }
        }
        // Sorting leaves the description free to name its parts in any order. Comparing with 0 to
        // 10 then fails on a missing part and also on a repeated one.
        std::sort(slots.begin(), slots.end());
        EXPECT_EQ(slots, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << "every body part";
    }
}

TEST(SampleCharacter, AnimationsUnderTheVocabularysNamesStandAndWalk)
{
    auto anim = PackFiles("Anim");
    auto character = PackFiles("Character");
    // Both animation sets are checked against this one skeleton, so it is parsed once, outside the
    // loop.
    SkeletonFile skeleton;
    const char* step = nullptr;
    ASSERT_TRUE(ParseSkeleton(character["human.skel"].data(), character["human.skel"].size(), skeleton, step));
    std::vector<int32_t> skeletonIds;
    for (const SkeletonFileBone& bone : skeleton.bones)
        skeletonIds.push_back(BoneIdFromName(bone.name));
    // The left thigh stands for the legs as a whole when motion is measured below.
    const int32_t leftThigh = BoneIdFromName("Bip01 L Thigh");

    for (int32_t set = 0; set < 2; ++set) {
        // The idle variants the world loads at entry, the walks and the runs.
        for (int32_t id : {0, 1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17, 18}) {
            YTextShort word;
            ASSERT_TRUE(GameData().GetAnimationName(id, word)) << id;
            // Set 0 uses the vocabulary's word as it is, and set 1 puts its number in front: a
            // word "x" is looked up as "x.anim" and then as "1x.anim".
            const std::string name = (set == 0 ? "" : std::to_string(set)) + static_cast<const char*>(word);
            ASSERT_EQ(anim.count(name + ".anim"), 1u) << name;
            const std::vector<uint8_t>& bytes = anim[name + ".anim"];
            CharacterAnimation animation;
            // The id passed in combines set and animation: id 12 of set 1 becomes 10012.
            ASSERT_TRUE(ParseAnimation(animation, bytes.data(), bytes.size(), name.c_str(), set * 10000 + id)) << name;
            EXPECT_GT(animation.frameCount, 0) << name;
            // The position of a bone in boneIdList is used below as its index for GetBoneXForm, so
            // the list must have an entry for each bone.
            ASSERT_EQ(static_cast<int32_t>(animation.boneIdList.size()), animation.boneCount)
                << name << ": a bone the name table lacks";
            for (int32_t boneId : animation.boneIdList)
                EXPECT_NE(std::find(skeletonIds.begin(), skeletonIds.end(), boneId), skeletonIds.end()) << name;

            // The legs stand still in the idles and swing in the walks and
            // runs.
            const auto thigh = std::find(animation.boneIdList.begin(), animation.boneIdList.end(), leftThigh);
            ASSERT_NE(thigh, animation.boneIdList.end()) << name;
            const int32_t k = static_cast<int32_t>(thigh - animation.boneIdList.begin());
            // The largest difference of any matrix element from a default-built YMatrix4, over all
            // frames of the thigh. One frame that moves is enough to raise it.
            float largest = 0.0f;
            for (int32_t f = 0; f < animation.frameCount; ++f) {
                const YMatrix4& m = GetBoneXForm(animation, f, k);
                for (int32_t e = 0; e < 16; ++e)
                    largest = std::max(largest, std::abs(m.m[e] - YMatrix4().m[e]));
            }
            // Ids from 11 up are the walks and runs. An idle has to match exactly, with no
            // tolerance, so even a tiny thigh movement in one frame fails.
            if (id >= 11)
                EXPECT_GT(largest, 0.2f) << name;
            else
                EXPECT_EQ(largest, 0.0f) << name;
        }
        // The death falls about the hips and lies still from its last frame.
        const std::string death = (set == 0 ? "" : std::to_string(set)) + "2621_combat_death1_left";
        ASSERT_EQ(anim.count(death + ".anim"), 1u) << death;
        CharacterAnimation animation;
        ASSERT_TRUE(ParseAnimation(animation, anim[death + ".anim"].data(), anim[death + ".anim"].size(),
                                   death.c_str(), set * 10000 + 2621));
        const auto pelvis =
            std::find(animation.boneIdList.begin(), animation.boneIdList.end(), BoneIdFromName("Bip01 Pelvis"));
        ASSERT_NE(pelvis, animation.boneIdList.end());
        const int32_t k = static_cast<int32_t>(pelvis - animation.boneIdList.begin());
        // Element 5 is the second on the diagonal, which for a rotation is the cosine of that
        // axis's tilt: 1 when upright, and below 0.2 once it has tipped more than about 78
        // degrees.
        EXPECT_FLOAT_EQ(GetBoneXForm(animation, 0, k).m[5], 1.0f) << "standing at first";
        EXPECT_LT(GetBoneXForm(animation, animation.frameCount - 1, k).m[5], 0.2f) << "nearly flat at last";
    }
}

TEST(SampleCharacter, HeadsHairAndBeardsTheAppearanceNamesRead)
{
    auto character = PackFiles("Character");
    auto textures = PackFiles("Texture");
    // Returns false only when the pack lacks the mesh. A mesh that is there but doesn't parse is
    // recorded as a failure inside, and the result is still true.
    auto read = [&](const std::string& name, CharMeshFile& mesh) {
        const char* step = nullptr;
        // find leaves the map unchanged on a miss, so later count checks on it stay valid.
        const auto file = character.find(name + ".char");
        if (file == character.end())
            return false;
        EXPECT_TRUE(ReadCharMesh(file->second.data(), file->second.size(), mesh, step)) << name << ": " << step;
        return true;
    };
    for (const char* gender : {"m", "f"}) {
        for (int32_t number = 0; number < 4; ++number) {
            char head[48];
            // Two digits with a leading zero, so number 0 for "m" gives
            // "creature_human_m_head_00". The suffixes "_0", "_1" and "_2" then pick the base and
            // its shapes.
            std::snprintf(head, sizeof head, "creature_human_%s_head_%02d", gender, static_cast<int>(number));
            // The tween base with its texture list, and shapes of the same
            // vertices.
            CharMeshFile base;
            ASSERT_TRUE(read(std::string(head) + "_0", base)) << head;
            EXPECT_EQ(character.count(std::string(head) + "_0.ctexts"), 1u) << head;
            for (const char* shape : {"_1", "_2"}) {
                CharMeshFile variant;
                ASSERT_TRUE(read(head + std::string(shape), variant)) << head << shape;
                EXPECT_EQ(variant.vertexCount, base.vertexCount) << head << shape;
                EXPECT_EQ(variant.stride, base.stride) << head << shape;
                EXPECT_EQ(character.count(head + std::string(shape) + ".ctexts"), 1u) << "blended: " << head << shape;
            }
        }
        // The hair has a second mesh ending in "_flat", while the four colour textures are looked
        // up under the plain name only.
        const std::string hair = std::string("creature_human_") + gender + "_hair_01";
        CharMeshFile mesh;
        EXPECT_TRUE(read(hair, mesh)) << hair;
        EXPECT_TRUE(read(hair + "_flat", mesh)) << hair;
        for (const char* colour : {"_0", "_1", "_2", "_3"})
            EXPECT_EQ(textures.count(hair + colour + ".dds"), 1u) << hair << colour;
    }
    // The beard is checked for "m" alone and with the single colour 3.
    CharMeshFile beard;
    EXPECT_TRUE(read("creature_human_m_beard_01", beard));
    EXPECT_EQ(textures.count("creature_human_m_beard_01_3.dds"), 1u);
}
