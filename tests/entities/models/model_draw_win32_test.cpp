// The sample world's human built by the world from its description file and
// packs and drawn by the character draw straight from the world's mesh and
// texture-set tables, on the device: each body part shows its own texture
// set, the head its blended skin and the hair its colour.
#include <d3d9.h>
#include <d3dx9.h>

#include "core/material.h"
#include "core/time/frame_timer.h"
#include "entities/animation/character.h"
#include "entities/character_appearance.h"
#include "entities/creature.h"
#include "render/renderer.h"
#include "render/skinned/skin_mesh.h"
#include "render/textures/texture_pack.h"
#include "world/world.h"

#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "sample_world/sample_world.h"
#include "support/effect_fixture.h"
#include "support/client/pixel_checks.h"
#include "support/sample_human.h"
#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSize = 128;
// Red 32, green 48, blue 128, with zero alpha; comparisons mask the alpha byte out.
constexpr uint32_t kBackground = 0x00203080u;

// World point to pixel of the view x -1..1, y 0..2.
uint32_t PixelAt(const std::vector<uint32_t>& pixels, float x, float y)
{
    // Rows count from the top, so y is flipped. The torso probe (0, 1.3) gives px = 64 and py =
    // 0.7 / 2 * 128 = 44.8, cut to 44. Nothing is clamped: x must stay below 1 and y above 0, or
    // the index leaves its row or the image.
    const int32_t px = static_cast<int32_t>((x + 1.0f) / 2.0f * kSize);
    const int32_t py = static_cast<int32_t>((2.0f - y) / 2.0f * kSize);
    return pixels[static_cast<size_t>(py * kSize + px)];
}


} // namespace

TEST(ModelDrawing, SampleHumanFromTheWorldTablesOnTheDevice)
{
    RenderTestDevice device(kSize, kSize);
    // A fatal check, since the code below calls methods on this pointer.
    ASSERT_NE(device.Device(), nullptr);
    IDirect3DDevice9* d = device.Device();
    DXRenderer graphics;
    graphics.device = d;

    // The packs have to be written before the model is loaded from them, and their objects stay in
    // scope until the test ends.
    RenderPack character("Character", SampleCharacterPack().files, true);
    RenderPack anim("Anim", SampleAnimationPack().files, true);
    RenderPack texture("Texture", SampleCharacterTextures(), true);
    RenderPack scripts("Scripts", SkinEffectPackFiles(), true);
    ASSERT_TRUE(character.Written() && anim.Written() && texture.Written() && scripts.Written());

    ReportCapture reports;
    YFrameTimer timer(0);
    // This time becomes the use stamp of sets loaded now. It differs from the 5678 passed to the
    // draw, so the two stamps can be told apart.
    timer.totalMilliseconds = 1234;
    YorvuWorld world;
    // Device, renderer and timer are set before LoadCreatureModel, because the meshes, effects and
    // stamps made during that call depend on them.
    world.characterAssets.device = d;
    world.characterAssets.renderer = &graphics;
    world.characterAssets.frameTimer = &timer;

    YorvuCreature creature;
    creature.modelName = "human";
    SetSampleHumanLooks(creature.appearance);
    ASSERT_TRUE(world.LoadCreatureModel(creature));
    Character& model = *creature.model;

    // The records index the world's tables: meshes by name, their texture
    // sets loaded by the meshes into the same list the lookups search.
    const DXSkinMesh* torso = world.characterAssets.Mesh(model.parts[2].mesh);
    ASSERT_NE(torso, nullptr);
    EXPECT_STREQ(torso->name.c_str(), "human_torso");
    ASSERT_NE(torso->effect, nullptr);
    ASSERT_NE(torso->effect->effect, nullptr) << "Skin.fx through the compiled cache";
    // Taken before the lookups by name below. If the count is unchanged afterwards, the model's
    // meshes had already put those sets into the table.
    const int32_t sets = world.characterAssets.TextureSetCount();
    EXPECT_EQ(model.parts[2].textures[0], world.FindCharacterTextureSet("human_shirt_03"));
    EXPECT_EQ(model.parts[2].mask, world.FindCharacterTextureSet("human_shirt_03_mask"));
    EXPECT_EQ(world.characterAssets.TextureSetCount(), sets) << "found, not loaded again";
    // The cast gives null for a plain skin mesh, so it also checks that the head was built as the
    // blending kind.
    const auto* head = dynamic_cast<const DXSkinTweenMesh*>(world.characterAssets.Mesh(model.parts[0].mesh));
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->name.c_str(), "creature_human_m_head_02");
    EXPECT_TRUE(head->textureBlend);
    // The head's three shapes share one skin set, so the first three texture slots hold the same
    // index.
    const int32_t skin = world.FindCharacterTextureSet("human_skin_03");
    EXPECT_EQ(model.parts[0].textures[0], skin);
    EXPECT_EQ(model.parts[0].textures[1], skin);
    EXPECT_EQ(model.parts[0].textures[2], skin);
    EXPECT_EQ(model.parts[0].textures[3], -1) << "no fourth shape";
    DXTexturePack* hairSet = world.characterAssets.TextureSet(model.hair.textures[0]);
    ASSERT_NE(hairSet, nullptr);
    EXPECT_STREQ(hairSet->name.c_str(), "creature_human_m_hair_01_2");
    EXPECT_EQ(hairSet->useStamp, 1234u) << "stamped when loaded";
    EXPECT_NE(model.beard.mesh, -1);
    EXPECT_TRUE(reports.Take().empty());

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXMATRIX projection;
    // The volume must match the view PixelAt assumes, x from -1 to 1 and y from 0 to 2. Changing
    // one without the other makes the probes read the wrong pixels.
    D3DXMatrixOrthoOffCenterLH(&projection, -1.0f, 1.0f, 0.0f, 2.0f, -10.0f, 10.0f);
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &identity);
    d->SetTransform(D3DTS_PROJECTION, &projection);

    std::vector<DXSkinMesh*> meshes;
    std::vector<DXTexturePack*> textureSets;
    // The model stores indices, so the copied lists must keep the order and full length of the
    // world's tables for the draw to find the right entries.
    world.CopyCharacterTables(meshes, textureSets);
    ASSERT_EQ(static_cast<int32_t>(meshes.size()), world.characterAssets.MeshCount());
    model.ComputePose();
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const YMaterial material;
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    d->BeginScene();
    // The character pass draws the meshes' faces of both windings.
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    graphics.DrawCharacter(true, model, YVector3(), YVector3(), 1.0f, meshes, {}, {}, textureSets, {}, material, white,
                           false, nullptr, 5678, false);
    d->EndScene();
    const std::vector<uint32_t> pixels = device.ReadBack("sample_human_from_the_tables.png");
    // The device belongs to the fixture; the renderer gives up its pointer once drawing and
    // read-back are done.
    graphics.device = nullptr;
    // PixelAt indexes the vector without a bounds check, so the size is settled first.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));

    // The draw renews the stamp of the sets it uses: 1234 from loading has become 5678.
    EXPECT_EQ(world.characterAssets.TextureSet(model.parts[2].textures[0])->useStamp, 5678u);
    EXPECT_EQ(hairSet->useStamp, 5678u);
    // Shirt 3, trousers 3, skin 3 on the face, hair colour 2 above it; the
    // air beside the body.
    const struct {
        const char* what;
        float x, y;
        int32_t r, g, b;
    } probes[] = {
        {"torso", 0.0f, 1.3f, 200, 180, 60},
        {"thigh", 0.1f, 0.7f, 60, 70, 50},
        {"face", 0.0f, 1.74f, 100, 66, 46},
        {"hair", 0.0f, 1.885f, 200, 170, 100},
    };
    // Each probe allows a difference of 12. Face and hair are close together: y 1.74 falls in row
    // 16 and y 1.885 in row 7, so a small shift of the head or a changed kSize can move a probe
    // onto the wrong part.
    for (const auto& p : probes) {
        const uint32_t pixel = PixelAt(pixels, p.x, p.y);
        EXPECT_TRUE(PixelNear(pixel, PackRgb(p.r, p.g, p.b), 12)) << p.what << ": " << PixelRgb(pixel);
    }
    // No tolerance here: nothing is drawn at these points, so the clear colour must come back
    // exactly.
    EXPECT_EQ(PixelAt(pixels, 0.8f, 1.0f) & 0xFFFFFFu, kBackground);
    EXPECT_EQ(PixelAt(pixels, -0.8f, 1.8f) & 0xFFFFFFu, kBackground);
}
