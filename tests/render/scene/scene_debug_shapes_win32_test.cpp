// The local player's collision shapes in a frame of the scene render on the
// graphics object: queued by the frame when the world's collision display
// is on, drawn by the renderer's debug draw before the present, and gone in
// the next frame without it.
#include "render/device/test_renderer_win32.h"
#include "render/scene/debug_shape_renderer.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"

#include "render/camera.h"

#include <d3dx9.h>

#include <functional>

namespace {

struct PresentWatch : DeviceSceneServices {
    using DeviceSceneServices::DeviceSceneServices;
    bool Present() override
    {
        beforePresent();
        return DeviceSceneServices::Present();
    }
    std::function<void()> beforePresent;
};

struct SceneDebugShapesTest : RendererTest {
    // Red pixels in the back buffer just before the present of one frame.
    int RedPixelsOfFrame(bool collisionDisplay, const char* png)
    {
        SectorCullState cull;
        PresentWatch services(*renderer, nullptr, &camera, cull, 3281);
        services.playerBody = &body;
        // Nothing clears the target of a frame without wireframe: the sky
        // covers it.
        renderer->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        int red = 0;
        services.beforePresent = [&] {
            IDirect3DDevice9* device = renderer->device;
            IDirect3DSurface9* back = nullptr;
            IDirect3DSurface9* copy = nullptr;
            device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
            device->CreateOffscreenPlainSurface(Width, Height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
            device->GetRenderTargetData(back, copy);
            back->Release();
            D3DXSaveSurfaceToFileA(png, D3DXIFF_PNG, copy, nullptr, nullptr);
            D3DLOCKED_RECT locked = {};
            copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x) {
                    const D3DCOLOR p =
                        reinterpret_cast<const D3DCOLOR*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x];
                    red += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 40 && (p & 0xFF) < 40 ? 1 : 0;
                }
            copy->UnlockRect();
            copy->Release();
        };
        SceneSettings settings;
        SceneFrameState state;
        state.worldReady = true;
        state.interfaceExists = false;
        state.playerCollisionDisplay = collisionDisplay;
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, services, result));
        return red;
    }

    DXCamera camera;
    DebugBody body;
};

} // namespace

TEST_F(SceneDebugShapesTest, CollisionDisplayDrawsThePlayersShapesForOneFrame)
{
    ASSERT_NE(renderer->debugDraw, nullptr);
    camera.eye = YVector3(0.0f, 1.0f, -5.0f);
    camera.lookAt = YVector3(0.0f, 1.0f, 0.0f);
    camera.verticalFov = 0.8f;
    camera.aspect = static_cast<float>(Width) / Height;
    body.centre = body.position = YVector3(0.0f, 1.0f, 0.0f);
    body.extentX = body.extentZ = 0.6f;
    body.halfHeight = 0.9f;
    body.radius1 = body.radius2 = 0.4f;

    EXPECT_GT(RedPixelsOfFrame(true, "scene_debug_shapes_1.png"), 10) << "the red collision cylinder";
    EXPECT_TRUE(renderer->debugDraw->shapes.cylinders.empty()) << "queued for one frame";
    EXPECT_EQ(RedPixelsOfFrame(false, "scene_debug_shapes_2.png"), 0);
}
