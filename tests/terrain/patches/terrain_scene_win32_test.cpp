// The terrain on the real device through the scene render: a 3 x 3 world of
// flat sectors built by the sector loader's step, drawn with our TerrainNew
// variants, its ground found in the pixels; a surface edit the scripted
// server sends over the real socket, dispatched to the world's terrain
// handler with the hooks the engine binds, changes the drawn ground in the
// next frame; edits that find the device lock taken are drawn by the first
// frame that has it. The PNGs go under the test's folder.
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"

#include "core/engine.h"
#include "entities/player.h"
#include "render/camera.h"
#include "render/textures/texture_pack.h"
#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_sector.h"
#include "world/sectors/sector.h"
#include "world/terrain/terrain_editing.h"
#include "world/world.h"
#include "world/world_services.h"

#include "net/dispatch/engine_dispatch.h"
#include "net/engine_dispatch_host.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "net/recording_session_host.h"
#include "support/client/scripted_server_peer.h"

#include "render/render_device_win32.h"
#include "support/client/capturing_scene_services_win32.h"
#include "support/device_lock_holder.h"
#include "support/effect_fixture.h"
#include "support/client/pixel_checks.h"
#include "support/client/scene_frame_test_win32.h"

#include <gtest/gtest.h>

#include <d3dx9.h>
#include <winsock2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int32_t Side = 128;
constexpr int32_t Centre = 5 * 80 + 5;

// The device services keeping the size of the frame's terrain list before
// it is freed.
struct TerrainServices : CapturingSceneServices {
    TerrainServices(DXRenderer& graphics, YorvuWorld& world, DXCamera& camera, SectorCullState& cull)
        : CapturingSceneServices(graphics, &world, &camera, cull, Centre)
    {
        terrainDistance = 700;
    }
    bool Present() override
    {
        records = terrainList.records.size();
        return CapturingSceneServices::Present();
    }
    void FreeFrameLists() override
    {
        records = terrainList.records.size();
        DeviceSceneServices::FreeFrameLists();
    }
    size_t records = 0;
};

bool Green(uint32_t pixel)
{
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return g > 100 && r < 60 && b < 60;
}

bool Red(uint32_t pixel)
{
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r > 100 && g < 60 && b < 60;
}

struct TerrainSceneTest : SceneFrameTest<Side> {
    void SetUp() override
    {
        device = screen.Device();
        ASSERT_NE(device, nullptr);
        for (int32_t i = 0; i < TerrainEffectVariantCount; ++i)
            ASSERT_TRUE(WriteCompiledEffect("TerrainNew.fx", {{"TERRAIN_SURFACE_COUNT", std::to_string(i / 2 + 1)},
                                                              {"TERRAIN_USE_DETAIL_TEXTURE", i % 2 == 0 ? "true" : "false"}}));
        ASSERT_TRUE(geometry.Create(device));
        SharedTerrainGeometry() = &geometry;

        world.device = device;
        player = std::make_unique<YorvuPlayer>(1u);
        player->position.Set(Centre, YVector3(256.0f, 10.0f, 256.0f));
        world.player = player.get();
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            auto* sector = new YorvuSector(512);
            sector->sectorIndex = Centre + (k % 3 - 1) + (k / 3 - 1) * 80;
            sector->gridSlot = k;
            sector->surfaces.assign(sector->surfaces.size(), 1);
            world.sectors[k] = sector;
        }
        for (YorvuSector* sector : world.sectors)
            world.BuildSectorTerrain(*sector);

        for (int32_t& index : world.surfaceTextures)
            index = -1;
        world.surfaceTextures[1] = AppendSolidTexturePack(device, world.textures, "grass", D3DCOLOR_XRGB(0, 200, 0));
        world.surfaceTextures[2] = AppendSolidTexturePack(device, world.textures, "clay", D3DCOLOR_XRGB(200, 0, 0));
        ASSERT_EQ(world.surfaceTextures[2], 1);

        camera.eye = YVector3(256.0f, 120.0f, 120.0f);
        camera.lookAt = YVector3(256.0f, 0.0f, 300.0f);
        settings.terrainDistance = 700;
    }
    void TearDown() override
    {
        for (DXTexturePack* pack : world.textures)
            delete pack;
        world.textures.clear();
        world.player = nullptr;
        SharedTerrainGeometry() = nullptr;
    }

    std::vector<uint32_t> Frame(const char* png, size_t& records)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        TerrainServices services(graphics, world, camera, cull);
        services.png = png;
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, services, result));
        records = services.records;
        return services.pixels;
    }
    // The pixel where a point of the ground (height 0) lands.
    uint32_t Ground(const std::vector<uint32_t>& pixels, float x, float z) const
    {
        return At(pixels, YVector3(x, 0.0f, z));
    }

    DXTerrain geometry;
    YorvuWorld world;
    std::unique_ptr<YorvuPlayer> player;
};

} // namespace

TEST_F(TerrainSceneTest, TheNineSectorsGroundIsDrawnAndTheServersSurfaceEditShowsInTheNextFrame)
{
    ASSERT_EQ(geometry.effects.size(), 18u);
    for (DXShaderEffect* effect : geometry.effects)
        ASSERT_NE(effect, nullptr);
    size_t records = 0;
    const std::vector<uint32_t> before = Frame("terrain_scene.png", records);
    ASSERT_FALSE(before.empty());
    EXPECT_GT(records, 0u);
    for (const auto& [x, z] : {std::make_pair(256.0f, 300.0f), std::make_pair(200.0f, 260.0f),
                               std::make_pair(300.0f, 420.0f), std::make_pair(256.0f, 540.0f)})
        EXPECT_TRUE(Green(Ground(before, x, z))) << x << "," << z << ": " << PixelRgb(Ground(before, x, z));

    // The server turns a 40 x 40 square in front of the camera to clay,
    // over the real socket to the engine's dispatcher.
    std::vector<uint32_t> triples;
    for (uint32_t x = 236; x < 276; ++x)
        for (uint32_t z = 280; z < 320; ++z)
            triples.insert(triples.end(), {x, z, 2u});
    const std::vector<uint8_t> edit =
        BuildTerrainChangeMessage(MsgTerrainSurfaces, Centre, triples.data(), triples.size() / 3, 0);
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &data));
    YorvuEngine& engine = Engine();
    ConnectWorldServices(engine, world);
    engine.world = &world;
    engine.player = player.get();
    EngineDispatchHost host;
    {
        YorvuSocket socket{host};
        ScriptedServerPeer peer;
        peer.Expect(6).Send(LoginReply(0)).Accept(2).Send(edit);
        uint8_t ticket[1024] = {};
        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(0, socket.ConnectWithTicket("127.0.0.1", static_cast<int32_t>(peer.Port()), ticket, 40));
        const bool dispatched = WaitFor(
            [&] {
                socket.PumpMessages();
                socket.DrainWorkerQueue(YRouteTarget::QueueB);
                socket.DrainWorkerQueue(YRouteTarget::QueueC);
                const std::vector<uint16_t> ids = host.Dispatched();
                return std::find(ids.begin(), ids.end(), MsgTerrainSurfaces) != ids.end();
            },
            10000);
        EXPECT_TRUE(dispatched) << "message 42 through the engine's dispatcher";
        EXPECT_TRUE(peer.Finish());
        socket.pair.skipDrain = true;
        socket.DisconnectServer();
    }
    engine.world = nullptr;
    engine.player = nullptr;
    WSACleanup();
    EXPECT_EQ(world.sectors[4]->terrain->QueuedRequestCount(), 1u);

    const std::vector<uint32_t> after = Frame("terrain_scene_edited.png", records);
    EXPECT_EQ(world.sectors[4]->terrain->QueuedRequestCount(), 0u) << "drained by the frame";
    EXPECT_TRUE(Red(Ground(after, 256.0f, 300.0f))) << PixelRgb(Ground(after, 256.0f, 300.0f));
    EXPECT_TRUE(Green(Ground(after, 256.0f, 420.0f))) << PixelRgb(Ground(after, 256.0f, 420.0f));
}

// While another thread keeps the device lock past the bound (as the main
// thread does through a device loss), the frame's drain keeps the server's
// height and surface edits and the ground stays as it was; the first frame
// after the lock is free draws them: a raised square of clay.
TEST_F(TerrainSceneTest, EditsThatFindTheDeviceLockTakenAreDrawnByALaterFrame)
{
    ConnectWorldServices(Engine(), world);
    const float level = 40.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &level, sizeof bits);
    std::vector<uint32_t> heights, surfaces;
    for (uint32_t x = 236; x < 276; ++x)
        for (uint32_t z = 280; z < 320; ++z) {
            heights.insert(heights.end(), {x, z, bits});
            surfaces.insert(surfaces.end(), {x, z, 2u});
        }
    const std::vector<uint8_t> raise =
        BuildTerrainChangeMessage(MsgTerrainHeights, Centre, heights.data(), heights.size() / 3, 0);
    const std::vector<uint8_t> clay =
        BuildTerrainChangeMessage(MsgTerrainSurfaces, Centre, surfaces.data(), surfaces.size() / 3, 0);
    const YVector3 top(256.0f, level, 300.0f);
    DXTerrainSector& edited = *world.sectors[4]->terrain;
    size_t records = 0;
    {
        DeviceLockHolder holder;
        ASSERT_TRUE(world.HandleTerrainEditMessage(raise.data(), raise.size()));
        ASSERT_TRUE(world.HandleTerrainEditMessage(clay.data(), clay.size()));
        ASSERT_EQ(edited.QueuedRequestCount(), 2u);
        for (const char* png : {"terrain_scene_lock_held.png", "terrain_scene_lock_held_2.png"}) {
            const std::vector<uint32_t> held = Frame(png, records);
            ASSERT_FALSE(held.empty());
            EXPECT_EQ(edited.QueuedRequestCount(), 2u) << "kept for a later frame";
            EXPECT_TRUE(Green(At(held, top))) << PixelRgb(At(held, top));
            EXPECT_TRUE(Green(Ground(held, 256.0f, 300.0f))) << PixelRgb(Ground(held, 256.0f, 300.0f));
        }
    }
    const std::vector<uint32_t> after = Frame("terrain_scene_lock_free.png", records);
    EXPECT_EQ(edited.QueuedRequestCount(), 0u);
    EXPECT_TRUE(Red(At(after, top))) << "the raised clay square: " << PixelRgb(At(after, top));
    EXPECT_TRUE(Green(Ground(after, 256.0f, 420.0f))) << PixelRgb(Ground(after, 256.0f, 420.0f));
}
