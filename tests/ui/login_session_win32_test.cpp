// The client in this process with the sample world and a protocol.cfg naming
// two game servers on loopback addresses, driven by the system's mouse and
// keyboard in its window against scripted server peers listening there: each
// play button reaches its own server; a logout and a lost connection, both
// from the world, end at a login window that logs in again; the account-link
// window's buttons. The pictures of the login window after each return are
// kept as PNG files under build/.
#include "sample_world/sample_world.h"

#include "actions/login_actions.h"
#include "core/byte_writer.h"
#include "core/engine.h"
#include "entities/player.h"
#include "entities/player/player_reports.h"
#include "net/net_test_messages.h"
#include "net/online_engine_win32.h"
#include "net/session_messages.h"
#include "render/renderer.h"
#include "render/scene/scene_render.h"
#include "support/capturing_scene_services_win32.h"
#include "support/pixel_checks.h"
#include "support/sample_world_client.h"
#include "support/scripted_server_peer.h"
#include "ui/input/dx_input.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"
#include "world/world.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* PeaceAddress = "127.0.0.2";
constexpr const char* WarAddress = "127.0.0.3";
constexpr const char* WebHost = "www.example.com";

// The tests' protocol settings with the two servers of the login window and
// the web host; the third server keeps the built-in address.
const std::string ProtocolSettings = std::string("scramble_key=") + TestScrambleKey +
                                     "\npassword_salt=t3st-salt-12\nticket_user_data=0a0b0c0d\n"
                                     "server_address_1=" + PeaceAddress + "\nserver_address_2=" + WarAddress +
                                     "\nweb_host=" + WebHost + "\n";

constexpr uint32_t OnlinePlayerId = 4711;

// 29: +12 player id, +16 position, +44 unused, +48/+52 the real time; at
// the sample start, on its ground.
MessageBytes EnterWorld()
{
    const float ground = SampleGroundTenths(52 * 512 + static_cast<int32_t>(SampleStartX),
                                            5 * 512 + static_cast<int32_t>(SampleStartZ)) / 10.0f;
    ByteWriter w;
    w.U32(OnlinePlayerId).I32(SampleStartSector).F32(SampleStartX).F32(ground).F32(SampleStartZ);
    w.F32(0.0f).F32(0.0f).F32(0.0f).U32(0).U32(1700000000u).U32(0);
    return BuildMessage(29, w);
}

// The server's side of an accepted login on the given pair of connections,
// and of the world entry up to the entities' end.
ScriptedServerPeer& LoginAndEnter(ScriptedServerPeer& peer, int first)
{
    return peer.Expect(6, {}, first)
        .Send(LoginReply(0), first)
        .Accept(first + 1)
        .Expect(18, {}, first)
        .Send(EnterWorld(), first)
        .Expect(34, {}, first)
        .Send(BuildMessage(31), first)
        .Expect(30, {}, first);
}

ScriptedServerPeer& Patient(ScriptedServerPeer& peer)
{
    // The world's loading may take a while on a busy machine; the client's
    // keep-alives, position and state reports come when its frames say.
    return peer.Timeout(60000).Ignore(1).Ignore(PositionReportId).Ignore(StateReportId);
}

uint32_t Rgb(uint32_t argb) { return argb & 0x00FFFFFFu; }

class LoginSession : public SampleWorldClientTest {
protected:
    static void SetUpTestSuite()
    {
        SampleSet set;
        StartClient("login_session_run", set, ProtocolSettings.c_str());
        if (!started)
            return;
        StartSuiteWinSock();
        SteamAPI_Shutdown();
        steamReady = SteamLayerConfigure("ticket=00112233\nticket_result=ok\n") && SteamAPI_Init();
        Engine().keepAliveWaitMs = 30000;
        Engine().openWebPage = [](const char* address) {
            openedPages.push_back(address);
            return true;
        };
    }
    static void TearDownTestSuite()
    {
        if (started)
            CloseTestConnection();
        StopClient();
        if (started)
            StopSuiteSteamAndWinSock();
    }
    void SetUp() override
    {
        SampleWorldClientTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(steamReady);
        openedPages.clear();
        Engine().alertList->ClearAlerts();
        ASSERT_EQ(Ui().FindPanel(1)->open, 1) << "each test starts at the login window";
    }

    static DXInterface& Ui() { return *Engine().renderer->ui; }
    static HWND Window() { return static_cast<HWND>(Engine().renderer->window.handle); }

    // The window's messages, then one frame of the engine, the window made
    // the foreground one first: the system's input goes there.
    static void RunFrame()
    {
        if (GetForegroundWindow() != Window())
            SetForegroundWindow(Window());
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (!Engine().windowActive)
            SendMessageA(Window(), WM_ACTIVATE, WA_ACTIVE, 0);
        Engine().Frame();
    }

    // Frames until the condition holds; false after timeoutMs.
    static bool FramesUntil(const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    static void SendMouse(DWORD flags)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    }

    // The system's cursor put on the client pixel, the left button pressed
    // and released there, each seen by the frames before the next step.
    static void Click(float x, float y)
    {
        POINT at = {static_cast<LONG>(x), static_cast<LONG>(y)};
        ClientToScreen(Window(), &at);
        SetCursorPos(at.x, at.y);
        const MouseState& mouse = Engine().input->mouse;
        const int32_t cx = static_cast<int32_t>(x), cy = static_cast<int32_t>(y);
        ASSERT_TRUE(FramesUntil([&] { return mouse.x == cx && mouse.y == cy && mouse.left == MouseUp; }, 3000))
            << "the cursor at " << cx << ", " << cy << " is read as " << mouse.x << ", " << mouse.y;
        // A frame with the button up over the piece: it shows hovered, which
        // a press needs.
        RunFrame();
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(FramesUntil([&] { return mouse.left == MouseHeld; }, 3000)) << "the press";
        SendMouse(MOUSEEVENTF_LEFTUP);
        // The release may start a login, whose wait holds the frame.
        ASSERT_TRUE(FramesUntil([&] { return mouse.left != MouseHeld; }, 3000)) << "the release";
    }

    static void ClickCentre(const DXRect& rect) { Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }

    // A button of a window by its caption, pressed.
    static void Press(int32_t windowId, const char* caption)
    {
        const DXPanel* window = Ui().FindPanel(windowId);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->open, 1) << "window " << windowId << " for " << caption;
        for (const DXButton* button : window->buttons) {
            if (std::string(button->mainText.text.c_str()) == caption) {
                ClickCentre(button->hitRect);
                return;
            }
        }
        FAIL() << "no button " << caption << " in window " << windowId;
    }

    // Keys typed on the system's keyboard into the focused window.
    static void Type(const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c) {
            const WORD vk = static_cast<WORD>(VkKeyScanA(*c) & 0xFF);
            INPUT keys[2] = {};
            keys[0].type = keys[1].type = INPUT_KEYBOARD;
            keys[0].ki.wVk = keys[1].ki.wVk = vk;
            keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(2, keys, sizeof keys[0]);
            RunFrame();
            RunFrame();
        }
    }

    static std::vector<std::string> Alerts()
    {
        AlertLine lines[AlertList::LineCount];
        const int32_t live = Engine().alertList->Snapshot(lines);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < live; ++i)
            texts.push_back(lines[i].text);
        return texts;
    }

    // The press of a play button and the Steam ticket's delivery, which the
    // frame's scene render runs: the login runs to its reply.
    static void Play(const char* caption, const char* address)
    {
        Press(1, caption);
        EXPECT_STREQ(Engine().serverAddress, address) << caption;
        RunFrame();
    }

    // Frames until the world entry the server began has finished.
    static void EnterTheWorld(ScriptedServerPeer& peer)
    {
        YorvuEngine& e = Engine();
        ASSERT_TRUE(FramesUntil([&] { return e.clientState.IsWorldReady(); }, 90000)) << peer.Finish(100).message();
        ASSERT_NE(e.world, nullptr);
        // The world's windows are open.
        for (int32_t id : {4, 6, 29, 120, 123, 125, 126, 127, 128, 130})
            EXPECT_EQ(Ui().FindPanel(id)->open, 1) << "window " << id << " in the world";
        EXPECT_EQ(Ui().FindPanel(1)->open, 0);
        for (int i = 0; i < 5; ++i)
            RunFrame();
    }

    // Back at a login window ready for the next login: nothing of the
    // session or the world is left, only the login window is open, over the
    // login background; its picture is kept.
    static void ExpectBackAtTheLoginWindow(const char* png)
    {
        YorvuEngine& e = Engine();
        ASSERT_TRUE(FramesUntil(
            [&] {
                return e.socket == nullptr && e.clientState.GetConnectionState() == 0 &&
                       e.clientState.GetScreenMode() == 3;
            },
            15000));
        EXPECT_EQ(e.socket, nullptr);
        EXPECT_EQ(e.world, nullptr);
        EXPECT_EQ(e.clientState.GetConnectionState(), 0);
        EXPECT_FALSE(e.clientState.IsWorldReady());
        EXPECT_FALSE(e.clientState.characterScreen);
        EXPECT_EQ(e.selectedSlot, -1);
        ASSERT_NE(e.player, nullptr);
        EXPECT_EQ(e.player->id, 0u);
        for (const DXPanel* window : Ui().panels)
            EXPECT_EQ(window->open, window->id == 1 ? 1 : 0) << "window " << window->id;
        EXPECT_EQ(Ui().FindPanel(1)->active, 1);
        for (size_t i = 0; i < Ui().backgrounds.size(); ++i)
            EXPECT_EQ(Ui().backgrounds[i]->visible, i == 0 ? 1 : 0) << "background " << i;
        for (DXTextList* list : e.consoleLists) {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->rowCount, 0) << "the console is emptied";
        }
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_STREQ(e.loginInputs[i]->text.c_str(), "");
            EXPECT_EQ(e.loginInputs[i]->focused, 0);
        }
        // The cursor off the buttons, so that none shows hovered.
        POINT corner = {8, 8};
        ClientToScreen(Window(), &corner);
        SetCursorPos(corner.x, corner.y);
        ASSERT_TRUE(FramesUntil([&] { return e.input->mouse.x == 8 && e.input->mouse.y == 8; }, 3000));
        RunFrame();
        CheckLoginScreenPixels(png);
    }

    // The scene render's frame as the engine draws it at the login window,
    // read back before it is presented.
    static void CheckLoginScreenPixels(const char* png)
    {
        YorvuEngine& e = Engine();
        CapturingSceneServices shot(*e.renderer, nullptr, e.camera, e.sceneCull, 0);
        shot.png = std::string("../../") + png;
        shot.alerts = e.alertList;
        shot.frameMilliseconds = 16;
        SceneSettings settings;
        SceneFrameState state;
        state.worldReady = false;
        state.hasWorld = false;
        state.screenMode = e.clientState.GetScreenMode();
        SceneFrameResult result;
        ASSERT_TRUE(RenderSceneFrame(settings, state, shot, result));
        ASSERT_EQ(shot.width, 1280);
        ASSERT_EQ(shot.height, 1024);
        const float w2 = 640.0f, h = 1024.0f;
        auto colourAt = [&](float x, float y, uint32_t argb, const char* what) {
            const uint32_t pixel = shot.At(static_cast<int32_t>(x), static_cast<int32_t>(y));
            EXPECT_TRUE(PixelNear(pixel, Rgb(argb), 24)) << what << " at " << x << "," << y << ": " << PixelRgb(pixel);
        };
        colourAt(20, 20, SampleLoginBackground, "the login background, top left");
        colourAt(1260, 600, SampleLoginBackground, "the login background, right");
        colourAt(w2 - 124, h - 250, SampleLoginPanelColour, "the login art");
        colourAt(w2 - 59, h - 216, SampleButtonColour, "Play Peace (PvE)");
        colourAt(w2 - 59, h - 166, SampleButtonColour, "Play War (PvP)");
        int32_t linkPixels = 0;
        for (uint32_t pixel : shot.pixels)
            linkPixels += PixelNear(pixel, Rgb(SampleLinkPanelColour), 8) ? 1 : 0;
        EXPECT_EQ(linkPixels, 0) << "the account-link window is closed";
    }

    static inline bool steamReady = false;
    static inline std::vector<std::string> openedPages;
};

} // namespace

TEST_F(LoginSession, EachPlayButtonReachesItsServerAndLogoutAndALostConnectionReturnToAWorkingLoginWindow)
{
    YorvuEngine& e = Engine();
    EXPECT_STREQ(e.options.serverAddress1, PeaceAddress);
    EXPECT_STREQ(e.options.serverAddress2, WarAddress);
    EXPECT_STREQ(e.options.serverAddress3, "127.0.0.1") << "not in protocol.cfg: the built-in address";

    // The two servers on one port, each on its own address.
    std::atomic<bool> peaceTurn{false};
    std::atomic<bool> dropPeace{false};
    std::unique_ptr<ScriptedServerPeer> peace, war;
    for (int attempt = 0; attempt < 5 && war == nullptr; ++attempt) {
        peace = std::make_unique<ScriptedServerPeer>();
        peace->Timeout(600000).WaitUntil([&] { return peaceTurn.load(); });
        Patient(*peace);
        LoginAndEnter(*peace, 1).WaitUntil([&] { return dropPeace.load(); }).Close(1).Close(2);
        Patient(*peace).Expect(6, {}, 3).Send(LoginReply(0), 3).Accept(4).Expect(18, {}, 3).Expect(2, {}, 3);
        peace->Close(3).Close(4);
        ASSERT_TRUE(peace->Start(PeaceAddress)) << peace->Finish(0).message();
        war = std::make_unique<ScriptedServerPeer>();
        Patient(*war);
        LoginAndEnter(*war, 1).Expect(2).Close(1).Close(2);
        if (!war->Start(WarAddress, peace->Port()))
            war.reset();
    }
    ASSERT_NE(war, nullptr) << "no port free on both addresses";
    e.serverPort = peace->Port();

    // War: into the world, then the logout, which asks the server to let go.
    Play("Play War (PvP)", WarAddress);
    EnterTheWorld(*war);
    YorvuAction_QuitLogout(e).Run();
    ExpectBackAtTheLoginWindow("login_after_logout.png");
    EXPECT_TRUE(war->Finish(10000));
    std::vector<PeerMessage> quits;
    for (const PeerMessage& m : war->Received()) {
        if (m.Id() == 2)
            quits.push_back(m);
    }
    ASSERT_EQ(quits.size(), 1u) << "one quit request";
    const YMessage2 expected = MakeQuitRequest();
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&expected);
    EXPECT_EQ(quits[0].message, MessageBytes(at, at + sizeof expected));

    // Peace, from the window the logout left: into the world, then the
    // server drops both connections.
    peaceTurn = true;
    Play("Play Peace (PvE)", PeaceAddress);
    EnterTheWorld(*peace);
    dropPeace = true;
    ASSERT_TRUE(FramesUntil([&] { return e.socket == nullptr; }, 10000)) << "the lost connection is closed";
    ExpectBackAtTheLoginWindow("login_after_lost_connection.png");

    // And Peace again from there: the same server takes a new login, up to
    // the character screen, and a logout from there.
    Play("Play Peace (PvE)", PeaceAddress);
    EXPECT_TRUE(FramesUntil([&] { return e.clientState.characterScreen.load(); }, 30000)) << peace->Finish(0).message();
    EXPECT_NE(e.socket, nullptr);
    YorvuAction_QuitLogout(e).Run();
    ExpectBackAtTheLoginWindow("login_after_second_logout.png");
    EXPECT_TRUE(peace->Finish(10000));
}

// A login the server wants linked opens the account-link window: Cancel
// goes back to the login window; "Create Yorvu Account" opens the sign-up
// page on the web host setting, never on one that is not a plain host
// name; a link the server accepts closes the window for the character
// screen.
TEST_F(LoginSession, TheAccountLinkWindowCancelsOpensTheSignUpPageAndClosesOnALink)
{
    YorvuEngine& e = Engine();
    YTextLong digest;
    PasswordDigest("hunter2", "t3st-salt-12", digest);
    const YMessage7 request = MakeAccountLink("mossback", digest, kSteamLayerDefaultUserId);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&request);
    std::string mismatch;
    // Each refused login takes one connection; the link's accepted login
    // takes connections 3 and 4.
    ScriptedServerPeer peer;
    Patient(peer)
        .Expect(6, {}, 1)
        .Send(LoginReply(17), 1)
        .Expect(6, {}, 2)
        .Send(LoginReply(17), 2)
        .Expect(7, ScriptedServerPeer::Exactly(MessageBytes(at, at + sizeof request), &mismatch), 3)
        .Send(LoginReply(0), 3)
        .Accept(4)
        .Expect(18, {}, 3)
        .Expect(2, {}, 3)
        .Close(3)
        .Close(4);
    ASSERT_TRUE(peer.Start(PeaceAddress));
    e.serverPort = peer.Port();
    const DXPanel& link = *Ui().FindPanel(2);

    Play("Play Peace (PvE)", PeaceAddress);
    ASSERT_TRUE(FramesUntil([&] { return link.open == 1; }, 10000)) << peer.Finish(0).message();
    EXPECT_EQ(Ui().FindPanel(1)->open, 0);
    Press(2, "Cancel");
    ExpectBackAtTheLoginWindow("login_after_link_cancel.png");

    Play("Play Peace (PvE)", PeaceAddress);
    ASSERT_TRUE(FramesUntil([&] { return link.open == 1; }, 10000)) << peer.Finish(0).message();
    Press(2, "Create Yorvu Account");
    EXPECT_EQ(openedPages, std::vector<std::string>{"https://www.example.com/myaccount/signup.php"});
    EXPECT_EQ(link.open, 1) << "the window waits for the new account";
    e.webHost = "www.example.com@evil.example";
    e.alertList->ClearAlerts();
    Press(2, "Create Yorvu Account");
    EXPECT_EQ(openedPages.size(), 1u) << "nothing opened on a host that is not plain";
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Web Host Setting Refused: Web Pages Unavailable"});
    e.webHost = WebHost;

    ClickCentre(e.loginInputs[2]->rect);
    ASSERT_EQ(e.loginInputs[2]->focused, 1);
    Type("mossback");
    ClickCentre(e.loginInputs[3]->rect);
    ASSERT_EQ(e.loginInputs[3]->focused, 1);
    Type("hunter2");
    Press(2, "Link To Yorvu Account");
    ASSERT_TRUE(FramesUntil([&] { return e.clientState.characterScreen.load(); }, 10000))
        << peer.Finish(0).message() << mismatch;
    EXPECT_EQ(link.open, 0) << "a link the server took closes the window";
    EXPECT_EQ(Ui().FindPanel(1)->open, 0);

    YorvuAction_QuitLogout(e).Run();
    ExpectBackAtTheLoginWindow("login_after_link_logout.png");
    EXPECT_TRUE(peer.Finish(10000)) << mismatch;
}
