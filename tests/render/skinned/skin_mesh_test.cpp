// Skinned and tween meshes loaded from the "Character" pack (no device: no
// buffers, no effects), the current skinned mesh, and the textures a
// character slot resolves.
#include "entities/animation/character.h"
#include "entities/animation/skeleton_load.h"
#include "render/skinned/skin_mesh.h"
#include "render/skinned/character_textures.h"
#include "render/textures/texture_pack.h"

#include "render/render_packs.h"
#include "support/writers/character_file_writer.h"
#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a mesh of separate quads with zeroed vertices: the loading tests look at counts, names
// and layout, never at the geometry. The defaults give one quad of 4 vertices and 2 faces.
CharMeshFixture QuadMesh(std::vector<std::string> boneNames, uint32_t quads = 1)
{
    CharMeshFixture mesh;
    mesh.parts = {4, 5};
    mesh.boneNames = std::move(boneNames);
    mesh.bonesPerVertex = 1;
    mesh.effectName = "";
    mesh.elements = SkinnedFixtureElements();
    mesh.stride = sizeof(SkinnedFixtureVertex);
    std::vector<SkinnedFixtureVertex> vertices(4 * quads, SkinnedFixtureVertex{});
    // Each quad has its own four vertices, so the second one gets indices 4, 6, 5, 5, 6, 7.
    // Indices are 16 bits wide, which limits this to 16384 quads.
    for (uint32_t q = 0; q < quads; ++q)
        for (uint16_t i : {0, 2, 1, 1, 2, 3})
            mesh.indices.push_back(static_cast<uint16_t>(q * 4 + i));
    mesh.vertices = VertexBytes(vertices);
    mesh.vertexCount = static_cast<uint32_t>(vertices.size());
    mesh.faceCount = 2 * quads;
    return mesh;
}

YSplitPath PathOf(const char* file)
{
    YSplitPath path;
    SplitPath(file, path);
    return path;
}

// Puts captured reports, one per line, into the message of a failed check.
std::string Joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& t : texts)
        all += t + "\n";
    return all;
}

// Records which of its use calls ran, for the current-mesh rules.
// Windows makes the buffers on a device, which these tests have none of;
// the drawing tests load through a real one there.
#ifdef _WIN32
#define SKIP_WITHOUT_NATIVE_BUFFERS() GTEST_SKIP() << "buffers need a device here"
#else
// Expands to an expression that does nothing, so the semicolon written after the macro still ends
// a valid statement.
#define SKIP_WITHOUT_NATIVE_BUFFERS() (void)0
#endif

// Replaces the three use calls with log entries, so the switching rules can be watched without a
// device. Several meshes write to one string, which keeps the order of calls across them; that
// string must outlive them all, since only a reference is held.
template <typename Base>
class Recording : public Base {
public:
    template <typename... Args>
    explicit Recording(std::string tag_, std::string& log_, Args... args) : Base(args...), tag(tag_), log(log_)
    {
    }
    void ApplyVertexDeclaration() override { log += "apply " + tag + ";"; }
    void EndUse() override { log += "end " + tag + ";"; }
    void ContinueUse() override { log += "continue " + tag + ";"; }
    std::string tag;
    std::string& log;
};

} // namespace

TEST(SkinMesh, CurrentMeshFollowsTheClassOfTheMeshDrawn)
{
    // Declared before the meshes so that it is destroyed after them.
    std::string log;
    Recording<DXSkinMesh> a("a", log, nullptr, nullptr);
    Recording<DXSkinMesh> b("b", log, nullptr, nullptr);
    Recording<DXSkinTweenMesh> t("t", log, nullptr, nullptr, false);
    // The rows form one sequence: each starts from the current mesh the previous row left, and the
    // first needs none to be current. Drawing b while a is current logs "continue b;" but leaves a
    // current, so it is a, not b, that gets the end call when t takes over.
    const struct {
        DXSkinMesh* mesh;
        const char* calls;
        DXSkinMesh* current;
    } steps[] = {
        {&a, "apply a;", &a},       // none current: a becomes current
        {&b, "continue b;", &a},    // same class: a stays
        {&t, "end a;apply t;", &t}, // another class
        {&t, "continue t;", &t},
        {&a, "end t;apply a;", &a},
        {nullptr, "end a;", nullptr},
        {nullptr, "", nullptr},     // nothing current: nothing called
    };
    for (const auto& step : steps) {
        // Cleared for each step, so the text compared holds that step's calls alone.
        log.clear();
        SetCurrentSkinMesh(step.mesh);
        EXPECT_EQ(log, step.calls);
        EXPECT_EQ(CurrentSkinMesh(), step.current);
    }
    SetCurrentSkinMesh(&b);
    {
        Recording<DXSkinMesh> gone("gone", log, nullptr, nullptr);
        SetCurrentSkinMesh(&gone);
        // Clearing is needed here: b is current and of the same class, so the first call for
        // "gone" merely continues. Only after the null does the next call make "gone" the current
        // mesh, which is the state its destructor has to deal with at the closing brace.
        SetCurrentSkinMesh(nullptr);
        SetCurrentSkinMesh(&gone);
    }
    EXPECT_EQ(CurrentSkinMesh(), nullptr) << "a deleted current mesh is not left behind";
}

TEST(SkinMesh, LoadsFromTheCharacterPackAndMapsItsBones)
{
    SKIP_WITHOUT_NATIVE_BUFFERS();
    CharMeshFixture broken = QuadMesh({"Bip01 Spine"});
    broken.elements.resize(3);  // no end marker
    // The skeleton goes into the same pack as the meshes because the bone map check further down
    // loads it by name.
    RenderPack pack("Character",
                    {{"arm.char", WriteCharMeshFile(QuadMesh({"Bip01 L UpperArm", "Bip01 Nowhere", "Bip01 Spine"}))
                                      .bytes},
                     {"broken.char", WriteCharMeshFile(broken).bytes},
                     {"figure.skel", WriteSkeletonFile(SmallSkeleton()).bytes}},
                    true);
    ASSERT_TRUE(pack.Written());
    std::vector<DXTexturePack*> textures;
    ReportCapture reports;

    DXSkinMesh mesh(nullptr, nullptr);
    // The reports are taken only if the load fails, as the message is not evaluated otherwise.
    // After a success they are still waiting for the emptiness check below.
    ASSERT_TRUE(mesh.Load(PathOf("arm.char"), -1, textures, true, 0, 0)) << Joined(reports.Take());
    EXPECT_STREQ(mesh.name.c_str(), "arm");
    EXPECT_EQ(mesh.parts, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(mesh.boneIds.size(), 3u);
    EXPECT_EQ(mesh.boneIds[1], -1) << "an unknown name keeps its place";
    EXPECT_EQ(mesh.vertexCount, 4u);
    EXPECT_EQ(mesh.faceCount, 2u);
    EXPECT_EQ(mesh.vertexStride, sizeof(SkinnedFixtureVertex));
    EXPECT_EQ(mesh.elements.size(), 6u) << "two blend weights folded into the first";
    EXPECT_EQ(mesh.effect, nullptr) << "no effect name, no effect";
    EXPECT_EQ(mesh.TextureIndex(), -1);
    EXPECT_EQ(mesh.maskTextureIndex, -1);
    EXPECT_TRUE(reports.Take().empty());

    // Bones on the skeleton: the unknown one is a placeholder, and a map of
    // the right length is kept as it is.
    Character model;
    ASSERT_TRUE(LoadSkeleton(model, "", "", "figure", ".skel"));
    std::vector<int32_t> map;
    mesh.BuildBoneMap(map, model);
    // The names resolve to bones 5 and 2 of the small skeleton, with the unknown one between them
    // kept as -1 so that the mesh's own bone numbers still line up.
    EXPECT_EQ(map, (std::vector<int32_t>{5, -1, 2}));
    // A wrong value of the right length survives the next call; removing an entry then forces a
    // rebuild, which brings the 5 back.
    map[0] = 4;
    mesh.BuildBoneMap(map, model);
    EXPECT_EQ(map[0], 4);
    map.pop_back();
    mesh.BuildBoneMap(map, model);
    EXPECT_EQ(map, (std::vector<int32_t>{5, -1, 2}));

    // Missing and broken entries.
    const struct {
        // The flag passed to Load silences only the report of a missing file. A file that exists
        // but cannot be read is reported even with it off.
        const char* file;
        bool warn;
        const char* report;
    } failures[] = {
        {"none.char", true, "Error Reading File: none.char"},
        {"none.char", false, nullptr},
        {"broken.char", false, "Error Reading Vertex Elements: broken.char"},
    };
    for (const auto& f : failures) {
        DXSkinMesh failed(nullptr, nullptr);
        EXPECT_FALSE(failed.Load(PathOf(f.file), -1, textures, f.warn, 0, 0)) << f.file;
        // Taking the reports also empties the capture, so each case sees just its own.
        const std::vector<std::string> said = reports.Take();
        if (f.report == nullptr)
            EXPECT_TRUE(said.empty()) << Joined(said);
        else
            EXPECT_EQ(said, (std::vector<std::string>{f.report})) << f.file;
    }
}

TEST(SkinMesh, TweenMeshTakesTheVariantsThatFitItsBase)
{
    SKIP_WITHOUT_NATIVE_BUFFERS();
    // The name asked for below is "body.char", which is not in the pack: the tween mesh adds the
    // numbers itself and reads its base from body_0.char.
    CharMeshFixture base = QuadMesh({"Bip01 Spine"});
    base.effectName = "Skin";
    RenderPack pack("Character",
                    {{"body_0.char", WriteCharMeshFile(base).bytes},
                     {"body_1.char", WriteCharMeshFile(QuadMesh({"Bip01 Spine"})).bytes},
                     // Two quads: not the base's vertices, so left out.
                     {"body_2.char", WriteCharMeshFile(QuadMesh({"Bip01 Spine"}, 2)).bytes},
                     {"body_3.char", WriteCharMeshFile(QuadMesh({"Bip01 Spine"})).bytes},
                     {"solo_0.char", WriteCharMeshFile(QuadMesh({"Bip01 Spine"})).bytes}},
                    true);
    ASSERT_TRUE(pack.Written());
    std::vector<DXTexturePack*> textures;
    ReportCapture reports;

    DXSkinTweenMesh body(nullptr, nullptr, true);
    ASSERT_TRUE(body.Load(PathOf("body.char"), -1, textures, true, 0, 0)) << Joined(reports.Take());
    EXPECT_STREQ(body.name.c_str(), "body");
    // body_1.char lands in shape 0 and the mesh itself is shape 1, the base. The two-quad file has
    // 8 vertices against the base's 4, so shape 2 stays null while the load as a whole succeeds.
    EXPECT_NE(body.shapes[0], nullptr);
    EXPECT_EQ(body.shapes[1], &body);
    EXPECT_EQ(body.shapes[2], nullptr);
    EXPECT_NE(body.shapes[3], nullptr);
    body.SetTextureIndex(7);
    body.shapes[0]->SetTextureIndex(3);
    // The nines mark entries that were not written.
    int32_t ids[6] = {9, 9, 9, 9, 9, 9};
    body.GetTextureIds(ids, 2);
    // Ids come in shape order: 3 from shape 0, then 7 from the base. A count of 2 stops there.
    EXPECT_EQ(std::vector<int32_t>(ids, ids + 6), (std::vector<int32_t>{3, 7, 9, 9, 9, 9}));
    body.GetTextureIds(ids, 6);
    // Asking for six still writes only four, one per shape. Shape 2 is missing and shape 3 was
    // never given a texture, so both give -1, and the last two nines stay.
    EXPECT_EQ(std::vector<int32_t>(ids, ids + 6), (std::vector<int32_t>{3, 7, -1, -1, 9, 9}));

    DXSkinTweenMesh solo(nullptr, nullptr, false);
    // The base alone is enough for a successful load.
    ASSERT_TRUE(solo.Load(PathOf("solo.char"), -1, textures, true, 0, 0));
    for (int32_t k : {0, 2, 3})
        EXPECT_EQ(solo.shapes[k], nullptr) << k;

    DXSkinTweenMesh missing(nullptr, nullptr, false);
    EXPECT_FALSE(missing.Load(PathOf("none.char"), -1, textures, true, 0, 0));
    // Only a missing base makes the load fail, and the report names the numbered file. Nothing has
    // been taken since the test began, so this single entry also shows that the rejected
    // body_2.char and the absent variants of "solo" were passed over silently.
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Error Reading File: none_0.char"}));
}

TEST(CharacterTextures, SlotsResolveTheCurrentTextureOfTheirSets)
{
    // Stand-in texture pointers: only compared, never used.
    auto fake = [](uintptr_t n) { return reinterpret_cast<IDirect3DBaseTexture9*>(n * 16); };
    DXTexturePack two;
    two.textures = {fake(1), fake(2)};
    two.currentIndex = 1;
    DXTexturePack past;
    past.textures = {fake(3)};
    past.currentIndex = 1;  // equals the count: no texture
    DXTexturePack empty;
    // Slot numbers index this list. It holds a set with a current texture, one whose index is past
    // its end, an empty one and a null, and 9 below lies outside it.
    const std::vector<DXTexturePack*> list = {&two, &past, &empty, nullptr};

    CharacterPartRecord slot;
    slot.textures[0] = 0;
    slot.textures[1] = 1;
    slot.textures[2] = 2;
    slot.textures[3] = 9;
    slot.mask = 0;
    IDirect3DBaseTexture9* textures[5];
    IDirect3DBaseTexture9* mask = nullptr;
    // Filled with a recognisable value so that entries the call leaves alone can be told from
    // those set to null.
    for (auto& t : textures)
        t = fake(99);
    ResolvePartTextures(slot, textures, mask, list, 5);
    // The current index of the first set is 1, which selects its second texture.
    EXPECT_EQ(textures[0], fake(2));
    EXPECT_EQ(textures[1], nullptr);
    EXPECT_EQ(textures[2], fake(99)) << "only the first two are written";
    EXPECT_EQ(mask, fake(2));
    EXPECT_EQ(two.useStamp, 5u);
    // The set was looked up but had no current texture to give, and this call leaves its stamp
    // alone.
    EXPECT_EQ(past.useStamp, 0u);

    ResolveShapeTextures(slot, textures, mask, list, 6);
    EXPECT_EQ(textures[0], fake(2));
    EXPECT_EQ(textures[1], nullptr);
    EXPECT_EQ(textures[2], nullptr);
    EXPECT_EQ(textures[3], nullptr);
    EXPECT_EQ(textures[4], nullptr);
    // Unlike the part version, this call stamps a set even when it yields no texture, and it
    // writes all five entries, with null for those that resolve to nothing.
    EXPECT_EQ(past.useStamp, 6u);
    EXPECT_EQ(empty.useStamp, 6u);

    slot.textures[0] = -1;
    // Index 3 is the null entry of the list. The mask still holds a texture from the earlier
    // calls, so the check below shows that it is overwritten with null rather than left as it was.
    slot.mask = 3;
    ResolvePartTextures(slot, textures, mask, list, 7);
    EXPECT_EQ(textures[0], nullptr);
    EXPECT_EQ(mask, nullptr);

    // The sets do not own the stand-ins.
    two.textures.clear();
    // Both lists are emptied while the sets are still alive, so no made-up address is left in them
    // when their destructors run.
    past.textures.clear();
}
