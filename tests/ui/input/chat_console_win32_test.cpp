// The chat line of the running client in the sample world, on a first start
// without a layout file: clicked with the mouse and typed into through the
// game window's key messages, its finished lines shown in the console's
// Local tab (the default filters), found in the frame's pixels (kept as
// chat_console_*.png beside the test) and in the log; the layout file the
// client writes holds the default filters. Server chat lines (messages 114
// and 18 through the dispatcher) reach the tabs their channel shows, a typed
// line reaches the scripted server peer as message 114, the console's "/"
// and "*" words typed there move the player and reach the peer, a list
// window's buttons scroll and sort its list, and AddChatLine is timed. A
// program of its own: it starts the engine once.
#include "actions/list_actions.h"
#include "core/byte_writer.h"
#include "core/engine.h"
#include "data/game_data.h"
#include "environment/selection/selection.h"
#include "environment/weather/precipitation.h"
#include "entities/player.h"
#include "net/dispatch/engine_dispatch.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "net/recording_session_host.h"
#include "net/socket.h"
#include "render/lights/entity_light.h"
#include "render/renderer.h"
#include "support/bench.h"
#include "support/client/engine_frames.h"
#include "support/writers/message_builder.h"
#include "support/client/pixel_checks.h"
#include "support/client/sample_world_client.h"
#include "support/client/scripted_mouse.h"
#include "support/client/scripted_server_peer.h"
#include "ui/files/layout_file.h"
#include "ui/input/chat_line.h"
#include "ui/input/dx_input.h"
#include "ui/input/mouse_source.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The console tabs' filters of a first start, per tab (Local, Global,
// Combat, System) the channels Local, Global, Tribe, Private, Announce,
// System, Combat, Help.
constexpr uint8_t FirstStartFilters[4][8] = {
    {1, 1, 1, 1, 1, 0, 0, 1},
    {0, 1, 0, 0, 1, 1, 0, 0},
    {0, 0, 0, 0, 0, 0, 1, 0},
    {0, 0, 0, 0, 0, 1, 0, 1},
};

class ChatConsole : public SampleWorldClientTest {
protected:
    static void SetUpTestSuite()
    {
        StartClient("chat_run");
        if (!started)
            return;
        auto source = std::make_unique<ScriptedMouse>();
        source->cursorX = source->cursorY = 4;
        mouse = source.get();
        DXRenderer& r = *Engine().renderer;
        Engine().input->UseMouse(std::move(source), r.window.width, r.window.height, false);
    }
    static void TearDownTestSuite() { StopClient(); }

    static HWND Window() { return static_cast<HWND>(Engine().renderer->window.handle); }

    // The window's queued messages, as the main loop dispatches them.
    static void PumpMessages()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    // One frame of the main loop. Test programs running side by side take
    // the activation from one another, so the window is made active first.
    static void RunFrame()
    {
        PumpMessages();
        if (!Engine().windowActive)
            SendMessageA(Window(), WM_ACTIVATE, WA_ACTIVE, 0);
        Engine().Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // A press and release of the left button at a point, a frame each.
    static void Click(float x, float y)
    {
        mouse->cursorX = static_cast<int32_t>(x);
        mouse->cursorY = static_cast<int32_t>(y);
        RunFrame();
        mouse->buffer.push_back({MouseOffsetButton0, MouseButtonDownBit, 0, 0});
        RunFrame();
        mouse->buffer.push_back({MouseOffsetButton0, 0, 0, 0});
        RunFrame();
    }

    // A key down and up, posted to the game window and dispatched. A
    // character that needs Shift holds the system's Shift key around it,
    // as the key editing asks the system whether Shift is down.
    static void Key(uint32_t vk, bool shift = false)
    {
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
        if (shift)
            ShiftKey(false);
        PostMessageA(Window(), WM_KEYDOWN, vk, scan | 1);
        PostMessageA(Window(), WM_KEYUP, vk, scan | static_cast<LPARAM>(0xC0000001u));
        PumpMessages();
        if (shift)
            ShiftKey(true);
    }
    // The system's Shift state changes once the thread whose window has the
    // input takes the key. Test programs side by side take the foreground
    // from one another, and on a busy machine a sent Shift was seen never to
    // change the state: it is sent again, to this window, until it does.
    static void ShiftKey(bool up)
    {
        const auto reached = [up] { return ((GetAsyncKeyState(VK_SHIFT) & 0x8000) == 0) == up; };
        for (int attempt = 0; attempt < 40 && !reached(); ++attempt) {
            if (GetForegroundWindow() != Window())
                SetForegroundWindow(Window());
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = VK_SHIFT;
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            SendInput(1, &input, sizeof input);
            StepsUntil(reached, [] {
                PumpMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }, 3000);
        }
        EXPECT_TRUE(reached()) << "the system's Shift key " << (up ? "up" : "down");
    }
    // A '*' is typed on the number pad, which needs no Shift: the console's
    // words then depend on no system key state.
    static void Type(const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == '*') {
                Key(VK_MULTIPLY);
                continue;
            }
            const SHORT key = VkKeyScanA(*c);
            Key(static_cast<uint32_t>(key & 0xFF), (key & 0x100) != 0);
        }
    }

    static std::vector<uint32_t> Frame(const char* png, int32_t& width) { return CaptureEngineFrame(png, width); }

    static ScriptedMouse* mouse;
};

ScriptedMouse* ChatConsole::mouse = nullptr;

// The rows' text colour, and the whisper channel's (9) of the chat line.
constexpr uint32_t RowColour = 0xFFFFFFu;
constexpr uint32_t WhisperColour = 0xC5ED7Fu;

// The pixels inside the rectangle that are near the colour in after but
// were not in before: the text drawn there.
int32_t NewPixels(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, int32_t width,
                  const DXRect& r, uint32_t colour)
{
    auto shows = [colour](uint32_t pixel) { return PixelNear(pixel, colour, 24); };
    const int32_t height = width > 0 ? static_cast<int32_t>(after.size()) / width : 0;
    const int32_t top = std::max(0, static_cast<int32_t>(r.top));
    const int32_t bottom = std::min(height, static_cast<int32_t>(r.bottom));
    const int32_t left = std::max(0, static_cast<int32_t>(r.left));
    const int32_t right = std::min(width, static_cast<int32_t>(r.right));
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            count += shows(after[at]) && !shows(before[at]) ? 1 : 0;
        }
    }
    return count;
}

std::vector<std::string> ListTexts(const DXTextList& list)
{
    std::vector<std::string> texts;
    for (int32_t row = 0; row < list.rowCount; ++row) {
        YTextLong text;
        list.rows[static_cast<size_t>(row)].GetColumnText(0, text);
        texts.push_back(text.c_str());
    }
    return texts;
}

} // namespace

TEST_F(ChatConsole, AFirstStartEchoesTypedCommandsSentencesAndWhispersInTheLocalTab)
{
    YorvuEngine& e = Engine();
    const fs::path layoutFile = "Save/Iface_2020_" + std::to_string(e.renderer->window.width) + "x" +
                                std::to_string(e.renderer->window.height) + ".sav";
    const std::vector<std::string> startLog = ClientLogTexts();
    EXPECT_NE(std::find(startLog.begin(), startLog.end(), "No Saved Interface Coordinates: Using Defaults"),
              startLog.end());
    EXPECT_EQ(0, std::memcmp(e.hudLayout.chatFilters, FirstStartFilters, sizeof FirstStartFilters));

    // Offline play, as the login window's offline button starts it: the
    // world is entered, the player has not entered it as the server's
    // world-ready message would say, so finished lines are shown locally.
    e.options.offlineMode = true;
    ASSERT_TRUE(e.Play());
    StepsUntil([&e] { return !e.clientState.IsLoading(); }, RunFrame);
    ASSERT_TRUE(e.clientState.IsWorldReady());
    ASSERT_NE(e.world, nullptr);
    RunFrame();
    EXPECT_FALSE(e.clientState.HasEnteredWorld());

    DXInterface& ui = *e.renderer->ui;
    const DXPanel* console = ui.FindPanel(4);
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->open, 1) << "the chat console opens with the world";
    DXTextInput* line = e.chatLine;
    ASSERT_NE(line, nullptr);
    const DXRect at = line->rect;
    Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    ASSERT_EQ(line->focused, 1) << "a click into the chat line focuses it";
    mouse->cursorX = mouse->cursorY = 4;
    RunFrame();

    int32_t width = 0;
    const std::vector<uint32_t> before = Frame("chat_console_empty.png", width);
    ASSERT_GT(width, 0);

    Type("/unstuck");
    EXPECT_STREQ(line->text.c_str(), "/unstuck");
    Key(VK_RETURN);
    Type("Hello, world.");
    EXPECT_STREQ(line->text.c_str(), "Hello, world.") << "the chat line takes every printable character";
    Key(VK_RETURN);
    Type("/w Bob ");
    EXPECT_EQ(line->channel, 9);
    EXPECT_STREQ(line->whisperTarget.c_str(), "Bob");
    EXPECT_STREQ(line->label.c_str(), "[To Bob] ");
    EXPECT_STREQ(line->text.c_str(), "") << "the prefix leaves the line";
    Type("psst");
    Key(VK_RETURN);
    EXPECT_STREQ(line->history[0].c_str(), "psst");
    EXPECT_STREQ(line->label.c_str(), "[To Bob] ") << "the next line goes to Bob too";

    // "/unstuck" is a player command (it moves the player, nothing is sent);
    // the others, before the world is entered, are shown where they were
    // typed. Only the Local tab shows the Local channel.
    DXTextList* local = e.consoleLists[0];
    ASSERT_NE(local, nullptr);
    // The tab wraps a line at its width.
    const std::vector<std::string> shown = ListTexts(*local);
    ASSERT_GE(shown.size(), 3u);
    std::string joined;
    for (const std::string& text : shown)
        joined += text;
    EXPECT_EQ(shown.front(), "/unstuck");
    EXPECT_EQ(shown.back(), "psst");
    EXPECT_EQ(joined, "/unstuckHello, world.psst");
    for (int32_t tab = 1; tab < 4; ++tab)
        EXPECT_EQ(e.consoleLists[tab]->rowCount, 0) << "tab " << tab;
    const std::vector<std::string> log = ClientLogTexts();
    for (const char* echoed : {"/unstuck", "Hello, world.", "psst"})
        EXPECT_NE(std::find(log.begin(), log.end(), echoed), log.end()) << echoed;

    // The rows and the whisper label in the picture: white dots of the
    // font where the first frame had none; the empty rows below unchanged.
    const std::vector<uint32_t> after = Frame("chat_console_lines.png", width);
    ASSERT_EQ(after.size(), before.size());
    const int32_t rows = static_cast<int32_t>(shown.size());
    ASSERT_LE(rows + 1, static_cast<int32_t>(local->displayRows.size()));
    for (int32_t row = 0; row < static_cast<int32_t>(local->displayRows.size()); ++row) {
        const int32_t drawn =
            NewPixels(before, after, width, local->displayRows[static_cast<size_t>(row)].rect, RowColour);
        if (row < rows) {
            EXPECT_GE(drawn, 20) << "row " << row << " (" << shown[static_cast<size_t>(row)] << ")";
        } else if (row > rows) {
            EXPECT_EQ(drawn, 0) << "empty row " << row;
        }
    }
    EXPECT_GE(NewPixels(before, after, width, line->rect, WhisperColour), 100)
        << "the label [To Bob] in the whisper colour";

    // Leaving the world writes the layout: the first start's filters.
    EXPECT_FALSE(fs::exists(layoutFile));
    e.DestroyWorld();
    std::ifstream in(layoutFile, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 565u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 516, bytes.begin() + 548),
              std::vector<uint8_t>(&FirstStartFilters[0][0], &FirstStartFilters[0][0] + 32));
}

namespace {

// Message 114 laid out byte by byte: the 12-byte header (id
// 114, total length 1104), the line type at 12, the sender at 16 and the
// recipient at 48 (32 bytes each) and the text at 80 (1024 bytes).
MessageBytes ChatMessage(uint32_t type, const std::string& sender, const std::string& recipient,
                         const std::string& text)
{
    MessageBytes m(1104, 0);
    m[0] = 114;
    m[4] = 0x50;  // 1104 = 0x450
    m[5] = 0x04;
    m[12] = static_cast<uint8_t>(type);
    std::memcpy(&m[16], sender.data(), std::min<size_t>(sender.size(), 32));
    std::memcpy(&m[48], recipient.data(), std::min<size_t>(recipient.size(), 32));
    std::memcpy(&m[80], text.data(), std::min<size_t>(text.size(), 1024));
    return m;
}

// The changed pixels inside a rectangle between two pictures.
int32_t ChangedPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t width, const DXRect& r)
{
    const int32_t height = width > 0 ? static_cast<int32_t>(a.size()) / width : 0;
    int32_t count = 0;
    for (int32_t y = std::max(0, static_cast<int32_t>(r.top)); y < std::min(height, static_cast<int32_t>(r.bottom)); ++y) {
        for (int32_t x = std::max(0, static_cast<int32_t>(r.left)); x < std::min(width, static_cast<int32_t>(r.right));
             ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            count += PixelNear(a[at], b[at], 24) ? 0 : 1;
        }
    }
    return count;
}

std::string Joined(const DXTextList& list)
{
    std::string joined;
    for (const std::string& row : ListTexts(list))
        joined += row;
    return joined;
}

} // namespace

TEST_F(ChatConsole, ServerChatLinesReachTheTabsTheirChannelShowsAndATypedLineReachesThePeer)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(EnsureOfflineWorld());
    RunFrame();
    DXInterface& ui = *e.renderer->ui;
    const DXPanel* console = ui.FindPanel(4);
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->open, 1);
    for (DXTextList* list : e.consoleLists) {
        ASSERT_NE(list, nullptr);
        list->Clear();
    }
    RunFrame();
    int32_t width = 0;
    const std::vector<uint32_t> before = Frame("chat_server_before.png", width);

    // A Global line from Ann: the Local and Global tabs show it, with the
    // game-clock time before the sender.
    const MessageBytes global = ChatMessage(5, "Ann", "", "Hello from the server");
    ASSERT_EQ(global.size(), 1104u);
    ASSERT_EQ(global, BuildMessage(114, ByteWriter().U32(5).Text("Ann", 32).Text("", 32).Text("Hello from the server", 1024)));
    DispatchToEngine(e, global.data(), static_cast<uint32_t>(global.size()));
    YTextLong time;
    e.gameClock.TimeText(time);
    const std::string shownLine = std::string(time.c_str()) + "Ann: Hello from the server";
    EXPECT_EQ(Joined(*e.consoleLists[0]), shownLine);
    EXPECT_EQ(Joined(*e.consoleLists[1]), shownLine);
    EXPECT_EQ(e.consoleLists[2]->rowCount, 0);
    EXPECT_EQ(e.consoleLists[3]->rowCount, 0);
    RunFrame();
    const std::vector<uint32_t> after = Frame("chat_server_line.png", width);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_GE(ChangedPixels(before, after, width, e.consoleLists[0]->displayRows[0].rect), 40)
        << "the line drawn in the Local tab's first row";

    // A System line (7) goes to the Global and System tabs and the alert
    // list; a whisper (9) with no recipient names its sender and is kept
    // as the last whisperer; a sender that fills its 32 bytes is cut there;
    // every line is in the log.
    const std::string longName(32, 'N');
    const struct {
        MessageBytes message;
        std::string shows;
        bool tabs[4];
    } cases[] = {
        {ChatMessage(7, "", "", "Server restart soon"), "Server restart soon", {false, true, false, true}},
        {ChatMessage(9, "Bob", "", "psst"), "From Bob: psst", {true, false, false, false}},
        {ChatMessage(12, longName + "tail", "", "hit"), longName + ": hit", {false, false, true, false}},
    };
    for (const auto& c : cases) {
        int32_t rows[4];
        for (int32_t tab = 0; tab < 4; ++tab)
            rows[tab] = e.consoleLists[tab]->rowCount;
        DispatchToEngine(e, c.message.data(), static_cast<uint32_t>(c.message.size()));
        for (int32_t tab = 0; tab < 4; ++tab) {
            const std::vector<std::string> texts = ListTexts(*e.consoleLists[tab]);
            const bool added = e.consoleLists[tab]->rowCount > rows[tab];
            EXPECT_EQ(added, c.tabs[tab]) << c.shows << " in tab " << tab;
            std::string wrapped;
            for (size_t row = static_cast<size_t>(rows[tab]); row < texts.size(); ++row)
                wrapped += texts[row];
            if (added) {
                EXPECT_NE(wrapped.find(c.shows), std::string::npos) << wrapped;
            }
        }
    }
    EXPECT_STREQ(e.player->lastWhisperer.c_str(), "Bob");
    // The log lines, each after its game-clock time.
    const std::vector<std::string> log = ClientLogTexts();
    for (const std::string logged : {"Ann: Hello from the server", "From Bob: psst", "Server restart soon"}) {
        const bool found = std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.size() > logged.size() && l.compare(l.size() - logged.size(), logged.size(), logged) == 0;
        });
        EXPECT_TRUE(found) << logged;
    }

    // Message 18 with a text that fills its 1,024 bytes: cut at the field.
    const std::string full(1024, 'x');
    const MessageBytes notice = BuildMessage(18, ByteWriter().U32(8).Bytes(full.data(), full.size()));
    DispatchToEngine(e, notice.data(), static_cast<uint32_t>(notice.size()));
    EXPECT_EQ(Joined(*e.consoleLists[3]).find(std::string(1023, 'x')) != std::string::npos, true);

    // A line typed into the chat line reaches the server as message 114.
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
    RecordingSessionHost host;
    YorvuSocket socket(host);
    DXTextInput* line = e.chatLine;
    ASSERT_NE(line, nullptr);
    line->channel = 0;
    line->whisperTarget = "";
    const YMessage114 expected = MakeChatRequest(0, "", "hi there");
    MessageBytes sent(sizeof expected);
    std::memcpy(sent.data(), &expected, sizeof expected);
    ASSERT_EQ(sent[0], 114);
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(&sent[80])), "hi there");
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    // The world's own reports may come first.
    for (uint16_t id = 1; id < 256; ++id) {
        if (id != 114)
            peer.Ignore(id);
    }
    // The test clicks and types before the line goes out.
    peer.Timeout(HangGuardMs).Expect(114, [&](const MessageBytes& m) { return m == sent; });
    ASSERT_TRUE(peer.Start());
    uint8_t ticket[1024] = {};
    ASSERT_EQ(socket.ConnectWithTicket("127.0.0.1", static_cast<int32_t>(peer.Port()), ticket, 40), 0);
    e.socket = &socket;
    e.clientState.SetEnteredWorld(true);
    const DXRect at = line->rect;
    Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    ASSERT_EQ(line->focused, 1);
    Type("hi there");
    Key(VK_RETURN);
    // The socket sends what the frames hand it.
    for (int i = 0; i < 30; ++i)
        RunFrame();
    EXPECT_TRUE(peer.Finish());
    e.socket = nullptr;
    e.clientState.SetEnteredWorld(false);
    socket.pair.skipDrain = true;
    socket.DisconnectServer();
    WSACleanup();
}

TEST_F(ChatConsole, AListScrollsAndSortsByItsColumnButtonsKeepingTheSelectedRow)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(EnsureOfflineWorld());
    RunFrame();
    DXInterface& ui = *e.renderer->ui;
    // The building list (window 107, list kind 36) with five rows, three
    // shown, two column buttons and the scroll buttons, as a builder binds
    // them.
    const int32_t w = ui.FindPanelIndex(107);
    ASSERT_GE(w, 0);
    DXPanel* window = ui.panels[static_cast<size_t>(w)];
    window->Move(300.0f - window->windowRect.left, 200.0f - window->windowRect.top, e.renderer->window.width,
                 e.renderer->window.height);
    const DXRect& r = window->windowRect;
    // Everything inside the window's 128 x 128 mouse area.
    const int32_t listIndex = ui.AddTextList(w, 8, 3, 2, r.left + 4, r.top + 40, 76, 16, 0xFFFFFFFFu, true, false,
                                             true, false);
    ASSERT_GE(listIndex, 0);
    DXTextList* list = window->textLists[static_cast<size_t>(listIndex)];
    const struct {
        const char* name;
        const char* count;
        int32_t value;
    } rows[] = {{"Delta", "4", 4}, {"Alpha", "9", 9}, {"Echo", "1", 1}, {"Bravo", "7", 7}, {"Charlie", "3", 3}};
    for (const auto& row : rows) {
        const char* texts[] = {row.name, row.count};
        list->AddRow(texts, 2, 0, row.value, 0, 0, nullptr);
    }
    const int32_t bar = ui.AddScrollBar(w, "button_64", MakeRect(r.top + 40, r.left + 82, r.top + 56, r.left + 94),
                                        MakeRect(r.top + 40, r.left + 82, r.top + 56, r.left + 94), list, r.top + 40,
                                        r.top + 88);
    ASSERT_GE(bar, 0);
    auto header = [&](const char* caption, int32_t column, int32_t valueType, float left) {
        auto* sort = new YorvuAction_SortPanelOutput(e);
        sort->argument1 = 36;
        sort->argument2 = column;
        sort->argument3 = valueType;
        const DXRect at = MakeRect(r.top + 4, left, r.top + 36, left + 60);
        return ui.AddTextButton(w, sort, nullptr, "button_64", caption, at, at);
    };
    auto scroller = [&](YAction* scroll, float top) {
        scroll->argument1 = 107;
        scroll->argument2 = listIndex;
        scroll->parameter = bar;
        const DXRect at = MakeRect(top, r.left + 96, top + 28, r.left + 124);
        return ui.AddButton(w, scroll, nullptr, "button_64", at, at, false);
    };
    const int32_t byName = header("Name", 0, 0, r.left + 2);
    const int32_t byCount = header("Count", 1, 1, r.left + 64);
    const int32_t up = scroller(new YorvuAction_ScrollUp(e), r.top + 40);
    const int32_t down = scroller(new YorvuAction_ScrollDown(e), r.top + 72);
    ASSERT_GE(byName, 0);
    ASSERT_GE(byCount, 0);
    ASSERT_GE(up, 0);
    ASSERT_GE(down, 0);
    window->open = 1;
    ui.FocusPanel(107);
    RunFrame();

    auto centre = [](const DXRect& at, float& x, float& y) {
        x = (at.left + at.right) / 2;
        y = (at.top + at.bottom) / 2;
    };
    auto clickButton = [&](int32_t index) {
        float x, y;
        centre(window->buttons[static_cast<size_t>(index)]->hitRect, x, y);
        Click(x, y);
        // The repeat filters (at most every 200 ms) between clicks.
        const uint32_t from = e.frameTimer->totalMilliseconds;
        while (e.frameTimer->totalMilliseconds - from < 250)
            RunFrame();
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list->rowCount; ++i) {
            YTextLong text;
            list->rows[static_cast<size_t>(i)].GetColumnText(0, text);
            out.push_back(text.c_str());
        }
        return out;
    };

    // The list shows its newest rows; the up button walks it to the top a
    // row a click, and no further; down goes one row back.
    ASSERT_EQ(list->firstVisibleRow, 2);
    clickButton(up);
    EXPECT_EQ(list->firstVisibleRow, 1) << "the up button scrolls one row";
    clickButton(up);
    clickButton(up);
    EXPECT_EQ(list->firstVisibleRow, 0) << "and stops at the top";
    clickButton(down);
    EXPECT_EQ(list->firstVisibleRow, 1) << "the down button scrolls one row";
    // Select Bravo by clicking its row (the fourth, shown third).
    float x, y;
    centre(list->displayRows[2].rect, x, y);
    Click(x, y);
    ASSERT_EQ(list->GetSelectedKey(), 3) << "Bravo, added fourth";
    int32_t width = 0;
    Frame("list_scrolled.png", width);

    clickButton(byName);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Delta", "Echo"})) << "A to Z first";
    EXPECT_EQ(list->GetSelectedKey(), 3) << "Bravo stays selected";
    clickButton(byName);
    EXPECT_EQ(names(), (std::vector<std::string>{"Echo", "Delta", "Charlie", "Bravo", "Alpha"})) << "then Z to A";
    EXPECT_EQ(list->GetSelectedKey(), 3);
    clickButton(byCount);
    EXPECT_EQ(names(), (std::vector<std::string>{"Echo", "Charlie", "Delta", "Bravo", "Alpha"})) << "by count, up";
    EXPECT_EQ(list->GetSelectedKey(), 3);
    Frame("list_sorted.png", width);

    window->open = 0;
    RunFrame();
}

// Wall-clock time per line of AddChatLine in the running client: a line of
// 160 characters wrapped into all four tabs (every filter on) and written to
// the log.
// Console words typed into the chat line by key messages: "/unstuck" moves
// the player 5 units and is refused again with the time left (the text in
// the pixels of the Local tab, which the test lets show System lines);
// with the scripted server peer, "/ignore bob" sends 208 and, with the
// game-master flag the test sets, "*weather rain" sends 24 and the
// server's answer starts the rain (pixels), "*spawn" sends 25 byte for byte
// and "*teleportid" holds the position reports until the server relocates
// the player.
TEST_F(ChatConsole, ConsoleWordsMoveThePlayerAndReachThePeer)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(EnsureOfflineWorld());
    ASSERT_NE(e.player, nullptr);
    ASSERT_NE(e.world, nullptr);
    RunFrame();
    for (DXTextList* list : e.consoleLists)
        list->Clear();
    uint8_t filters[4][8];
    std::memcpy(filters, e.hudLayout.chatFilters, sizeof filters);
    e.hudLayout.chatFilters[0][5] = 1;
    DXTextInput* line = e.chatLine;
    ASSERT_NE(line, nullptr);
    const DXRect at = line->rect;
    Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    ASSERT_EQ(line->focused, 1);
    mouse->cursorX = mouse->cursorY = 4;

    YorvuPlayer& player = *e.player;
    player.unstuckCooldown = 0.0f;
    const YPosition start = player.position;
    Type("/unstuck");
    Key(VK_RETURN);
    RunFrame();
    EXPECT_NEAR(player.position.HorizontalDistance(start), 5.0f, 0.01f) << "5 units along the heading";
    EXPECT_GT(player.unstuckCooldown, 170.0f) << "180 s less the frame's seconds";

    int32_t width = 0;
    RunFrame();
    const std::vector<uint32_t> before = Frame("console_words_before.png", width);
    const YPosition moved = player.position;
    Type("/unstuck");
    Key(VK_RETURN);
    RunFrame();
    EXPECT_EQ(player.position.x, moved.x);
    EXPECT_EQ(player.position.z, moved.z);
    const std::string local = Joined(*e.consoleLists[0]);
    // The seconds left when the word ran: at least what is left now, less
    // than the whole cool-down (frames on a busy machine may be long).
    const size_t wait = local.find("You must wait ");
    ASSERT_NE(wait, std::string::npos) << local;
    const double left = std::strtod(local.c_str() + wait + 14, nullptr);
    EXPECT_GE(left, player.unstuckCooldown - 0.01) << local;
    EXPECT_LT(left, 180.0) << local;
    EXPECT_NE(local.find(" seconds to use this command again.", wait), std::string::npos) << local;
    const std::vector<uint32_t> refused = Frame("console_words_unstuck_refused.png", width);
    DXRect rows = e.consoleLists[0]->displayRows[0].rect;
    rows.bottom = e.consoleLists[0]->displayRows[3].rect.bottom;
    EXPECT_GE(ChangedPixels(before, refused, width, rows), 200) << "the wait text drawn in the tab";

    // The peer: login, then the console's requests in the order typed; it
    // answers the weather word with the rain (message 37) through the
    // engine's own session host.
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
    YorvuSocket socket(SessionHost(e));
    auto field64 = [](ByteWriter& w, const std::string& text) { w.Bytes(text.data(), text.size()).Zeros(64 - text.size()); };
    ByteWriter ignore;
    ignore.Bytes("bob", 3).Zeros(13).U8(1).Zeros(3);
    const MessageBytes ignoreBob = BuildMessage(208, ignore);
    ByteWriter weather;
    weather.U32(58).U32(1).U32(0).U32(0).U32(0).Zeros(128);
    const MessageBytes weatherRain = BuildMessage(24, weather);
    ByteWriter teleport;
    teleport.U32(66).U32(5).U32(0).U32(0).U32(0).Zeros(128);
    const MessageBytes teleportId = BuildMessage(24, teleport);
    YTextShort noMaterial("");
    int32_t materialId = 0;
    GameData().GetMaterialId(noMaterial, materialId);
    ByteWriter spawn;
    spawn.U32(0);
    field64(spawn, "torch");
    spawn.Zeros(28).F32(1.0f).F32(0.0f).F32(0.0f).U32(3).U32(0xFFF8F8FFu).U32(static_cast<uint32_t>(materialId));
    spawn.F32(75.0f);
    const MessageBytes spawnTorch = BuildMessage(25, spawn);
    ASSERT_EQ(spawnTorch.size(), 136u);
    // 37 with the precipitation at +52.
    auto precipitation = [](uint8_t kind) {
        ByteWriter w;
        w.U32(0).U32(1700000000u).U32(0).U32(0).F32(0.2f).F32(0.0f).F32(0.0f).F32(0.0f);
        w.F32(0.0f).F32(0.0f).U8(kind).U8(0);
        return BuildMessage(37, w);
    };
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id) {
        if (id != 208 && id != 24 && id != 25)
            peer.Ignore(id);
    }
    // Wine's frames of the sample world take a second or more each.
    peer.Timeout(120000)
        .Expect(208, [&](const MessageBytes& m) { return m == ignoreBob; })
        .Expect(24, [&](const MessageBytes& m) { return m == weatherRain; })
        .Send(precipitation(1))
        .Expect(25, [&](const MessageBytes& m) { return m == spawnTorch; })
        .Expect(24, [&](const MessageBytes& m) { return m == teleportId; });
    ASSERT_TRUE(peer.Start());
    uint8_t ticket[1024] = {};
    ASSERT_EQ(socket.ConnectWithTicket("127.0.0.1", static_cast<int32_t>(peer.Port()), ticket, 40), 0);
    e.socket = &socket;
    e.clientState.SetEnteredWorld(true);
    e.options.gmMode = true;

    // In the world a finished line leaves the chat line: a click takes it
    // again before each line.
    auto typeLine = [&](const char* text) {
        if (line->focused == 0) {
            Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
            mouse->cursorX = mouse->cursorY = 4;
        }
        ASSERT_EQ(line->focused, 1) << text;
        Type(text);
        ASSERT_STREQ(line->text.c_str(), text);
        Key(VK_RETURN);
    };
    typeLine("/ignore bob");
    RunFrame();
    const std::vector<uint32_t> dry = Frame("console_words_dry.png", width);
    ASSERT_NE(e.world->precipitation, nullptr);
    typeLine("*weather rain");
    EXPECT_TRUE(StepsUntil([&e] { return e.world->precipitation->Kind() == PrecipitationRain; }, RunFrame, 60000))
        << "the server's rain";
    for (int i = 0; i < 3; ++i)
        RunFrame();
    const std::vector<uint32_t> wet = Frame("console_words_rain.png", width);
    DXRect sky;
    sky.right = static_cast<float>(width);
    sky.bottom = static_cast<float>(wet.size() / static_cast<size_t>(width)) / 2.0f;
    EXPECT_GE(ChangedPixels(dry, wet, width, sky), 200) << "rain streaks over the scene";

    typeLine("*spawn torch 3");
    RunFrame();

    // Words that print through the engine's bindings: the world's list
    // sizes, the cart window the test opens and binds (to a key no loaded
    // object has), and "*build" on an object that stands nowhere.
    typeLine("*worldinfo");
    DXPanel* cartWindow = e.renderer->ui->FindPanel(47);
    ASSERT_NE(cartWindow, nullptr);
    cartWindow->open = 1;
    cartWindow->boundKey = 4321;
    cartWindow->boundPosition = player.position;
    cartWindow->boundReach = 3.5f;
    typeLine("*cartpanel");
    cartWindow->open = 0;
    cartWindow->boundKey = 0;
    typeLine("*cartpanel");
    YObject nowhere;
    nowhere.id = 987654;
    if (line->focused == 0) {
        Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
        mouse->cursorX = mouse->cursorY = 4;
    }
    e.circleSelection->SelectObject(&nowhere, player.position.sector);
    Type("*build");
    Key(VK_RETURN);
    e.circleSelection->Clear();
    RunFrame();
    const std::string printed = Joined(*e.consoleLists[0]);
    const std::string meshes =
        "Static Meshes: " + std::to_string(e.world->meshLists.meshes.size()) + "Static Models: ";
    EXPECT_NE(printed.find(meshes), std::string::npos) << printed;
    EXPECT_NE(printed.find("Textures Character: " +
                           std::to_string(e.world->characterAssets.TextureSetCount()) + "Static Meshes: "),
              std::string::npos)
        << printed;
    YTextLong cartText("CartPanel ID: 4321 Zone: ");
    cartText.AppendInt(player.position.sector).Append(" X: ").AppendFloat2(player.position.x);
    cartText.Append(" Z: ").AppendFloat2(player.position.z).Append(" Dist: 3.50");
    EXPECT_NE(printed.find(std::string(cartText.c_str()) + "Cart Location:  Zone: 0 X: 0.00 Z: 0.00"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("*cartpanelNo Panel Open!"), std::string::npos) << printed;
    EXPECT_NE(printed.find("*buildUnable to complete building: Invalid location!"), std::string::npos) << printed;
    typeLine("*teleportid 5");
    EXPECT_TRUE(e.clientState.teleportHold.load());
    for (int i = 0; i < 30; ++i)
        RunFrame();
    EXPECT_TRUE(peer.Finish());

    // The server relocates the player: the teleport is done, the reports go
    // on; the test does not take the world load the relocation asks for.
    ByteWriter relocate;
    relocate.U32(player.id).U8(0).Zeros(3).I32(player.position.sector).F32(player.position.x);
    relocate.F32(player.position.y).F32(player.position.z);
    const MessageBytes relocation = BuildMessage(137, relocate);
    DispatchToEngine(e, relocation.data(), static_cast<uint32_t>(relocation.size()));
    EXPECT_FALSE(e.clientState.teleportHold.load());
    e.clientState.ClearWorldLoadRequest();

    e.options.gmMode = false;
    e.socket = nullptr;
    e.clientState.SetEnteredWorld(false);
    socket.pair.skipDrain = true;
    socket.DisconnectServer();
    WSACleanup();
    e.world->precipitation->SetWeather(0);
    RunFrame();
    std::memcpy(e.hudLayout.chatFilters, filters, sizeof filters);
}

// "*light" typed by a game master (the flag set by the test) lights the
// ground around the local player in the frame; "*light" alone puts it out.
TEST_F(ChatConsole, GameMasterLightShinesAroundThePlayer)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(EnsureOfflineWorld());
    ASSERT_NE(e.player, nullptr);
    DXTextInput* line = e.chatLine;
    ASSERT_NE(line, nullptr);
    const DXRect at = line->rect;
    auto typeLine = [&](const char* text) {
        if (line->focused == 0) {
            Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
            mouse->cursorX = mouse->cursorY = 4;
        }
        ASSERT_EQ(line->focused, 1) << text;
        Type(text);
        ASSERT_STREQ(line->text.c_str(), text);
        Key(VK_RETURN);
        RunFrame();
        RunFrame();
    };
    auto playerLight = [&e]() -> const EntityLight* {
        for (const EntityLight& light : e.world->lights) {
            if (light.owner == e.player->id)
                return &light;
        }
        return nullptr;
    };
    e.options.gmMode = true;
    RunFrame();
    int32_t width = 0;
    typeLine("*light");
    const std::vector<uint32_t> dark = Frame("console_light_off.png", width);
    typeLine("*light 255 0 0 12");
    const std::vector<uint32_t> lit = Frame("console_light_on.png", width);
    const EntityLight* light = playerLight();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->on);
    EXPECT_EQ(light->light.Range, 12.0f);
    // Pixels of the lower half (the ground the player stands on) that turned
    // clearly redder.
    const int32_t height = static_cast<int32_t>(lit.size()) / width;
    int32_t redder = 0;
    for (int32_t y = height / 2; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            auto channel = [](uint32_t pixel, int shift) { return static_cast<int32_t>((pixel >> shift) & 0xFF); };
            const int32_t gain = channel(lit[i], 16) - channel(dark[i], 16);
            const int32_t green = channel(lit[i], 8) - channel(dark[i], 8);
            redder += gain > 30 && green < 10 ? 1 : 0;
        }
    }
    EXPECT_GE(redder, 500) << "red light on the ground";
    typeLine("*light");
    Frame("console_light_out.png", width);
    light = playerLight();
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->on);
    e.options.gmMode = false;
}

TEST_F(ChatConsole, AddChatLineBenchmark)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(EnsureOfflineWorld());
    uint8_t filters[4][8];
    std::memcpy(filters, e.hudLayout.chatFilters, sizeof filters);
    std::memset(e.hudLayout.chatFilters, 1, sizeof e.hudLayout.chatFilters);
    const int32_t lines = BenchSize(50, 1000);
    const YTextLong line("The caravan from the northern ford reached the market square at dusk, carrying salt, "
                         "iron nails, two barrels of tar and news of wolves along the ridge road.");
    BenchTimer timer;
    for (int32_t i = 0; i < lines; ++i)
        ASSERT_TRUE(e.AddChatLine(line, 8));
    const double seconds = timer.Seconds();
    std::memcpy(e.hudLayout.chatFilters, filters, sizeof filters);
    for (DXTextList* list : e.consoleLists)
        EXPECT_GE(list->rowCount, std::min(lines, list->capacity)) << "every tab took the lines";
    BenchFigure("AddChatLine, four tabs and the log", std::to_string(lines) + " lines", seconds / lines * 1e6,
                "us/line");
}
