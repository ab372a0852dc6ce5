// The client in this process with the sample world and a protocol.cfg naming
// two game servers on loopback addresses, driven by the system's mouse and
// keyboard in its window against scripted server peers listening there: each
// play button reaches its own server; a logout and a lost connection, both
// from the world, end at a login window that logs in again; the account-link
// window's buttons; the character screen the server's list fills, entered
// with its button; the confirm window answered with its buttons and the
// keys Y and N; an item the server sends, shown in the inventory and dragged
// with the system's mouse onto the tool belt and the ground. The pictures of
// the login window after each return, of the character screen, of the
// confirm window and of the drags are kept as PNG files under build/.
#include "sample_world/sample_world.h"

#include "actions/login_actions.h"
#include "core/byte_writer.h"
#include "entities/inventory/item_requests.h"
#include "core/engine.h"
#include "entities/player.h"
#include "entities/player/player_reports.h"
#include "net/requests/confirm_requests.h"
#include "net/requests/item_details_messages.h"
#include "net/net_test_messages.h"
#include "net/online_engine_win32.h"
#include "net/session_messages.h"
#include "protocol/server_messages.h"
#include "render/renderer.h"
#include "render/scene/scene_render.h"
#include "support/alert_texts.h"
#include "support/client/capturing_scene_services_win32.h"
#include "support/client/engine_frames.h"
#include "support/client/pixel_checks.h"
#include "support/client/sample_world_client.h"
#include "support/client/scripted_server_peer.h"
#include "ui/input/dx_input.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/widgets/switch.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/hud_windows.h"
#include "ui/windows/panel.h"
#include "world/world.h"
#include "world/world_messages.h"
#include "world/placement/placement_checker.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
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

// 15: a character of the account, 188 bytes: +12 id, +16 name (16),
// +48 appearance values 0-3, +68 values 5-11, +100 height, +104 weight,
// +108 the eight stats; a fair-skinned man of 100 cm (the sample human
// stands 1.9 units tall before the height's scale; the preview's camera
// frames about four units).
MessageBytes AccountCharacter(uint32_t id, const char* name)
{
    ByteWriter w;
    w.U32(id).Text(name, 16).Zeros(16);
    w.I32(0).I32(0).I32(0).I32(0).Zeros(4);
    w.U32(0xFFD0A080u).I32(0).I32(0).I32(0).I32(1).I32(0).I32(1).Zeros(4);
    w.I32(100).I32(68);
    for (int i = 0; i < 8; ++i)
        w.I32(50);
    w.Zeros(188 - 140);
    return BuildMessage(15, w);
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
    // keep-alives, position and state reports come when its frames say; an
    // icon the mouse rests on asks for its details when the hover lasts.
    return peer.Timeout(HangGuardMs)
        .Ignore(1)
        .Ignore(PositionReportId)
        .Ignore(StateReportId)
        .Ignore(ItemDetailsRequestId);
}

uint32_t Rgb(uint32_t argb) { return argb & 0x00FFFFFFu; }

class LoginSession : public SampleWorldClientTest {
protected:
    static void SetUpTestSuite()
    {
        StartClient("login_session_run", ProtocolSettings.c_str());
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
    static bool FramesUntil(const std::function<bool()>& condition, int timeoutMs = HangGuardMs)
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
        ASSERT_TRUE(FramesUntil([&] { return mouse.x == cx && mouse.y == cy && mouse.left == MouseUp; }))
            << "the cursor at " << cx << ", " << cy << " is read as " << mouse.x << ", " << mouse.y;
        // A frame with the button up over the piece: it shows hovered, which
        // a press needs.
        RunFrame();
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(FramesUntil([&] { return mouse.left == MouseHeld; })) << "the press";
        SendMouse(MOUSEEVENTF_LEFTUP);
        // The release may start a login, whose wait holds the frame.
        ASSERT_TRUE(FramesUntil([&] { return mouse.left != MouseHeld; })) << "the release";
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

    // One key of the system's keyboard pressed, held over two frames (the
    // frames' key states see it go down), then released.
    static void Tap(WORD virtualKey)
    {
        INPUT key = {};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtualKey;
        SendInput(1, &key, sizeof key);
        RunFrame();
        RunFrame();
        key.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &key, sizeof key);
        RunFrame();
        RunFrame();
    }

    static std::vector<std::string> Alerts() { return AlertTexts(*Engine().alertList); }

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
        ASSERT_TRUE(FramesUntil([&] { return e.clientState.IsWorldReady(); })) << peer.Finish(100).message();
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
            }));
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
        CursorToCorner();
        CheckLoginScreenPixels(png);
    }

    // The scene render's frame as the engine draws it before the world is
    // entered (the character preview on the character screen), read back
    // before it is presented and kept under build/.
    static std::unique_ptr<CapturingSceneServices> Shoot(const char* png)
    {
        YorvuEngine& e = Engine();
        auto shot = std::make_unique<CapturingSceneServices>(*e.renderer, e.world, e.camera, e.sceneCull, 0);
        shot->png = std::string("../../") + png;
        shot->alerts = e.alertList;
        shot->frameMilliseconds = 16;
        shot->player = e.player;
        shot->previewFieldOfView = e.options.fieldOfView;
        SceneSettings settings;
        SceneFrameState state;
        state.worldReady = false;
        state.hasWorld = e.world != nullptr;
        state.interfaceExists = true;
        state.screenMode = e.clientState.GetScreenMode();
        state.previewFlag = e.clientState.characterScreen.load();
        state.playerHasModel = e.player != nullptr && static_cast<YorvuCreature*>(e.player)->model != nullptr;
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, *shot, result));
        EXPECT_EQ(shot->width, 1280);
        EXPECT_EQ(shot->height, 1024);
        return shot;
    }

    // The cursor off the buttons, so that none shows hovered.
    static void CursorToCorner()
    {
        POINT corner = {8, 8};
        ClientToScreen(Window(), &corner);
        SetCursorPos(corner.x, corner.y);
        ASSERT_TRUE(FramesUntil([] { return Engine().input->mouse.x == 8 && Engine().input->mouse.y == 8; }));
        RunFrame();
    }

    // The system's cursor on the client pixel, seen by the frames there.
    static void MouseTo(float x, float y)
    {
        POINT at = {static_cast<LONG>(x), static_cast<LONG>(y)};
        ClientToScreen(Window(), &at);
        SetCursorPos(at.x, at.y);
        const MouseState& mouse = Engine().input->mouse;
        const int32_t cx = static_cast<int32_t>(x), cy = static_cast<int32_t>(y);
        ASSERT_TRUE(FramesUntil([&] { return mouse.x == cx && mouse.y == cy; }))
            << "the cursor at " << cx << ", " << cy << " is read as " << mouse.x << ", " << mouse.y;
        RunFrame();
    }

    // The item of the slot pulled out with the system's left button held
    // and let go at the point (the frame of the release is the drop).
    static void DragWithTheMouse(const DXRect& from, float x, float y)
    {
        const MouseState& mouse = Engine().input->mouse;
        ASSERT_NO_FATAL_FAILURE(MouseTo((from.left + from.right) / 2, (from.top + from.bottom) / 2));
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(FramesUntil([&] { return mouse.left == MouseHeld; })) << "the press";
        ASSERT_NO_FATAL_FAILURE(MouseTo(x, y));
        EXPECT_EQ(Ui().dragIcon->visible, 1) << "the item is on the drag icon";
        SendMouse(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(FramesUntil([&] { return mouse.left != MouseHeld; })) << "the release";
        EXPECT_EQ(Ui().dragIcon->visible, 0);
    }

    static void ExpectColourAt(const CapturingSceneServices& shot, float x, float y, uint32_t argb, const char* what)
    {
        const uint32_t pixel = shot.At(static_cast<int32_t>(x), static_cast<int32_t>(y));
        EXPECT_TRUE(PixelNear(pixel, Rgb(argb), 24)) << what << " at " << x << "," << y << ": " << PixelRgb(pixel);
    }

    // The login window as the engine draws it.
    static void CheckLoginScreenPixels(const char* png)
    {
        const std::unique_ptr<CapturingSceneServices> picture = Shoot(png);
        if (::testing::Test::HasFailure())
            return;
        const CapturingSceneServices& shot = *picture;
        const float w2 = 640.0f, h = 1024.0f;
        auto colourAt = [&](float x, float y, uint32_t argb, const char* what) { ExpectColourAt(shot, x, y, argb, what); };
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
    EXPECT_TRUE(war->Finish(HangGuardMs));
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
    ASSERT_TRUE(FramesUntil([&] { return e.socket == nullptr; })) << "the lost connection is closed";
    ExpectBackAtTheLoginWindow("login_after_lost_connection.png");

    // And Peace again from there: the same server takes a new login, up to
    // the character screen, and a logout from there.
    Play("Play Peace (PvE)", PeaceAddress);
    EXPECT_TRUE(FramesUntil([&] { return e.clientState.characterScreen.load(); })) << peace->Finish(0).message();
    EXPECT_NE(e.socket, nullptr);
    YorvuAction_QuitLogout(e).Run();
    ExpectBackAtTheLoginWindow("login_after_second_logout.png");
    EXPECT_TRUE(peace->Finish(HangGuardMs));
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
    ASSERT_TRUE(FramesUntil([&] { return link.open == 1; })) << peer.Finish(0).message();
    EXPECT_EQ(Ui().FindPanel(1)->open, 0);
    Press(2, "Cancel");
    ExpectBackAtTheLoginWindow("login_after_link_cancel.png");

    Play("Play Peace (PvE)", PeaceAddress);
    ASSERT_TRUE(FramesUntil([&] { return link.open == 1; })) << peer.Finish(0).message();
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
    ASSERT_TRUE(FramesUntil([&] { return e.clientState.characterScreen.load(); }))
        << peer.Finish(0).message() << mismatch;
    EXPECT_EQ(link.open, 0) << "a link the server took closes the window";
    EXPECT_EQ(Ui().FindPanel(1)->open, 0);

    YorvuAction_QuitLogout(e).Run();
    ExpectBackAtTheLoginWindow("login_after_link_logout.png");
    EXPECT_TRUE(peer.Finish(HangGuardMs)) << mismatch;
}

// The character screen the server fills (15, then 9) over the real socket:
// the account's character on its switch and on the preview, whole above the
// window; Delete asks the confirm window's question, which N answers; a
// click on "Enter Yorvu" sends request 28 with the character's id, and the
// client enters the world the server then sends. There a server notice
// (19, of a kind whose Yes would abandon a tribe) shows Ok alone, which Y
// and N do not answer; the discard question is answered once with its Yes
// button and once with Y, each sending request 121; the server's player
// dialog (138) shows the buttons of its kind. In between, the inventory shows
// an item the server sends, which the system's mouse drags onto the tool
// belt and onto the ground.
TEST_F(LoginSession, TheCharacterScreenEntersTheWorldAndTheConfirmWindowAnswersQuestionsNotNotices)
{
    YorvuEngine& e = Engine();
    const YPlayerRequest enter = MakePlayerRequest(EnterWorldRequestId, OnlinePlayerId);
    const ItemDiscardRequest byButton = MakeItemDiscardRequest(12345, 3);
    const ItemDiscardRequest byKey = MakeItemDiscardRequest(12346, 1);
    auto bytes = [](const auto& record) {
        const uint8_t* at = reinterpret_cast<const uint8_t*>(&record);
        return MessageBytes(at, at + sizeof record);
    };
    std::atomic<bool> inWorld{false};
    std::string mismatch;
    // The item the server puts into the inventory: an axe whose placement
    // form (2) puts it down as an object; in belt place 26. Its tool kind
    // (1848) is the one the belt's logging place takes.
    ItemFixture axe;
    axe.itemId = 701;
    axe.classId = 1005;
    axe.values[1] = 1848;
    axe.values[5] = 2;
    axe.values[6] = 1;
    axe.values[7] = 1;
    axe.slot = 26;
    axe.name = "Axe";
    // 118 equipping it on the tool belt's logging place: +12 item, +16
    // class, +20 place.
    const MessageBytes equip =
        BuildMessage(118, ByteWriter().I32(701).I32(1005).I32(0));
    // 120 putting it down, spelled once the test knows where (+12 item,
    // +16 first placement value, +20/+24 zero, +28 the position, +56
    // amount, +60 second placement value).
    MessageBytes putDown;
    // The drag's turns: 1 the item comes, 2 the belt's answer, 3 the
    // removal from the inventory.
    std::atomic<int> dragTurn{0};
    const auto turn = [&](int n) { return [&dragTurn, n] { return dragTurn.load() >= n; }; };
    ScriptedServerPeer peer;
    Patient(peer)
        .Expect(6, {}, 1)
        .Send(LoginReply(0), 1)
        .Accept(2)
        .Expect(18, {}, 1)
        .SendBundle({AccountCharacter(OnlinePlayerId, "Alda"), BuildMessage(9)}, 1)
        .Expect(28, ScriptedServerPeer::Exactly(bytes(enter), &mismatch), 1)
        .Send(EnterWorld(), 1)
        .Expect(34, {}, 1)
        .Send(BuildMessage(31), 1)
        .Expect(30, {}, 1)
        .Timeout(600000)
        .WaitUntil([&] { return inWorld.load(); })
        .Timeout(HangGuardMs)
        .Send(BuildMessage(19, ByteWriter().I32(66).Text("", 1024)), 1)
        .Expect(121, ScriptedServerPeer::Exactly(bytes(byButton), &mismatch), 1)
        .Expect(121, ScriptedServerPeer::Exactly(bytes(byKey), &mismatch), 1)
        .Timeout(600000)
        .WaitUntil(turn(1))
        .Timeout(HangGuardMs)
        .Send(InventorySetMessage(OnlinePlayerId, axe), 1)
        .Expect(118, ScriptedServerPeer::Exactly(equip, &mismatch), 1)
        .Timeout(600000)
        .WaitUntil(turn(2))
        .Timeout(HangGuardMs)
        .Send(ToolBeltMessage(701, 1005, 0), 1)
        .Expect(120, [&](const MessageBytes& m) { return ScriptedServerPeer::Exactly(putDown, &mismatch)(m); }, 1)
        .Timeout(600000)
        .WaitUntil(turn(3))
        .Timeout(HangGuardMs)
        .Send(InventoryRemoveMessage(OnlinePlayerId, 701, 26), 1)
        .Send(BuildMessage(138, ByteWriter().U32(2).I32(0)), 1)
        .Expect(2, {}, 1)
        .Close(1)
        .Close(2);
    ASSERT_TRUE(peer.Start(PeaceAddress)) << peer.Finish(0).message();
    e.serverPort = peer.Port();

    Play("Play Peace (PvE)", PeaceAddress);
    DXPanel& select = *Ui().FindPanel(131);
    ASSERT_TRUE(FramesUntil([&] { return select.open == 1; })) << peer.Finish(0).message();
    ASSERT_NE(e.selectSlots[0], nullptr);
    EXPECT_EQ(e.selectSlots[0]->id, OnlinePlayerId);
    EXPECT_EQ(e.selectedSlot, 0);
    const DXSwitch& slot = *select.switches[0];
    EXPECT_STREQ(slot.mainText.text.c_str(), "Alda");
    EXPECT_TRUE(slot.IsOn());
    EXPECT_EQ(slot.disabled, 1);
    for (const DXButton* button : select.buttons)
        EXPECT_EQ(button->disabled, 0) << button->mainText.text.c_str();
    ASSERT_NE(static_cast<YorvuCreature*>(e.player)->model, nullptr) << "the preview's model";
    EXPECT_NE(static_cast<YorvuCreature*>(e.player)->model, static_cast<YorvuCreature*>(e.selectSlots[0])->model)
        << "the preview owns a model of its own";

    // The screen as the player sees it: the strip's pieces over the
    // character background, the character standing whole above the strip.
    e.alertList->ClearAlerts();
    CursorToCorner();
    {
        const std::unique_ptr<CapturingSceneServices> shot = Shoot("character_screen.png");
        const float w2 = 640.0f, top = 1024.0f - 256.0f;
        ExpectColourAt(*shot, 20, 20, SampleCharacterBackground, "the character background");
        ExpectColourAt(*shot, w2 - 59, top + 70, SampleSwitchOnColour, "the switch, on");
        ExpectColourAt(*shot, w2 - 59, top + 118, SampleButtonColour, "Enter Yorvu");
        ExpectColourAt(*shot, w2 - 59, top + 214, SampleButtonColour, "Logout");
        ExpectColourAt(*shot, 21, top + 214, SampleButtonColour, "Delete Player");
        // Above the switch, the window's highest piece (its strip is clear).
        const int32_t pieces = static_cast<int32_t>(top) + 64;
        int32_t left = 1280, right = -1, upper = 1024, lower = -1;
        for (int32_t y = 0; y < pieces; ++y) {
            for (int32_t x = 0; x < 1280; ++x) {
                if (PixelNear(shot->At(x, y), Rgb(SampleCharacterBackground), 8))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                upper = std::min(upper, y);
                lower = std::max(lower, y);
            }
        }
        ASSERT_GE(right, 0) << "no preview above the window's pieces";
        EXPECT_GT(lower - upper, 300) << "a standing character";
        EXPECT_GT(upper, 0) << "the head is on the screen";
        EXPECT_LT(lower, pieces - 1) << "the feet are above the switch";
        EXPECT_GT(left, 0);
        EXPECT_LT(right, 1279);
    }

    // Delete asks; the question shows Yes and No, and N answers No.
    Press(131, "Delete Player");
    DXPanel& confirm = *Ui().FindPanel(10);
    ASSERT_EQ(confirm.open, 1);
    EXPECT_STREQ(confirm.labels[0]->text.c_str(), "Do you want to permanently delete this character?");
    CursorToCorner();
    {
        const std::unique_ptr<CapturingSceneServices> shot = Shoot("confirm_question.png");
        const DXButton& yes = *confirm.buttons[0];
        const DXButton& no = *confirm.buttons[1];
        ExpectColourAt(*shot, yes.drawRect.left + 4, yes.drawRect.top + 4, SampleButtonColour, "Yes");
        ExpectColourAt(*shot, no.drawRect.left + 4, no.drawRect.top + 4, SampleButtonColour, "No");
        const DXRect& area = confirm.drawRect;
        ExpectColourAt(*shot, area.left + 8, area.top + 8, SampleLinkPanelColour, "the confirm window");
        int32_t lit = 0;
        for (int32_t y = static_cast<int32_t>(area.top); y < static_cast<int32_t>(yes.drawRect.top); ++y) {
            for (int32_t x = static_cast<int32_t>(area.left); x < static_cast<int32_t>(area.right); ++x)
                lit += PixelNear(shot->At(x, y), 0xFFFFFF, 60) ? 1 : 0;
        }
        EXPECT_GT(lit, 100) << "the question's text";
    }
    Tap('N');
    EXPECT_EQ(confirm.open, 0);

    Press(131, "Enter Yorvu");
    EXPECT_EQ(select.open, 0);
    EXPECT_FALSE(e.clientState.characterScreen);
    EXPECT_EQ(e.player->id, OnlinePlayerId);
    EnterTheWorld(peer);
    inWorld = true;

    // The server's notice: Ok alone; Y and N leave it open.
    ASSERT_TRUE(FramesUntil([&] { return confirm.open == 1; })) << peer.Finish(0).message();
    EXPECT_STREQ(confirm.labels[0]->text.c_str(), "All buildings, their contents, quests and trade items will be "
                                                  "lost.\n\nAre you sure you\n want to abandon this tribe?")
        << "the text of the notice's kind";
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(confirm.buttons[i]->visible, i == 2 ? 1 : 0) << "button " << i;
    Tap('Y');
    Tap('N');
    EXPECT_EQ(confirm.open, 1) << "a notice is closed by Ok alone";
    Press(10, "Ok");
    EXPECT_EQ(confirm.open, 0);

    // The discard question, answered with Yes, then with Y.
    ASSERT_TRUE(e.AskItemDiscard(12345, 3));
    EXPECT_STREQ(confirm.labels[0]->text.c_str(), "Do you want to discard this item?");
    Press(10, "Yes");
    EXPECT_EQ(confirm.open, 0);
    ASSERT_TRUE(e.AskItemDiscard(12346, 1));
    Tap('Y');
    EXPECT_EQ(confirm.open, 0);

    // The inventory key opens the inventory, which shows the item the server
    // sends; the system's mouse drags it onto the tool belt (118) and onto
    // the ground (120), each read by the server byte for byte. Nothing moves
    // on the screen until the server answers, and then it does.
    {
        DXPanel& inventory = *Ui().FindPanel(26);
        const int32_t key = e.keyBindings.FindKey(39);
        ASSERT_GT(key, 0);
        Tap(static_cast<WORD>(key));
        ASSERT_EQ(inventory.open, 1) << "the inventory key opens it";
        DXButton* held = nullptr;
        for (DXButton* slot : inventory.iconSlots)
            held = slot->slotNumbers[0] == 26 ? slot : held;
        ASSERT_NE(held, nullptr);
        dragTurn = 1;
        ASSERT_TRUE(FramesUntil([&] { return held->visible == 1 && held->item.itemId == 701; }))
            << peer.Finish(0).message();
        const float s = e.options.uiScale / 100.0f;
        // Inside an icon's border, clear of its count in the middle.
        const auto iconPixel = [&](const std::vector<uint32_t>& picture, int32_t width, const DXRect& r) {
            return PixelAt(picture, width, r.left + 12.0f * s, r.top + 12.0f * s);
        };
        const DXRect heldRect = held->hitRect;
        const DXPanel& belt = *Ui().FindPanel(ShownBarWindow(e.options, 15));
        ASSERT_EQ(belt.open, 1);
        const DXRect logging = belt.iconSlots[0]->hitRect;
        CursorToCorner();
        int32_t width = 0;
        const std::vector<uint32_t> shown = CaptureEngineFrame("online_inventory_item.png", width);
        EXPECT_TRUE(PixelNear(iconPixel(shown, width, heldRect), Rgb(SampleAxeIconColour), 24))
            << "the axe's icon: " << PixelRgb(iconPixel(shown, width, heldRect));
        EXPECT_FALSE(PixelNear(iconPixel(shown, width, logging), Rgb(SampleAxeIconColour), 24))
            << "the belt's logging place is empty";

        // Onto the tool belt's logging place: 118; the belt waits for the
        // answer.
        const size_t before = peer.Received().size();
        ASSERT_NO_FATAL_FAILURE(DragWithTheMouse(heldRect, (logging.left + logging.right) / 2,
                                                 (logging.top + logging.bottom) / 2));
        ASSERT_TRUE(FramesUntil([&] {
            const std::vector<PeerMessage> got = peer.Received();
            return std::any_of(got.begin() + static_cast<std::ptrdiff_t>(std::min(before, got.size())), got.end(),
                               [](const PeerMessage& m) { return m.Id() == 118; });
        })) << peer.Finish(0).message() << mismatch;
        CursorToCorner();
        const std::vector<uint32_t> sent = CaptureEngineFrame("online_belt_request_sent.png", width);
        EXPECT_FALSE(PixelNear(iconPixel(sent, width, logging), Rgb(SampleAxeIconColour), 24))
            << "nothing on the belt before the answer: " << PixelRgb(iconPixel(sent, width, logging));
        EXPECT_STREQ(belt.iconSlots[0]->name.c_str(), "Drag an Axe here for Logging");
        dragTurn = 2;
        ASSERT_TRUE(FramesUntil([&] { return belt.iconSlots[0]->item.itemId == 701; })) << peer.Finish(0).message();
        const std::vector<uint32_t> equipped = CaptureEngineFrame("online_belt_answered.png", width);
        EXPECT_TRUE(PixelNear(iconPixel(equipped, width, logging), Rgb(SampleAxeIconColour), 24))
            << "the answer puts the axe on the belt: " << PixelRgb(iconPixel(equipped, width, logging));
        EXPECT_STREQ(belt.iconSlots[0]->name.c_str(), "Logging - Axe");

        // Onto the ground, outside every window: put down where the
        // placement check says, the whole stack of one.
        const float groundX = static_cast<float>(e.renderer->window.width) / 2.0f;
        const float groundY = static_cast<float>(e.renderer->window.height) * 2.0f / 3.0f;
        ASSERT_EQ(e.FindDropWindow(groundX, groundY), nullptr) << "the point is on the world";
        YPosition place = e.player->position;
        int32_t firstValue = 0, secondValue = 0, amount = 1;
        uint8_t flag = 0;
        ASSERT_TRUE(PlacementChecker(e.world).CheckObject(held->item, place, firstValue, flag, amount, secondValue,
                                                          false));
        putDown = BuildMessage(120, ByteWriter()
                                        .I32(701)
                                        .I32(firstValue)
                                        .U32(0)
                                        .U32(0)
                                        .I32(place.sector)
                                        .F32(place.x)
                                        .F32(place.y)
                                        .F32(place.z)
                                        .F32(place.pitch)
                                        .F32(place.yaw)
                                        .F32(place.roll)
                                        .I32(amount)
                                        .I32(secondValue));
        ASSERT_EQ(putDown.size(), 64u);
        const size_t beforeDrop = peer.Received().size();
        ASSERT_NO_FATAL_FAILURE(DragWithTheMouse(heldRect, groundX, groundY));
        ASSERT_TRUE(FramesUntil([&] {
            const std::vector<PeerMessage> got = peer.Received();
            return std::any_of(got.begin() + static_cast<std::ptrdiff_t>(std::min(beforeDrop, got.size())), got.end(),
                               [](const PeerMessage& m) { return m.Id() == 120; });
        })) << peer.Finish(0).message() << mismatch << " alerts: " << ::testing::PrintToString(Alerts())
            << " question: " << (Ui().FindPanel(10)->open != 0 ? Ui().FindPanel(10)->labels[0]->text.c_str() : "");
        CursorToCorner();
        const std::vector<uint32_t> dropped = CaptureEngineFrame("online_put_down_sent.png", width);
        EXPECT_TRUE(PixelNear(iconPixel(dropped, width, heldRect), Rgb(SampleAxeIconColour), 24))
            << "still in the inventory until the server removes it: " << PixelRgb(iconPixel(dropped, width, heldRect));
        dragTurn = 3;
        ASSERT_TRUE(FramesUntil([&] { return held->visible == 0; })) << peer.Finish(0).message();
        const std::vector<uint32_t> removed = CaptureEngineFrame("online_put_down_answered.png", width);
        EXPECT_FALSE(PixelNear(iconPixel(removed, width, heldRect), Rgb(SampleAxeIconColour), 24))
            << "the removal empties the place: " << PixelRgb(iconPixel(removed, width, heldRect));
        Tap(static_cast<WORD>(key));
        EXPECT_EQ(inventory.open, 0);
    }

    // The server's player dialog of kind 2: Yes and No (commandless
    // buttons; the logout below closes the dialog).
    const DXPanel& dialog = *Ui().FindPanel(12);
    ASSERT_TRUE(FramesUntil([&] { return dialog.open == 1; })) << peer.Finish(0).message();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.buttons[i]->visible, i == 1 || i == 2 ? 1 : 0) << "button " << i;

    YorvuAction_QuitLogout(e).Run();
    ExpectBackAtTheLoginWindow("login_after_character_screen.png");
    EXPECT_TRUE(peer.Finish(HangGuardMs)) << mismatch;
    std::vector<uint16_t> ids;
    for (const PeerMessage& m : peer.Received()) {
        if (m.Id() == 28 || m.Id() == 121)
            ids.push_back(m.Id());
    }
    EXPECT_EQ(ids, (std::vector<uint16_t>{28, 121, 121})) << "the notice's keys sent nothing";
    std::vector<uint16_t> drags;
    for (const PeerMessage& m : peer.Received()) {
        if (m.Id() == 118 || m.Id() == 120)
            drags.push_back(m.Id());
    }
    EXPECT_EQ(drags, (std::vector<uint16_t>{118, 120})) << "one request a drop";
}
