// The loaded world (loaded_world_fixture.h) drawn by the scene render with
// the client's device services on a real device, our "Textured.fx" on the
// objects: each frame feeds the snapshots, updates the world and renders
// and presents the scene. Reports the frame time; the last frame's pixels
// show the objects and are saved for a person.
#include "world/loaded_world_fixture.h"

#include "core/engine.h"
#include "core/time/game_clock.h"
#include "render/camera.h"
#include "render/render_device_win32.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"
#include "support/bench.h"
#include "support/effect_fixture.h"
#include "support/process_memory.h"

#include <d3d9.h>

#include <string>
#include <vector>

namespace {

IDirect3DDevice9* g_device = nullptr;

// The back buffer read before it is presented, when asked.
struct ReadingServices : DeviceSceneServices {
    using DeviceSceneServices::DeviceSceneServices;
    bool Present() override
    {
        if (read) {
            pixels = ReadBackBuffer(g_device, "../../loaded_world.png");
            read = false;
        }
        return DeviceSceneServices::Present();
    }
    bool read = false;
    std::vector<uint32_t> pixels;
};

int32_t SolidTextures(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list, const char* name, const char*,
                      const char*, int32_t, int32_t)
{
    return AppendSolidTexturePack(device, list, name, D3DCOLOR_XRGB(200, 120, 40));
}

} // namespace

using LoadedWorldDrawBenchmark = LoadedWorld;

TEST_F(LoadedWorldDrawBenchmark, FramesOnTheDevice)
{
    g_device = MeshTestDevice();
    ASSERT_NE(g_device, nullptr);
    ASSERT_TRUE(WriteCompiledEffect("Textured.fx"));
    const int32_t objects = BenchSize(900, 20000);
    const int32_t characters = BenchSize(10, 200);
    const int32_t frames = BenchSize(3, 100);
    world.meshLists.device.textureLookup = SolidTextures;
    PlaceObjects(objects);
    ASSERT_TRUE(SpawnCharacters(characters));

    RendererOverDevice graphics{g_device, 64, 64};
    DXCamera camera;
    camera.eye = YVector3(256.0f, 12.0f, 256.0f);
    camera.lookAt = YVector3(300.0f, 10.0f, 400.0f);
    camera.verticalFov = 0.8f;
    camera.aspect = 1.0f;
    Engine().world = &world;
    SectorCullState cull;
    SceneSettings settings;
    settings.terrainDistance = 1024;
    SceneFrameState state;
    state.worldReady = true;
    state.hasSceneDepth = false;
    state.interfaceExists = false;
    SceneFrameResult result;
    YGameClock clock(YGameClock::Epoch, 0);
    ReadingServices services(graphics, &world, &camera, cull, Centre);
    BenchTimer timer;
    for (int32_t f = 0; f < frames; ++f) {
        ASSERT_TRUE(SendSnapshots(f, characters));
        now += 20;
        world.Update(FrameSeconds, clock);
        g_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        services.read = f == frames - 1;
        ASSERT_TRUE(RenderSceneFrame(settings, state, services, result));
    }
    const double seconds = timer.Seconds();
    Engine().world = nullptr;

    // Objects in view cover part of the cleared (black) target.
    ASSERT_FALSE(services.pixels.empty());
    size_t drawn = 0;
    for (uint32_t pixel : services.pixels)
        drawn += (pixel & 0xFFFFFFu) != 0 ? 1 : 0;
    EXPECT_GT(drawn, services.pixels.size() / 20) << "of " << services.pixels.size();
    for (DXTexturePack* pack : world.textures)
        delete pack;
    world.textures.clear();

    const std::string size = std::to_string(objects) + " objects, " + std::to_string(characters) + " characters";
    BenchFigure("loaded frame on the device", size, 1000.0 * seconds / frames, "ms");
    ProcessMemory memory;
    ASSERT_TRUE(SampleProcessMemory(memory));
    BenchFigure("loaded frame on the device: working set", size, static_cast<double>(memory.workingSet) / 1048576.0,
                "MiB");
    BenchFigure("loaded frame on the device: private bytes", size,
                static_cast<double>(memory.privateBytes) / 1048576.0, "MiB", "<= 1024");
}
