// The scene's tree step on the device: the forest gets the tree detail
// distance, and the trees are drawn with wrapped texture addressing and no
// world transform.
#include "render/device/test_renderer_win32.h"
#include "render/scene/device_scene_services.h"

#include "render/camera.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/forest_manager.h"
#include "world/world.h"

#include <d3d9.h>

TEST_F(RendererTest, TreesAreDrawnWithWrappedAddressingNoWorldTransformAndTheDetailDistance)
{
    YorvuWorld world;
    DXArborForest forest;
    auto* model = new DXArbor(nullptr, &forest.textures);
    forest.AddModel(model);
    world.forest = &forest;
    DXCamera camera;
    SectorCullState cull;
    DeviceSceneServices services(*renderer, &world, &camera, cull, 3281);
    services.treeDistance = 272;

    IDirect3DDevice9* device = renderer->device;
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    D3DMATRIX moved = {};
    moved._11 = moved._22 = moved._33 = moved._44 = 1.0f;
    moved._41 = 40.0f;
    device->SetTransform(D3DTS_WORLD, &moved);

    services.DrawTrees(2);

    DWORD u = 0, v = 0;
    device->GetSamplerState(0, D3DSAMP_ADDRESSU, &u);
    device->GetSamplerState(0, D3DSAMP_ADDRESSV, &v);
    EXPECT_EQ(u, static_cast<DWORD>(D3DTADDRESS_WRAP));
    EXPECT_EQ(v, static_cast<DWORD>(D3DTADDRESS_WRAP));
    D3DMATRIX worldTransform = {};
    device->GetTransform(D3DTS_WORLD, &worldTransform);
    EXPECT_EQ(worldTransform._41, 0.0f);
    EXPECT_EQ(worldTransform._11, 1.0f);
    // Every model's range from the distance: 0.2, 0.8, 0.9 and 1.0 times it.
    EXPECT_FLOAT_EQ(model->lodDistances[0], 54.4f);
    EXPECT_FLOAT_EQ(model->lodDistances[1], 217.6f);
    EXPECT_FLOAT_EQ(model->lodDistances[2], 244.8f);
    EXPECT_FLOAT_EQ(model->lodDistances[3], 272.0f);
    world.forest = nullptr;
}
