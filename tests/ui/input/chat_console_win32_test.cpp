// The chat line of the running client in the sample world, on a first start
// without a layout file: clicked with the mouse and typed into through the
// game window's key messages, its finished lines shown in the console's
// Local tab (the default filters), found in the frame's pixels (kept as
// chat_console_*.png beside the test) and in the log; the layout file the
// client writes holds the default filters. A program of its own: it starts
// the engine once.
#include "core/engine.h"
#include "entities/player.h"
#include "render/engine_scene_binding.h"
#include "render/renderer.h"
#include "render/scene/scene_render.h"
#include "support/capturing_scene_services_win32.h"
#include "support/pixel_checks.h"
#include "support/sample_world_client.h"
#include "support/scripted_mouse.h"
#include "ui/files/layout_file.h"
#include "ui/input/dx_input.h"
#include "ui/input/mouse_source.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"
#include "world/world.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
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
        SampleSet set;
        StartClient("chat_run", set);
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
    static void ShiftKey(bool up)
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = VK_SHIFT;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &input, sizeof input);
        PumpMessages();
    }
    static void Type(const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c) {
            const SHORT key = VkKeyScanA(*c);
            Key(static_cast<uint32_t>(key & 0xFF), (key & 0x100) != 0);
        }
    }

    // The game's frame with the engine's services, read back before it is
    // presented.
    static std::vector<uint32_t> Frame(const char* png, int32_t& width)
    {
        YorvuEngine& e = Engine();
        CapturingSceneServices services(*e.renderer, e.world, e.camera, e.sceneCull, e.player->position.sector);
        BindEngineServices(e, services);
        services.png = std::string("../") + png;
        SceneSettings settings;
        settings.terrainDistance = e.options.terrainDistance;
        SceneFrameState state;
        state.worldReady = true;
        state.screenMode = 1;
        state.hasPlayer = true;
        state.playerHasModel = true;
        state.worldWidth = e.world->worldWidth;
        state.sectorSize = static_cast<float>(e.world->cellsPerSector * e.world->cellSize);
        state.screenWidth = static_cast<float>(e.renderer->window.width);
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, services, result));
        width = services.width;
        return services.pixels;
    }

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

    // "/unstuck" is a player command (its request comes with the actions);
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
