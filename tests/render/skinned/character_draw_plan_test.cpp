/*
 * Checks the choices made before a skinned character is drawn: which bone matrices a mesh gets,
 * which shapes a tween draw blends, which meshes and attachments are drawn and in what order, and
 * where an attachment ends up. The draw plan tests fill in a Character by hand, let a planning
 * function write steps that point back into it, and have Describe turn those pointers into text to
 * compare with an expected list. The tests share only the helpers, but inside a test later checks
 * build on what earlier ones left in the character or the map, so their order matters.
 */
#include "render/skinned/attachment_placement.h"
#include "render/skinned/bone_palette.h"
#include "render/skinned/character_draw_plan.h"
#include "render/skinned/tween_shapes.h"

#include "entities/animation/character.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Elements 12 to 14 hold the translation, as for row vectors; the other elements stay as the
// default constructor leaves them.
YMatrix4 Translation(float x, float y, float z)
{
    YMatrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// What a plan draws, as text: "part 2", "layer 2", "skin 2", "hair",
// "flat hair", "beard", "equipment 15", "layer 15".
std::vector<std::string> Describe(const Character& c, const CharacterDrawPlan& plan)
{
    // A step is recognised by the address of its record, not by its contents, so c must be the
    // very character the plan was built from, not a copy.
    std::vector<std::string> out;
    for (int32_t i = 0; i < plan.count; ++i) {
        const CharacterPartRecord* r = plan.steps[i].record;
        std::string text;
        for (int32_t s = 0; s < CharacterEquipmentCount && text.empty(); ++s) {
            if (r == &c.equipment[s])
                text = (s < CharacterPartCount ? "part " : "equipment ") + std::to_string(s);
            else if (r == &c.equipmentLayer2[s])
                text = "layer " + std::to_string(s);
        }
        for (int32_t s = 0; s < CharacterPartCount && text.empty(); ++s) {
            if (r == &c.parts[s])
                text = "skin " + std::to_string(s);
        }
        if (r == &c.hair)
            text = "hair";
        if (r == &c.flatHair)
            text = "flat hair";
        if (r == &c.beard)
            text = "beard";
        // A record that belongs to none of the places searched gives an empty string, which
        // matches no expected entry and so fails the comparison.
        out.push_back(text);
    }
    return out;
}

} // namespace

TEST(SkinBoneMap, PlaceholdersKeepEveryBoneOnItsMatrix)
{
    // The map turns a mesh's bone ids into positions in this list: id 90 sits at position 4, id 41
    // at 3 and id 47 at 5, hence {4, 3, 5}.
    const std::vector<int32_t> skeleton = {0, 1, 2, 41, 90, 47};
    std::vector<int32_t> map;
    BuildSkinBoneMap(map, {90, 41, 47}, skeleton);
    EXPECT_EQ(map, (std::vector<int32_t>{4, 3, 5}));

    // A bone the skeleton lacks keeps its place as -1, and the map is built
    // once: a second call leaves it alone.
    std::vector<int32_t> partial;
    BuildSkinBoneMap(partial, {90, 120, 47, -1}, skeleton);
    EXPECT_EQ(partial, (std::vector<int32_t>{4, -1, 5, -1}));
    // 99 is a mark no build would produce here: if it survives the next call, the map was not
    // rebuilt. The length is what decides, as the one-entry call below shows.
    partial[0] = 99;
    BuildSkinBoneMap(partial, {90, 120, 47, -1}, skeleton);
    EXPECT_EQ(partial[0], 99);
    // A map of another length is rebuilt.
    BuildSkinBoneMap(partial, {2}, skeleton);
    EXPECT_EQ(partial, std::vector<int32_t>{2});

    // Each bone is shifted along x by its own index, so element 12 of a palette matrix tells which
    // bone it came from.
    std::vector<CharacterBone> bones(6);
    for (int b = 0; b < 6; ++b)
        bones[b].skinMatrix = Translation(static_cast<float>(b), 0, 0);
    // With six bones, both -1 and 17 are out of range. Their places are still filled, with no
    // shift, so the entries after them keep their positions and vertex bone indices stay valid.
    const YMatrix4* palette = GatherBonePalette({4, -1, 5, 17}, bones);
    EXPECT_FLOAT_EQ(palette[0].m[12], 4.0f);
    EXPECT_FLOAT_EQ(palette[1].m[12], 0.0f);
    EXPECT_FLOAT_EQ(palette[1].m[0], 1.0f);
    EXPECT_FLOAT_EQ(palette[2].m[12], 5.0f);
    EXPECT_FLOAT_EQ(palette[3].m[12], 0.0f);

    // A map longer than the palette fills the palette and no more.
    palette = GatherBonePalette(std::vector<int32_t>(400, 3), bones);
    EXPECT_FLOAT_EQ(palette[BonePaletteSize - 1].m[12], 3.0f);
}

TEST(TweenShapes, ShapesAndFactorsOfADraw)
{
    // The flags are indexed by shape: 1 is the base, 0 and 2 are the variants either side of it,
    // and 3 is the one weighted by the muscle value.
    const bool all[4] = {true, true, true, true};
    const bool baseOnly[4] = {false, true, false, false};
    const bool noThird[4] = {true, true, true, false};
    const bool noFirst[4] = {false, true, true, true};
    // The tween value runs from 0 to 2 with the base at 1, and the factor is its distance from 1:
    // 0.25 picks shape 0 and 1.75 picks shape 2, both with 0.75. Exactly 1 picks shape 2 with
    // factor 0. The muscle value is held between 0 and 1. A missing shape is replaced by the base,
    // so every stream still has vertices to read.
    const struct {
        const char* label;
        float tween;
        float muscle;
        const bool* present;
        bool plain;
        int32_t shapes[3];
        float factor;
        float outMuscle;
    } cases[] = {
        {"towards the first variant", 0.25f, 0.5f, all, false, {1, 0, 3}, 0.75f, 0.5f},
        {"towards the second variant", 1.75f, 0.5f, all, false, {1, 2, 3}, 0.75f, 0.5f},
        {"all the way to the first", 0.0f, 0.0f, all, false, {1, 0, 3}, 1.0f, 0.0f},
        {"the base", 1.0f, 0.0f, all, false, {1, 2, 3}, 0.0f, 0.0f},
        {"half way to the second", 1.5f, 2.0f, all, false, {1, 2, 3}, 0.5f, 1.0f},
        {"below 0 is 0", -1.0f, -3.0f, all, false, {1, 0, 3}, 1.0f, 0.0f},
        {"above 2 is 1.99999", 5.0f, 0.2f, all, false, {1, 2, 3}, 0.99999f, 0.2f},
        {"no third: its weight 0, stream 2 the base", 0.5f, 0.7f, noThird, false, {1, 0, 1}, 0.5f, 0.0f},
        {"first missing: stream 1 the base", 0.5f, 0.7f, noFirst, false, {1, 1, 3}, 0.5f, 0.7f},
        {"only the base: a plain draw", 0.5f, 0.7f, baseOnly, true, {1, 1, 1}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const TweenShapeChoice choice = ChooseTweenShapes(c.tween, c.muscle, c.present);
        EXPECT_EQ(choice.plain, c.plain) << c.label;
        // For a plain draw only the flag counts; the shapes, factor and muscle in that row are not
        // compared.
        if (c.plain)
            continue;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(choice.shapes[i], c.shapes[i]) << c.label << " stream " << i;
        EXPECT_NEAR(choice.factor, c.factor, 2e-5f) << c.label;
        EXPECT_FLOAT_EQ(choice.muscle, c.outMuscle) << c.label;
    }
}

// Shape and file numbers differ for the first two: the base is shape 1 but file _0, and shape 0 is
// file _1. Shapes 2 and 3 keep their numbers.
TEST(TweenShapes, FileNames)
{
    EXPECT_STREQ(TweenShapeFileName("torso", 1, ".char").c_str(), "torso_0.char");
    EXPECT_STREQ(TweenShapeFileName("torso", 0, ".char").c_str(), "torso_1.char");
    EXPECT_STREQ(TweenShapeFileName("torso", 2, ".char").c_str(), "torso_2.char");
    EXPECT_STREQ(TweenShapeFileName("torso", 3, ".char").c_str(), "torso_3.char");
    // "Tween" goes in front of the three-character extension. A name too short to hold one adds
    // nothing, so the result is just "Tween.fx".
    EXPECT_STREQ(TweenEffectFileName("Skin.fx").c_str(), "SkinTween.fx");
    EXPECT_STREQ(TweenEffectFileName("").c_str(), "Tween.fx");
    EXPECT_STREQ(TweenEffectFileName("ab").c_str(), "Tween.fx");
}

TEST(CharacterDrawPlan, OrderSkipsAndCovers)
{
    // Mesh numbers 0 to 19 count as present; 25 and 30 below are chosen to fall outside.
    const int32_t meshes = 20;
    Character c;
    for (int32_t s : {0, 2, 10})
        c.parts[s].mesh = s;
    // This skin has a valid mesh, yet it appears in no expected list: the bad equipment mesh set
    // for slot 7 below drops the whole slot, skin included.
    c.parts[7].mesh = 7;
    c.equipment[2].mesh = 11;           // a shirt over the torso
    c.equipmentLayer2[2].mesh = 12;     // and a vest over it
    c.covered[2] = 1;
    c.equipment[7].mesh = 25;           // a mesh past the list: the slot is left out
    c.equipment[15].mesh = 13;          // a cape
    c.equipmentLayer2[15].mesh = 30;    // past the list
    c.hair.mesh = 14;
    c.flatHair.mesh = 15;
    c.beard.mesh = 16;
    // Slot 2's skin is hidden throughout because it is covered. Skipping the head also removes
    // slot 10, the hair and the beard. Without parts, the hair, beard and cape remain. The cape's
    // second layer is past the list, but that costs only the layer, not the cape.
    const struct {
        const char* label;
        bool drawParts;
        bool skipHead;
        int32_t headPart;
        std::vector<std::string> drawn;
    } cases[] = {
        {"everything", true, false, -1,
         {"skin 0", "part 2", "layer 2", "skin 10", "hair", "beard", "equipment 15"}},
        {"a hat flattens the hair and is drawn over the head", true, false, 17,
         {"part 0", "skin 0", "part 2", "layer 2", "skin 10", "flat hair", "beard", "equipment 15"}},
        {"without the head", true, true, 17, {"part 2", "layer 2", "equipment 15"}},
        {"no parts", false, false, -1, {"hair", "beard", "equipment 15"}},
    };
    for (const auto& k : cases) {
        // The head slot's equipment is the only thing in the character that changes between cases:
        // -1 means no hat, and 17 is a valid mesh.
        c.equipment[0].mesh = k.headPart;
        CharacterDrawPlan plan;
        PlanCharacterDraw(c, meshes, k.drawParts, k.skipHead, false, plan);
        EXPECT_EQ(Describe(c, plan), k.drawn) << k.label;
    }

    // The head and neck skins show under anything; others only uncovered.
    c.equipment[0].mesh = 17;
    // The flags are now the reverse of the table's: slot 0 is covered and still shows its skin,
    // while slot 2 is uncovered and its skin joins the list after both garment layers.
    c.covered[0] = 1;
    c.covered[2] = 0;
    CharacterDrawPlan plan;
    PlanCharacterDraw(c, meshes, true, false, true, plan);
    const std::vector<std::string> drawn = Describe(c, plan);
    EXPECT_EQ(drawn, (std::vector<std::string>{"part 0", "skin 0", "part 2", "layer 2", "skin 2", "skin 10",
                                               "flat hair", "beard", "equipment 15"}));
    // Settings of the steps: slots, texture sources, tints, states.
    const CharacterDrawStep& head = plan.steps[1];
    // The indices used from here on follow the list just compared: 1 is skin 0, 3 the vest, 5 skin
    // 10, 6 the flat hair, 7 the beard and 8 the cape. A change to the order above moves them all.
    EXPECT_EQ(head.partSlot, 0);
    EXPECT_EQ(head.textures, CharacterTextureSource::Shapes);
    EXPECT_EQ(head.tint, CharacterTint::Skin);
    const CharacterDrawStep& eyes = plan.steps[5];
    EXPECT_EQ(eyes.partSlot, 10);
    EXPECT_EQ(eyes.tint, CharacterTint::Own);
    const CharacterDrawStep& vest = plan.steps[3];
    EXPECT_EQ(vest.textures, CharacterTextureSource::Part);
    EXPECT_TRUE(vest.keepStates);
    EXPECT_FALSE(vest.alpha);
    const CharacterDrawStep& hair = plan.steps[6];
    EXPECT_TRUE(hair.repeatFirstTexture);
    EXPECT_EQ(hair.tint, CharacterTint::White);
    EXPECT_FALSE(hair.keepStates);
    EXPECT_FALSE(hair.alpha);
    // Hair and cape belong to no body part slot, which -1 stands for.
    EXPECT_EQ(hair.partSlot, -1);
    EXPECT_TRUE(plan.steps[7].alpha);
    EXPECT_EQ(plan.steps[8].partSlot, -1);
}

TEST(CharacterDrawPlan, AttachmentsInOrderOnBonesTheSkeletonHas)
{
    Character c;
    // Sized once and never grown, so the addresses stored in the character stay valid.
    std::vector<YObject> objects(CharacterAttachedCount);
    auto attach = [&](int32_t number) { c.attached[number - FirstAttachmentNumber] = &objects[number - FirstAttachmentNumber]; };
    for (int32_t n = 23; n <= 37; ++n)
        attach(n);
    c.drawAttachmentB = 0;
    // Planning also writes the character's first switch, so the checks on drawAttachmentA below
    // depend on the call just before them.
    auto plan = [&](int32_t boneCount) {
        CharacterAttachmentPlan p;
        PlanCharacterAttachments(c, boneCount, p);
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t i = 0; i < p.count; ++i)
            out.push_back({p.draws[i].entry + FirstAttachmentNumber, p.draws[i].bone});
        return out;
    };
    using Drawn = std::vector<std::pair<int32_t, int32_t>>;
    // Attachment 36 present: the first switch goes off and 29 is not drawn;
    // the second switch is off: 36 is not drawn either.
    EXPECT_EQ(plan(67), (Drawn{{27, 4}, {28, 4}, {30, 1}, {31, 1}, {32, 1}, {33, 1}, {23, 1}, {24, 1},
                               {25, 49}, {26, 54}, {34, 11}, {35, 31}, {37, -1}}));
    EXPECT_EQ(c.drawAttachmentA, 0);

    c.attached[36 - FirstAttachmentNumber] = nullptr;
    c.drawAttachmentB = 1;
    const Drawn withSwitch = plan(67);
    // With 36 gone the switch comes back on and 29 leads the list. The second switch is on as
    // well, but there is no 36 left for it to show.
    EXPECT_EQ(withSwitch.front(), std::make_pair(29, 4));
    EXPECT_EQ(c.drawAttachmentA, 1);

    // A creature of 12 bones: bones 31, 49 and 54 are not there.
    EXPECT_EQ(plan(12), (Drawn{{29, 4}, {27, 4}, {28, 4}, {30, 1}, {31, 1}, {32, 1}, {33, 1}, {23, 1},
                               {24, 1}, {25, -1}, {26, -1}, {34, 11}, {35, -1}, {37, -1}}));
    // The objects are declared after c and so are destroyed first; clearing the pointers keeps c
    // from holding dead addresses when its own destructor runs.
    for (YObject*& object : c.attached)
        object = nullptr;
}

TEST(AttachmentPlacement, BoneScaleYawAndOrigin)
{
    const float quarter = 1.5707964f;
    CharacterBone bone;
    bone.worldMatrix = Translation(0, 2, 0);
    Matrix4x4SetRotationZ(bone.worldMatrix.m, quarter);
    // Set again after the rotation, so the height is 2 whatever that call leaves in the element.
    bone.worldMatrix.m[13] = 2.0f;
    bone.worldPosition = YVector3(0, 2, 0);
    // The offset is (1, 0, 0) and the character stands at (10, 0, 20). Doubled and turned a
    // quarter, +x becomes 2 along -z, giving z = 18. On the bone, its quarter about Z turns +x
    // into +y, so y = 2 + 1 = 3; the listed bone adds its height of 2 once more, giving 5.
    const struct {
        const char* label;
        const CharacterBone* bone;
        bool fromList;
        float scale;
        float yaw;
        YVector3 position;
    } cases[] = {
        {"no bone", nullptr, false, 1.0f, 0.0f, {11, 0, 20}},
        {"no bone, turned and scaled", nullptr, false, 2.0f, quarter, {10, 0, 18}},
        {"on the bone", &bone, false, 1.0f, 0.0f, {10, 3, 20}},
        {"on a listed bone", &bone, true, 1.0f, 0.0f, {10, 5, 20}},
    };
    for (const auto& c : cases) {
        const AttachmentPlacement placed =
            PlaceAttachment(YVector3(1, 0, 0), YVector3(), YVector3(), c.bone, c.fromList, c.scale, c.yaw,
                            YVector3(10, 0, 20));
        EXPECT_NEAR(placed.position.x, c.position.x, 1e-5f) << c.label;
        EXPECT_NEAR(placed.position.y, c.position.y, 1e-5f) << c.label;
        EXPECT_NEAR(placed.position.z, c.position.z, 1e-5f) << c.label;
        EXPECT_NEAR(placed.world.m[12], c.position.x, 1e-5f) << c.label;
        EXPECT_NEAR(placed.world.m[13], c.position.y, 1e-5f) << c.label;
    }
    // The transform turns the object with the bone and the character: its
    // +x axis ends along the bone's +y turned by the yaw.
    const AttachmentPlacement placed =
        PlaceAttachment(YVector3(), YVector3(), YVector3(0, 0, 0), &bone, false, 1.0f, quarter, YVector3());
    // The first three elements are where the object's +x axis ends up. The bone turns it to +y,
    // and a yaw about the vertical axis leaves that unchanged.
    EXPECT_NEAR(placed.world.m[0], 0.0f, 1e-5f);
    EXPECT_NEAR(placed.world.m[1], 1.0f, 1e-5f);
    EXPECT_NEAR(placed.world.m[2], 0.0f, 1e-5f);
    // Extra turns come first: a quarter about Z sends +x to +y, which the
    // bone sends to -x, which the yaw sends to +z.
    const AttachmentPlacement extra =
        PlaceAttachment(YVector3(), YVector3(), YVector3(0, 0, quarter), &bone, false, 1.0f, quarter, YVector3());
    EXPECT_NEAR(extra.world.m[0], 0.0f, 1e-5f);
    EXPECT_NEAR(extra.world.m[2], 1.0f, 1e-5f);
}
