/*
 * Follows a character model from its text description to a finished Character, and checks the
 * description parser on its own. The tests write descriptions, meshes, skeletons and idle
 * animations as files, then ask a YorvuWorld for a model by name and looks. The world finds the
 * description, fills its shared mesh table part by part and attaches skeleton and idle animation;
 * head, hair, beard and eyes are set afterwards from the creature's appearance. Files must be
 * written before the world asks for them, and a fresh world in each test keeps the table counts
 * predictable.
 */
#include "entities/models/model_test_files.h"

#include "entities/models/actor_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The human description of gender 1: tabs, comments, CR line ends, an
// unknown part, a part name in other letter case and a part given twice.
const char* const FemaleDescription =
    "1\t0\thuman\t1\t/ sets, skeleton, tween\r\n"
    "1\r\n"
    "-0.5\t0\t-0.25\r\n"
    "\t0.5\t1.8\t0.25\r\n"
    "/ parts\r\n"
    "Torso\tbody_a\tbody_tex\r\n"
    "wings\tnone_a\tnone_tex\r\n"
    "eyes\teyes_a\teyes_tex\r\n"
    "torso\tbody_b\tbody_tex\r\n"
    "neck\tneck_a\tneck_tex\r\n";

// Writes the common set of files when constructed; a test adds its own with Write before asking
// the world for a model. Keep it in scope while the world loads.
class CharacterPack {
public:
    CharacterPack()
    {
        m_files.Write("Character", "human_1.actor", TextBytes(FemaleDescription));
        m_files.Write("Character", "human.skel", WriteSkeletonFile(SmallSkeleton()).bytes);
        // Body parts and heads are written as shape files with the suffix _0, while hair and beard
        // further down are single meshes without it.
        for (const char* name : {"body_a", "body_b", "eyes_a", "neck_a"})
            m_files.Write("Character", std::string(name) + "_0.char", TriangleMesh({2}));
        m_files.Write("Character", "body_b_0.ctexts", TextBytes("skin_\r\n"));
        for (const char* name : {"creature_human_f_head_07", "creature_human_m_head_07"})
            m_files.Write("Character", std::string(name) + "_0.char", TriangleMesh({0}));
        for (const char* name : {"creature_human_f_hair_03", "creature_human_f_hair_03_flat",
                                 "creature_human_m_hair_03", "creature_human_m_hair_03_flat",
                                 "creature_human_m_beard_01"})
            m_files.Write("Character", std::string(name) + ".char", TriangleMesh({0}));
        const FixtureFile idle = WriteAnimationFile(TurningAnimation(BoneNamesOf(SmallSkeleton()), 4, 0.1f));
        // Idle files exist for animation sets 1 (10001) and 0 (0001). Set 2 has none, and the test
        // of a missing idle animation relies on that.
        m_files.Write("Anim", "10001_idle_1.anim", idle.bytes);
        m_files.Write("Anim", "0001_idle_1.anim", idle.bytes);
    }
    void Write(const std::string& pack, const std::string& name, const FixtureBytes& bytes)
    {
        m_files.Write(pack, name, bytes);
    }

private:
    LoosePackFiles m_files;
};

// Only the gender varies between callers. The other values match the files of CharacterPack: head
// 7 leads to creature_human_f_head_07 or its "m" twin, hair style 3 to hair_03.
CharacterAppearance Looks(int32_t gender)
{
    CharacterAppearance looks;
    looks.values[AppearanceGender] = gender;
    looks.values[AppearanceBodyVariant] = 3;
    looks.values[AppearanceHead] = 7;
    looks.values[AppearanceEyes] = 4;
    looks.values[AppearanceHairStyle] = 3;
    looks.values[AppearanceHairColour] = 2;
    looks.values[AppearanceBeardStyle] = 1;
    return looks;
}

TEST(ModelLoading, BuildsTheWholeModelFromTheDescription)
{
    CharacterPack pack;
    ReportCapture reports;
    YorvuWorld world;
    std::vector<std::string> textures;
    // The loader keeps a reference to the list, so the list must be alive whenever the world loads
    // a set.
    RecordTextureSets(world, textures);

    // GetCharacter returns a raw pointer that the caller owns.
    std::unique_ptr<Character> model(world.GetCharacter("human", Looks(1)));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->modelVariant, 1);
    EXPECT_EQ(model->animationSet, 1);
    EXPECT_EQ(model->placementFlag, 1);
    EXPECT_FLOAT_EQ(model->bounds.minimum.z, -0.25f);
    // The line of the maximum starts with a tab, so y is 1.8 only if that empty field is skipped.
    EXPECT_FLOAT_EQ(model->bounds.maximum.y, 1.8f);
    // The second torso entry replaces the first; the unknown part is skipped.
    // Tween meshes: the record's textures are the shapes', the base being
    // shape 1 (no device here, so its sets do not load).
    const auto* torso = dynamic_cast<const DXSkinTweenMesh*>(world.characterAssets.Mesh(model->parts[2].mesh));
    ASSERT_NE(torso, nullptr);
    EXPECT_STREQ(torso->name.c_str(), "body_b");
    EXPECT_EQ(model->parts[2].textures[0], -1);
    EXPECT_EQ(model->parts[2].textures[1], torso->TextureIndex());
    EXPECT_EQ(model->parts[2].mask, torso->maskTextureIndex);
    EXPECT_NE(model->parts[CharacterPartEyes].mesh, -1);
    EXPECT_NE(model->parts[1].mesh, -1);
    // body_a, body_b, eyes_a and neck_a. The replaced torso mesh stays in the table, and the
    // unknown wings part loads nothing.
    EXPECT_EQ(world.characterAssets.MeshCount(), 4);
    // Skeleton and the idle animation of set 1 at full weight.
    EXPECT_EQ(model->boneCount, 6);
    ASSERT_EQ(model->slots[0].active, 1);
    ASSERT_NE(model->slots[0].animation, nullptr);
    EXPECT_EQ(model->slots[0].animation->id, 10001);
    EXPECT_FLOAT_EQ(model->slots[0].params.weight, 1.0f);
    EXPECT_TRUE(reports.Take().empty());

    // Head, hair, beard and eyes from the looks.
    YorvuCreature creature;
    creature.appearance = Looks(1);
    // The creature takes the model over, so release() prevents a second delete.
    creature.SetModel(model.release());
    // These setters return -1 when the piece was set and 0 when there was nothing to set, as for
    // the beard of gender 1. A result of -1 is not an error here.
    EXPECT_EQ(world.SetCharacterHead(creature), -1);
    EXPECT_EQ(world.SetCharacterHair(creature), -1);
    EXPECT_EQ(world.SetCharacterBeard(creature), 0);
    EXPECT_EQ(world.SetCharacterEyes(creature), -1);
    const Character& m = *creature.model;
    EXPECT_STREQ(world.characterAssets.Mesh(m.parts[CharacterPartHead].mesh)->name.c_str(), "creature_human_f_head_07");
    EXPECT_STREQ(world.characterAssets.Mesh(m.hair.mesh)->name.c_str(), "creature_human_f_hair_03");
    EXPECT_STREQ(world.characterAssets.Mesh(m.flatHair.mesh)->name.c_str(), "creature_human_f_hair_03_flat");
    EXPECT_EQ(m.hair.textures[0], world.FindCharacterTextureSet("creature_human_f_hair_03_2"));
    // The flat hair is a mesh of its own but shares the texture set of the full hair.
    EXPECT_EQ(m.flatHair.textures[0], m.hair.textures[0]);
    // The looks ask for beard style 1, yet gender 1 leaves the beard empty.
    EXPECT_EQ(m.beard.mesh, -1);
    // The eye texture goes to slot 3, not slot 0.
    EXPECT_EQ(m.parts[CharacterPartEyes].textures[3], world.FindCharacterTextureSet("eyes_04"));
    EXPECT_EQ(m.parts[CharacterPartEyes].mask, world.FindCharacterTextureSet("eyes_04_mask"));
    EXPECT_FLOAT_EQ(m.parts[CharacterPartEyes].color[3], 255.0f);

    // A male creature gets a beard; style 0 clears hair and beard.
    creature.appearance = Looks(0);
    EXPECT_EQ(world.SetCharacterBeard(creature), -1);
    EXPECT_STREQ(world.characterAssets.Mesh(m.beard.mesh)->name.c_str(), "creature_human_m_beard_01");
    EXPECT_EQ(m.beard.textures[0], world.FindCharacterTextureSet("creature_human_m_beard_01_2"));
    creature.appearance.values[AppearanceHairStyle] = 0;
    creature.appearance.values[AppearanceBeardStyle] = 0;
    EXPECT_EQ(world.SetCharacterHair(creature), 0);
    EXPECT_EQ(world.SetCharacterBeard(creature), 0);
    // The hair mesh was set by the earlier call, so -1 shows that style 0 clears what was there
    // instead of leaving it.
    EXPECT_EQ(m.hair.mesh, -1);
    EXPECT_EQ(m.flatHair.textures[0], -1);
    EXPECT_EQ(m.beard.mesh, -1);
}

TEST(ModelLoading, DescriptionPlacesAndFallbacks)
{
    CharacterPack pack;
    ReportCapture reports;
    // Gender 0: the pack's description names a set-0 model; the loose file
    // in the working folder names set 1 and wins.
    pack.Write("Character", "human_0.actor", TextBytes("0\t0\thuman\t1\n0\n0\t0\t0\n1\t1\t1\nneck\tneck_a\tx\n"));
    // The two files differ only in their first field, the animation set, so that number tells
    // which one was read. The file is removed at the end of the scope and cannot affect later
    // tests.
    LooseWorkingFile loose("human_0.actor", "1\t0\thuman\t1\n0\n0\t0\t0\n1\t1\t1\nneck\tneck_a\tx\n");
    YorvuWorld world;
    std::vector<std::string> textures;
    RecordTextureSets(world, textures);

    struct Case {
        const char* model;
        int32_t gender;
        bool built;
        int32_t animationSet;
    };
    // Each built case expects set 1, the first field of both the loose file and human_1.actor.
    // Gender 5 fails because the fallback keeps the gender and there is no human_5.actor either.
    const Case cases[] = {
        {"human", 0, true, 1},          // the loose file
        {"wolf", 1, true, 1},           // no description: the human one of gender 1
        {"human", 5, false, 0},         // none under any name
        {"..\\human", 1, true, 1},      // not a plain name: no path from it, the human one
        {"human.actor/x", 1, true, 1},
        {"", 1, true, 1},               // no name (the offline player): the human one
    };
    for (const Case& c : cases) {
        CharacterAppearance looks;
        looks.values[AppearanceGender] = c.gender;
        std::unique_ptr<Character> model(world.GetCharacter(c.model, looks));
        EXPECT_EQ(model != nullptr, c.built) << c.model << " " << c.gender;
        if (model != nullptr) {
            EXPECT_EQ(model->animationSet, c.animationSet) << c.model;
        }
    }
    // Neither falling back nor finding no description at all writes a report.
    EXPECT_TRUE(reports.Take().empty());
}

TEST(ModelLoading, MissingPartMeshFailsTheModelButKeepsEarlierMeshes)
{
    CharacterPack pack;
    pack.Write("Character", "broken_1.actor",
               TextBytes("1\t0\thuman\t1\n0\n0\t0\t0\n1\t1\t1\nneck\tneck_a\tx\nfeet\tno_such_mesh\tx\n"));
    ReportCapture reports;
    YorvuWorld world;
    CharacterAppearance looks;
    looks.values[AppearanceGender] = 1;
    // Parts load in file order: neck_a is in the table before feet fails, so one mesh remains
    // although no model is returned.
    EXPECT_EQ(world.GetCharacter("broken", looks), nullptr);
    EXPECT_EQ(world.characterAssets.MeshCount(), 1);
    const std::vector<std::string> texts = reports.Take();
    ASSERT_EQ(texts.size(), 2u);
    // The failed file read reports first, then GetCharacter names the missing mesh.
    EXPECT_EQ(texts[0], "Error Reading File: no_such_mesh_0.char");
    EXPECT_EQ(texts[1], "GetCharacter: Missing model index for: no_such_mesh");
}

TEST(ModelLoading, ModelWithoutIdleAnimationOrSkeletonIsStillReturned)
{
    CharacterPack pack;
    // Set 2 has no idle file; the skeleton file is missing.
    pack.Write("Character", "ghost_1.actor", TextBytes("2\t0\tnobody\t1\n0\n0\t0\t0\n1\t1\t1\nneck\tneck_a\tx\n"));
    ReportCapture reports;
    YorvuWorld world;
    CharacterAppearance looks;
    looks.values[AppearanceGender] = 1;
    // Unlike a missing part mesh, a missing skeleton or idle animation does not fail the model: it
    // comes back with no bones and an inactive first slot.
    std::unique_ptr<Character> model(world.GetCharacter("ghost", looks));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->animationSet, 2);
    EXPECT_EQ(model->boneCount, 0);
    EXPECT_EQ(model->slots[0].active, 0);
    bool missing = false;
    // Searches all reports instead of comparing the list, since other messages may come with it.
    // Set 2 asks for key 20001, as set 1 asks for 10001.
    for (const std::string& text : reports.Take())
        missing = missing || text == "Missing Animation ID: 20001";
    EXPECT_TRUE(missing);
}

TEST(ActorFile, ReadsItemsAndStopsAtIncompleteEntries)
{
    struct Case {
        const char* text;
        bool ok;
        size_t parts;
        int32_t set;
        uint8_t tween;
    };
    // Tabs and line ends both separate fields. Numbers are read from their leading digits: "12abc"
    // gives 12 and "x" gives 0. Any tween value other than 0, such as 7, becomes 1. A blank line
    // ends the part list, and a part without its texture name is dropped while the result stays
    // true. If a bounds value is missing the result is false, though the set 3 read before it
    // remains; a cut first line leaves the set at 0.
    const Case cases[] = {
        {"3\t4\tskel\t7\n1\n0\t0\t0\n1\t1\t1\n", true, 0, 3, 1},
        {"3\n4\nskel\n0\n1\n0\n0\n0\n1\n1\n1\nhead\nh\nt\n", true, 1, 3, 0},
        {"12abc\t4\tskel\t0\n1\n0\t0\t0\n1\t1\t1\nhead\th\tt\n\nneck\tn\tt\n", true, 1, 12, 0},
        {"x\t4\tskel\t0\n1\n0\t0\t0\n1\t1\t1\nhead\th\tt\nneck\tn\n", true, 1, 0, 0},
        {"3\t4\tskel\t0\n1\n0\t0\t0\n1\t1\n", false, 0, 3, 0},
        {"3\t4\n", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new description for each case, so that fields left unread show their defaults and not
        // values of the case before.
        ActorDescription description;
        const std::string text(c.text);
        EXPECT_EQ(ParseActorDescription(reinterpret_cast<const uint8_t*>(text.data()), text.size(), description),
                  c.ok)
            << c.text;
        EXPECT_EQ(description.parts.size(), c.parts) << c.text;
        EXPECT_EQ(description.animationSet, c.set) << c.text;
        EXPECT_EQ(description.tween, c.tween) << c.text;
    }
}

TEST(ActorFile, OnlyMeshAndTextureNamesAreCutAt63Characters)
{
    // Mesh and texture names are longer than 63 characters and must be cut; the skeleton name of
    // 80 must survive whole.
    const std::string skeleton(80, 's'), mesh(70, 'm'), texture(65, 't');
    const std::string text = "0\t0\t" + skeleton + "\t0\n0\n0\t0\t0\n1\t1\t1\nhead\t" + mesh + "\t" + texture + "\n";
    ActorDescription description;
    ASSERT_TRUE(ParseActorDescription(reinterpret_cast<const uint8_t*>(text.data()), text.size(), description));
    EXPECT_EQ(std::string(description.skeletonName.c_str()), skeleton);
    ASSERT_EQ(description.parts.size(), 1u);
    EXPECT_EQ(std::string(description.parts[0].meshName.c_str()), mesh.substr(0, 63));
    EXPECT_EQ(std::string(description.parts[0].textureName.c_str()), texture.substr(0, 63));

    // The model loads the skeleton of the whole name.
    CharacterPack pack;
    pack.Write("Character", "longbones_1.actor", TextBytes("1\t0\t" + skeleton + "\t1\n0\n0\t0\t0\n1\t1\t1\nneck\tneck_a\tx\n"));
    // The file carries the full 80-character name, so a shortened name would not find it and the
    // model would have no bones.
    pack.Write("Character", skeleton + ".skel", WriteSkeletonFile(SmallSkeleton()).bytes);
    YorvuWorld world;
    std::vector<std::string> textures;
    RecordTextureSets(world, textures);
    std::unique_ptr<Character> model(world.GetCharacter("longbones", Looks(1)));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->boneCount, 6);
}

TEST(ActorFile, PartSlotsAndFileNames)
{
    // Names match in any letter case but only as a whole: a trailing space already gives -1.
    const std::pair<const char*, int32_t> slots[] = {
        {"head", 0},  {"NECK", 1},   {"Torso", 2},  {"upperArms", 3}, {"forearms", 4}, {"hands", 5},
        {"pelvis", 6}, {"thighs", 7}, {"calves", 8}, {"feet", 9},      {"eyes", 10},    {"tail", -1},
        {"", -1},      {"head ", -1},
    };
    for (const auto& s : slots)
        EXPECT_EQ(CharacterPartSlotFromName(s.first), s.second) << s.first;

    EXPECT_STREQ(ActorFileName("human", 1).c_str(), "human_1.actor");
    EXPECT_STREQ(ActorFileName("wolf_2", 0).c_str(), "wolf_2_0.actor");
    // Separators, dots, colons, spaces and an empty name give an empty file name, so a model name
    // cannot lead out of the pack folder. GetCharacter then uses the human description.
    for (const char* bad : {"../human", "a\\b", "c:x", "human ", "hu.man", ""})
        EXPECT_TRUE(ActorFileName(bad, 1).IsEmpty()) << bad;
}

} // namespace
