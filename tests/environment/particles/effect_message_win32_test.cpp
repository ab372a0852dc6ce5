// A particle effect the scripted server starts on the local player with
// message 54 over the real socket: the dispatcher builds it from the sample
// world's camp fire script, the player's model step advances it, the
// scene's particle step draws it on the real device; a second message 54
// with effect 0 takes it away.
#include "core/engine.h"
#include "entities/player.h"
#include "entities/player/player_control.h"
#include "environment/particles/dx_effect.h"
#include "net/dispatch/engine_dispatch.h"
#include "net/engine_dispatch_host.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "net/recording_session_host.h"
#include "render/camera.h"
#include "render/scene/device_scene_services.h"
#include "render/textures/texture_pack.h"
#include "sample_world/sample_world.h"
#include "support/effect_fixture.h"
#include "support/recorders/recording_player_services.h"
#include "support/client/scripted_server_peer.h"
#include "world/world.h"

#include "render/render_device_win32.h"
#include "render/render_packs.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include <atomic>

namespace {

// The local player and both messages use this same id, which is how the effect finds its way to
// that player.
constexpr uint32_t EffectPlayerId = 4242;
constexpr int32_t Side = 200;

// 54: +12 character or object id, +16 1 for a character, +20 the effect.
MessageBytes EffectMessage(uint32_t id, int32_t effect)
{
    // The byte and its three zeros fill +16 to +19, so the effect lands at +20.
    return BuildMessage(54, ByteWriter().U32(id).U8(1).Zeros(3).I32(effect));
}

} // namespace

TEST(EffectMessage, TheServersEffectOnThePlayerIsAdvancedAndDrawn)
{
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    WSADATA data;
    // Winsock has to be started before the first socket call, and WSACleanup at the end balances
    // it.
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &data));
    RenderTestDevice screen(Side, Side);
    IDirect3DDevice9* device = screen.Device();
    ASSERT_NE(device, nullptr);
    for (const char* file : {"Particles.fx", "Effectflame.fx"})
        ASSERT_TRUE(WriteCompiledEffect(file)) << file;
    // Both packs are in place before the socket connects, because the dispatcher reads the script
    // while it handles message 54.
    RenderPack textures("Texture", SampleParticleTextures(), true);
    RenderPack scripts("Scripts", SampleEffectScripts(), true);
    ASSERT_TRUE(textures.Written() && scripts.Written());

    YorvuEngine& engine = Engine();
    YorvuPlayer local{EffectPlayerId};
    local.position.x = 10.0f;
    local.position.z = 10.0f;
    YorvuWorld world;
    world.device = device;
    world.player = &local;
    // The engine is reached by reference and is not owned here, while the world and player are
    // locals. Both pointers are therefore nulled again before the test returns.
    engine.world = &world;
    engine.player = &local;
    EngineDispatchHost host;
    YorvuSocket socket{host};
    world.socket = &socket;

    // Set by the test and polled by the scripted peer's wait, hence atomic.
    std::atomic<bool> drawn{false};
    ScriptedServerPeer peer;
    // The frames between the two messages take their time on a busy host.
    peer.Expect(6).Send(LoginReply(0)).Accept(2).Send(EffectMessage(EffectPlayerId, 1)).WaitUntil([&] {
        // Holds back effect 0 until the fire has been drawn. Without this wait both messages could
        // arrive together, and the effect would be gone before it was checked.
        return drawn.load();
    }).Send(EffectMessage(EffectPlayerId, 0));
    uint8_t ticket[1024] = {};
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(0, socket.ConnectWithTicket("127.0.0.1", static_cast<int32_t>(peer.Port()), ticket, 40));
    // Pumps the socket and drains both queues itself until enough messages were dispatched. The
    // count is a running total, so the second message is awaited with 2 and not 1.
    auto handledCount = [&](size_t count) {
        return WaitFor(
            [&] {
                socket.PumpMessages();
                socket.DrainWorkerQueue(YRouteTarget::QueueB);
                socket.DrainWorkerQueue(YRouteTarget::QueueC);
                return host.Dispatched().size() >= count;
            },
            10000);
    };
    ASSERT_TRUE(handledCount(1));
    DXEffect* fire = dynamic_cast<DXEffect*>(local.attachedEffect.get());
    ASSERT_NE(fire, nullptr) << "built from fx_001.effect";
    EXPECT_STREQ(fire->name.c_str(), "Camp Fire");
    ASSERT_EQ(fire->emitters.size(), 2u);
    // The effect keeps a pointer to the player's coordinates and no copy, so it follows the
    // player, and the player has to outlive it.
    EXPECT_EQ(fire->positionSource, &local.position.x);

    // A second of frames, the world's update and the player's model step
    // each: the sparks rise.
    YGameClock clock(0, 0);
    RecordingPlayerServices playerServices;
    local.links.services = &playerServices;
    DXCamera playerCamera;
    YPlayerControlSettings step;
    step.frameSeconds = 0.1f;
    for (int i = 0; i < 10; ++i) {
        world.Update(step.frameSeconds, clock);
        UpdatePlayerModel(local, playerCamera, step);
    }
    // The cast is unchecked and relies on the second emitter of the sample script being a generic
    // one.
    EXPECT_GT(static_cast<YEmitter&>(*fire->emitters[1]).liveCount, 0);

    // The scene's particle step looking at the fire from 3 units away.
    D3DXMATRIX view, projection, identity;
    const D3DXVECTOR3 eye(10.0f, 1.0f, 7.0f), at(10.0f, 0.5f, 10.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 0.1f, 100.0f);
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetTransform(D3DTS_WORLD, &identity);
    SectorCullState cull;
    RendererOverDevice graphics{device, Side, Side};
    // Clears to opaque black first, so bright pixels can come only from the particles. The pixels
    // are read before Present, since a discarding swap chain does not keep the back buffer
    // afterwards.
    auto frame = [&](const char* png) {
        DeviceSceneServices services(graphics, &world, nullptr, cull, local.position.sector);
        services.player = &local;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        services.DrawParticles();
        device->EndScene();
        std::vector<uint32_t> pixels = screen.ReadBack(png);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        return pixels;
    };
    auto warm = [](const std::vector<uint32_t>& pixels) {
        size_t count = 0;
        // A pixel counts when its red is above 120 and more than 40 above its blue. 0xFF804020 has
        // red 128 and blue 32 and counts; the grey 0xFFC0C0C0 has 192 for both and does not.
        for (uint32_t p : pixels)
            count += (p >> 16 & 0xFF) > 120 && (p >> 16 & 0xFF) > (p & 0xFF) + 40 ? 1 : 0;
        return count;
    };
    EXPECT_GT(warm(frame("effect_message_fire.png")), 200u) << "the fire is drawn";
    // Releases the peer's wait, so this must come after the fire's frame.
    drawn = true;

    ASSERT_TRUE(handledCount(2));
    // From here on the fire pointer must not be used, since the player no longer holds the effect.
    EXPECT_EQ(local.attachedEffect, nullptr) << "effect 0 takes it away";
    // The camera and the black clear are unchanged, so zero warm pixels means that nothing of the
    // fire is left.
    EXPECT_EQ(warm(frame("effect_message_none.png")), 0u);
    EXPECT_TRUE(peer.Finish());

    socket.pair.skipDrain = true;
    socket.DisconnectServer();
    // The world and player go out of scope with this test, and the engine must not keep pointing
    // at them.
    engine.world = nullptr;
    engine.player = nullptr;
    world.player = nullptr;
    WSACleanup();
}
