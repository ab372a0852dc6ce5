// Object meshes on the real device: a mesh set read from the "Meshes" pack
// (a file spelled out from the format's layout, not made by our writer)
// into managed buffers and drawn through our "Textured.fx", whole and in a
// batch of two instances and as sets by the graphics object, found in the
// back buffer's pixels.
#include "render/effects/effect_files.h"
#include "render/effects/effect_registry.h"
#include "render/meshes/mesh.h"
#include "render/meshes/mesh_set.h"
#include "render/renderer.h"
#include "render/textures/texture_pack.h"
#include "core/material.h"

#include "render/meshes/mesh_file_by_layout.h"
#include "support/effect_fixture.h"
#include "support/object_mesh_fixture.h"
#include "support/writers/pack_writer.h"

#include "core/files/packer.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test loads the one-box crate through MeshSet, clears the target to black, draws, and judges
// the result by single pixels. The fixture's SetUp must come first: it writes the effect and the
// mesh, then fixes camera, transforms and render states on the shared device. LoadCrate appends
// the mesh to the fixture's list, which owns it until TearDown. PixelAt reads a pixel by copying
// the back buffer into a system-memory surface of the same size and format, as GetRenderTargetData
// requires; Near then compares it with some tolerance.
D3DCOLOR PixelAt(IDirect3DDevice9* device, int x, int y, const char* savePath)
{
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    device->GetRenderTargetData(back, copy);
    back->Release();
    if (savePath != nullptr)
        D3DXSaveSurfaceToFileA(savePath, D3DXIFF_PNG, copy, nullptr, nullptr);
    D3DLOCKED_RECT locked = {};
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    // Pitch counts bytes and may exceed the width of a row, so the row is found in bytes before x
    // counts 32-bit pixels. The mask drops the top byte, which lets a cleared pixel compare equal
    // to 0.
    const D3DCOLOR value =
        reinterpret_cast<const D3DCOLOR*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x] & 0xFFFFFF;
    copy->UnlockRect();
    copy->Release();
    return value;
}

// Compares blue, green and red separately and ignores the top byte. Each channel may differ by up
// to 24: 200 against 180 passes, 200 against 170 fails.
bool Near(D3DCOLOR a, D3DCOLOR b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -24 || d > 24)
            return false;
    }
    return true;
}

struct MeshDrawTest : ::testing::Test {
    void SetUp() override
    {
        device = MeshTestDevice();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(WriteCompiledEffect("Textured.fx"));
        // Must precede the load, since the mesh is written as a loose file; TearDown switches the
        // setting back for later tests.
        SetPackLooseFiles(true);
        const float low[3] = {-1, -1, -1}, high[3] = {1, 1, 1};
        ASSERT_TRUE(files.WriteLoose("Meshes", {{"crate.mesh", MeshFileByLayout(1, {LayoutBox(low, high, 0x5A)})}}));
        // With a single texel, all texture coordinates give the same colour, so the box's uv
        // values of -1 and 1 do not matter to the pixels. A managed texture can be locked and
        // filled directly.
        ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        *static_cast<D3DCOLOR*>(locked.pBits) = Colour;
        texture->UnlockRect(0);

        D3DXMATRIX view, projection, world;
        const D3DXVECTOR3 eye(0, 0, -6), at(0, 0, 0), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 1.0f, 0.1f, 100.0f);
        D3DXMatrixIdentity(&world);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTransform(D3DTS_WORLD, &world);
        // With depth test and culling off, neither draw order nor face winding decides whether a
        // pixel is covered; these tests therefore say nothing about winding.
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
    }
    // googletest runs this even when an ASSERT in SetUp has failed, so the texture may still be
    // null here.
    void TearDown() override
    {
        for (DXMesh* mesh : meshes)
            delete mesh;
        if (texture != nullptr)
            texture->Release();
        SetPackLooseFiles(false);
    }
    // The set is local and ends with this call, while the mesh stays in the fixture's list. A load
    // that appended nothing gives null, which the tests assert on before drawing.
    DXMesh* LoadCrate()
    {
        MeshSet set;
        MeshLoadDevice renderer;
        renderer.device = device;
        EXPECT_TRUE(set.Load("crate.mesh", meshes, textures, renderer, 1, 0));
        return meshes.empty() ? nullptr : meshes.back();
    }

    // Three clearly different channels: with red and blue swapped, both would be off by 170 and
    // Near would fail.
    static constexpr D3DCOLOR Colour = D3DCOLOR_XRGB(200, 60, 30);
    IDirect3DDevice9* device = nullptr;
    IDirect3DTexture9* texture = nullptr;
    StandardPackFiles files;
    std::vector<DXMesh*> meshes;
    std::vector<DXTexturePack*> textures;
};

} // namespace

TEST_F(MeshDrawTest, AWholeMeshDrawsThroughItsEffect)
{
    DXMesh* crate = LoadCrate();
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(crate->effect, nullptr);
    ASSERT_NE(crate->vertexBuffer, nullptr);
    ASSERT_NE(crate->indexBuffer, nullptr);
    crate->SetNamedTexture(EffectName::Tex, texture);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_TRUE(crate->Render());
    device->EndScene();
    // The failing branch alone evaluates the streamed PixelAt, so a passing check reads the buffer
    // once.
    EXPECT_TRUE(Near(PixelAt(device, 32, 32, "mesh_render.png"), Colour)) << std::hex << PixelAt(device, 32, 32, nullptr);
    // The near face lies 5 units from the eye, where the view reaches 5 * tan(22.5 degrees) = 2.07
    // to each side. The box's half width of 1 covers about 48% of that, so the corner keeps the
    // exact clear colour.
    EXPECT_EQ(PixelAt(device, 2, 2, nullptr), 0u) << "the crate stays inside its projection";
    // The mesh lets go of the texture while the fixture still holds it; TearDown releases it
    // later.
    crate->SetNamedTexture(EffectName::Tex, nullptr);
    // Without the draw the frame stays clear.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    EXPECT_EQ(PixelAt(device, 32, 32, nullptr), 0u);
}

TEST_F(MeshDrawTest, ABatchDrawsEveryInstanceAtItsTransform)
{
    DXMesh* crate = LoadCrate();
    ASSERT_NE(crate, nullptr);
    crate->SetNamedTexture(EffectName::Tex, texture);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // Drawing in steps leaves the vertex declaration to the caller, so it is set before BeginDraw.
    device->SetVertexDeclaration(crate->vertexDeclaration);
    ASSERT_TRUE(crate->BeginDraw());
    for (float x : {-1.6f, 1.6f}) {
        D3DXMATRIX world, scale, move;
        D3DXMatrixScaling(&scale, 0.5f, 0.5f, 0.5f);
        D3DXMatrixTranslation(&move, x, 0.0f, 0.0f);
        // D3DX matrices act on row vectors, so this scales first and then moves. The other order
        // would halve the offset to 0.8.
        world = scale * move;
        // The transform changes between BeginDraw and Draw, so each Draw has to take up the
        // device's current world matrix.
        device->SetTransform(D3DTS_WORLD, &world);
        EXPECT_TRUE(crate->Draw());
    }
    EXPECT_TRUE(crate->EndDraw());
    device->EndScene();
    EXPECT_TRUE(Near(PixelAt(device, 14, 32, "mesh_batch.png"), Colour)) << std::hex << PixelAt(device, 14, 32, nullptr);
    EXPECT_TRUE(Near(PixelAt(device, 50, 32, nullptr), Colour)) << std::hex << PixelAt(device, 50, 32, nullptr);
    // The scaled boxes span 1.1 to 2.1 on either side of the centre. A draw that ignored its
    // transform would cover this pixel.
    EXPECT_EQ(PixelAt(device, 32, 32, nullptr), 0u) << "nothing between the two instances";
    crate->SetNamedTexture(EffectName::Tex, nullptr);
}

// The graphics object's set draws: inside a batch, a draw of the mesh and
// texture set just drawn keeps the bound texture (a change of the set's
// current texture shows only after the batch); outside one every draw binds.
TEST_F(MeshDrawTest, BatchedSetDrawsKeepTheBoundTexture)
{
    DXMesh* crate = LoadCrate();
    ASSERT_NE(crate, nullptr);
    IDirect3DTexture9* green = nullptr;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &green, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    green->LockRect(0, &locked, nullptr, 0);
    *static_cast<D3DCOLOR*>(locked.pBits) = D3DCOLOR_XRGB(30, 200, 60);
    green->UnlockRect(0);

    DXTexturePack colours;
    // TearDown releases the fixture's own reference, so the pack's entry gets one of its own.
    texture->AddRef();
    colours.textures = {texture, green};
    const std::vector<DXTexturePack*> textureList = {&colours};
    MeshSet set;
    set.meshCount = 1;
    // Indices point into the lists passed to DrawMeshSet: the last mesh is the crate, and texture
    // index 0 is the colours pack.
    set.meshIndices = {static_cast<int32_t>(meshes.size()) - 1};
    set.textureIndices = {0};
    DXRenderer graphics;
    graphics.device = device;
    const YMaterial material;

    auto at = [&](float x) {
        D3DXMATRIX world, scale, move;
        D3DXMatrixScaling(&scale, 0.5f, 0.5f, 0.5f);
        D3DXMatrixTranslation(&move, x, 0.0f, 0.0f);
        world = scale * move;
        device->SetTransform(D3DTS_WORLD, &world);
    };
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    graphics.StartMeshBatch();
    at(-1.6f);
    graphics.DrawMeshSet(&set, meshes, textureList, material);
    EXPECT_EQ(graphics.batchMesh, crate);
    // Switches the pack to green in mid-batch. Mesh and set stay the same, so the second box must
    // still come out in the first colour.
    colours.currentIndex = 1;
    at(1.6f);
    graphics.DrawMeshSet(&set, meshes, textureList, material);
    graphics.EndMeshBatch();
    // Ending the batch forgets the mesh, so a later draw cannot be taken for a repeat of this one.
    EXPECT_EQ(graphics.batchMesh, nullptr);
    EXPECT_FALSE(graphics.batching);
    device->EndScene();
    EXPECT_TRUE(Near(PixelAt(device, 14, 32, "mesh_set_batch.png"), Colour)) << std::hex << PixelAt(device, 14, 32, nullptr);
    EXPECT_TRUE(Near(PixelAt(device, 50, 32, nullptr), Colour)) << std::hex << PixelAt(device, 50, 32, nullptr);

    // Unbatched, the set's current texture is bound.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // The world matrix of the last at(1.6f) is still on the device, so this box lands on pixel 50
    // again.
    graphics.DrawMeshSet(&set, meshes, textureList, material);
    device->EndScene();
    EXPECT_TRUE(Near(PixelAt(device, 50, 32, "mesh_set_unbatched.png"), D3DCOLOR_XRGB(30, 200, 60)))
        << std::hex << PixelAt(device, 50, 32, nullptr);
    crate->SetNamedTexture(EffectName::Tex, nullptr);
    // The device is only lent to graphics and is taken back before graphics is destroyed.
    graphics.device = nullptr;
}
