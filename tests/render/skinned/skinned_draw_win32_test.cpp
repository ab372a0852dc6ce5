// A fixture character drawn with our skinned-mesh effect in two poses of one
// animation: a torso bound to the spine and an arm bound to the left upper
// arm, read from ".char", ".skel" and ".anim" files, posed by the model and
// drawn through Skin.fx with the bone palette. The arm lies along +x in the
// first frame and points up in the second; the read-back pixels differ
// where it moved and nowhere else.
#include <d3d9.h>
#include <d3dx9.h>

#include "core/critical_section.h"
#include "entities/animation/animation_file.h"
#include "entities/animation/character.h"
#include "entities/animation/skeleton_load.h"
#include "render/effects/effect_files.h"
#include "render/effects/effect_registry.h"
#include "render/effects/shader_macros.h"
#include "render/skinned/bone_palette.h"
#include "render/skinned/char_mesh_device.h"
#include "render/skinned/char_mesh_file.h"
#include "render/skinned/skin_mesh.h"
#include "render/renderer.h"
#include "render/textures/texture_pack.h"
#include "core/material.h"

#include "effects/effect_set.h"
#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "support/writers/character_file_writer.h"
#include "support/effect_fixture.h"
#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The picture spans 8 world units each way, so 128 pixels give 16 per unit.
constexpr int32_t kSize = 128;
constexpr uint32_t kBackground = 0x00203080u;
constexpr uint32_t kRed = 0x00FF0000u;
// The 1 has to agree with bonesPerVertex in FigureMesh and with the macros the first test passes
// to OpenEffect.
const DXMacroList kSkinMacros = {{"BONE_NUMBER", "1"}};

// Two quads: the torso over x -0.5..0.5, y 1..3 on mesh bone 0 ("Bip01
// Spine"), moved by shift along x; the arm over x 1..3, y 2.8..3.2 on mesh
// bone 1 ("Bip01 L UpperArm", whose joint is at (1, 3)) unless torsoOnly.
CharMeshFixture FigureMesh(float shift = 0.0f, bool torsoOnly = false)
{
    CharMeshFixture mesh;
    mesh.parts = {2};
    // The order matters: a name's place here is the bone number quad writes into each vertex. Both
    // names stay listed for torsoOnly, so its bone map still has two entries.
    mesh.boneNames = {"Bip01 Spine", "Bip01 L UpperArm"};
    mesh.bonesPerVertex = 1;
    mesh.effectName = "Skin";
    mesh.elements = SkinnedFixtureElements();
    mesh.stride = sizeof(SkinnedFixtureVertex);
    std::vector<SkinnedFixtureVertex> vertices;
    auto quad = [&](float x0, float y0, float x1, float y1, uint8_t bone) {
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        // Taken before the corners are added, so each quad's indices start at its own vertices:
        // the arm, the second quad, has first 4 and gets 4, 6, 5, 5, 6, 7.
        const uint16_t first = static_cast<uint16_t>(vertices.size());
        for (const auto& c : corners) {
            // Zeroing the vertex leaves z at 0 and the remaining weights empty, so a single bone
            // moves it with full weight.
            SkinnedFixtureVertex v{};
            v.position[0] = c[0];
            v.position[1] = c[1];
            v.weights[0] = 1.0f;
            v.indices[0] = bone;
            v.normal[2] = -1.0f;
            vertices.push_back(v);
        }
        for (uint16_t i : {0, 2, 1, 1, 2, 3})
            mesh.indices.push_back(static_cast<uint16_t>(first + i));
    };
    quad(shift - 0.5f, 1.0f, shift + 0.5f, 3.0f, 0);
    if (!torsoOnly)
        quad(1.0f, 2.8f, 3.0f, 3.2f, 1);
    mesh.vertices = VertexBytes(vertices);
    mesh.vertexCount = static_cast<uint32_t>(vertices.size());
    mesh.faceCount = torsoOnly ? 2 : 4;
    return mesh;
}

// Frame 0: every bone still; frame 1: the upper arm turned a quarter up.
AnimationFixture RaiseArm()
{
    const std::vector<std::string> names = BoneNamesOf(SmallSkeleton());
    AnimationFixture animation;
    animation.boneNames = names;
    for (int f = 0; f < 2; ++f) {
        std::vector<YMatrix4> frame;
        // 1.5707964 radians is a quarter turn about z, which takes a bar lying along +x to +y. The
        // other bones, and the arm in frame 0, get default matrices.
        for (const std::string& name : names)
            frame.push_back(name == "Bip01 L UpperArm" && f == 1 ? FixtureRotationZ(1.5707964f) : YMatrix4());
        animation.frames.push_back(frame);
    }
    return animation;
}

// World point to pixel of the view x -4..4, y -1..7.
int32_t PixelIndex(float x, float y)
{
    // For (2.5, 3) px is 6.5 / 8 * 128 = 104 and py is 4 / 8 * 128 = 64, giving 64 * 128 + 104 =
    // 8296. The point must lie inside the view: x = 4 would already give column 128, the first
    // pixel of the next row.
    const int32_t px = static_cast<int32_t>((x + 4.0f) / 8.0f * kSize);
    const int32_t py = static_cast<int32_t>((7.0f - y) / 8.0f * kSize);
    return py * kSize + px;
}

} // namespace

// Does by hand the steps the next test leaves to DXSkinMesh and DrawCharacter. Between the two
// pictures nothing but the animation moves on, so a differing pixel comes from the pose.
TEST(SkinnedDrawing, TwoPosesDifferWhereTheArmMoved)
{
    RenderTestDevice device(kSize, kSize);
    ASSERT_NE(device.Device(), nullptr);
    IDirect3DDevice9* d = device.Device();

    // The packs have to be written before the effect, skeleton and animation are loaded from them;
    // true as last argument stores their files loose instead of in an archive.
    RenderPack character("Character", {{"figure.skel", WriteSkeletonFile(SmallSkeleton()).bytes}}, true);
    RenderPack anim("Anim", {{"raise.anim", WriteAnimationFile(RaiseArm()).bytes}}, true);
    RenderPack scripts("Scripts", CompiledEffectPackFiles("Skin.fx", kSkinMacros), true);
    ASSERT_TRUE(character.Written() && anim.Written() && scripts.Written());

    // The mesh as the reader and the device half make it.
    const FixtureFile file = WriteCharMeshFile(FigureMesh());
    CharMeshFile mesh;
    const char* step = nullptr;
    ASSERT_TRUE(ReadCharMesh(file.bytes.data(), file.bytes.size(), mesh, step)) << step;
    std::vector<CharMeshVertexElement> elements = mesh.elements;
    FixUpVertexElements(elements);
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_TRUE(CreateCharMeshBuffers(d, mesh, vertices, indices, step)) << step;
    IDirect3DVertexDeclaration9* declaration = CreateCharMeshDeclaration(d, elements);
    ASSERT_NE(declaration, nullptr);

    DXShaderEffect* effect = nullptr;
    const DXShaderMacro openMacros[] = {{"BONE_NUMBER", "1"}, {nullptr, nullptr}};
    ASSERT_NE(OpenEffect(&effect, "Skin.fx", d, "geometry", openMacros), nullptr);
    ASSERT_NE(effect->effect, nullptr) << "Skin.fx through the compiled cache";
    ID3DXEffect* fx = effect->effect;
    IDirect3DTexture9* red = SolidTexture(d, 0xFFFF0000u);
    ASSERT_NE(red, nullptr);

    // The model: skeleton and animation from their packs.
    Character model;
    ASSERT_TRUE(LoadSkeleton(model, "", "", "figure", ".skel"));
    CharacterAnimation raise;
    ASSERT_TRUE(LoadAnimation(raise, "raise", 1));
    AnimationPlayParams params;
    // No fade-in and a start weight of 1 let the first picture show frame 0 at full strength.
    // Frame 1, needed for the second, is also the animation's last.
    params.fadeIn = 0;
    params.startWeight = 1.0f;
    params.holdLastFrame = 1;
    ASSERT_EQ(model.StartAnimation(&raise, params), 0);
    std::vector<int32_t> boneMap;
    // Needs the bone ids of both sides, so the skeleton must be loaded first. Entry i names the
    // model bone behind mesh bone i: an arm vertex has index 1, entry 1 is 5, and palette matrix 1
    // is therefore taken from model bone 5.
    BuildSkinBoneMap(boneMap, mesh.boneIds, model.boneIds);
    ASSERT_EQ(boneMap, (std::vector<int32_t>{2, 5}));

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXMATRIX projection;
    // These bounds and the ones in PixelIndex must change together. The quads at z 0 lie midway
    // between the near and far planes.
    D3DXMatrixOrthoOffCenterLH(&projection, -4.0f, 4.0f, -1.0f, 7.0f, -10.0f, 10.0f);
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &identity);
    d->SetTransform(D3DTS_PROJECTION, &projection);

    auto drawPose = [&](const char* png) {
        // The pose comes first because the palette is gathered from model.bones; the other way
        // round, the picture would show the pose of the call before.
        model.ComputePose();
        const YMatrix4* palette = GatherBonePalette(boneMap, model.bones);
        // Without the clear the arm of the first picture would still stand in the second, at (2.5,
        // 3) for example.
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        d->BeginScene();
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        effect->SetMatrices(d);
        // The cast needs YMatrix4 to have the layout of D3DXMATRIX. The count is the bone map's 2,
        // one matrix per mesh bone and not one per skeleton bone.
        fx->SetMatrixArray("worldArray", reinterpret_cast<const D3DXMATRIX*>(palette),
                           static_cast<UINT>(boneMap.size()));
        fx->SetTexture("tex", red);
        const D3DXVECTOR4 tint(1, 1, 1, 0);
        fx->SetVector("tint", &tint);
        d->SetVertexDeclaration(declaration);
        d->SetStreamSource(0, vertices, 0, mesh.stride);
        d->SetIndices(indices);
        UINT passes = 0;
        // With this flag D3DX does not put the device states back after End, so each call sets the
        // states it needs again.
        fx->Begin(&passes, D3DXFX_DONOTSAVESTATE);
        fx->BeginPass(0);
        d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh.vertexCount, 0, mesh.faceCount);
        fx->EndPass();
        fx->End();
        d->EndScene();
        return device.ReadBack(png);
    };

    const std::vector<uint32_t> down = drawPose("skinned_pose_arm_out.png");
    model.UpdateAnimations(AnimationFrameSeconds, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0);
    ASSERT_EQ(model.slots[0].frame, 1);
    const std::vector<uint32_t> up = drawPose("skinned_pose_arm_up.png");
    ASSERT_EQ(down.size(), static_cast<size_t>(kSize * kSize));
    ASSERT_EQ(up.size(), down.size());

    // The torso in both; the arm out along +x first, then up above the
    // joint at (1, 3).
    EXPECT_EQ(down[PixelIndex(0.0f, 2.0f)], kRed);
    EXPECT_EQ(up[PixelIndex(0.0f, 2.0f)], kRed);
    // A quarter turn about (1, 3) takes the arm from x 1..3, y 2.8..3.2 to x 0.8..1.2, y 3..5. The
    // point (2.5, 3), 1.5 units from the joint, lands on (1, 4.5), so the two sampled points swap
    // colours.
    EXPECT_EQ(down[PixelIndex(2.5f, 3.0f)], kRed);
    EXPECT_EQ(up[PixelIndex(2.5f, 3.0f)], kBackground);
    EXPECT_EQ(down[PixelIndex(1.0f, 4.5f)], kBackground);
    EXPECT_EQ(up[PixelIndex(1.0f, 4.5f)], kRed);

    // Every pixel that changed lies in the arm's two places.
    int32_t changed = 0;
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            const size_t i = static_cast<size_t>(y) * kSize + x;
            if (down[i] == up[i])
                continue;
            ++changed;
            const float wx = (x + 0.5f) / kSize * 8.0f - 4.0f;
            const float wy = 7.0f - (y + 0.5f) / kSize * 8.0f;
            // Both boxes are the arm's rectangle widened by 0.1 units, or 1.6 pixels, so that
            // rounding at the edges does not fail the check.
            const bool outward = wx > 0.9f && wx < 3.1f && wy > 2.7f && wy < 3.3f;
            const bool upward = wx > 0.7f && wx < 1.3f && wy > 2.9f && wy < 5.1f;
            EXPECT_TRUE(outward || upward) << "pixel " << x << ", " << y;
        }
    }
    // About the two arm areas (0.8 square units each, 256 pixels a unit).
    EXPECT_GT(changed, 300);

    // The effect came from OpenEffect and goes back through ReleaseEffectRef; the other objects
    // take a plain Release. The device is declared first and so outlives them.
    red->Release();
    ReleaseEffectRef(effect);
    declaration->Release();
    vertices->Release();
    indices->Release();
}

namespace {

// The graphics object over a test device, for its draw calls.
struct DrawingRenderer {
    explicit DrawingRenderer(IDirect3DDevice9* device) { renderer.device = device; }
    // The renderer only borrows the device. This body runs before the member is destroyed, so the
    // DXRenderer's own destructor finds no device to act on.
    ~DrawingRenderer() { renderer.device = nullptr; }
    DXRenderer renderer;
};

void SetFigureView(IDirect3DDevice9* d)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, -4.0f, 4.0f, -1.0f, 7.0f, -10.0f, 10.0f);
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &identity);
    d->SetTransform(D3DTS_PROJECTION, &projection);
}

YSplitPath SplitPathOf(const char* file)
{
    YSplitPath path;
    SplitPath(file, path);
    return path;
}

} // namespace

// The same figure loaded as a character mesh and drawn by the character
// draw from the model's torso slot: the mesh, its bone map and the palette
// come from the model and the draw's own steps.
TEST(SkinnedDrawing, CharacterDrawMovesTheLimbBetweenPoses)
{
    RenderTestDevice device(kSize, kSize);
    ASSERT_NE(device.Device(), nullptr);
    IDirect3DDevice9* d = device.Device();
    DrawingRenderer graphics(d);

    RenderPack character("Character",
                         {{"figure.skel", WriteSkeletonFile(SmallSkeleton()).bytes},
                          {"figure.char", WriteCharMeshFile(FigureMesh()).bytes}},
                         true);
    RenderPack anim("Anim", {{"raise.anim", WriteAnimationFile(RaiseArm()).bytes}}, true);
    RenderPack scripts("Scripts", CompiledEffectPackFiles("Skin.fx", kSkinMacros), true);
    ASSERT_TRUE(character.Written() && anim.Written() && scripts.Written());

    std::vector<DXTexturePack*> textureSets;
    DXSkinMesh mesh(d, &graphics.renderer);
    ASSERT_TRUE(mesh.Load(SplitPathOf("figure.char"), -1, textureSets, true, 0, 0));
    EXPECT_STREQ(mesh.name.c_str(), "figure");
    EXPECT_EQ(mesh.parts, (std::vector<int32_t>{2}));
    ASSERT_NE(mesh.effect, nullptr);
    ASSERT_NE(mesh.effect->effect, nullptr);
    ASSERT_NE(mesh.vertexDeclaration, nullptr);
    EXPECT_EQ(mesh.TextureIndex(), -1) << "no texture list asked for";

    DXTexturePack red;
    red.textures.push_back(SolidTexture(d, 0xFFFF0000u));
    ASSERT_NE(red.textures[0], nullptr);
    const std::vector<DXTexturePack*> characterTextures = {&red};
    const std::vector<DXSkinMesh*> meshes = {&mesh};

    Character model;
    ASSERT_TRUE(LoadSkeleton(model, "", "", "figure", ".skel"));
    CharacterAnimation raise;
    ASSERT_TRUE(LoadAnimation(raise, "raise", 1));
    AnimationPlayParams params;
    params.fadeIn = 0;
    params.startWeight = 1.0f;
    params.holdLastFrame = 1;
    ASSERT_EQ(model.StartAnimation(&raise, params), 0);
    // Both zeros are indices into the lists passed to the draw: mesh 0 is meshes[0], texture 0 is
    // characterTextures[0], the red set.
    CharacterPartRecord& torso = model.equipment[2];
    torso.mesh = 0;
    torso.textures[0] = 0;
    // The skin slot of the torso is covered by the worn piece.
    model.covered[2] = 1;
    // The covered part names the same mesh as the worn piece, so if it were drawn its bone map
    // would be filled; the empty map checked later shows that it was passed over.
    model.parts[2].mesh = 0;
    model.parts[2].textures[0] = -1;

    SetFigureView(d);
    const YMaterial material;
    const float skin[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    auto drawPose = [&](const char* png, uint32_t stamp) {
        // The test poses the model but gathers no palette; the draw does that with the torso
        // slot's bone map.
        model.ComputePose();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        d->BeginScene();
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        graphics.renderer.DrawCharacter(true, model, YVector3(), YVector3(), 1.0f, meshes, {}, {},
                                        characterTextures, {}, material, skin, false, nullptr, stamp, false);
        d->EndScene();
        return device.ReadBack(png);
    };

    // Stamps 7 and 8 differ, so the second useStamp check cannot pass on a value left by the first
    // draw.
    const std::vector<uint32_t> out = drawPose("character_pose_arm_out.png", 7);
    EXPECT_EQ(red.useStamp, 7u);
    EXPECT_EQ(torso.boneMap, (std::vector<int32_t>{2, 5}));
    EXPECT_TRUE(model.parts[2].boneMap.empty()) << "the covered skin is not drawn";
    EXPECT_EQ(CurrentSkinMesh(), nullptr) << "cleared after the character";
    model.UpdateAnimations(AnimationFrameSeconds, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0);
    const std::vector<uint32_t> up = drawPose("character_pose_arm_up.png", 8);
    ASSERT_EQ(out.size(), static_cast<size_t>(kSize * kSize));
    ASSERT_EQ(up.size(), out.size());
    EXPECT_EQ(red.useStamp, 8u);

    EXPECT_EQ(out[PixelIndex(0.0f, 2.0f)], kRed);
    EXPECT_EQ(up[PixelIndex(0.0f, 2.0f)], kRed);
    EXPECT_EQ(out[PixelIndex(2.5f, 3.0f)], kRed);
    EXPECT_EQ(up[PixelIndex(2.5f, 3.0f)], kBackground);
    EXPECT_EQ(out[PixelIndex(1.0f, 4.5f)], kBackground);
    EXPECT_EQ(up[PixelIndex(1.0f, 4.5f)], kRed);
    EXPECT_EQ(out[PixelIndex(-2.0f, 2.0f)], kBackground);
}

// A tween mesh of one quad whose first variant lies two units left of the
// base and whose second lies two units right: the draw's tween value moves
// the quad between them on the device.
TEST(SkinnedDrawing, TweenMeshBlendsItsShapes)
{
    RenderTestDevice device(kSize, kSize);
    ASSERT_NE(device.Device(), nullptr);
    IDirect3DDevice9* d = device.Device();
    DrawingRenderer graphics(d);

    // Both effects are needed: the meshes name Skin, and the tween mesh opens SkinTween.fx
    // besides.
    std::vector<PackFixtureFile> effects = CompiledEffectPackFiles("Skin.fx", kSkinMacros);
    for (PackFixtureFile& file : CompiledEffectPackFiles("SkinTween.fx", kSkinMacros))
        effects.push_back(file);
    RenderPack character("Character",
                         {{"figure.skel", WriteSkeletonFile(SmallSkeleton()).bytes},
                          {"body_0.char", WriteCharMeshFile(FigureMesh(0.0f, true)).bytes},
                          {"body_1.char", WriteCharMeshFile(FigureMesh(-2.0f, true)).bytes},
                          {"body_2.char", WriteCharMeshFile(FigureMesh(2.0f, true)).bytes}},
                         true);
    RenderPack scripts("Scripts", effects, true);
    ASSERT_TRUE(character.Written() && scripts.Written());

    std::vector<DXTexturePack*> textureSets;
    DXSkinTweenMesh mesh(d, &graphics.renderer, false);
    // No body.char is in the pack: the plain name stands for the numbered files body_0 to body_2.
    ASSERT_TRUE(mesh.Load(SplitPathOf("body.char"), -1, textureSets, true, 0, 0));
    EXPECT_STREQ(mesh.name.c_str(), "body");
    ASSERT_NE(mesh.shapes[0], nullptr);
    // The mesh itself is the middle shape. The tween value runs along this array: 0 gives the quad
    // at -2, 1 the mesh's own at 0, 2 the one at 2.
    EXPECT_EQ(mesh.shapes[1], &mesh);
    ASSERT_NE(mesh.shapes[2], nullptr);
    EXPECT_EQ(mesh.shapes[3], nullptr) << "no body_3";
    ASSERT_NE(mesh.tweenDeclaration, nullptr);
    ASSERT_NE(mesh.tweenEffect, nullptr);
    ASSERT_NE(mesh.tweenEffect->effect, nullptr) << "SkinTween.fx through the compiled cache";
    EXPECT_STREQ(mesh.tweenEffect->fileName.c_str(), "SkinTween.fx");

    Character model;
    ASSERT_TRUE(LoadSkeleton(model, "", "", "figure", ".skel"));
    model.ComputePose();
    std::vector<int32_t> boneMap;
    mesh.BuildBoneMap(boneMap, model);
    ASSERT_EQ(boneMap, (std::vector<int32_t>{2, 5}));
    IDirect3DTexture9* red = SolidTexture(d, 0xFFFF0000u);
    ASSERT_NE(red, nullptr);
    IDirect3DBaseTexture9* textures[5] = {red, nullptr, nullptr, nullptr, nullptr};
    const float white[3] = {1.0f, 1.0f, 1.0f};

    SetFigureView(d);
    auto drawAt = [&](float tween, const char* png) {
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        d->BeginScene();
        mesh.Draw(GatherBonePalette(boneMap, model.bones), textures, nullptr, tween, 0.5f, white, false, false);
        d->EndScene();
        EXPECT_EQ(CurrentSkinMesh(), &mesh);
        // Draw leaves the mesh as the current one. Here no DrawCharacter clears it, so the test
        // does; otherwise the pointer would outlive the local mesh.
        SetCurrentSkinMesh(nullptr);
        return device.ReadBack(png);
    };
    // Where the quad's centre lands for each tween value (x at y 2); -1
    // below 0 and 5 past 2 are clamped.
    const struct {
        float tween;
        float centre;
        const char* png;
    } cases[] = {
        {-1.0f, -2.0f, "tween_clamped_low.png"}, {0.0f, -2.0f, "tween_first.png"}, {0.5f, -1.0f, "tween_half.png"},
        {1.0f, 0.0f, "tween_base.png"},          {1.5f, 1.0f, "tween_towards_second.png"},
        {5.0f, 2.0f, "tween_clamped_high.png"},
    };
    for (const auto& c : cases) {
        const std::vector<uint32_t> pixels = drawAt(c.tween, c.png);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
        // The samples are one unit apart and the quad is one unit wide, so it covers exactly one
        // of them: centred on -1 it spans -1.5 to -0.5.
        for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f})
            EXPECT_EQ(pixels[PixelIndex(x, 2.0f)], x == c.centre ? kRed : kBackground)
                << "tween " << c.tween << " at x " << x;
    }
    red->Release();
}
