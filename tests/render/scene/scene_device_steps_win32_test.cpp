// The scene render's device steps on the client's graphics object, made by
// its own creation with the scene depth target and its fonts, over a world
// with a crate of message 45 in front of the camera: each step's states,
// targets and view are read back from the device while the frame runs, and
// the frame's pixels (the crate, a window background, an alert line) and
// the scene depth texture after it.
#include "render/device/test_renderer_win32.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"

#include "core/alert_list.h"
#include "core/engine.h"
#include "core/process_locks.h"
#include "core/math/view_matrices.h"
#include "net/dispatch/engine_dispatch.h"
#include "render/camera.h"
#include "render/device/dx_tool.h"
#include "render/effects/effect_registry.h"
#include "render/font/font.h"
#include "render/scene/scene_depth.h"
#include "render/textures/texture_pack.h"
#include "sample_world/sample_world.h"
#include "core/byte_writer.h"
#include "support/writers/mesh_writer.h"
#include "support/writers/message_builder.h"
#include "support/writers/record_writer.h"
#include "support/object_mesh_fixture.h"
#include "ui/interface.h"
#include "ui/widgets/overlay.h"
#include "ui/windows/panel.h"
#include "world/world.h"

#include "render/render_device_win32.h"
#include "render/render_packs.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <string>

namespace {

constexpr int32_t DeviceStepsCentre = 3281;
constexpr D3DCOLOR CrateRed = D3DCOLOR_XRGB(220, 30, 30);
constexpr D3DCOLOR LampGrey = D3DCOLOR_XRGB(100, 100, 100);
constexpr D3DCOLOR WindowGreen = D3DCOLOR_XRGB(30, 200, 60);

IDirect3DDevice9* g_stepsDevice = nullptr;

// "lamp_grey" grey, every other texture red.
int32_t StepSolidTextures(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list, const char* name, const char*,
                      const char*, int32_t, int32_t)
{
    return AppendSolidTexturePack(device, list, name, std::string(name) == "lamp_grey" ? LampGrey : CrateRed);
}

template <typename T>
T* Released(T* resource)
{
    if (resource != nullptr)
        resource->Release();
    return resource;
}

// What one step left on the device.
struct Reading {
    IDirect3DSurface9* target = nullptr;  // compared by identity only
    IDirect3DSurface9* depth = nullptr;
    std::map<D3DRENDERSTATETYPE, DWORD> states;
    D3DVIEWPORT9 viewport = {};
    D3DLIGHT9 light = {};
    BOOL lightOn = FALSE;
    D3DMATERIAL9 material = {};
    IDirect3DBaseTexture9* textures[2] = {};
    YMatrix4 view, projection;

    DWORD State(D3DRENDERSTATETYPE s) const { return states.at(s); }
    float FloatState(D3DRENDERSTATETYPE s) const
    {
        float value;
        const DWORD bits = State(s);
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The near and far planes of the projection.
    float Near() const { return -projection.m[14] / projection.m[10]; }
    float Far() const { return projection.m[10] * Near() / (projection.m[10] - 1.0f); }
};

Reading Read(IDirect3DDevice9* d)
{
    Reading r;
    IDirect3DSurface9* s = nullptr;
    r.target = d->GetRenderTarget(0, &s) == D3D_OK ? Released(s) : nullptr;
    s = nullptr;
    r.depth = d->GetDepthStencilSurface(&s) == D3D_OK ? Released(s) : nullptr;
    for (D3DRENDERSTATETYPE state : {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE,
                                     D3DRS_CULLMODE, D3DRS_FOGENABLE, D3DRS_FOGCOLOR, D3DRS_FOGEND, D3DRS_FOGSTART,
                                     D3DRS_AMBIENT, D3DRS_FILLMODE, D3DRS_ZFUNC}) {
        DWORD value = 0xDEADBEEF;
        d->GetRenderState(state, &value);
        r.states[state] = value;
    }
    d->GetViewport(&r.viewport);
    d->GetLight(0, &r.light);
    d->GetLightEnable(0, &r.lightOn);
    d->GetMaterial(&r.material);
    for (DWORD stage = 0; stage < 2; ++stage) {
        IDirect3DBaseTexture9* t = nullptr;
        d->GetTexture(stage, &t);
        r.textures[stage] = Released(t);
    }
    d->GetTransform(D3DTS_VIEW, reinterpret_cast<D3DMATRIX*>(r.view.m));
    d->GetTransform(D3DTS_PROJECTION, reinterpret_cast<D3DMATRIX*>(r.projection.m));
    return r;
}

// The device services reading the device at the steps the test looks at.
// The sky's horizon and the sun, not built yet, are given here.
struct ProbingServices : DeviceSceneServices {
    using DeviceSceneServices::DeviceSceneServices;

    void Take(const std::string& at) { readings[at] = Read(renderer.device); }

    SceneColour HorizonColour() override { return SceneColour{200, 100, 50, 255}; }
    SceneLight CelestialLight() override
    {
        SceneLight sun;
        sun.diffuse = SceneColour{0.8f, 0.7f, 0.6f, 1.0f};
        sun.direction = YVector3(0.0f, -1.0f, 0.0f);
        return sun;
    }
    void UpdateTowedCharacters() override
    {
        Take("scene states");
        DeviceSceneServices::UpdateTowedCharacters();
    }
    void BeginCubeMap() override
    {
        Take("before the cube map");
        DeviceSceneServices::BeginCubeMap();
    }
    void DrawSkyDome(bool cubeMap) override
    {
        Take(cubeMap ? "cube face " + std::to_string(face++) : "sky");
    }
    void MarkVisiblePatches() override
    {
        Take("after the cube map");
        DeviceSceneServices::MarkVisiblePatches();
    }
    void DrawObjectsWithOcclusion() override
    {
        Take("depth pre-pass");
        DeviceSceneServices::DrawObjectsWithOcclusion();
    }
    void SetupSunShadowCamera() override
    {
        Take("after the depth pre-pass");
        DeviceSceneServices::SetupSunShadowCamera();
    }
    void DrawTerrainPatches(TerrainTechnique technique) override
    {
        if (technique == TerrainTechnique::Textured)
            Take("main view");
    }
    void DrawLowResTerrain(int32_t) override { Take("far terrain"); }
    void HdrProcess() override { Take("after the world"); }
    void DrawWindowBackgrounds() override
    {
        Take("backgrounds");
        // Another thread cannot take the interface lock meanwhile.
        uiLockFree = std::async(std::launch::async, [] {
                         const bool free = UiLock().TryEnter();
                         if (free)
                             UiLock().Leave();
                         return free;
                     }).get();
        DeviceSceneServices::DrawWindowBackgrounds();
    }
    bool Present() override
    {
        int32_t width = 0;
        pixels = ReadBackBuffer(renderer.device, png, &width);
        return DeviceSceneServices::Present();
    }

    std::map<std::string, Reading> readings;
    int32_t face = 0;
    bool uiLockFree = true;
    const char* png = nullptr;
    std::vector<uint32_t> pixels;
};

// The client's graphics object over the world of a crate; the packs are
// written before its creation opens its effects and fonts.
// The effect and font packs are made and written once for the suite: the
// effects of the whole set are thousands of files.
class SceneDeviceSteps : public RendererTest {
protected:
    static void SetUpTestSuite()
    {
        SamplePack effects;
        if (!SampleScriptsPack(effects, packError))
            return;
        // Only the compiled files: a loose source as new as they are would
        // be compiled instead.
        std::vector<PackFixtureFile> compiled;
        for (const PackFixtureFile& file : effects.files) {
            if (file.name.size() < 3 || file.name.compare(file.name.size() - 3, 3, ".fx") != 0)
                compiled.push_back(file);
        }
        scripts = new RenderPack("Scripts", compiled, true);
        fonts = new RenderPack("Font", SampleFontPack().files, true);
        if (!scripts->Written() || !fonts->Written())
            packError = "the Scripts and Font packs were not written";
    }
    static void TearDownTestSuite()
    {
        delete fonts;
        fonts = nullptr;
        delete scripts;
        scripts = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(scripts != nullptr && packError.empty()) << packError;
        RendererTest::SetUp();
        // The texture filters start-up sets, then the scene depth.
        const DXShaderMacro filters[] = {{"DEF_MAG_FILTER", "Linear"},
                                         {"DEF_MIN_FILTER", "Linear"},
                                         {"DEF_MIP_FILTER", "Linear"},
                                         {"DEF_ANISOTROPY", "1"},
                                         {nullptr, nullptr}};
        SetShaderMacros(renderer->device, filters);
        ASSERT_TRUE(renderer->CreateSceneDepth());
        ASSERT_NE(renderer->sceneDepth->depthSurface, nullptr);
        ASSERT_NE(renderer->cubeTarget, nullptr);
        g_stepsDevice = renderer->device;

        files.AddClass(8201, "crate");
        files.AddClass(8202, "lamp");
        ASSERT_TRUE(files.LoadClasses());
        ASSERT_TRUE(files.AddBoxSet("crate.mesh", {-1, 0, -1}, {1, 2, 1}));
        ASSERT_TRUE(files.AddFile("crate_0.mtexts", WriteMeshTextureList({"crate_red"})));
        ASSERT_TRUE(files.AddBoxSet("lamp.mesh", {-1, 0, -1}, {1, 2, 1}));
        ASSERT_TRUE(files.AddFile("lamp_0.mtexts", WriteMeshTextureList({"lamp_grey"})));
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            world.sectors[k] = new YorvuSector(512, (k % 3 - 1) * 512, (k / 3 - 1) * 512, DeviceStepsCentre);
            world.sectors[k]->gridSlot = k;
        }
        world.meshLists.device.device = g_stepsDevice;
        world.meshLists.device.textureLookup = StepSolidTextures;
        Engine().world = &world;

        SectorObjectFixture crate;
        crate.id = 501;
        crate.classId = 8201;
        crate.position = YVector3(256.0f, 0.0f, 256.0f);
        const MeshBytes batch = WriteObjectBatchMessage(DeviceStepsCentre, {crate});
        DispatchToEngine(Engine(), batch.data(), static_cast<uint32_t>(batch.size()));
        ASSERT_NE(world.FindServerObject(501, false), nullptr);

        camera.eye = YVector3(256.0f, 1.0f, 244.0f);
        camera.lookAt = YVector3(256.0f, 1.0f, 300.0f);
        camera.verticalFov = 0.8f;
        camera.aspect = static_cast<float>(Width) / Height;
        settings.terrainDistance = 512;
        state.worldReady = true;
        state.hasLowResTerrain = true;
        state.screenWidth = static_cast<float>(Width);
    }
    void TearDown() override
    {
        Engine().world = nullptr;
        for (DXTexturePack* pack : world.textures)
            delete pack;
        world.textures.clear();
        for (const char* name : {"DEF_MAG_FILTER", "DEF_MIN_FILTER", "DEF_MIP_FILTER", "DEF_ANISOTROPY", "HAS_SCENEDEPTH"})
            SetShaderMacro(renderer->device, name, nullptr);
        RendererTest::TearDown();
    }

    // One frame of the scene render over the services; what they read.
    std::unique_ptr<ProbingServices> Frame(const char* png)
    {
        auto services = std::make_unique<ProbingServices>(*renderer, &world, &camera, cull, DeviceStepsCentre);
        services->png = png;
        services->alerts = &alerts;
        // A clear of our own: the sky that covers the target is not built.
        renderer->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, *services, result));
        return services;
    }
    IDirect3DSurface9* BackBuffer() const
    {
        IDirect3DSurface9* back = nullptr;
        renderer->device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        return Released(back);
    }
    // The scene depth texture's value at (x, y).
    float SceneDepthAt(int32_t x, int32_t y) const
    {
        IDirect3DSurface9* copy = nullptr;
        float value = -1.0f;
        if (SUCCEEDED(renderer->device->CreateOffscreenPlainSurface(Width, Height, D3DFMT_R32F, D3DPOOL_SYSTEMMEM,
                                                                     &copy, nullptr)) &&
            SUCCEEDED(renderer->device->GetRenderTargetData(renderer->sceneDepth->depthSurface, copy))) {
            D3DLOCKED_RECT locked = {};
            if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
                value = reinterpret_cast<const float*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x];
                copy->UnlockRect();
            }
        }
        if (copy != nullptr)
            copy->Release();
        return value;
    }

    static inline RenderPack* scripts = nullptr;
    static inline RenderPack* fonts = nullptr;
    static inline std::string packError;
    ObjectMeshFixture files;
    YorvuWorld world;
    DXCamera camera;
    SectorCullState cull;
    // Lines from y 160 down.
    AlertList alerts{Width, 120};
    SceneSettings settings;
    SceneFrameState state;
};

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -tolerance || d > tolerance)
            return false;
    }
    return true;
}

} // namespace

TEST_F(SceneDeviceSteps, EachStepLeavesItsStatesTargetsAndView)
{
    IDirect3DTexture9* stray = SolidTexture(renderer->device, D3DCOLOR_XRGB(1, 2, 3));
    renderer->device->SetTexture(0, stray);
    renderer->device->SetTexture(1, stray);
    IDirect3DSurface9* depthBefore = nullptr;
    renderer->device->GetDepthStencilSurface(&depthBefore);
    Released(depthBefore);

    const std::unique_ptr<ProbingServices> frame = Frame("scene_device_steps.png");
    stray->Release();
    const std::map<std::string, Reading>& at = frame->readings;

    // The scene states and the main camera with the render origin; its
    // view x projection kept.
    const Reading& scene = at.at("scene states");
    EXPECT_EQ(scene.State(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_LESSEQUAL));
    EXPECT_EQ(scene.State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(scene.State(D3DRS_FOGENABLE), static_cast<DWORD>(TRUE));
    EXPECT_FLOAT_EQ(scene.material.Diffuse.r, 0.9f);
    EXPECT_NEAR(scene.Near(), 0.1f, 1e-4f);
    EXPECT_NEAR(scene.Far(), 512.0f * std::sqrt(2.0f), 0.5f);
    const YMatrix4 viewProjection = MatrixProduct(scene.view, scene.projection);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(frame->mainViewProjection.m[i], viewProjection.m[i]) << i;
    // The render origin is the player's sector corner, in whose frame the
    // world is drawn.
    EXPECT_FLOAT_EQ(frame->renderOrigin.x, 0.0f);
    EXPECT_FLOAT_EQ(frame->renderOrigin.z, 0.0f);
    const YMatrix4 local = MatrixProduct(TranslationMatrix(frame->renderOrigin), camera.viewProjection);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(camera.viewProjectionLocal.m[i], local.m[i]) << i;

    // Before the cube map every texture stage is unbound; each face is the
    // target in turn, without a depth surface, looking along its axis.
    const Reading& cube = at.at("before the cube map");
    EXPECT_EQ(cube.textures[0], nullptr);
    EXPECT_EQ(cube.textures[1], nullptr);
    const YVector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int32_t face = 0; face < 6; ++face) {
        const Reading& f = at.at("cube face " + std::to_string(face));
        IDirect3DSurface9* surface = nullptr;
        renderer->cubeTarget->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 0, &surface);
        EXPECT_EQ(f.target, Released(surface)) << face;
        EXPECT_EQ(f.depth, nullptr) << face;
        // The view's z column is the direction it looks.
        EXPECT_NEAR(f.view.m[2], axes[face].x, 1e-5f) << face;
        EXPECT_NEAR(f.view.m[6], axes[face].y, 1e-5f) << face;
        EXPECT_NEAR(f.view.m[10], axes[face].z, 1e-5f) << face;
        EXPECT_NEAR(f.Far(), 1000.0f, 0.5f) << face;
    }
    const Reading& afterCube = at.at("after the cube map");
    EXPECT_EQ(afterCube.target, BackBuffer());
    EXPECT_EQ(afterCube.depth, depthBefore);
    EXPECT_NEAR(afterCube.Far(), 512.0f * std::sqrt(2.0f), 0.5f) << "the main projection back";

    // The depth pre-pass draws into the scene depth's own target and depth
    // surface with its states, and gives the frame's back.
    const Reading& pre = at.at("depth pre-pass");
    EXPECT_EQ(pre.target, renderer->sceneDepth->depthSurface);
    EXPECT_EQ(pre.depth, renderer->sceneDepth->depthStencil);
    EXPECT_EQ(pre.State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(pre.State(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(pre.State(D3DRS_ZWRITEENABLE), static_cast<DWORD>(TRUE));
    const Reading& afterPre = at.at("after the depth pre-pass");
    EXPECT_EQ(afterPre.target, BackBuffer());
    EXPECT_EQ(afterPre.depth, depthBefore);

    // The main view: its states, fog from the horizon, the 0x202020
    // ambient, light 0 from the sun, and the near depth range while there
    // is far terrain.
    const Reading& main = at.at("main view");
    EXPECT_EQ(main.State(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_TRUE));
    EXPECT_EQ(main.State(D3DRS_ZWRITEENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(main.State(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(main.State(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(main.State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(main.State(D3DRS_FOGENABLE), static_cast<DWORD>(TRUE));
    if (renderer->capsSummary.fogMode != 0) {
        EXPECT_EQ(main.State(D3DRS_FOGCOLOR), 0xFFC86432u);
        EXPECT_FLOAT_EQ(main.FloatState(D3DRS_FOGSTART), 0.0f);
        EXPECT_FLOAT_EQ(main.FloatState(D3DRS_FOGEND), 4500.0f);
    }
    EXPECT_EQ(main.State(D3DRS_AMBIENT), 0xFF202020u);
    EXPECT_TRUE(main.lightOn);
    EXPECT_EQ(main.light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(main.light.Diffuse.g, 0.7f);
    EXPECT_FLOAT_EQ(main.light.Direction.y, -1.0f);
    EXPECT_FLOAT_EQ(main.viewport.MinZ, 0.0f);
    EXPECT_FLOAT_EQ(main.viewport.MaxZ, 0.8f);
    EXPECT_FLOAT_EQ(at.at("sky").viewport.MinZ, 0.8f);
    EXPECT_FLOAT_EQ(at.at("sky").viewport.MaxZ, 1.0f);
    // The far terrain with the far camera's planes; the whole range again
    // after the world.
    EXPECT_NEAR(at.at("far terrain").Near(), 512.0f * 3.0f / 8.0f, 0.01f);
    EXPECT_NEAR(at.at("far terrain").Far(), 80.0f * 512.0f, 5.0f);
    EXPECT_FLOAT_EQ(at.at("after the world").viewport.MaxZ, 1.0f);

    // The crate is drawn, and its depth is in the scene depth texture.
    ASSERT_FALSE(frame->pixels.empty());
    const uint32_t centre = frame->pixels[static_cast<size_t>(Height / 2) * Width + Width / 2];
    EXPECT_TRUE(Near(centre, CrateRed & 0xFFFFFF, 24)) << std::hex << centre;
    const float crateDepth = SceneDepthAt(Width / 2, Height / 2);
    EXPECT_GT(crateDepth, 0.0f);
    EXPECT_LT(crateDepth, 1.0f);
    EXPECT_FLOAT_EQ(SceneDepthAt(2, 2), 1.0f) << "the far value where nothing was drawn";
}

TEST_F(SceneDeviceSteps, WireframeFillsTheWorldAndTheInterfaceDrawsSolidUnderItsLock)
{
    settings.wireframe = true;
    auto* ui = new DXInterface;
    renderer->ui = ui;
    state.interfaceExists = true;
    DXTexturePack green;
    green.textures.push_back(SolidTexture(renderer->device, 0xFF000000 | WindowGreen));
    ui->textureSets = {&green};
    auto* background = new DXOverlay();  // the interface's
    background->visible = 1;
    background->textureIndex = 0;
    background->vertexBuffer = renderer->tool->CreateRectVB(0.0f, false, 10.0f, 10.0f, 50.0f, 90.0f);
    ASSERT_NE(background->vertexBuffer, nullptr);
    ui->backgrounds = {background};
    // An open window, drawn by the frame's interface pass.
    auto* window = new DXPanel(&ui->panels);  // the interface's
    window->open = 1;
    window->background = new DXOverlay();
    window->background->visible = 1;
    window->background->textureIndex = 0;
    window->background->vertexBuffer = renderer->tool->CreateRectVB(0.0f, false, 10.0f, 100.0f, 50.0f, 140.0f);
    ui->panels = {window};
    ui->ready = 1;

    const std::unique_ptr<ProbingServices> frame = Frame("scene_device_steps_wireframe.png");
    EXPECT_EQ(frame->readings.at("main view").State(D3DRS_FILLMODE), static_cast<DWORD>(D3DFILL_WIREFRAME));
    const Reading& backgrounds = frame->readings.at("backgrounds");
    EXPECT_EQ(backgrounds.State(D3DRS_FILLMODE), static_cast<DWORD>(D3DFILL_SOLID));
    EXPECT_EQ(backgrounds.State(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_FALSE)) << "2D";
    EXPECT_EQ(backgrounds.State(D3DRS_AMBIENT), 0xFFFFFFFFu) << "2D";
    EXPECT_FALSE(frame->uiLockFree);
    ASSERT_FALSE(frame->pixels.empty());
    EXPECT_TRUE(Near(frame->pixels[static_cast<size_t>(30) * Width + 50], WindowGreen & 0xFFFFFF, 8))
        << std::hex << frame->pixels[static_cast<size_t>(30) * Width + 50];
    EXPECT_TRUE(Near(frame->pixels[static_cast<size_t>(30) * Width + 120], WindowGreen & 0xFFFFFF, 8))
        << "the window: " << std::hex << frame->pixels[static_cast<size_t>(30) * Width + 120];
    EXPECT_TRUE(UiLock().TryEnter()) << "free again after the frame";
    UiLock().Leave();

    ui->textureSets.clear();
    green.ReleaseTextures();
}

// The alert lines are aged by the frame and drawn in white with the
// renderer's font, centred on the list's x; the debug texts too.
TEST_F(SceneDeviceSteps, AlertsAndScreenTextsAppearInThePicture)
{
    ASSERT_NE(renderer->fontNormal, nullptr);
    ASSERT_NE(renderer->fontNormal->texture, nullptr) << "the sample font";
    state.worldReady = false;
    alerts.ShowAlert("PROTOCOL SETTINGS MISSING", 5000, false);
    alerts.ShowAlert("GONE", 10, false);
    // An update of no time: both lines have been through a frame, so this
    // frame's 20 ms runs the short one out.
    alerts.Update(0);
    settings.showPing = true;
    const std::unique_ptr<ProbingServices> frame = [&] {
        auto services = std::make_unique<ProbingServices>(*renderer, &world, &camera, cull, DeviceStepsCentre);
        services->png = "scene_device_steps_alerts.png";
        services->alerts = &alerts;
        services->frameMilliseconds = 20;
        renderer->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, *services, result));
        return services;
    }();
    ASSERT_FALSE(frame->pixels.empty());
    AlertLine lines[AlertList::LineCount];
    EXPECT_EQ(alerts.Snapshot(lines), 1) << "the short line has run out";
    // White pixels in the alert's row, around the list's x; none in the row
    // below, where the line that ran out would have been.
    auto whiteIn = [&](int32_t top, int32_t bottom, int32_t left, int32_t right) {
        int32_t count = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                count += Near(frame->pixels[static_cast<size_t>(y) * Width + x], 0xFFFFFF, 16) ? 1 : 0;
        return count;
    };
    const int32_t row = static_cast<int32_t>(alerts.y);
    EXPECT_GT(whiteIn(row, row + 16, Width / 2 - 100, Width / 2 + 100), 20) << "the alert line";
    EXPECT_EQ(whiteIn(row + 16, row + 32, 0, Width), 0) << "no second line";
    EXPECT_GT(whiteIn(20, 36, 20, 120), 10) << "Ping: 0 ms";
}

// An object of message 50 carrying a light of 255, 128, 0: once the world's
// update has put the light on it, the object is lit by the light's colour
// over 255, red gaining twice what green gains and blue nothing; with the
// light off (message 53, range 0) it shows its own grey.
TEST_F(SceneDeviceSteps, AnOrangeLightOfItsMessageLightsTheObject)
{
    ObjectFixture lamp;
    lamp.item.itemId = 601;
    lamp.item.classId = 8202;
    lamp.item.flags[1] = 1;  // a physical object
    lamp.item.name = "Lamp";
    lamp.position.Set(DeviceStepsCentre, YVector3(300.0f, 0.0f, 256.0f));
    lamp.lightColour = 0xFFFF8000u;
    lamp.lightRange = 5.0f;
    lamp.lightFade = 1.0f;
    ByteWriter batch;
    batch.U32(1);
    const RecordBytes record = WriteObjectRecord(lamp);
    batch.Bytes(record.data(), record.size());
    batch.Zeros(892 * 9);
    const MessageBytes placed = BuildMessage(50, batch);
    DispatchToEngine(Engine(), placed.data(), static_cast<uint32_t>(placed.size()));
    ASSERT_NE(world.FindServerObject(601, true), nullptr);
    ASSERT_EQ(world.lights.size(), 1u);
    world.UpdateEntityLights();
    camera.eye = YVector3(300.0f, 1.0f, 244.0f);
    camera.lookAt = YVector3(300.0f, 1.0f, 300.0f);
    state.hasLowResTerrain = false;

    const std::unique_ptr<ProbingServices> lit = Frame("scene_orange_light.png");
    const MessageBytes off = BuildMessage(53, ByteWriter().U32(601).U8(0).Zeros(3).U32(0xFFFF8000u).F32(0.0f).F32(1.0f));
    DispatchToEngine(Engine(), off.data(), static_cast<uint32_t>(off.size()));
    EXPECT_FALSE(world.lights[0].on);
    const std::unique_ptr<ProbingServices> unlit = Frame("scene_orange_light_off.png");

    ASSERT_FALSE(lit->pixels.empty());
    ASSERT_FALSE(unlit->pixels.empty());
    const size_t centre = static_cast<size_t>(Height / 2) * Width + Width / 2;
    const uint32_t shown = lit->pixels[centre], plain = unlit->pixels[centre];
    EXPECT_TRUE(Near(plain, LampGrey & 0xFFFFFF, 6)) << std::hex << plain;
    const int red = static_cast<int>(shown >> 16 & 0xFF) - static_cast<int>(plain >> 16 & 0xFF);
    const int green = static_cast<int>(shown >> 8 & 0xFF) - static_cast<int>(plain >> 8 & 0xFF);
    const int blue = static_cast<int>(shown & 0xFF) - static_cast<int>(plain & 0xFF);
    EXPECT_GT(red, 40) << std::hex << shown;
    EXPECT_LT(red, 100) << "lit by the colour over 255, not saturated: " << std::hex << shown;
    EXPECT_NEAR(static_cast<float>(green), static_cast<float>(red) * 128.0f / 255.0f, 6.0f) << std::hex << shown;
    EXPECT_NEAR(blue, 0, 3) << std::hex << shown;
}
