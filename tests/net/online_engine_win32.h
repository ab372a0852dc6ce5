// The process's engine made ready to log in to the scripted server peer on
// this machine, and put back after a test; WinSock and the Steam layer for a
// test suite. Windows only.
#pragma once

#include "core/engine.h"
#include "core/text.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "platform/steam_api.h"

#include <winsock2.h>

// A suite's start: WinSock.
inline void StartSuiteWinSock()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
}

// A suite's end: the Steam layer shut down and unconfigured, WinSock cleaned
// up.
inline void StopSuiteSteamAndWinSock()
{
    SteamAPI_Shutdown();
    SteamLayerConfigure(nullptr);
    WSACleanup();
}

// The test scramble key, a Steam layer whose ticket request succeeds, online
// play with a 30-second keep-alive wait at 127.0.0.1 with the test salt, no
// connection. False when the key or the Steam layer cannot be set.
inline bool PrepareOnlineEngine()
{
    if (!SetScrambleKey(TestScrambleKey))
        return false;
    SteamAPI_Shutdown();
    if (!SteamLayerConfigure("ticket=00112233\nticket_result=ok\n") || !SteamAPI_Init())
        return false;
    YorvuEngine& e = Engine();
    e.options.offlineMode = false;
    e.options.gmMode = false;
    e.keepAliveWaitMs = 30000;
    TextCopy(e.serverAddress, "127.0.0.1");
    TextCopy(e.passwordSalt, "t3st-salt-12");
    e.clientState.SetConnectionState(0);
    return true;
}

// Closes the connection a test left open; no connection after.
inline void CloseTestConnection()
{
    YorvuEngine& e = Engine();
    if (e.socket != nullptr) {
        e.clientState.SetConnectionState(YClientState::ConnectionLost);
        e.CloseConnections(false);
    }
    e.clientState.SetConnectionState(0);
}
