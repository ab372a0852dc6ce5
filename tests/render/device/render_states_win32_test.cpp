// Scene, 2D and fog states, and the camera's device transforms, read back
// from the real device.
#include "render/device/test_renderer_win32.h"

#include "core/math/view_matrices.h"
#include "render/camera.h"

#include <cstring>

namespace {

// Changes the renderer's state through its own methods and then asks the Direct3D device what it
// holds, so the checks cover what reached the device and not only what the renderer remembers.
// Tests first plant a value that differs from the expected one, which shows that the call under
// test did the writing. Matrices are compared element by element, with the D3DX functions as the
// reference for the program's own view and projection code.
float FloatOf(DWORD bits)
{
    // Direct3D 9 passes float render states as the raw bits of a DWORD. Copying the bytes recovers
    // the number, where a cast would convert the integer value instead.
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Both matrices are read as sixteen floats in the same order, so a transposed result fails too.
// The tolerance is absolute, 0.00001 per element, because the two sides may round differently.
void ExpectSame(const D3DXMATRIX& a, const YMatrix4& b, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(static_cast<const float*>(a)[i], b.m[i], 1e-5f) << what << " element " << i;
}

} // namespace

TEST_F(RendererTest, TwoDimensionalModeAndBack)
{
    // Set by hand so that End2D has multisampling to switch back on; with the type at zero the
    // state would stay off.
    renderer->multisampleType = 2;
    // An ambient colour unlike the default, so its return after End2D can be told from a reset to
    // some fixed value.
    renderer->device->SetRenderState(D3DRS_AMBIENT, 0xFF123456);
    ASSERT_TRUE(renderer->Begin2D());
    EXPECT_EQ(State(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_FALSE));
    EXPECT_EQ(State(D3DRS_AMBIENT), 0xFFFFFFFFu);
    // Begin2D keeps the previous ambient in the renderer before writing white, and End2D reads it
    // from there. The two calls therefore belong in a pair.
    EXPECT_EQ(renderer->savedAmbient, 0xFF123456u);
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(State(D3DRS_MULTISAMPLEANTIALIAS), static_cast<DWORD>(FALSE));
    // Point filtering without mipmaps maps texels to pixels unblended in 2D; End2D has to bring
    // linear filtering back for the scene.
    EXPECT_EQ(Sampler(0, D3DSAMP_MAGFILTER), static_cast<DWORD>(D3DTEXF_POINT));
    EXPECT_EQ(Sampler(0, D3DSAMP_MIPFILTER), static_cast<DWORD>(D3DTEXF_NONE));
    BOOL lit = TRUE;
    renderer->device->GetLightEnable(0, &lit);
    EXPECT_FALSE(lit);
    D3DMATERIAL9 material = {};
    renderer->device->GetMaterial(&material);
    EXPECT_FLOAT_EQ(material.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(material.Power, 0.9f);

    ASSERT_TRUE(renderer->End2D());
    EXPECT_EQ(State(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_TRUE));
    EXPECT_EQ(State(D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_AMBIENT), 0xFF123456u);
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_MULTISAMPLEANTIALIAS), static_cast<DWORD>(TRUE));
    EXPECT_EQ(Sampler(0, D3DSAMP_MINFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
    renderer->device->GetLightEnable(0, &lit);
    EXPECT_TRUE(lit);
}

TEST_F(RendererTest, SceneStates)
{
    // Creation leaves light 0 on, so it is switched off here to prove that SetSceneStates enables
    // it.
    renderer->device->LightEnable(0, FALSE);
    ASSERT_TRUE(renderer->SetSceneStates());
    EXPECT_EQ(State(D3DRS_FOGENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_LESSEQUAL));
    EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(State(D3DRS_MULTISAMPLEANTIALIAS), static_cast<DWORD>(FALSE)) << "multisampling off";
    BOOL lit = FALSE;
    renderer->device->GetLightEnable(0, &lit);
    EXPECT_TRUE(lit);
    D3DMATERIAL9 material = {};
    renderer->device->GetMaterial(&material);
    // The scene material differs from the 2D one in its diffuse value, 0.9 against 1.0, while the
    // power of 0.9 is the same in both.
    EXPECT_FLOAT_EQ(material.Diffuse.r, 0.9f);
    EXPECT_FLOAT_EQ(material.Ambient.r, 1.0f);
    EXPECT_FLOAT_EQ(material.Power, 0.9f);
}

TEST_F(RendererTest, FogByTheDevicesFogMode)
{
    // Linear fog goes to the table or to the vertex state, and the other one is set to none so
    // that fog is not applied twice. Mode 0 expects the planted 0xAB and 0xCD to survive.
    const struct {
        int32_t mode;
        bool set;
        DWORD table, vertex;
    } cases[] = {{1, true, D3DFOG_LINEAR, D3DFOG_NONE}, {2, true, D3DFOG_NONE, D3DFOG_LINEAR},
                 {0, false, 0xAB, 0xCD}};
    for (const auto& c : cases) {
        // Planted again for each row, since the device keeps what the previous row wrote.
        renderer->device->SetRenderState(D3DRS_FOGCOLOR, 0x01020304);
        renderer->device->SetRenderState(D3DRS_FOGTABLEMODE, 0xAB);
        renderer->device->SetRenderState(D3DRS_FOGVERTEXMODE, 0xCD);
        renderer->device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
        // Overwrites the mode chosen at creation, so all three paths run whatever the graphics
        // card supports.
        renderer->capsSummary.fogMode = c.mode;
        EXPECT_EQ(renderer->SetFog(200.7f, 100.0f, 50.0f, 255.0f, 12.5f, 900.0f), c.set) << c.mode;
        EXPECT_EQ(State(D3DRS_FOGTABLEMODE), c.table) << c.mode;
        EXPECT_EQ(State(D3DRS_FOGVERTEXMODE), c.vertex) << c.mode;
        if (!c.set) {
            EXPECT_EQ(State(D3DRS_FOGCOLOR), 0x01020304u) << "no state changes without fog";
            continue;
        }
        // 200.7 is cut to 200 (0xC8), then 100 is 0x64, 50 is 0x32 and the alpha 255 is 0xFF.
        EXPECT_EQ(State(D3DRS_FOGCOLOR), 0xFFC86432u) << c.mode;
        EXPECT_FLOAT_EQ(FloatOf(State(D3DRS_FOGSTART)), 12.5f) << c.mode;
        EXPECT_FLOAT_EQ(FloatOf(State(D3DRS_FOGEND)), 900.0f) << c.mode;
        if (c.mode == 2) {
            // Range fog was planted as TRUE, so in vertex mode SetFog must turn it off itself.
            EXPECT_EQ(State(D3DRS_RANGEFOGENABLE), static_cast<DWORD>(FALSE));
        }
    }
}

TEST_F(RendererTest, ViewMatricesMatchTheHelperLibrary)
{
    const D3DXVECTOR3 eye(3.0f, 4.0f, -7.0f), at(-1.0f, 0.5f, 2.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX expected;
    D3DXMatrixLookAtLH(&expected, &eye, &at, &up);
    ExpectSame(expected, LookAtLH(YVector3(3.0f, 4.0f, -7.0f), YVector3(-1.0f, 0.5f, 2.0f),
                                  YVector3(0.0f, 1.0f, 0.0f)), "look-at");
    // The field of view is in radians, about 65 degrees, followed by width over height and the
    // near and far planes.
    D3DXMatrixPerspectiveFovLH(&expected, 1.134464f, 1.6f, 0.1f, 724.0f);
    ExpectSame(expected, PerspectiveFovLH(1.134464f, 1.6f, 0.1f, 724.0f), "perspective");
    D3DXMatrixOrthoLH(&expected, 320.0f, 240.0f, 0.0f, 1.0f);
    ExpectSame(expected, OrthoLH(320.0f, 240.0f, 0.0f, 1.0f), "orthographic");
}

TEST_F(RendererTest, SetCameraGivesTheDeviceItsTransforms)
{
    DXCamera camera;
    camera.eye = YVector3(10.0f, 5.0f, 10.0f);
    camera.lookAt = YVector3(20.0f, 4.0f, 30.0f);
    camera.roll = 0.3f;
    // A world matrix left over from an earlier draw; SetCamera must replace it with the identity
    // or the whole scene would be shifted.
    const YMatrix4 moved = TranslationMatrix(YVector3(1.0f, 2.0f, 3.0f));
    renderer->device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(moved.m));
    renderer->SetCamera(camera, YVector3(64.0f, 0.0f, 128.0f), 724.0f, 0.1f);

    D3DXMATRIX world, view, projection;
    renderer->device->GetTransform(D3DTS_WORLD, &world);
    renderer->device->GetTransform(D3DTS_VIEW, &view);
    renderer->device->GetTransform(D3DTS_PROJECTION, &projection);
    ExpectSame(world, YMatrix4(), "world");
    // The roll is part of the view that the device receives, so the comparison uses the rolled
    // matrix.
    ExpectSame(view, camera.RolledView(), "view with roll");
    ExpectSame(projection, camera.projection, "projection");
    EXPECT_FLOAT_EQ(camera.farPlane, 724.0f);

    // Called straight after the 3D camera, so the identity view shows that the old camera is
    // cleared as well. One unit is then one pixel of the 320 x 240 window.
    renderer->SetOrthoProjection();
    renderer->device->GetTransform(D3DTS_VIEW, &view);
    renderer->device->GetTransform(D3DTS_PROJECTION, &projection);
    ExpectSame(view, YMatrix4(), "2D view");
    ExpectSame(projection, OrthoLH(320.0f, 240.0f, 0.0f, 1.0f), "2D projection");
}
