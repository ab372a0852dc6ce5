// The online world entry against the scripted server peer, shared by the
// tests that enter a world online: the enter-world message, the player's
// requests, the server's side of a login up to the loader's request for the
// sector contents, and a fixture with the process's engine set up for a
// login to the peer. Windows only.
#pragma once

#include "core/byte_writer.h"
#include "core/engine.h"
#include "core/error_reporter.h"
#include "entities/player.h"
#include "entities/player/player_reports.h"
#include "net/message_frame.h"
#include "net/online_engine_win32.h"
#include "net/socket.h"
#include "platform/steam_api.h"
#include "support/recorders/report_capture.h"
#include "support/client/scripted_server_peer.h"
#include "world/entry_engine_scope.h"
#include "world/world_test_support.h"
#include "world/zones/zone_test_files.h"

#include "net/net_test_messages.h"

#include <gtest/gtest.h>

#include <winsock2.h>

constexpr uint32_t PlayerId = 4711;
constexpr int32_t PlayerSector = 3281;

// 29: +12 player id, +16 position, +44 unused, +48/+52 the real time.
inline MessageBytes EnterWorld(uint32_t playerId, int32_t sector, float x, float y, float z)
{
    ByteWriter w;
    w.U32(playerId).I32(sector).F32(x).F32(y).F32(z).F32(0.0f).F32(0.0f).F32(0.0f);
    w.U32(0).U32(1700000000u).U32(0);
    return BuildMessage(29, w);
}

// A 16-byte request of the player: +12 the player's id.
inline ScriptedServerPeer::Predicate FromPlayer(uint16_t id)
{
    return [id](const MessageBytes& m) { return m == BuildMessage(id, ByteWriter().U32(PlayerId)); };
}

// The server's side of a login and of the enter-world message, up to the
// loader's request for the sector contents. The player's position reports
// come when the frames say, between the messages the script waits for.
inline ScriptedServerPeer& EnteringScript(ScriptedServerPeer& peer)
{
    return peer.Ignore(PositionReportId)
        .Timeout(HangGuardMs)
        .Expect(6)
        .Send(LoginReply(0))
        .Accept(2)
        .Expect(18)
        .Send(EnterWorld(PlayerId, PlayerSector, 10.0f, 3.0f, 20.0f))
        .Expect(34, FromPlayer(34));
}

class OnlineEntry : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartSuiteWinSock(); }
    static void TearDownTestSuite() { StopSuiteSteamAndWinSock(); }

    void SetUp() override
    {
        ASSERT_TRUE(EnsureZoneArchive());
        ASSERT_TRUE(PrepareOnlineEngine());
    }

    void TearDown() override { CloseTestConnection(); }

    // The login up to the character screen, then the script of the test.
    static void Login(ScriptedServerPeer& peer)
    {
        ASSERT_TRUE(peer.Start());
        Engine().serverPort = peer.Port();
        ASSERT_TRUE(Engine().Play());
        SteamAPI_RunCallbacks();
    }

    // The frame's part of an entry: waits for the loading flag, then runs
    // the engine's frames until the entry has finished.
    static bool EnterThroughFrames()
    {
        if (!WaitFor([] { return Engine().clientState.IsLoading(); }, HangGuardMs))
            return false;
        return RunFramesWhileLoading();
    }

    EntryEngineScope engineScope;
    ReportCapture reports;
};

