// The animation requests on a real connection: the scripted server peer
// reads 132, 210 and 211 byte for byte, in the order the world sent them.
#include "entities/models/model_test_files.h"

#include "core/byte_writer.h"
#include "entities/player.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "net/recording_session_host.h"
#include "net/socket.h"
#include "support/client/scripted_server_peer.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <string>

namespace {

// Sets up one character and the local player in a world that sends through a YorvuSocket, with
// Winsock started for the length of each test. A fatal failure in SetUp skips the test body, but
// TearDown still runs.
class AnimationRequestsAtThePeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &data));
        world.animationLibrary.loader = [](CharacterAnimation& animation, const YTextLong&, int32_t key) {
            animation = *TurningClip(key, 4, SmallSkeletonIds(), [](int32_t f, int32_t) { return 0.1f * f; });
            return true;
        };
        local.position.sector = 4321;
        local.actionTargetClass = 364;
        world.player = &local;
        world.socket = &socket;
        character.setUp = 1;
        character.id = 0x01020304;
        character.actionCount = 6;
        character.position.sector = 1234;
        character.SetModel(SmallModel().release());
        // The list gets the address of a fixture member, so TearDown empties it without deleting
        // anything.
        world.characters.push_back(&character);
    }
    void TearDown() override
    {
        world.characters.clear();
        world.player = nullptr;
        world.socket = nullptr;
        // The flag is set before the disconnect that follows it, and the disconnect comes before
        // WSACleanup, because socket calls need Winsock still running.
        socket.pair.skipDrain = true;
        socket.DisconnectServer();
        WSACleanup();
    }

    YorvuWorld world;
    YorvuPlayer local{77};
    YorvuCreature character;
    RecordingSessionHost host;
    // Declared after host, which its constructor takes, so host is built first and destroyed last.
    YorvuSocket socket{host};
    uint8_t ticket[1024] = {};
};

} // namespace

TEST_F(AnimationRequestsAtThePeer, StartedLoopsEndedAndReleasedArriveWhole)
{
    // 132: +12 character, +16 animation, +20 loops, +24 hold, +28 time
    // scale, +32 fade-in, +36 fade-out, +40 action count, +44 the player's
    // target class, +48 start frame 0.
    const MessageBytes started = BuildMessage(132, ByteWriter()
                                                       .U32(0x01020304).I32(3001).I32(2).U8(1).Zeros(3)
                                                       .F32(1.5f).F32(0.25f).F32(0.5f).I32(6).I32(364).I32(0));
    // 210: +12 character, +16 its sector, +20 zero, +21 flag.
    const MessageBytes ended = BuildMessage(210, ByteWriter().U32(0x01020304).I32(1234).U8(0).U8(1).Zeros(2));
    // 211: +12 the player, +16 its sector.
    const MessageBytes released = BuildMessage(211, ByteWriter().U32(77).I32(4321));
    // The stance form: loops 0, fade-in 0.1, no fade-out, the player's count.
    const MessageBytes stance = BuildMessage(132, ByteWriter()
                                                      .U32(77).I32(4001).I32(0).U8(0).Zeros(3)
                                                      .F32(1.0f).F32(0.1f).F32(0.0f).I32(0).I32(364).I32(0));
    // Shared by the four expectations through its address, and declared before the peer so that it
    // outlives it.
    std::string mismatch;
    ScriptedServerPeer peer;
    // The script runs in order: message 6 is answered with the login reply before the four
    // requests are awaited.
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    peer.Expect(132, ScriptedServerPeer::Exactly(started, &mismatch));
    peer.Expect(210, ScriptedServerPeer::Exactly(ended, &mismatch));
    peer.Expect(211, ScriptedServerPeer::Exactly(released, &mismatch));
    peer.Expect(132, ScriptedServerPeer::Exactly(stance, &mismatch));
    // The peer starts first because the client connects to the port it reports.
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(0, socket.ConnectWithTicket("127.0.0.1", peer.Port(), ticket, 40));

    ASSERT_TRUE(world.PlayCharacterAnimationEx(0x01020304, 3001, true, 2, true, 1.5f, 0.25f, 0.5f, 9));
    // Played on the server's order: nothing goes back.
    ASSERT_TRUE(world.ServerCharacterAnimation(0x01020304, 11, -1, 0, 1.0f, 0.1f, 0.1f, 0, 6, 364));
    ASSERT_TRUE(world.StopCharacterLoops(0x01020304, true, 5, 1));
    // With the send flag false the stop stays local; a second 210 would arrive in place of the
    // awaited 211.
    ASSERT_TRUE(world.StopCharacterLoops(0x01020304, false, 5, 1));
    ASSERT_TRUE(world.SendReleaseLoops());
    ASSERT_TRUE(world.PlayStanceAnimation(77, 4001));

    // Finish is evaluated before the message is streamed, so text written to mismatch by then
    // appears in the failure output.
    EXPECT_TRUE(peer.Finish()) << mismatch;
}
