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

#include "effects/effect_set.h"
#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "support/character_file_writer.h"
#include "support/report_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSize = 128;
constexpr uint32_t kBackground = 0x00203080u;
constexpr uint32_t kRed = 0x00FF0000u;
const DXMacroList kSkinMacros = {{"BONE_NUMBER", "1"}};

// Two quads: the torso over x -0.5..0.5, y 1..3 on mesh bone 0 ("Bip01
// Spine"); the arm over x 1..3, y 2.8..3.2 on mesh bone 1 ("Bip01 L
// UpperArm", whose joint is at (1, 3)).
CharMeshFixture FigureMesh()
{
    CharMeshFixture mesh;
    mesh.parts = {2};
    mesh.boneNames = {"Bip01 Spine", "Bip01 L UpperArm"};
    mesh.bonesPerVertex = 1;
    mesh.effectName = "Skin";
    mesh.elements = SkinnedFixtureElements();
    mesh.stride = sizeof(SkinnedFixtureVertex);
    std::vector<SkinnedFixtureVertex> vertices;
    auto quad = [&](float x0, float y0, float x1, float y1, uint8_t bone) {
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        const uint16_t first = static_cast<uint16_t>(vertices.size());
        for (const auto& c : corners) {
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
    quad(-0.5f, 1.0f, 0.5f, 3.0f, 0);
    quad(1.0f, 2.8f, 3.0f, 3.2f, 1);
    mesh.vertices = VertexBytes(vertices);
    mesh.vertexCount = static_cast<uint32_t>(vertices.size());
    mesh.faceCount = 4;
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
        for (const std::string& name : names)
            frame.push_back(name == "Bip01 L UpperArm" && f == 1 ? FixtureRotationZ(1.5707964f) : YMatrix4());
        animation.frames.push_back(frame);
    }
    return animation;
}

std::vector<PackFixtureFile> SkinEffectFiles()
{
    DXMacroList combined;
    {
        YScopedLock hold(EffectRegistryLock());
        combined = CombinedMacroList(kSkinMacros);
    }
    FxCompiledFile registry;
    FxCompiledFile cache;
    std::string error;
    EXPECT_TRUE(MakeRegistryEffectFile("Skin.fx", combined, registry, error)) << error;
    EXPECT_TRUE(MakeCacheEffectFile("Skin.fx", 0, kSkinMacros, cache, error)) << error;
    std::remove((std::string(EffectScriptsFolder) + "Skin.fx").c_str());
    return {{registry.name, registry.bytes}, {cache.name, cache.bytes}};
}

// World point to pixel of the view x -4..4, y -1..7.
int32_t PixelIndex(float x, float y)
{
    const int32_t px = static_cast<int32_t>((x + 4.0f) / 8.0f * kSize);
    const int32_t py = static_cast<int32_t>((7.0f - y) / 8.0f * kSize);
    return py * kSize + px;
}

IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, uint32_t colour)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked = {};
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = colour;
    texture->UnlockRect(0);
    return texture;
}

} // namespace

TEST(SkinnedDrawing, TwoPosesDifferWhereTheArmMoved)
{
    RenderTestDevice device(kSize, kSize);
    ASSERT_NE(device.Device(), nullptr);
    IDirect3DDevice9* d = device.Device();

    RenderPack character("Character", {{"figure.skel", WriteSkeletonFile(SmallSkeleton()).bytes}}, true);
    RenderPack anim("Anim", {{"raise.anim", WriteAnimationFile(RaiseArm()).bytes}}, true);
    RenderPack scripts("Scripts", SkinEffectFiles(), true);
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
    params.fadeIn = 0;
    params.startWeight = 1.0f;
    params.holdLastFrame = 1;
    ASSERT_EQ(model.StartAnimation(&raise, params), 0);
    std::vector<int32_t> boneMap;
    BuildSkinBoneMap(boneMap, mesh.boneIds, model.boneIds);
    ASSERT_EQ(boneMap, (std::vector<int32_t>{2, 5}));

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, -4.0f, 4.0f, -1.0f, 7.0f, -10.0f, 10.0f);
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &identity);
    d->SetTransform(D3DTS_PROJECTION, &projection);

    auto drawPose = [&](const char* png) {
        model.ComputePose();
        const YMatrix4* palette = GatherBonePalette(boneMap, model.bones);
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        d->BeginScene();
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        effect->SetMatrices(d);
        fx->SetMatrixArray("worldArray", reinterpret_cast<const D3DXMATRIX*>(palette),
                           static_cast<UINT>(boneMap.size()));
        fx->SetTexture("tex", red);
        const D3DXVECTOR4 tint(1, 1, 1, 0);
        fx->SetVector("tint", &tint);
        d->SetVertexDeclaration(declaration);
        d->SetStreamSource(0, vertices, 0, mesh.stride);
        d->SetIndices(indices);
        UINT passes = 0;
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
            const bool outward = wx > 0.9f && wx < 3.1f && wy > 2.7f && wy < 3.3f;
            const bool upward = wx > 0.7f && wx < 1.3f && wy > 2.9f && wy < 5.1f;
            EXPECT_TRUE(outward || upward) << "pixel " << x << ", " << y;
        }
    }
    // About the two arm areas (0.8 square units each, 256 pixels a unit).
    EXPECT_GT(changed, 300);

    red->Release();
    ReleaseEffectRef(effect);
    declaration->Release();
    vertices->Release();
    indices->Release();
}
