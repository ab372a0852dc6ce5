// The depth pre-pass target and the occlusion queries on the real device:
// queries answer from the pixels drawn between their begin and end and are
// reused by index across frames; the targets are back-buffer sized, bound
// and restored by the pre-pass, and made again after a loss.
#include "render/scene/scene_depth.h"

#include "support/object_mesh_fixture.h"

#include <d3d9.h>
#include <gtest/gtest.h>

namespace {

// The member order is the layout the vertex format in DrawSquare describes: a transformed position
// with rhw, then the diffuse colour. Changing one without the other makes the device misread the
// vertices.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};

// A screen-space square of the given side at (left, top).
void DrawSquare(IDirect3DDevice9* device, float left, float top, float side)
{
    // Strip order: top left, top right, bottom left, bottom right, so four vertices give the two
    // triangles.
    const ScreenVertex v[4] = {{left, top, 0.5f, 1.0f, 0xFFFFFFFFu},
                               {left + side, top, 0.5f, 1.0f, 0xFFFFFFFFu},
                               {left, top + side, 0.5f, 1.0f, 0xFFFFFFFFu},
                               {left + side, top + side, 0.5f, 1.0f, 0xFFFFFFFFu}};
    // XYZRHW positions are already in pixels, so the square lands where it is asked to whatever
    // view and projection the device holds.
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex));
}

// Checks the top level of a texture. A failed ASSERT here leaves only this helper, and the calling
// test goes on.
void ExpectSize(IDirect3DTexture9* texture, D3DFORMAT format, UINT width, UINT height)
{
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, format);
    EXPECT_EQ(desc.Width, width);
    EXPECT_EQ(desc.Height, height);
}

} // namespace

TEST(SceneDepthDevice, OcclusionQueriesCountTheirPixelsAndAreReusedByIndex)
{
    IDirect3DDevice9* device = MeshTestDevice();
    ASSERT_NE(device, nullptr);
    DXRegistered<DXOcclusionQueries> queries(device);
    ASSERT_TRUE(queries.pool.supported);
    // Without the depth test the pixels counted depend only on where a square lies, not on what an
    // earlier test left in the depth buffer.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);

    // The second frame must hand out indices 0 and 1 again and find the pool still at two queries.
    for (int frame = 0; frame < 2; ++frame) {
        queries.StartFrame();
        device->BeginScene();
        // Begin returns the index that End and IsVisible take, so each draw is enclosed by its own
        // pair.
        const int32_t shown = queries.Begin();
        DrawSquare(device, 8.0f, 8.0f, 16.0f);
        queries.End(shown);
        const int32_t outside = queries.Begin();
        DrawSquare(device, 200.0f, 200.0f, 16.0f);  // off the 64 x 64 target
        queries.End(outside);
        device->EndScene();
        EXPECT_EQ(shown, 0) << frame;
        EXPECT_EQ(outside, 1) << frame;
        EXPECT_TRUE(queries.IsVisible(shown)) << frame;
        EXPECT_FALSE(queries.IsVisible(outside)) << frame;
        // An index of -1 stands for no query and counts as visible, so an object without one is
        // still drawn.
        EXPECT_TRUE(queries.IsVisible(-1));
        EXPECT_EQ(queries.pool.queries.size(), 2u) << "reused, not made again";
    }
    queries.OnLostDevice();
    EXPECT_TRUE(queries.pool.queries.empty());
    // After the loss the pool is empty, so this Begin has to create a query again at index 0.
    queries.StartFrame();
    EXPECT_EQ(queries.Begin(), 0);
    EXPECT_NE(queries.pool.queries[0], nullptr);
    // Closes the query begun above, so it is not left open on the device the tests share.
    queries.End(0);
}

TEST(SceneDepthDevice, TargetsFollowTheBackBufferAndThePassRestoresIt)
{
    IDirect3DDevice9* device = MeshTestDevice();
    ASSERT_NE(device, nullptr);
    IDirect3DSurface9* back = nullptr;
    // GetRenderTarget adds a reference. It is kept through both rounds for the identity checks and
    // given back at the end.
    ASSERT_EQ(device->GetRenderTarget(0, &back), D3D_OK);
    D3DSURFACE_DESC backDesc;
    back->GetDesc(&backDesc);

    DXRegistered<DXSceneDepth> depth(device);
    // The second round runs the same checks on the resources made by OnResetDevice at the end of
    // the first.
    for (int round = 0; round < 2; ++round) {
        ExpectSize(depth.depthTexture, D3DFMT_R32F, backDesc.Width, backDesc.Height);
        ExpectSize(depth.colourTexture, D3DFMT_A8R8G8B8, backDesc.Width, backDesc.Height);
        ASSERT_NE(depth.depthStencil, nullptr);
        D3DSURFACE_DESC stencilDesc;
        depth.depthStencil->GetDesc(&stencilDesc);
        EXPECT_EQ(stencilDesc.Format, D3DFMT_D24S8);
        EXPECT_EQ(stencilDesc.Width, backDesc.Width);

        depth.BeginDepthPass();
        IDirect3DSurface9* bound = nullptr;
        device->GetRenderTarget(0, &bound);
        EXPECT_EQ(bound, depth.depthSurface);
        // Each GetRenderTarget adds a reference, so it is released right after the comparison; one
        // kept would hold the surface alive past the loss below.
        bound->Release();
        depth.EndDepthPass();
        device->GetRenderTarget(0, &bound);
        EXPECT_EQ(bound, back) << "the pass gives the back buffer back";
        bound->Release();
        // The surfaces saved for the pass are let go once restored, so none is held between
        // passes.
        EXPECT_EQ(depth.savedTarget, nullptr);
        EXPECT_EQ(depth.savedDepthStencil, nullptr);

        // The frame copied into the colour texture.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(10, 200, 40), 1.0f, 0);
        IDirect3DTexture9* copy = depth.CopyFrameToTexture();
        ASSERT_EQ(copy, depth.colourTexture);
        IDirect3DSurface9* readable = nullptr;
        // A render target in video memory cannot be locked for this read. GetRenderTargetData
        // copies it to a system memory surface, which must have the same size and format.
        device->CreateOffscreenPlainSurface(backDesc.Width, backDesc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                            &readable, nullptr);
        ASSERT_EQ(device->GetRenderTargetData(depth.colourSurface, readable), D3D_OK);
        D3DLOCKED_RECT locked = {};
        readable->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        // The clear colour 10, 200, 40 is 0A, C8, 28 in hex. The mask drops the alpha byte, which
        // the clear colour does not test.
        EXPECT_EQ(static_cast<const D3DCOLOR*>(locked.pBits)[0] & 0xFFFFFFu, 0x0AC828u);
        readable->UnlockRect();
        readable->Release();

        // A loss frees every resource; the reset makes them again.
        depth.OnLostDevice();
        EXPECT_EQ(depth.depthTexture, nullptr);
        EXPECT_EQ(depth.depthSurface, nullptr);
        EXPECT_EQ(depth.depthStencil, nullptr);
        EXPECT_EQ(depth.colourTexture, nullptr);
        EXPECT_EQ(depth.colourSurface, nullptr);
        // Called directly, without a reset of the device itself, so the back buffer and its size
        // stay the same for the next round.
        depth.OnResetDevice();
    }
    back->Release();
}
