/*
 * Checks the character data tables and the rules around them: lookups in CharacterAssets, values
 * and names derived from a CharacterAppearance, and the loading, fallback and unloading of
 * AnimationLibrary. Loader callbacks build the records in memory, so a test can count loads or
 * refuse one without files or a device. Lookups go from a name or key to an index, and the index
 * is then exchanged for a pointer; -1 means there is no entry. One test runs three appending
 * threads against a copying one, which is why its counters and flags are atomic.
 */
#include "entities/models/model_test_files.h"

#include "entities/character_appearance.h"
#include "entities/models/animation_library.h"
#include "entities/models/character_assets.h"
#include "render/skinned/skin_mesh.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// A mesh loader that makes a record for every name and counts its calls.
void CountingMeshes(CharacterAssets& assets, std::atomic<int>& loads)
{
    // The counter is captured by reference, so it must outlive the use of the loader.
    assets.meshLoader = [&loads](const CharacterMeshRequest& request) {
        ++loads;
        auto mesh = std::make_unique<DXSkinMesh>(nullptr, nullptr);
        mesh->name = request.name;
        return mesh;
    };
}

TEST(CharacterAssets, OneEntryPerNameWhateverTheCase)
{
    CharacterAssets assets;
    std::atomic<int> loads{0};
    CountingMeshes(assets, loads);
    // The second spelling differs only in case and gets the first index again; the new name gets
    // the next one. Three lookups therefore cost two loads.
    const int32_t first = assets.FindMesh("Creature_Human_M_Head_07", 3, true, true);
    EXPECT_EQ(assets.FindMesh("creature_human_m_head_07", 3, true, true), first);
    EXPECT_EQ(assets.FindMesh("creature_human_m_head_08", 3, true, true), first + 1);
    EXPECT_EQ(loads.load(), 2);

    // A loader that returns null must leave no entry behind. The count stays 2, so index 2 is one
    // past the end and yields null, as -1 does.
    assets.meshLoader = [](const CharacterMeshRequest&) { return std::unique_ptr<DXSkinMesh>(); };
    EXPECT_EQ(assets.FindMesh("absent", -1, false, false), -1);
    EXPECT_EQ(assets.MeshCount(), 2);
    EXPECT_EQ(assets.Mesh(2), nullptr);
    EXPECT_EQ(assets.Mesh(-1), nullptr);
    EXPECT_EQ(assets.FindTextureSet("no_device_no_texture"), -1);
}

// The spawn handlers (reader threads) and the world loader append to the
// same tables at once while the draw copies them: every name ends up once,
// every index names it.
TEST(CharacterAssets, ThreadsAppendingAtOnceKeepOneEntryPerName)
{
    CharacterAssets assets;
    std::atomic<int> loads{0};
    CountingMeshes(assets, loads);
    assets.textureLoader = [](const char* name) {
        auto set = std::make_unique<DXTexturePack>();
        set->name = name;
        return set;
    };
    constexpr int Names = 200;
    // Each worker walks all 200 names from its own offset, so the threads meet them in different
    // orders. With offset 150 the walk starts at mesh_150 and wraps to mesh_0 at i = 50, since (50
    // + 150) % 200 = 0.
    auto work = [&assets](int offset) {
        for (int i = 0; i < Names; ++i) {
            YTextShort name("mesh_");
            name.AppendInt((i + offset) % Names);
            const int32_t index = assets.FindMesh(name, -1, false, false);
            // The index is exchanged for its record at once, while other threads still append, so
            // an index that names another thread's entry shows up here.
            const DXSkinMesh* mesh = assets.Mesh(index);
            if (mesh == nullptr || !TextEqualsNoCase(mesh->name.c_str(), name.c_str()))
                ADD_FAILURE() << name.c_str();
            const int32_t set = assets.FindTextureSet(name.c_str());
            if (assets.TextureSet(set) == nullptr)
                ADD_FAILURE() << name.c_str();
        }
    };
    // The draw copies both lists meanwhile: every copy is whole and never
    // shrinks.
    std::atomic<bool> done{false};
    auto draw = [&assets, &done] {
        std::vector<DXSkinMesh*> meshes;
        std::vector<DXTexturePack*> sets;
        // Holds the mesh count of the previous pass, the lower bound for the next copy.
        size_t seen = 0;
        while (!done) {
            assets.CopyTables(meshes, sets);
            if (meshes.size() < seen)
                ADD_FAILURE() << "the mesh list shrank";
            seen = meshes.size();
            for (size_t i = 0; i < meshes.size(); ++i) {
                // Mesh(i) is asked after the copy was made, when the table may have grown. The
                // pointers agree only if an entry keeps both its index and its address during
                // growth.
                if (meshes[i] == nullptr || meshes[i] != assets.Mesh(static_cast<int32_t>(i)))
                    ADD_FAILURE() << i;
            }
            for (DXTexturePack* set : sets) {
                if (set == nullptr)
                    ADD_FAILURE() << "an empty texture-set entry";
            }
        }
    };
    // The copying thread starts first so that its passes can overlap the appends.
    std::thread drawing(draw);
    std::thread a(work, 0), b(work, 77), c(work, 150);
    a.join();
    b.join();
    c.join();
    // Set only after the workers have joined, and before joining the drawing thread, whose loop
    // would otherwise never end.
    done = true;
    drawing.join();
    // Three workers make 600 mesh lookups for 200 names. The load count must also be 200, so a
    // name asked for by two threads at once is still loaded only once.
    EXPECT_EQ(assets.MeshCount(), Names);
    EXPECT_EQ(assets.TextureSetCount(), Names);
    EXPECT_EQ(loads.load(), Names);
}

TEST(CharacterAppearance, BodyShapeAndSkinColourGoldenValues)
{
    CharacterAppearance looks;
    const CharacterBodyShape shape = ComputeBodyShape(looks, 50.0f);
    EXPECT_FLOAT_EQ(shape.scale, 1.76f);
    EXPECT_NEAR(shape.bodyMassIndex, 21.952f, 0.001f);
    EXPECT_NEAR(shape.bodyWidth, 0.744f, 0.001f);
    EXPECT_FLOAT_EQ(shape.muscle, 0.0f);
    EXPECT_FLOAT_EQ(ComputeBodyShape(looks, 80.0f).muscle, 0.5f);

    YorvuCreature creature;
    creature.SetAppearance(looks);
    EXPECT_FLOAT_EQ(creature.scale, 1.76f);
    creature.UpdateSkinColor();
    // Packed as alpha, red, green, blue: BF is 191 and AC is 172. The cast lets the stored value
    // be compared with an unsigned constant.
    EXPECT_EQ(static_cast<uint32_t>(creature.appearance.values[AppearanceSkinColour]), 0xFFBFACACu);  // 191, 172, 172
    EXPECT_NEAR(creature.skinMaterial.material.Diffuse.r, 191.0f / 255.0f, 1e-6f);
    // Ambient is three quarters of the diffuse channel: 0.75 * 172 / 255 is about 0.506.
    EXPECT_NEAR(creature.skinMaterial.material.Ambient.g, 0.75f * 172.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(creature.skinMaterial.material.Specular.b, 1.0f);

    // Hue by sectors of 60 degrees, wrapping past 360; negative gives black.
    struct Hue {
        float hue;
        float r, g, b;
    };
    // The channels come out as 0 to 255, not 0 to 1. Hue 480 wraps to 480 - 360 = 120 and is green
    // again.
    const Hue hues[] = {{0.0f, 255, 0, 0},   {120.0f, 0, 255, 0}, {240.0f, 0, 0, 255},
                        {360.0f, 255, 0, 0}, {480.0f, 0, 255, 0}, {-10.0f, 0, 0, 0}};
    for (const Hue& h : hues) {
        float r = 0, g = 0, b = 0;
        HsvToRgb(h.hue, 1.0f, 1.0f, r, g, b);
        EXPECT_FLOAT_EQ(r, h.r) << h.hue;
        EXPECT_FLOAT_EQ(g, h.g) << h.hue;
        EXPECT_FLOAT_EQ(b, h.b) << h.hue;
    }
}

TEST(CharacterAppearance, PartNames)
{
    CharacterAppearance male;
    male.values[AppearanceHead] = 7;
    CharacterAppearance female;
    female.values[AppearanceGender] = 1;
    female.values[AppearanceHead] = 12;
    female.values[AppearanceHairStyle] = 3;
    female.values[AppearanceHairColour] = 2;
    female.values[AppearanceEyes] = 4;
    female.values[AppearanceBeardStyle] = 11;

    // The number passed to HeadMeshName picks the prefix: 50004 and 50005 give revenant, 50000 and
    // 50006 human. Hair and beard names take no such number and stay human, and the beard name has
    // "m" even for gender 1. Styles are padded to two digits (3 becomes 03), while the colour
    // suffix is not.
    const std::pair<YTextShort, const char*> names[] = {
        {HeadMeshName(male, 50000), "creature_human_m_head_07"},
        {HeadMeshName(female, 50005), "creature_revenant_f_head_12"},
        {HeadMeshName(female, 50004), "creature_revenant_f_head_12"},
        {HeadMeshName(female, 50006), "creature_human_f_head_12"},
        {HairMeshName(female), "creature_human_f_hair_03"},
        {FlatHairMeshName(female), "creature_human_f_hair_03_flat"},
        {HairTextureName(female), "creature_human_f_hair_03_2"},
        {BeardMeshName(female), "creature_human_m_beard_11"},
        {BeardTextureName(female), "creature_human_m_beard_11_2"},
        {EyeTextureName(female), "eyes_04"},
        {EyeMaskTextureName(female), "eyes_04_mask"},
    };
    for (const auto& n : names)
        EXPECT_STREQ(n.first.c_str(), n.second);
}

TEST(AnimationLibrary, FileNamesByKey)
{
    // Keys are padded to at least four digits, so 1 becomes 0001 while 10001 keeps its five.
    const std::pair<int32_t, const char*> names[] = {
        {1, "0001_idle_1"}, {10001, "10001_idle_1"}, {20001, "20001_idle_1"}, {0, "0000_missing"},
    };
    for (const auto& n : names) {
        YTextLong name;
        ASSERT_TRUE(AnimationFileName(n.first, name)) << n.first;
        EXPECT_STREQ(name.c_str(), n.second);
    }
    YTextLong name("kept");
    EXPECT_FALSE(AnimationFileName(9999, name));
}

TEST(AnimationLibrary, MissingKeysFallBackAndWarnOnce)
{
    ReportCapture reports;
    AnimationLibrary library;
    // Refuses key 5 alone, which makes it the missing animation of this test.
    library.loader = [](CharacterAnimation& animation, const YTextLong&, int32_t key) {
        animation.frameCount = 2;
        return key != 5;
    };
    EXPECT_EQ(library.FindOrLoad(5), -1);  // nothing to fall back to yet
    EXPECT_EQ(library.FindOrLoad(0), 0);
    EXPECT_EQ(library.FindOrLoad(1), 1);
    EXPECT_EQ(library.FindOrLoad(1), 1);
    // Key 5 failed with -1 while the library was empty. Now it gets index 0, where key 0 was
    // loaded.
    EXPECT_EQ(library.FindOrLoad(5), 0);
    EXPECT_EQ(library.FindOrLoad(9999), 0);
    EXPECT_EQ(library.FindOrLoad(9999), 0);
    EXPECT_EQ(library.At(1)->id, 1);
    // Keys 5 and 9999 were each asked for twice but are reported once, in the order of their first
    // request.
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Missing Animation ID: 5", "Missing Animation ID: 9999"}));
}

TEST(AnimationLibrary, UnloadsAfterSixtySecondsUnlessInUse)
{
    AnimationLibrary library;
    library.loader = [](CharacterAnimation&, const YTextLong&, int32_t) { return true; };
    library.FindOrLoad(1);
    library.FindOrLoad(2);
    library.FindOrLoad(3);
    // At takes an index, not a key: index 1 holds the animation of key 2.
    const CharacterAnimation* used = library.At(1);
    auto inUse = [used](const CharacterAnimation* a) { return a == used; };
    // Exactly 60000 ms of idleness is still kept; one more millisecond passes the limit and drops
    // the two unused animations.
    library.Unload(60000, inUse);
    EXPECT_EQ(library.Count(), 3);
    library.Unload(1, inUse);
    ASSERT_EQ(library.Count(), 1);
    // The survivor moves from index 1 to index 0 while its address stays the same, so indices from
    // before an Unload must not be reused. Its idle time stays 0 because it is in use.
    EXPECT_EQ(library.At(0), used);
    EXPECT_EQ(used->idleTime, 0);
}

} // namespace
