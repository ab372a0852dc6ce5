// The process's engine with an interface of test windows (no device) and
// the system's key names, logged in to the scripted server peer when a test
// asks. Windows only.
#pragma once

#include "core/engine.h"

#include "core/alert_list.h"
#include "core/error_reporter.h"
#include "entities/player.h"
#include "net/message_frame.h"
#include "render/font/font_test_support.h"
#include "render/renderer.h"
#include "support/client/scripted_server_peer.h"
#include "ui/input/chat_line.h"
#include "ui/input/key_name_table.h"
#include "ui/interface_test_support.h"
#include "ui/text/text_input.h"
#include "ui/windows/panel.h"

#include "net/net_test_messages.h"
#include "net/online_engine_win32.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <initializer_list>

class EngineInterfaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ErrorReporter().errorBoxes = false;
        StartSuiteWinSock();
    }
    static void TearDownTestSuite() { StopSuiteSteamAndWinSock(); }

    void SetUp() override
    {
        YorvuEngine& e = Engine();
        ASSERT_TRUE(PrepareOnlineEngine());
        if (e.alertList == nullptr)
            e.alertList = new AlertList(1024, 768);
        if (e.player == nullptr)
            e.player = new YorvuPlayer(0);
        e.keyNames.Build(SystemKeyboardLayout());
        renderer.ui = &t.ui;
        e.renderer = &renderer;
    }
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        CloseTestConnection();
        e.clientState.SetEnteredWorld(false);
        e.chatLine = nullptr;
        e.renderer = nullptr;
        renderer.ui = nullptr;
        for (uint8_t& flag : e.keyStates)
            flag = 0;
    }

    // An open window with one-line inputs of the given ids.
    void AddWindow(int32_t id, std::initializer_list<int32_t> inputIds)
    {
        const DXRect rect = MakeRect(10.0f, 10.0f, 110.0f, 210.0f);
        const int32_t w = t.ui.AddPanel("Test", "panel_test", rect, rect, rect, id, false, 0, nullptr, false, true);
        t.ui.panels[static_cast<size_t>(w)]->open = 1;
        for (int32_t inputId : inputIds) {
            auto* input = new DXTextInput();
            input->Init(&font, 20.0f, 20.0f, 0.0f, 150.0f, 1024, 1, TextClassAny, true, false, false, true, inputId,
                        false);
            t.ui.AddTextInput(w, input);
        }
    }
    // An open chat console (window 4) holding the chat line as the
    // console's builder makes it, made the engine's chat line.
    DXTextInput& AddChatConsole()
    {
        const DXRect rect = MakeRect(10.0f, 10.0f, 110.0f, 610.0f);
        const int32_t w = t.ui.AddPanel("Console", "panel_test", rect, rect, rect, 4, false, 0, nullptr, false,
                                        true);
        t.ui.panels[static_cast<size_t>(w)]->open = 1;
        auto* line = new DXTextInput();
        InitChatLine(*line, &font, 20.0f, 80.0f, 580.0f);
        t.ui.AddTextInput(w, line);
        Engine().chatLine = line;
        return *line;
    }
    // An accepted login to the peer (without the login windows the
    // character screen is not entered); the peer's script goes on with the
    // test's steps.
    static ScriptedServerPeer& Accepted(ScriptedServerPeer& peer)
    {
        return peer.Expect(6).Send(LoginReply(0)).Accept(2);
    }
    static void Login(ScriptedServerPeer& peer)
    {
        ASSERT_TRUE(peer.Start());
        Engine().serverPort = peer.Port();
        ASSERT_TRUE(Engine().Play());
        SteamAPI_RunCallbacks();
        ASSERT_TRUE(Engine().clientState.IsLoggedIn());
    }

    TestInterface t;
    TestFont font;
    DXRenderer renderer;
};
