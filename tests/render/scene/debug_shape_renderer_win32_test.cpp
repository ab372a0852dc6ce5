// Debug shapes on the real device: a box queued for one frame and a
// cylinder for two, drawn in wireframe in their colours, found in the back
// buffer's pixels for exactly their frames.
#include "render/scene/debug_shape_renderer.h"

#include "support/object_mesh_fixture.h"
#include "support/client/pixel_checks.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Red is the box's colour and blue the cylinder's, so one count per colour tells the two shapes
// apart.
struct Counts {
    int red = 0, blue = 0;
};

// One frame of the renderer's Render on a black back buffer; the pixels of
// each colour it left.
Counts Frame(IDirect3DDevice9* device, DebugShapeRenderer& shapes, const std::string& png)
{
    // Clears the colour only; the test turns the depth test off, so old depth values do not
    // matter. Without the clear, shapes of the previous frame would be counted again.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    shapes.Render();
    device->EndScene();
    IDirect3DSurface9* back = nullptr;
    // GetBackBuffer adds a reference, which is released below once the pixels are copied; a
    // reference left over would block a later reset of the device.
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData needs a system-memory target of the same size and format, and that copy
    // can be locked for reading.
    device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    device->GetRenderTargetData(back, copy);
    back->Release();
    // The picture is written before any count is checked, so it is there to look at when a check
    // fails.
    D3DXSaveSurfaceToFileA(png.c_str(), D3DXIFF_PNG, copy, nullptr, nullptr);
    Counts counts;
    D3DLOCKED_RECT locked = {};
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x) {
            // Rows are stepped in bytes by the pitch, which may be larger than the width times
            // four; the cast to D3DCOLOR relies on 32-bit pixels.
            const D3DCOLOR p = reinterpret_cast<const D3DCOLOR*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x];
            counts.red += PixelNear(p, 0xFF0000u, 24) ? 1 : 0;
            counts.blue += PixelNear(p, 0x0000FFu, 24) ? 1 : 0;
        }
    copy->UnlockRect();
    copy->Release();
    return counts;
}

} // namespace

TEST(DebugShapeRenderer, ShapesAreDrawnInWireframeForTheirFrames)
{
    IDirect3DDevice9* device = MeshTestDevice();
    ASSERT_NE(device, nullptr);
    DebugShapeRenderer shapes(device);
    ASSERT_NE(shapes.cylinderMesh, nullptr);
    ASSERT_NE(shapes.boxVertices, nullptr);

    // From 6 units away with a 45 degree view, about 2.5 units show to each side at z = 0. The box
    // lies left of the middle and the cylinder right of it, so their lines do not cross.
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(0, 0, -6), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 1.0f, 0.1f, 100.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // Lighting would change the colours that the pixel counts look for.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);

    YBoundingVolume bounds;
    bounds.SetFromPoints(YVector3(-2.5f, -1, -1), YVector3(-0.5f, 1, 1));
    // The box keeps its defaults of red and one frame.
    shapes.shapes.boxes.emplace_back(bounds, 0.0f);
    DebugCylinder cylinder;
    cylinder.centre = YVector3(1.5f, 0, 0);
    cylinder.size = YVector3(0.8f, 2.0f, 0.8f);
    cylinder.colour = 0xFF0000FFu;
    cylinder.framesLeft = 2;
    shapes.shapes.cylinders.push_back(cylinder);

    // Drawing also ages the lists: the box is gone afterwards and the cylinder has one frame left.
    const Counts first = Frame(device, shapes, "debug_shapes_1.png");
    // The box's faces cover about 900 pixels; its edges and diagonals far
    // fewer.
    EXPECT_GT(first.red, 20);
    EXPECT_LT(first.red, 500) << "drawn in wireframe";
    EXPECT_GT(first.blue, 20);
    EXPECT_TRUE(shapes.shapes.boxes.empty());
    ASSERT_EQ(shapes.shapes.cylinders.size(), 1u);

    const Counts second = Frame(device, shapes, "debug_shapes_2.png");
    EXPECT_EQ(second.red, 0);
    EXPECT_GT(second.blue, 20);
    // The cylinder was dropped at the end of the second frame, so only the black clear remains.
    const Counts third = Frame(device, shapes, "debug_shapes_3.png");
    EXPECT_EQ(third.red + third.blue, 0);
    EXPECT_TRUE(shapes.shapes.cylinders.empty());

    // The states the scene continues with.
    DWORD fill = 0, zWrite = 0, colourOp = 0;
    // A fill mode left at wireframe would carry over to whatever is drawn next on this device.
    device->GetRenderState(D3DRS_FILLMODE, &fill);
    device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
    device->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp);
    EXPECT_EQ(fill, static_cast<DWORD>(D3DFILL_SOLID));
    EXPECT_EQ(zWrite, static_cast<DWORD>(TRUE));
    EXPECT_EQ(colourOp, static_cast<DWORD>(D3DTOP_MODULATE));
    // Undoes the depth switch made above.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
}
