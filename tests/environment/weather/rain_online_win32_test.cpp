// Rain the server turns on: message 37 with precipitation 1 comes over the
// real socket to the engine's session host, the world applies it on its
// next update and sets the precipitation's kind, and the scene's
// precipitation step draws drops that fall, found in the pixels; message 37
// with no precipitation stops it.
#include "environment/ambient/world_environment.h"
#include "environment/sky/celestial_body.h"
#include "environment/water_effects.h"
#include "environment/weather/precipitation.h"
#include "render/effects/effect_files.h"
#include "render/renderer.h"
#include "render/scene/device_scene_services.h"
#include "render/textures/texture_pack.h"
#include "effects/effect_set.h"
#include "sample_world/sample_world.h"
#include "world/online_entry_fixture.h"

#include "render/render_device_win32.h"
#include "render/render_packs.h"

#include <atomic>
#include <chrono>
#include <filesystem>

namespace {

constexpr int32_t RainSide = 96;

// 37 with the precipitation at +52.
MessageBytes Precipitation(uint8_t kind)
{
    ByteWriter w;
    w.U32(0).U32(1700000000u).U32(0).U32(0).F32(0.2f).F32(0.0f).F32(0.0f).F32(0.0f);
    w.F32(0.0f).F32(0.0f).U8(kind).U8(0);
    return BuildMessage(37, w);
}

// "precipitation.fx" compiled for the device's weather map, newer than a
// stand-in source in the scripts folder.
bool WritePrecipitationEffect(IDirect3DDevice9* device)
{
    namespace fs = std::filesystem;
    bool fetch4 = false, depthTexture = false;
    ProbeWeatherMapMode(device, fetch4, depthTexture);
    FxCompiledFile cache;
    std::string error;
    if (!MakeCacheEffectFile("precipitation.fx", 0, PrecipitationMacros(fetch4, depthTexture), cache, error))
        return false;
    const std::string source = std::string(EffectScriptsFolder) + "precipitation.fx";
    const std::string compiled = std::string(EffectScriptsFolder) + cache.name;
    if (!WriteFixtureFile(source, {'/', '/', '\n'}) || !WriteFixtureFile(compiled, cache.bytes))
        return false;
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(source, then);
    fs::last_write_time(compiled, then + std::chrono::seconds(60));
    return true;
}

// Pixels of the pale rain over the black background.
size_t RainPixels(const std::vector<uint32_t>& pixels)
{
    size_t count = 0;
    for (uint32_t p : pixels)
        count += (p & 0xFF) > 40 ? 1 : 0;
    return count;
}

} // namespace

TEST_F(OnlineEntry, RainOfTheServersWeatherFallsAndStops)
{
    RenderTestDevice screen(RainSide, RainSide);
    IDirect3DDevice9* device = screen.Device();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(WritePrecipitationEffect(device));
    RenderPack textures("Texture", SamplePrecipitationTextures(), true);
    ASSERT_TRUE(textures.Written());

    std::atomic<bool> ready{false}, rained{false};
    ScriptedServerPeer peer;
    peer.Expect(6)
        .Send(LoginReply(0))
        .Accept(2)
        .WaitUntil([&] { return ready.load(); })
        .Send(Precipitation(1))
        .WaitUntil([&] { return rained.load(); })
        .Send(Precipitation(0));
    Login(peer);
    YorvuEngine& e = Engine();
    ASSERT_NE(e.world, nullptr) << "the login creates the world";
    YorvuWorld& world = *e.world;
    world.environment = new WorldEnvironment(nullptr, 0, 0, 0, 0);
    world.sun = new DXRegistered<YorvuSun>(e.options.latitude, e.options.longitude);
    world.precipitation = new DXRegistered<DXPrecipitation>(&world);
    ASSERT_TRUE(world.precipitation->Create(device, false));
    ASSERT_EQ(world.precipitation->Kind(), PrecipitationNone);

    DXCamera camera;
    camera.eye = YVector3(10.0f, 5.0f, 20.0f);
    camera.lookAt = YVector3(10.0f, 5.0f, 30.0f);
    camera.verticalFov = 1.2f;
    camera.aspect = 1.0f;
    camera.SetMatrices(YVector3(), 724.0f, 0.1f);
    const D3DMATRIX view = *reinterpret_cast<const D3DMATRIX*>(camera.view.m);
    const D3DMATRIX projection = *reinterpret_cast<const D3DMATRIX*>(camera.projection.m);
    RendererOverDevice graphics{device, RainSide, RainSide};
    SectorCullState cull;
    YGameClock clock(0, 0);
    // One frame: the world's update, the frame's precipitation update, the
    // scene's weather map (nothing stands around the camera) and its
    // precipitation step on a black screen.
    auto frame = [&](const char* png) {
        world.Update(1.0f / 30.0f, clock);
        world.precipitation->Update(1.0f / 30.0f, camera.eye, camera);
        DeviceSceneServices services(graphics, &world, &camera, cull, 0);
        device->BeginScene();
        if (world.precipitation->NeedsWeatherMap()) {
            services.BeginOcclusionMap();
            services.EndOcclusionMap();
        }
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        services.RenderPrecipitation();
        device->EndScene();
        std::vector<uint32_t> pixels = screen.ReadBack(png);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        return pixels;
    };

    EXPECT_EQ(RainPixels(frame(nullptr)), 0u) << "no rain before the server's weather";
    ready = true;
    ASSERT_TRUE(WaitFor(
        [&] {
            frame(nullptr);
            return world.precipitation->Kind() == PrecipitationRain;
        },
        10000));
    // The drops wake up a thousandth a frame: after a few seconds there are
    // hundreds, and they move between two frames.
    for (int i = 0; i < 150; ++i)
        frame(nullptr);
    const std::vector<uint32_t> first = frame("rain_online_falling.png");
    const std::vector<uint32_t> second = frame(nullptr);
    EXPECT_GT(RainPixels(first), 10u) << "faint drops at this size, none before or after";
    EXPECT_NE(first, second) << "the rain falls";
    EXPECT_GT(world.precipitation->simulation.rainLive, 500u);

    rained = true;
    ASSERT_TRUE(WaitFor(
        [&] {
            frame(nullptr);
            return world.precipitation->Kind() == PrecipitationNone;
        },
        10000));
    EXPECT_EQ(RainPixels(frame("rain_online_stopped.png")), 0u);
    ASSERT_TRUE(peer.Finish());

    // The precipitation goes before the test's device.
    delete world.precipitation;
    world.precipitation = nullptr;
}
