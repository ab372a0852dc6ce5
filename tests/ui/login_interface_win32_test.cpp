// The whole interface as start-up builds it, on the real window and device,
// in a working folder holding the sample world (without protocol.cfg): the
// windows, the login window's pixels at 1280 x 1024 and 1920 x 1080 (kept as
// PNG files under build/), the layout file and a rebuild that keeps the
// layout, and the login window driven by a scripted mouse and keys against
// the scripted server peer.
#include "sample_world/sample_world.h"

#include "core/engine.h"
#include "core/error_reporter.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "net/session_messages.h"
#include "platform/steam_api.h"
#include "render/device/dx_tool.h"
#include "render/font/font.h"
#include "render/renderer.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"
#include "support/alert_texts.h"
#include "support/client/capturing_scene_services_win32.h"
#include "support/client/message_box_dismisser.h"
#include "support/client/pixel_checks.h"
#include "support/client/sample_world_client.h"
#include "support/client/scripted_mouse.h"
#include "support/client/scripted_server_peer.h"
#include "ui/files/layout_file.h"
#include "ui/input/dx_input.h"
#include "ui/input/mouse_source.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/widgets/overlay.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <d3dx9.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every window the start-up build makes.
std::set<int32_t> ExpectedWindows()
{
    std::set<int32_t> ids = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 23,  24,  26,  28,  29,  30,  31,
                             34, 39, 46, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,  61,  62,  63,  85,  86,  89,
                             90, 92, 93, 94, 95, 99, 100, 101, 102, 103, 104, 105, 106, 107, 112, 113, 114, 115,
                             116, 117, 118, 119, 120, 121, 122, 131, 145, 146};
    const int32_t ranges[][2] = {{13, 22}, {40, 45}, {47, 50}, {64, 70}, {72, 76},  {77, 84},
                                 {87, 88}, {96, 98}, {108, 111}, {123, 130}};
    for (const auto& range : ranges) {
        for (int32_t id = range[0]; id <= range[1]; ++id)
            ids.insert(id);
    }
    return ids;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Rgb(uint32_t argb) { return argb & 0x00FFFFFFu; }

// The pixels of an area that differ from the bare art's colour there: a
// text drawn over it.
struct Ink {
    int32_t count = 0;
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    float CentreX() const { return (static_cast<float>(left) + static_cast<float>(right) + 1.0f) / 2.0f; }
    int32_t Width() const { return right - left + 1; }
};

Ink InkIn(const CapturingSceneServices& shot, float left, float top, float right, float bottom, uint32_t bareArgb)
{
    Ink ink;
    for (int32_t y = static_cast<int32_t>(top); y < static_cast<int32_t>(bottom); ++y) {
        for (int32_t x = static_cast<int32_t>(left); x < static_cast<int32_t>(right); ++x) {
            if (PixelNear(shot.At(x, y), Rgb(bareArgb), 24))
                continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// Each button's caption drawn inside its border, centred on it and as wide
// as the font measures it.
void CheckCaptions(const CapturingSceneServices& shot, const DXPanel& window, DXFont& font)
{
    for (const DXButton* button : window.buttons) {
        const char* caption = button->mainText.text.c_str();
        const DXRect& hit = button->hitRect;
        const Ink ink = InkIn(shot, hit.left + 3, hit.top + 3, hit.right - 3, hit.bottom - 3, SampleButtonColour);
        ASSERT_GT(ink.count, 20) << caption << ": no text on the button";
        EXPECT_NEAR(ink.CentreX(), (hit.left + hit.right) / 2, 2.0f) << caption;
        EXPECT_NEAR(static_cast<float>(ink.Width()), font.GetTextWidth(caption, true), 2.0f) << caption;
        EXPECT_GE(static_cast<float>(ink.top), hit.top + 4) << caption;
        EXPECT_LE(static_cast<float>(ink.bottom), hit.bottom - 4) << caption;
    }
}

class LoginInterface : public SampleWorldClientTest {
protected:
    static void SetUpTestSuite()
    {
        StartClient("login_run");
        if (!made)
            return;
        // The reports' texts are read back from the history.
        ErrorReporter().keepHistory = true;
        if (started) {
            // The cursor in client pixels.
            auto source = std::make_unique<ScriptedMouse>();
            source->cursorX = 4;
            source->cursorY = 4;
            mouse = source.get();
            DXRenderer& r = *Engine().renderer;
            Engine().input->UseMouse(std::move(source), r.window.width, r.window.height, false);
        }
    }
    static void TearDownTestSuite() { StopClient(); }
    void SetUp() override
    {
        SampleWorldClientTest::SetUp();
        if (HasFatalFailure())
            return;
        Engine().alertList->ClearAlerts();
    }

    static DXInterface& Ui() { return *Engine().renderer->ui; }

    // One frame of the main loop: the window's messages, then the frame.
    // Test programs running side by side share the desktop and take the
    // activation from one another; the player of these tests is in this
    // window, so it is made active again before the frame reads the input.
    static void RunFrame()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (!Engine().windowActive)
            SendMessageA(static_cast<HWND>(Engine().renderer->window.handle), WM_ACTIVATE, WA_ACTIVE, 0);
        Engine().Frame();
    }

    // Moves the cursor to the point, presses and releases the left button,
    // a frame for each step.
    static void Click(float x, float y)
    {
        mouse->cursorX = static_cast<int32_t>(x);
        mouse->cursorY = static_cast<int32_t>(y);
        RunFrame();
        mouse->buffer.push_back({MouseOffsetButton0, MouseButtonDownBit, 0, 0});
        RunFrame();
        mouse->buffer.push_back({MouseOffsetButton0, 0, 0, 0});
        RunFrame();
        mouse->cursorX = mouse->cursorY = 4;
        RunFrame();
    }

    static void ClickCentre(const DXRect& rect) { Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }

    // A key pressed and released through the game window.
    static void Key(uint32_t vk)
    {
        HWND window = static_cast<HWND>(Engine().renderer->window.handle);
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
        SendMessageA(window, WM_KEYDOWN, vk, scan | 1);
        SendMessageA(window, WM_KEYUP, vk, scan | 0xC0000001);
        RunFrame();
    }

    static void Type(const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c)
            Key(static_cast<uint32_t>(VkKeyScanA(*c) & 0xFF));
    }

    static std::vector<std::string> Alerts() { return AlertTexts(*Engine().alertList); }

    // The login screen drawn by the scene render, its pixels kept.
    static void DrawLoginScreen(CapturingSceneServices& services)
    {
        YorvuEngine& e = Engine();
        services.alerts = e.alertList;
        services.frameMilliseconds = 16;
        SceneSettings settings;
        SceneFrameState state;
        state.worldReady = false;
        state.hasWorld = false;
        SceneFrameResult result;
        e.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_TRUE(RenderSceneFrame(settings, state, services, result));
        ASSERT_FALSE(services.pixels.empty());
    }

    // The login window's art, its buttons and the background around it,
    // each by the colour its rectangle shows.
    static void CheckLoginPixels(const CapturingSceneServices& shot, float w, float h)
    {
        const float w2 = w / 2, s = 1.0f;
        auto colourAt = [&](float x, float y, uint32_t argb, const char* what) {
            const uint32_t pixel = shot.At(static_cast<int32_t>(x), static_cast<int32_t>(y));
            EXPECT_TRUE(PixelNear(pixel, Rgb(argb), 24))
                << what << " at " << x << "," << y << ": " << PixelRgb(pixel);
        };
        colourAt(20, 20, SampleLoginBackground, "background, top left");
        colourAt(w - 20, h - 20, SampleLoginBackground, "background, bottom right");
        colourAt(w2 - 128 * s - 4, h - 128 * s, SampleLoginBackground, "left of the art");
        colourAt(w2 - 128 * s + 4, h - 250 * s, SampleLoginPanelColour, "the art's top left");
        colourAt(w2 + 128 * s - 4, h - 6 * s, SampleLoginPanelColour, "the art's bottom right");
        colourAt(w2, h - 240 * s, SampleLoginPanelColour, "the art above the buttons");
        // Each button by its top left corner inside its border (its caption
        // is centred); the Options button reaches out of the art.
        const float buttons[][2] = {{220, -63}, {170, -63}, {80, -255}, {80, 129}, {40, -63}};
        for (const auto& b : buttons) {
            colourAt(w2 + (b[1] + 4) * s, h - (b[0] - 4) * s, SampleButtonColour, "a button");
            colourAt(w2 + (b[1] - 3) * s, h - (b[0] - 16) * s,
                 b[1] < -128 ? SampleLoginBackground : SampleLoginPanelColour, "left of a button");
        }
        CheckCaptions(shot, *Ui().FindPanel(1), *Ui().normalFont);
        // The account-link window is closed.
        int32_t linkPixels = 0;
        for (uint32_t pixel : shot.pixels)
            linkPixels += PixelNear(pixel, Rgb(SampleLinkPanelColour), 8) ? 1 : 0;
        EXPECT_EQ(linkPixels, 0);
    }

    static ScriptedMouse* mouse;
};

ScriptedMouse* LoginInterface::mouse = nullptr;

} // namespace

TEST_F(LoginInterface, StartUpBuildsEveryWindowAndOpensTheLoginWindow)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = Ui();
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();
    for (const std::string& text : ClientLogTexts())
        EXPECT_FALSE(IsUnexpectedReport(text)) << text;

    std::set<int32_t> built;
    for (const DXPanel* panel : ui.panels) {
        EXPECT_TRUE(built.insert(panel->id).second) << "window " << panel->id << " twice";
        if (panel->id != 1) {
            EXPECT_EQ(panel->open, 0) << "window " << panel->id;
        }
    }
    EXPECT_EQ(built, ExpectedWindows());
    const DXPanel* login = ui.FindPanel(1);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->open, 1);
    EXPECT_EQ(login->active, 1);
    EXPECT_EQ(e.clientState.GetTakenScreenMode(), 3);

    // The four login inputs: ids, masks, one line of 16 characters, none
    // focused; owned by their windows.
    const int32_t ids[] = {2, 3, 4, 5};
    for (int32_t i = 0; i < 4; ++i) {
        DXTextInput* input = e.loginInputs[i];
        ASSERT_NE(input, nullptr) << i;
        EXPECT_EQ(input->id, ids[i]);
        EXPECT_EQ(input->password != 0, i % 2 == 1) << i;
        EXPECT_EQ(input->maximumLength, 16);
        EXPECT_EQ(input->focused, 0);
        const DXPanel* owner = ui.FindPanel(i < 2 ? 1 : 2);
        EXPECT_NE(std::find(owner->textInputs.begin(), owner->textInputs.end(), input), owner->textInputs.end());
    }
    const char* captions[] = {"Play Peace (PvE)", "Play War (PvP)", "Options", "Bind Keys", "Exit"};
    ASSERT_EQ(login->buttons.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_STREQ(login->buttons[i]->mainText.text.c_str(), captions[i]);

    // 1280 x 1024 is 5:4: the plain backgrounds, the login one shown.
    const char* backgrounds[] = {"background", "background_char_54", "background_loading", "background_teleport",
                                 "background_death"};
    ASSERT_EQ(ui.backgrounds.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(ui.backgrounds[i]->name.c_str(), backgrounds[i]);
        EXPECT_EQ(ui.backgrounds[i]->visible, i == 0 ? 1 : 0) << i;
    }
    ASSERT_EQ(ui.screenOverlays.size(), 1u);
    EXPECT_STREQ(ui.screenOverlays[0]->name.c_str(), "crosshair");
    EXPECT_EQ(ui.screenOverlays[0]->visible, 0);
    ASSERT_NE(ui.dragIcon, nullptr);
    EXPECT_EQ(ui.dragIcon->visible, 0);

    // The chat line: text input 1 of the chat console, unfocused.
    ASSERT_NE(e.chatLine, nullptr);
    EXPECT_EQ(e.chatLine->id, 1);
    EXPECT_EQ(e.chatLine->focused, 0);
    const DXPanel* console = ui.FindPanel(4);
    ASSERT_NE(console, nullptr);
    EXPECT_NE(std::find(console->textInputs.begin(), console->textInputs.end(), e.chatLine),
              console->textInputs.end());
}

TEST_F(LoginInterface, TheLoginWindowIsDrawnWhereItsRectanglesLie)
{
    CapturingSceneServices shot(*Engine().renderer, nullptr, Engine().camera, Engine().sceneCull, 0);
    shot.png = "../../login_window_1280x1024.png";
    DrawLoginScreen(shot);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 1024);
    CheckLoginPixels(shot, 1280.0f, 1024.0f);
}

namespace {

// The game's screen at another size, as a change of resolution gives it:
// the window's size, and a target of that size with its depth surface
// that the frame draws into in place of the back buffer (null at the
// window's own size).
struct ScreenSize {
    ScreenSize(int32_t width, int32_t height)
    {
        IDirect3DDevice9* d = Engine().device;
        Resize(width, height);
        d->GetRenderTarget(0, &savedTarget);
        d->GetDepthStencilSurface(&savedDepth);
        d->CreateRenderTarget(width, height, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target, nullptr);
        d->CreateDepthStencilSurface(width, height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr);
        d->SetRenderTarget(0, target);
        d->SetDepthStencilSurface(depth);
    }
    ~ScreenSize()
    {
        IDirect3DDevice9* d = Engine().device;
        d->SetRenderTarget(0, savedTarget);
        d->SetDepthStencilSurface(savedDepth);
        for (IDirect3DSurface9* s : {target, depth, savedTarget, savedDepth}) {
            if (s != nullptr)
                s->Release();
        }
        Resize(1280, 1024);
    }
    // The window and the rectangle tool the interface's quads are made by.
    static void Resize(int32_t width, int32_t height)
    {
        DXRenderer& r = *Engine().renderer;
        r.window.Resize(width, height);
        r.tool->width = width;
        r.tool->height = height;
        r.tool->halfWidth = width / 2;
        r.tool->halfHeight = height / 2;
    }
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* depth = nullptr;
    IDirect3DSurface9* savedTarget = nullptr;
    IDirect3DSurface9* savedDepth = nullptr;
};

} // namespace

TEST_F(LoginInterface, AResolutionChangeRebuildsTheInterfaceWithTheLayoutKept)
{
    YorvuEngine& e = Engine();
    // The inventory somewhere of the player's choosing.
    DXPanel* inventory = Ui().FindPanel(26);
    ASSERT_NE(inventory, nullptr);
    inventory->Move(300.0f - inventory->windowRect.left, 200.0f - inventory->windowRect.top, 1280, 1024);
    ASSERT_FLOAT_EQ(inventory->windowRect.left, 300.0f);

    auto screen = std::make_unique<ScreenSize>(1920, 1080);
    ASSERT_NE(screen->target, nullptr);
    ASSERT_TRUE(e.RebuildInterface(3));
    ASSERT_EQ(e.renderer->window.width, 1920);
    inventory = Ui().FindPanel(26);
    EXPECT_FLOAT_EQ(inventory->windowRect.left, 300.0f);
    EXPECT_FLOAT_EQ(inventory->windowRect.top, 200.0f);
    EXPECT_EQ(Ui().FindPanel(1)->open, 1) << "back on the login screen";
    // 16:9: the wide backgrounds; the rectangles of the edge cases.
    EXPECT_STREQ(Ui().backgrounds[0]->name.c_str(), "background_wide");
    EXPECT_STREQ(Ui().backgrounds[1]->name.c_str(), "background_char_169");
    const DXRect& art = Ui().FindPanel(1)->drawRect;
    EXPECT_EQ((std::vector<float>{art.top, art.left, art.bottom, art.right}),
              (std::vector<float>{824, 832, 1080, 1088}));
    const DXRect& peace = Ui().FindPanel(1)->buttons[0]->drawRect;
    EXPECT_EQ((std::vector<float>{peace.top, peace.left, peace.bottom, peace.right}),
              (std::vector<float>{860, 897, 892, 1025}));
    const DXRect& cross = Ui().screenOverlays[0]->drawRect;
    EXPECT_EQ((std::vector<float>{cross.top, cross.left, cross.bottom, cross.right}),
              (std::vector<float>{532, 952, 548, 968}));

    CapturingSceneServices shot(*e.renderer, nullptr, e.camera, e.sceneCull, 0);
    shot.png = "../../login_window_1920x1080.png";
    shot.target = screen->target;
    DrawLoginScreen(shot);
    ASSERT_EQ(shot.width, 1920);
    ASSERT_EQ(shot.height, 1080);
    CheckLoginPixels(shot, 1920.0f, 1080.0f);

    screen.reset();
    ASSERT_TRUE(e.RebuildInterface(3));
    EXPECT_FLOAT_EQ(Ui().FindPanel(26)->windowRect.left, 300.0f);
}

TEST_F(LoginInterface, InTheWorldARebuildAtAnotherScaleKeepsPositionsChatAndOpenWindows)
{
    YorvuEngine& e = Engine();
    DXPanel* inventory = Ui().FindPanel(26);
    inventory->Move(700.0f - inventory->windowRect.left, 100.0f - inventory->windowRect.top, 1280, 1024);
    DXPanel* control = Ui().FindPanel(6);
    control->Move(400.0f - control->windowRect.left, 900.0f - control->windowRect.top, 1280, 1024);
    Ui().FindPanel(23)->open = 1;  // stats, remembered
    Ui().FindPanel(7)->open = 1;   // combat, not remembered
    ASSERT_NE(e.consoleLists[2], nullptr);
    e.consoleLists[2]->AddLine("kept across the rebuild", 3, 0, 0, 0);

    e.savedOptions.uiScale = 100.0f;
    e.options.uiScale = 150.0f;
    ASSERT_TRUE(e.RebuildInterface(1));
    EXPECT_FLOAT_EQ(e.savedOptions.uiScale, 150.0f) << "the next comparison starts from the new scale";

    // Right half: the distance to the right edge grows by 1.5.
    EXPECT_FLOAT_EQ(Ui().FindPanel(26)->windowRect.left, 1280.0f - 1.5f * 580.0f);
    EXPECT_FLOAT_EQ(Ui().FindPanel(26)->windowRect.top, 150.0f);
    // The control bar is built in the screen's lower right corner whatever
    // the layout holds: 492 x 96 at 150 %.
    const DXRect& bar = Ui().FindPanel(6)->windowRect;
    EXPECT_FLOAT_EQ(bar.left, 1280.0f - 492.0f);
    EXPECT_FLOAT_EQ(bar.right, 1280.0f);
    EXPECT_FLOAT_EQ(bar.bottom, 1024.0f);
    EXPECT_FLOAT_EQ(bar.top, 1024.0f - 96.0f);
    // The HUD is open, the remembered window again, the others not.
    for (int32_t id : {4, 6, 29, 120, 123, 125, 126, 127, 128, 130, 23})
        EXPECT_EQ(Ui().FindPanel(id)->open, 1) << id;
    for (int32_t id : {7, 124, 129, 1})
        EXPECT_EQ(Ui().FindPanel(id)->open, 0) << id;
    for (size_t i = 0; i < Ui().backgrounds.size(); ++i)
        EXPECT_EQ(Ui().backgrounds[i]->visible, 0) << i;
    // The chat line is in the new console's list.
    ASSERT_NE(e.consoleLists[2], nullptr);
    ASSERT_EQ(e.consoleLists[2]->rowCount, 1);
    YTextLong line;
    e.consoleLists[2]->rows[0].GetColumnText(0, line);
    EXPECT_STREQ(line.c_str(), "kept across the rebuild");

    // Back to the login screen at 100 %.
    e.savedOptions.uiScale = 150.0f;
    e.options.uiScale = 100.0f;
    ASSERT_TRUE(e.RebuildInterface(3));
    EXPECT_EQ(Ui().FindPanel(1)->open, 1);
}

TEST_F(LoginInterface, TheLayoutFileIsWrittenWholeAndAFailedWriteOrAnotherVersionLosesNothing)
{
    YorvuEngine& e = Engine();
    const fs::path file = "Save/Iface_2020_1280x1024.sav";
    DXPanel* inventory = Ui().FindPanel(26);
    inventory->Move(123.0f - inventory->windowRect.left, 45.0f - inventory->windowRect.top, 1280, 1024);
    ASSERT_TRUE(e.SaveInterfaceLayout());
    const std::string saved = ReadAll(file);
    ASSERT_EQ(saved.size(), 565u);
    HudLayout layout;
    ASSERT_EQ(ReadLayoutRecord(reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), layout),
              LayoutReadResult::Read);
    EXPECT_FLOAT_EQ(layout.slotX[17], 123.0f);
    EXPECT_FLOAT_EQ(layout.slotY[17], 45.0f);

    // A start-up build reads it back: the inventory where it was left.
    inventory->Move(500.0f - inventory->windowRect.left, 0.0f, 1280, 1024);
    ASSERT_TRUE(e.BuildInterface(true));
    e.ShowLoginPanel();
    EXPECT_FLOAT_EQ(Ui().FindPanel(26)->windowRect.left, 123.0f);

    // The new file cannot be made: a warning, and the old one is whole.
    fs::create_directories(file.string() + ".tmp");
    Ui().FindPanel(26)->Move(10.0f, 0.0f, 1280, 1024);
    EXPECT_FALSE(e.SaveInterfaceLayout());
    EXPECT_EQ(ReadAll(file), saved);
    fs::remove_all(file.string() + ".tmp");
    char text[1024];
    ASSERT_TRUE(PopReportHistory(text));
    EXPECT_STREQ(text, "Unable To Save Interface Coordinates");

    // Another version: a warning, the defaults, and the file left alone.
    std::string other = saved;
    other[0] = static_cast<char>(other[0] ^ 1);
    std::ofstream(file, std::ios::binary) << other;
    ASSERT_TRUE(e.BuildInterface(true));
    e.ShowLoginPanel();
    EXPECT_NE(Ui().FindPanel(26)->windowRect.left, 123.0f);
    EXPECT_EQ(ReadAll(file), other);
    ASSERT_TRUE(PopReportHistory(text));
    EXPECT_STREQ(text, "Incorrect Version: Inventory Save File");
    fs::remove(file);
}

TEST_F(LoginInterface, OptionsSaveWholeAndAFailedWriteKeepsTheOldFile)
{
    YorvuEngine& e = Engine();
    const fs::path file = "Save/Options.sav";
    e.options.masterVolume = 6;
    ASSERT_TRUE(e.SaveOptions());
    const std::string saved = ReadAll(file);
    ASSERT_EQ(saved.size(), 102u);

    fs::create_directories(file.string() + ".tmp");
    e.options.masterVolume = 2;
    EXPECT_FALSE(e.SaveOptions());
    EXPECT_EQ(ReadAll(file), saved);
    fs::remove_all(file.string() + ".tmp");
    char text[1024];
    ASSERT_TRUE(PopReportHistory(text));
    EXPECT_STREQ(text, "Unable To Save Options");

    // Read back: the value of the file that was kept.
    e.options = GameOptions();
    ASSERT_TRUE(e.LoadOptions());
    EXPECT_EQ(e.options.masterVolume, 6);
    fs::remove(file);
    e.options = GameOptions();
}

TEST_F(LoginInterface, PlayPeaceWithoutProtocolSettingsSaysTheyAreMissing)
{
    ClearScrambleKey();
    const DXPanel* login = Ui().FindPanel(1);
    ASSERT_EQ(login->open, 1);
    ClickCentre(login->buttons[0]->hitRect);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Protocol Settings Missing: Online Play Unavailable"});
    EXPECT_EQ(Engine().socket, nullptr);
    Engine().ShowLoginPanel();
    RunFrame();
}

TEST_F(LoginInterface, TheAccountLinkWindowTypedIntoAndPressedSendsTheSaltedDigest)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    TextCopy(e.passwordSalt, "t3st-salt-12");
    TextCopy(e.serverAddress, "127.0.0.1");
    ASSERT_TRUE(e.ShowLinkAccountPanel());
    RunFrame();
    const DXPanel* link = Ui().FindPanel(2);
    ASSERT_EQ(link->open, 1);

    // Name and password typed after a click into each input.
    ClickCentre(e.loginInputs[2]->rect);
    ASSERT_EQ(e.loginInputs[2]->focused, 1);
    Type("mossback");
    ClickCentre(e.loginInputs[3]->rect);
    ASSERT_EQ(e.loginInputs[3]->focused, 1);
    Type("hunter2");
    EXPECT_STREQ(e.loginInputs[2]->text.c_str(), "mossback");
    EXPECT_STREQ(e.loginInputs[3]->text.c_str(), "hunter2");

    YTextLong digest;
    PasswordDigest("hunter2", "t3st-salt-12", digest);
    const YMessage7 request = MakeAccountLink("mossback", digest, kSteamLayerDefaultUserId);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&request);
    const MessageBytes expected(at, at + sizeof request);
    std::string mismatch;
    ScriptedServerPeer peer;
    peer.Expect(7, ScriptedServerPeer::Exactly(expected, &mismatch)).Send(LoginReply(19)).ExpectClosed(1);
    ASSERT_TRUE(peer.Start());
    e.serverPort = peer.Port();

    // "Link To Yorvu Account" pressed where its hit rectangle lies.
    const DXButton* button = link->buttons[0];
    ASSERT_STREQ(button->mainText.text.c_str(), "Link To Yorvu Account");
    ClickCentre(button->hitRect);
    EXPECT_TRUE(peer.Finish()) << mismatch;
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"Linking Account - Please Wait", "Incorrect Password"}));
    EXPECT_EQ(e.socket, nullptr);
    ClearScrambleKey();
    e.ShowLoginPanel();
}

// Opened as the server's "link the account" answer opens it, after the
// login window was closed: the name input takes the keys typed into the
// game window without a click, Tab moves to the password, and both texts
// show on the window under its captioned buttons (kept as
// account_link_typed.png).
TEST_F(LoginInterface, TheAccountLinkWindowTakesTheTypedNameWithoutAClick)
{
    YorvuEngine& e = Engine();
    Ui().FindPanel(1)->open = 0;
    // Another input holding the focus loses it.
    ASSERT_NE(e.chatLine, nullptr);
    e.chatLine->focused = 1;
    ASSERT_TRUE(e.ShowLinkAccountPanel());
    RunFrame();
    const DXPanel* link = Ui().FindPanel(2);
    ASSERT_EQ(link->open, 1);
    DXTextInput* name = e.loginInputs[2];
    DXTextInput* password = e.loginInputs[3];
    EXPECT_EQ(name->focused, 1);
    for (const DXTextInput* input : Ui().textInputs) {
        if (input != name) {
            EXPECT_EQ(input->focused, 0) << "input " << input->id;
        }
    }

    Type("mossback");
    EXPECT_STREQ(name->text.c_str(), "mossback");
    Key(VK_TAB);
    ASSERT_EQ(password->focused, 1);
    Type("hunter2");
    EXPECT_STREQ(password->text.c_str(), "hunter2");
    EXPECT_STREQ(name->text.c_str(), "mossback");

    CapturingSceneServices shot(*e.renderer, nullptr, e.camera, e.sceneCull, 0);
    shot.png = "../../account_link_typed.png";
    DrawLoginScreen(shot);
    DXFont& font = *Ui().normalFont;
    // Each text centred on its input, as wide as the font measures it; the
    // password as stars, with the caret after them.
    struct Typed {
        const DXTextInput* input;
        const char* shown;
        float slack;
    };
    const Typed typed[] = {{name, "mossback", 2.0f}, {password, "*******", 6.0f}};
    for (const Typed& t : typed) {
        const DXRect& r = t.input->rect;
        const Ink ink = InkIn(shot, r.left - 8, r.top, r.right + 8, r.top + font.LineHeight(), SampleLinkPanelColour);
        ASSERT_GT(ink.count, 20) << t.shown << ": no text in the input";
        EXPECT_NEAR(ink.CentreX(), (r.left + r.right) / 2, t.slack) << t.shown;
        EXPECT_NEAR(static_cast<float>(ink.Width()), font.GetTextWidth(t.shown, true), t.slack) << t.shown;
    }
    CheckCaptions(shot, *link, font);

    Ui().FindPanel(2)->open = 0;
    e.ShowLoginPanel();
    RunFrame();
}
