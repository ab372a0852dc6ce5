// Sector objects of a "Meshes" pack placed by message 45 through the
// dispatcher, drawn by one real frame of the scene render with our
// "Textured.fx", found in the back buffer's pixels, and gone again after
// message 46.
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"

#include "core/engine.h"
#include "net/dispatch/engine_dispatch.h"
#include "render/camera.h"
#include "render/meshes/mesh.h"
#include "render/textures/texture_pack.h"
#include "support/client/capturing_scene_services_win32.h"
#include "support/effect_fixture.h"
#include "support/writers/mesh_writer.h"
#include "support/object_mesh_fixture.h"
#include "support/recorders/report_capture.h"
#include "entities/player.h"
#include "render/shadows/shadow_map.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include "render/render_device_win32.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int32_t ObjectsCentre = 3281;
constexpr D3DCOLOR Red = D3DCOLOR_XRGB(220, 30, 30);

IDirect3DDevice9* g_objectsDevice = nullptr;

// Each texture set is one solid texture: "crate_red" red, anything else
// grey.
int32_t ObjectSolidTextures(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list, const char* name, const char*,
                      const char*, int32_t, int32_t)
{
    const D3DCOLOR colour = std::string(name) == "crate_red" ? Red : D3DCOLOR_XRGB(90, 90, 90);
    return AppendSolidTexturePack(device, list, name, colour);
}

bool Near(D3DCOLOR a, D3DCOLOR b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -24 || d > 24)
            return false;
    }
    return true;
}

struct SceneObjectsTest : ::testing::Test {
    void SetUp() override
    {
        g_objectsDevice = MeshTestDevice();
        ASSERT_NE(g_objectsDevice, nullptr);
        ASSERT_TRUE(WriteCompiledEffect("Textured.fx"));
        files.AddClass(8201, "crate");
        ASSERT_TRUE(files.LoadClasses());
        ASSERT_TRUE(files.AddBoxSet("crate.mesh", {-1, 0, -1}, {1, 2, 1}));
        ASSERT_TRUE(files.AddFile("crate_0.mtexts", WriteMeshTextureList({"crate_red"})));
        PlaceGridAround(world, ObjectsCentre);
        world.meshLists.device.device = g_objectsDevice;
        world.meshLists.device.textureLookup = ObjectSolidTextures;
        Engine().world = &world;
        camera.eye = YVector3(256.0f, 1.0f, 244.0f);
        camera.lookAt = YVector3(256.0f, 1.0f, 300.0f);
        camera.verticalFov = 0.8f;
        camera.aspect = 1.0f;
        state.worldReady = true;
        state.hasSceneDepth = false;
        state.interfaceExists = false;
        settings.terrainDistance = 512;
    }
    void TearDown() override
    {
        Engine().world = nullptr;
        for (DXTexturePack* pack : world.textures)
            delete pack;
        world.textures.clear();
    }
    // What a frame's back buffer showed at the centre and in a corner.
    struct Shot {
        D3DCOLOR centre;
        D3DCOLOR corner;
    };
    // One frame of the scene render.
    Shot Frame(const char* savePath)
    {
        // Nothing clears the target of a frame without wireframe: the sky
        // covers it.
        g_objectsDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        CapturingSceneServices services(graphics, &world, &camera, cull, ObjectsCentre);
        services.png = savePath;
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, services, result));
        return Shot{services.At(32, 32), services.At(1, 1)};
    }
    void Dispatch(const MeshBytes& message)
    {
        DispatchToEngine(Engine(), message.data(), static_cast<uint32_t>(message.size()));
    }

    ObjectMeshFixture files;
    ReportCapture reports;
    RendererOverDevice graphics{MeshTestDevice(), 64, 64};
    YorvuWorld world;
    DXCamera camera;
    SectorCullState cull;
    SceneSettings settings;
    SceneFrameState state;
};

} // namespace

TEST_F(SceneObjectsTest, ObjectsOfMessage45AreDrawnAndMessage46TakesThemAway)
{
    SectorObjectFixture crate;
    crate.id = 501;
    crate.classId = 8201;
    crate.position = YVector3(256.0f, 0.0f, 256.0f);
    crate.scale = 1.0f;
    SectorObjectFixture behind = crate;
    behind.id = 502;
    behind.position = YVector3(100.0f, 0.0f, 100.0f);  // behind the camera
    Dispatch(WriteObjectBatchMessage(ObjectsCentre, {crate, behind}));
    ASSERT_NE(world.FindServerObject(501, false), nullptr);

    const Shot shown = Frame("scene_objects_placed.png");
    EXPECT_TRUE(Near(shown.centre, Red)) << std::hex << shown.centre;
    EXPECT_EQ(shown.corner, 0u) << std::hex << shown.corner;
    EXPECT_EQ(world.slotObjects[4].draw.staticOpaque.size(), 1u) << "the crate behind the camera is culled";

    Dispatch(WriteObjectRemoveMessage(501));
    Dispatch(WriteObjectRemoveMessage(502));
    EXPECT_EQ(world.FindServerObject(501, false), nullptr);
    EXPECT_EQ(world.FindObjectMeshSet("crate"), -1) << "the last crate released the set";
    const Shot gone = Frame("scene_objects_removed.png");
    EXPECT_EQ(gone.centre, 0u) << std::hex << gone.centre;
}

// The engine's frame binds the culling to its state: the shadow map's
// presence fills the shadow lists and sets the shadow-view flags, the
// settings' squared shadow distance keeps the far objects out of them, and
// the construction-mode setting hides the classes that have one.
TEST_F(SceneObjectsTest, TheEnginesFrameCullsWithItsShadowAndConstructionSettings)
{
    ObjectClassCsv site;
    site.classID = "8301";
    site.className = "site";
    site.conMode = "2";
    files.AddClass(site);
    ASSERT_TRUE(files.LoadClasses());
    ASSERT_TRUE(files.AddBoxSet("site.mesh", {-1, 0, -1}, {1, 2, 1}));
    ASSERT_TRUE(files.AddFile("site_0.mtexts", WriteMeshTextureList({"crate_red"})));
    SectorObjectFixture close, distant, building;
    close.id = 601;
    close.classId = 8201;
    close.position = YVector3(256.0f, 0.0f, 256.0f);  // 12 units ahead
    distant = close;
    distant.id = 602;
    distant.position = YVector3(256.0f, 0.0f, 300.0f);  // 56 units ahead
    building = close;
    building.id = 603;
    building.classId = 8301;
    building.position = YVector3(250.0f, 0.0f, 260.0f);
    Dispatch(WriteObjectBatchMessage(ObjectsCentre, {close, distant, building}));

    YorvuEngine& e = Engine();
    YorvuPlayer player(1);
    player.position.Set(ObjectsCentre, YVector3(256.0f, 0.0f, 244.0f));
    // A map that is there and draws nothing.
    struct InertMap : DXShadowMap {
        InertMap() : DXShadowMap(nullptr) {}
        void OnLostDevice() override {}
        void OnResetDevice() override {}
        bool IsReady() override { return true; }
        bool Render(const YMatrix4&, const YMatrix4&, const YMatrix4&, const YMatrix4&) override { return true; }
    };
    DXRegistered<InertMap> shadows;
    e.renderer = &graphics;
    e.camera = &camera;
    e.player = &player;
    e.clientState.SetWorldReady(true);
    struct Case {
        const char* what;
        DXShadowMap* map;
        float shadowDistance;
        bool showConstruction;
        uint8_t shadowView;
        std::vector<uint32_t> shadowIds, drawnIds;
    };
    const Case cases[] = {
        {"no shadow map", nullptr, 10000.0f, true, 0, {}, {601, 602, 603}},
        {"shadows within 100 units", &shadows, 10000.0f, true, 1, {601, 602, 603}, {601, 602, 603}},
        {"shadows within 20 units", &shadows, 400.0f, true, 1, {601, 603}, {601, 602, 603}},
        {"construction objects hidden", &shadows, 10000.0f, false, 1, {601, 602}, {601, 602}},
    };
    auto ids = [](const std::vector<DrawListEntry>& list) {
        std::vector<uint32_t> out;
        for (const DrawListEntry& entry : list)
            out.push_back(entry.id);
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const Case& c : cases) {
        e.shadowMap = c.map;
        e.options.shadowDistanceFar = c.shadowDistance;
        e.options.showConstructionObjects = c.showConstruction;
        e.RenderScene();
        const SectorDrawLists& draw = world.slotObjects[4].draw;
        EXPECT_EQ(draw.shadowView, c.shadowView) << c.what;
        EXPECT_EQ(ids(draw.staticShadow), c.shadowIds) << c.what;
        EXPECT_EQ(ids(draw.staticOpaque), c.drawnIds) << c.what;
    }
    const GameOptions defaults;
    e.options.shadowDistanceFar = defaults.shadowDistanceFar;
    e.options.showConstructionObjects = true;
    e.clientState.SetWorldReady(false);
    e.shadowMap = nullptr;
    e.player = nullptr;
    e.camera = nullptr;
    e.renderer = nullptr;
}

// The objects near the player are those around the centre of its bounds,
// not its feet: an object 10.5 units up, 1.5 units to the side, is near a
// player two units tall.
TEST_F(SceneObjectsTest, TheObjectsNearThePlayerAreAroundItsMiddle)
{
    SectorObjectFixture above;
    above.id = 701;
    above.classId = 8201;
    above.position = YVector3(257.5f, 10.5f, 256.0f);
    Dispatch(WriteObjectBatchMessage(ObjectsCentre, {above}));
    YorvuPlayer player(1);
    player.position.Set(ObjectsCentre, YVector3(256.0f, 0.0f, 256.0f));
    player.box.SetFromPoints(YVector3(-0.5f, 0.0f, -0.5f), YVector3(0.5f, 2.0f, 0.5f));
    YorvuEngine& e = Engine();
    e.player = &player;
    e.SortSectorObjectLists();
    e.player = nullptr;
    EXPECT_EQ(world.slotObjects[4].draw.staticNear, std::vector<uint32_t>{701});
}

// The engine's frame reads its wireframe option: only a wireframe frame
// clears the target, which an ordinary frame leaves to the sky. The frame
// draws into a target of the test's own with the client's depth-stencil
// format, read back after the present.
TEST_F(SceneObjectsTest, TheEnginesFrameClearsTheTargetOnlyInWireframe)
{
    YorvuEngine& e = Engine();
    e.renderer = &graphics;
    e.camera = &camera;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* copy = nullptr;
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(g_objectsDevice->GetRenderTarget(0, &back), D3D_OK);
    D3DSURFACE_DESC size = {};
    back->GetDesc(&size);
    ASSERT_EQ(g_objectsDevice->CreateRenderTarget(size.Width, size.Height, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                           &target, nullptr),
              D3D_OK);
    ASSERT_EQ(g_objectsDevice->CreateOffscreenPlainSurface(size.Width, size.Height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                    &copy, nullptr),
              D3D_OK);
    ASSERT_EQ(g_objectsDevice->CreateDepthStencilSurface(size.Width, size.Height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                                  &depth, nullptr),
              D3D_OK);
    g_objectsDevice->SetDepthStencilSurface(depth);
    const D3DCOLOR green = D3DCOLOR_XRGB(30, 200, 60);
    for (bool wireframe : {false, true}) {
        e.options.wireframe = wireframe;
        g_objectsDevice->SetRenderTarget(0, target);
        g_objectsDevice->Clear(0, nullptr, D3DCLEAR_TARGET, green, 1.0f, 0);
        e.RenderScene();
        D3DCOLOR corner = 0xDEADBEEF;
        D3DLOCKED_RECT locked = {};
        if (g_objectsDevice->GetRenderTargetData(target, copy) == D3D_OK &&
            copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            corner = *static_cast<const D3DCOLOR*>(locked.pBits) & 0xFFFFFFu;
            copy->UnlockRect();
        }
        EXPECT_EQ(Near(corner, green), !wireframe) << wireframe << " " << std::hex << corner;
    }
    g_objectsDevice->SetRenderTarget(0, back);
    g_objectsDevice->SetDepthStencilSurface(nullptr);
    depth->Release();
    back->Release();
    target->Release();
    copy->Release();
    e.options.wireframe = false;
    e.camera = nullptr;
    e.renderer = nullptr;
}
