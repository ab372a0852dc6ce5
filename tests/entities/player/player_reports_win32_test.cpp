// The player's reports on a real connection: at 100 frames a second the
// scripted server peer reads the position report every 10 frames and the
// state report every 20, byte for byte; a sector crossing goes out once;
// nothing is sent while a teleport holds the reports; the logout timer's
// quit request arrives whole.
#include "core/byte_writer.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "net/recording_session_host.h"
#include "net/socket.h"
#include "support/client/scripted_server_peer.h"

#include "player_world_fixture.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr float StandX = 256.0f;
constexpr float StandY = 10.0f;
constexpr float StandZ = 256.0f;
constexpr float Yaw = 1.25f;

// 107: +12 player id, +16 sector, +20 x, y, z, +32 zero, +44 yaw, +48 head
// pitch, +52 animation, +54 zero, +64 speed, +68 zero, +72 kind 10.
MessageBytes PositionBytes()
{
    ByteWriter w;
    w.U32(7).U32(static_cast<uint32_t>(kCentreSector)).F32(StandX).F32(StandY).F32(StandZ).Zeros(12);
    w.F32(Yaw).F32(0.0f).U16(1).Zeros(2).Zeros(8).F32(0.0f).Zeros(4).U8(10).Zeros(3);
    return BuildMessage(107, w);
}

// 108: +12 mode, combat, swimming, wading, touched, +17 zero, +20 ground
// surface, +24 sector crossed, +25 zero, +28 four touched ids.
MessageBytes StateBytes(uint8_t crossed)
{
    ByteWriter w;
    w.U8(0).U8(0).U8(0).U8(0).U8(0).Zeros(3).U32(0).U8(crossed).Zeros(3).U32(0).U32(0).U32(0).U32(0);
    return BuildMessage(108, w);
}

// 2: +12 reason 7, +16 text (1024), +1040 flag 1, +1041 zero, +1044 -1.0.
MessageBytes QuitBytes()
{
    ByteWriter w;
    w.U32(7).Text("direct from timer", 1024).U8(1).Zeros(3).F32(-1.0f);
    return BuildMessage(2, w);
}

class ReportsAtThePeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &data));
        w.Flat(StandY);
        w.player.position.y = StandY;
        w.player.position.yaw = Yaw;
        w.player.previousPosition = w.player.position;
        w.player.links.socket = &socket;
        w.player.links.clientState = &host.state;
        host.state.SetEnteredWorld(true);
    }
    void TearDown() override
    {
        socket.pair.skipDrain = true;
        socket.DisconnectServer();
        WSACleanup();
    }

    // One frame of 10 ms, paced in real time.
    void Frame()
    {
        w.Frame(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    PlayerWorld w;
    RecordingSessionHost host;
    YorvuSocket socket{host};
    uint8_t ticket[1024] = {};
};

} // namespace

TEST_F(ReportsAtThePeer, HundredFramesASecondThenTheTeleportHoldAndTheQuit)
{
    std::string mismatch;
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    // Frames 1..100: 107 at every tenth, 108 (before 107) at every
    // twentieth; the crossing marked in frame 30 rides on frame 40's 108.
    for (int32_t frame = 10; frame <= 100; frame += 10) {
        if (frame % 20 == 0)
            peer.Expect(108, ScriptedServerPeer::Exactly(StateBytes(frame == 40 ? 1 : 0), &mismatch));
        peer.Expect(107, ScriptedServerPeer::Exactly(PositionBytes(), &mismatch));
    }
    // The teleport hold sends nothing; the quit is the next message read.
    peer.Expect(2, ScriptedServerPeer::Exactly(QuitBytes(), &mismatch));
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(0, socket.ConnectWithTicket("127.0.0.1", peer.Port(), ticket, 40));

    for (int32_t frame = 1; frame <= 100; ++frame) {
        if (frame == 30)
            w.player.sectorCrossed = 1;
        Frame();
    }
    host.state.teleportHold = true;
    for (int32_t frame = 0; frame < 30; ++frame)
        Frame();
    w.player.logoutTimer = 0.05f;
    for (int32_t frame = 0; frame < 10; ++frame)
        Frame();

    EXPECT_TRUE(peer.Finish()) << mismatch;
    EXPECT_EQ(1, w.services.Count("quit"));
    EXPECT_EQ(YClientState::ConnectionQuitSent, host.state.GetConnectionState());
    EXPECT_EQ(0, w.player.sectorCrossed);
    // Ten position and five state reports came, nothing more.
    size_t reports = 0;
    for (const PeerMessage& m : peer.Received())
        reports += m.Id() == 107 || m.Id() == 108 ? 1 : 0;
    EXPECT_EQ(15u, reports);
}
