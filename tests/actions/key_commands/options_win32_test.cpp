// The options window and the key-binding window in the running client:
// arrows and buttons clicked with the mouse, keys typed into the window,
// the frame read back before and after the exit, the files written and read
// again after a restart.
#include "key_commands_fixture.h"

#include "actions/exit_actions.h"
#include "actions/keys/keybind_layout.h"
#include "audio/sound_manager.h"
#include "panels/options/option_rows.h"
#include "panels/options/options_window.h"
#include "render/shadows/pssm_shadow_map.h"
#include "render/shadows/shadow_map.h"
#include "render/shadows/soft_shadow_map.h"
#include "render/water/water.h"
#include "environment/weather/precipitation.h"
#include "ui/files/layout_file.h"
#include "ui/files/options_file.h"
#include "ui/widgets/label.h"
#include "support/alert_texts.h"

namespace {

namespace fs = std::filesystem;

// A left click on a piece: pressed in one frame, released in the next (a
// button runs its command on the release).
void ClickPiece(ScriptedMouse& mouse, const DXRect& r, const std::function<void()>& frame)
{
    mouse.cursorX = static_cast<int32_t>((r.left + r.right) / 2.0f);
    mouse.cursorY = static_cast<int32_t>((r.top + r.bottom) / 2.0f);
    frame();
    frame();
    mouse.Press(MouseOffsetButton0);
    frame();
    mouse.Release(MouseOffsetButton0);
    frame();
    frame();
}

std::vector<uint8_t> FileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The mean brightness (0-255) of the picture inside a rectangle.
float MeanBrightness(const std::vector<uint32_t>& pixels, int32_t width, const DXRect& r)
{
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t y = static_cast<int32_t>(r.top); y < static_cast<int32_t>(r.bottom); y += 2) {
        for (int32_t x = static_cast<int32_t>(r.left); x < static_cast<int32_t>(r.right); x += 2) {
            const uint32_t p = PixelAt(pixels, width, static_cast<float>(x), static_cast<float>(y));
            sum += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3.0;
            ++count;
        }
    }
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

} // namespace

class OptionsWindowDriver {
public:
    explicit OptionsWindowDriver(ScriptedMouse& mouse, std::function<void()> frame) : m_mouse(mouse), m_frame(frame) {}

    DXPanel* Window() const { return Engine().renderer->ui->FindPanel(OptionsWindow::Id); }
    // The arrow of a setting: its buttons are added left, right, per row.
    DXButton& Arrow(int32_t id, int32_t direction) const
    {
        return *Window()->buttons[static_cast<size_t>(2 * (id - 1) + (direction > 0 ? 1 : 0))];
    }
    std::string ValueText(int32_t id) const { return Window()->labels[static_cast<size_t>(2 * id - 1)]->text.c_str(); }
    // A click of an arrow once the same arrow's 200 ms have passed.
    void Step(int32_t id, int32_t direction)
    {
        DXButton& arrow = Arrow(id, direction);
        const auto* command = static_cast<const YorvuAction_OptionModify*>(arrow.clickAction);
        for (int i = 0; i < 200 && Engine().frameTimer->totalMilliseconds - command->lastAccepted < 250; ++i)
            m_frame();
        ClickPiece(m_mouse, arrow.hitRect, m_frame);
    }
    // The exit's click; returns the alert lines each of its frames left: an
    // alert lasts a number of frame milliseconds, which a busy machine's
    // frames can use up before the click's last frame.
    std::vector<std::string> Exit()
    {
        std::vector<std::string> shown;
        ClickPiece(m_mouse, Window()->buttons.back()->hitRect, [this, &shown] {
            m_frame();
            for (std::string& text : AlertTexts(*Engine().alertList))
                shown.push_back(std::move(text));
        });
        return shown;
    }

private:
    ScriptedMouse& m_mouse;
    std::function<void()> m_frame;
};

// The arrows change the live settings with their texts; a volume is heard at
// once; the water and the rain are made again at once; the exit saves the
// 102-byte options file and rebuilds the shadow map at the new detail, the
// filter, the post-process chain and the interface at the new scale, and the
// drawn frame shows each (the ground keeps its light after the shadow map
// is made again at a lower detail).
TEST_F(KeyCommands, OptionsArrowsAndTheExitChangeTheSettingsAndTheDrawnFrame)
{
    YorvuEngine& e = Engine();
    ASSERT_NE(e.shadowMap, nullptr) << "the sample starts with shadows";
    ASSERT_EQ(e.options.shadowDetail, 4096);
    const float scaleBefore = e.options.uiScale;
    const int32_t filterBefore = e.options.textureFilter;
    int32_t width = 0;
    const std::vector<uint32_t> before = CaptureEngineFrame("options_before.png", width);
    ASSERT_FALSE(before.empty());

    ASSERT_TRUE(OpenOptionsWindow(e));
    OptionsWindowDriver options(*mouse, [] { RunFrame(); });
    DXPanel* window = options.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->open, 1);
    EXPECT_EQ(window->labels.size(), 82u);
    EXPECT_EQ(window->buttons.size(), 83u);
    EXPECT_EQ(options.ValueText(18), "High");
    EXPECT_STREQ(window->labels[34]->text.c_str(), "Shadow Detail");

    // A volume step is heard at once: the sound manager's group follows.
    options.Step(26, -1);
    EXPECT_EQ(e.options.masterVolume, 9);
    EXPECT_EQ(options.ValueText(26), "9");
    ASSERT_NE(e.soundManager, nullptr);
    EXPECT_FLOAT_EQ(e.soundManager->masterVolume, 0.9f);
    options.Step(28, -1);
    EXPECT_FLOAT_EQ(e.soundManager->ambientVolume, 0.9f);

    // Water and rain are made again at once with the new switches.
    ASSERT_NE(e.world->water, nullptr);
    ASSERT_TRUE(e.world->water->simulation);
    options.Step(12, -1);
    EXPECT_FALSE(e.options.waterInteraction);
    ASSERT_NE(e.world->water, nullptr);
    EXPECT_FALSE(e.world->water->simulation) << "the water is made again without ripples";
    options.Step(15, -1);
    EXPECT_FALSE(e.options.rainRefraction);
    ASSERT_NE(e.world->precipitation, nullptr);
    EXPECT_FALSE(e.world->precipitation->refraction) << "the rain is made again without refraction";

    // Shadow detail down twice, the filter to Bilinear, the scale up once.
    options.Step(18, -1);
    options.Step(18, -1);
    EXPECT_EQ(e.options.shadowDetail, 1024);
    EXPECT_EQ(options.ValueText(18), "Low");
    options.Step(6, -1);
    if (filterBefore > 1)
        options.Step(6, -1);
    EXPECT_EQ(e.options.textureFilter, 0);
    EXPECT_EQ(options.ValueText(6), "Bilinear");
    ASSERT_EQ(scaleBefore, 100.0f);
    options.Step(38, +1);
    EXPECT_EQ(options.ValueText(38), "116.67 %");
    const float scaleAfter = e.options.uiScale;
    EXPECT_NEAR(scaleAfter, 116.6667f, 0.001f);
    EXPECT_FLOAT_EQ(e.renderer->ui->scalePercent, 100.0f) << "the interface keeps its scale until the exit";

    // The chain copies the bloom scale when it is built.
    const float bloomScale = e.options.bloomScale;
    e.options.bloomScale = 2.25f;
    fs::remove("Save/Options.sav");
    options.Exit();
    EXPECT_EQ(options.Window()->open, 0);
    // The file: 102 bytes, the new values read back.
    const std::vector<uint8_t> bytes = FileBytes("Save/Options.sav");
    ASSERT_EQ(bytes.size(), 102u);
    GameOptions read;
    ASSERT_EQ(ReadOptionsRecord(bytes, read), OptionsReadResult::Read);
    EXPECT_EQ(read.shadowDetail, 1024);
    EXPECT_EQ(read.textureFilter, 0);
    EXPECT_EQ(read.masterVolume, 9);
    EXPECT_EQ(read.uiScale, scaleAfter);
    // The shadow map at the new detail, the post-process chain made again.
    ASSERT_NE(e.shadowMap, nullptr);
    DXShadowMap* map = e.shadowMap;
    DXShadowMapPSSM* splits = e.options.softShadows ? static_cast<DXSoftShadowMap*>(map)->parallelSplitMap
                                                    : static_cast<DXShadowMapPSSM*>(map);
    EXPECT_EQ(splits->size, 1024u);
    EXPECT_NE(e.world->postProcessChain, nullptr);
    EXPECT_EQ(e.world->postProcessSettings.bloomScale, 2.25f) << "the post-process chain is built again";
    e.options.bloomScale = bloomScale;
    // The interface is rebuilt at the new scale in the next frame, with the
    // windows that were open open again.
    Frames(3);
    DXPanel* control = e.renderer->ui->FindPanel(6);
    ASSERT_NE(control, nullptr);
    EXPECT_FLOAT_EQ(control->drawRect.right - control->drawRect.left, 328.0f * scaleAfter / 100.0f);
    ASSERT_NE(options.Window(), nullptr) << "window 8 is built again";
    EXPECT_EQ(options.ValueText(38), "116.67 %");
    EXPECT_EQ(options.ValueText(18), "Low");

    const std::vector<uint32_t> after = CaptureEngineFrame("options_after.png", width);
    ASSERT_EQ(after.size(), before.size());
    const DXRenderer& r = *e.renderer;
    const float w = static_cast<float>(r.window.width), h = static_cast<float>(r.window.height);
    // The ground in front of the player: it changed, and it is not black.
    const DXRect ground = MakeRect(h * 0.62f, w * 0.25f, h * 0.8f, w * 0.6f);
    EXPECT_GT(ChangedShare(before, after, width, ground), 0.02f) << "the shadows and the filter change the ground";
    const float light = MeanBrightness(before, width, ground);
    EXPECT_GT(MeanBrightness(after, width, ground), light * 0.6f) << "the ground keeps its light";
    // The control bar is wider: its left edge moved.
    const DXRect edge = MakeRect(h - 24.0f, w - 328.0f * scaleAfter / 100.0f + 4.0f, h - 4.0f, w - 332.0f);
    EXPECT_GT(ChangedShare(before, after, width, edge), 0.3f) << "the wider control bar covers more of the frame";

    // A change that needs a restart: the notice, and the layout file the
    // next start would read is deleted. VSync on and off again: each change
    // asks for it.
    ASSERT_TRUE(OpenOptionsWindow(e));
    window = options.Window();
    const std::string layout = LayoutFileName(e.options.width, e.options.height);
    ASSERT_TRUE(e.SaveInterfaceLayout());
    ASSERT_TRUE(fs::exists(layout));
    const bool vsync = e.options.vsync;
    options.Step(2, vsync ? -1 : +1);
    EXPECT_TRUE(e.options.restartNeeded);
    options.Step(2, vsync ? +1 : -1);
    EXPECT_EQ(e.options.vsync, vsync);
    const std::vector<std::string> alerts = options.Exit();
    EXPECT_FALSE(e.options.restartNeeded);
    EXPECT_NE(std::find(alerts.begin(), alerts.end(), "You must restart for these settings to take effect."),
              alerts.end());
    EXPECT_FALSE(fs::exists(layout)) << "the layout of the screen size the next start reads";
    const std::vector<std::string> log = ClientLogTexts();
    EXPECT_NE(std::find(log.begin(), log.end(), "YorvuAction_OptionExit::Run OK"), log.end());
    // Back to the sample's scale.
    ASSERT_TRUE(OpenOptionsWindow(e));
    options.Step(38, -1);
    options.Exit();
    Frames(3);
    EXPECT_EQ(e.renderer->ui->scalePercent, 100.0f);
    e.options.masterVolume = e.options.ambientVolume = 10;
    e.soundManager->SetVolume(0, 1.0f);
    e.soundManager->SetVolume(4, 1.0f);
}

namespace {

// The key-binding window's box of a table entry.
DXSwitch& KeyBox(int32_t entry)
{
    return *Engine().renderer->ui->FindPanel(KeybindLayout::WindowId)->switches[static_cast<size_t>(entry)];
}

} // namespace

// The key-binding window: a box clicked, a key typed into the window binds
// it (and does not run the old command of that key), Apply writes the
// 300-byte file; the new key runs the command and the old one no longer
// does, also after a restart.
TEST_F(KeyCommands, KeyBindingWindowRebindsByTypedKeysAndApplyKeepsThemAfterARestart)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(e.TogglePanel(KeybindLayout::WindowId));
    DXPanel* window = e.renderer->ui->FindPanel(KeybindLayout::WindowId);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->switches.size(), 75u);
    ASSERT_EQ(window->buttons.size(), 4u);
    EXPECT_EQ(e.ActivePanelId(), KeybindLayout::WindowId);
    EXPECT_STREQ(KeyBox(0).mainText.text.c_str(), e.keyNames.GetName('W').c_str());
    EXPECT_STREQ(KeyBox(37).mainText.text.c_str(), e.keyNames.GetName('K').c_str());
    EXPECT_STREQ(KeyBox(74).mainText.text.c_str(), "") << "Drink has no entry";

    // The first Forward box, then K: box 0 shows K, Skills (box 37) empties.
    ClickPiece(*mouse, KeyBox(0).hitRect, [] { RunFrame(); });
    EXPECT_EQ(e.keyBindings.selectedEntry, 0);
    EXPECT_TRUE(KeyBox(0).IsOn());
    DXPanel* skills = e.renderer->ui->FindPanel(24);
    ASSERT_NE(skills, nullptr);
    const uint8_t skillsOpen = skills->open;
    Press('K');
    EXPECT_STREQ(KeyBox(0).mainText.text.c_str(), e.keyNames.GetName('K').c_str());
    EXPECT_STREQ(KeyBox(37).mainText.text.c_str(), "");
    EXPECT_EQ(skills->open, skillsOpen) << "the key bound is not also run";
    EXPECT_EQ(e.keyBindings.entries[0].key, 'W') << "nothing changes until Apply";
    // Escape is refused; the Eat box cannot be selected.
    Press(VK_ESCAPE);
    EXPECT_EQ(e.keyBindings.editKeys[0], 'K');
    // Refused as a key, Escape still reaches its own command, which opens
    // the exit window: its "Return To Game" closes it again.
    YorvuAction_QuitNo back(e);
    back.Run();
    RunFrame();
    ClickPiece(*mouse, KeyBox(73).hitRect, [] { RunFrame(); });
    EXPECT_EQ(e.keyBindings.selectedEntry, 0);

    fs::remove("Save/Keybind.sav");
    // Apply also saves the options: one changed here is read at the restart.
    const bool showPing = e.options.showPing;
    e.options.showPing = !showPing;
    ClickPiece(*mouse, window->buttons[2]->hitRect, [] { RunFrame(); });
    EXPECT_EQ(e.keyBindings.entries[0].key, 'K');
    EXPECT_EQ(e.keyBindings.FindKey(38), 0);
    EXPECT_EQ(FileBytes("Save/Keybind.sav").size(), 300u);
    EXPECT_EQ(FileBytes("Save/Options.sav").size(), 102u);
    ClickPiece(*mouse, window->buttons[3]->hitRect, [] { RunFrame(); });
    EXPECT_EQ(window->open, 0);
    ASSERT_TRUE(CursorOverTheWorld());
    Settle();
    EXPECT_GT(Walk('K', 12), 0.5f) << "K walks";
    EXPECT_LT(Walk('W', 12), 0.01f) << "W no longer does";

    e.Shutdown();
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    e.keyBindings = KeyBindingTable();
    e.options = GameOptions();
    started = e.Initialize(GetModuleHandleA(nullptr));
    ASSERT_TRUE(started);
    KeepClientWindowActive();
    UseScriptedMouse();
    EXPECT_EQ(e.keyBindings.entries[0].key, 'K');
    EXPECT_EQ(e.options.showPing, !showPing) << "the options file is read at the start";
    e.options.showPing = showPing;
    ASSERT_TRUE(EnsureOfflineWorld());
    e.clientState.RequestScreenMode(1);
    Settle();
    ASSERT_TRUE(CursorOverTheWorld());
    EXPECT_GT(Walk('K', 12), 0.5f) << "K walks after the restart";
    EXPECT_LT(Walk('W', 12), 0.01f) << "W no longer does";

    // The defaults again, through the window.
    ASSERT_TRUE(e.TogglePanel(KeybindLayout::WindowId));
    window = e.renderer->ui->FindPanel(KeybindLayout::WindowId);
    ClickPiece(*mouse, window->buttons[0]->hitRect, [] { RunFrame(); });
    ClickPiece(*mouse, window->buttons[2]->hitRect, [] { RunFrame(); });
    ClickPiece(*mouse, window->buttons[3]->hitRect, [] { RunFrame(); });
    EXPECT_EQ(e.keyBindings.entries[0].key, 'W');
    ASSERT_TRUE(CursorOverTheWorld());
}

