// The emote bar in the running client: a standing-only emote clicked while
// the player walks is refused without a word while the wave still plays.
// Beside it, the key-binding window's capture in mouse-look: the key it
// binds runs no command.
#include "actions/key_commands/key_commands_fixture.h"

#include "actions/keys/keybind_layout.h"
#include "actions/timed/animation_classes.h"
#include "panels/hud/social/emote_actions.h"
#include "panels/hud/social/emote_bar_rules.h"
#include "support/alert_texts.h"


namespace emote_client {

float EmoteMid(float a, float b) { return (a + b) / 2.0f; }

// A real left click on a button of the bar.
void ClickButton(ScriptedMouse& mouse, const DXButton& button, const std::function<void()>& frame)
{
    mouse.cursorX = static_cast<int32_t>(EmoteMid(button.drawRect.left, button.drawRect.right));
    mouse.cursorY = static_cast<int32_t>(EmoteMid(button.drawRect.top, button.drawRect.bottom));
    frame();
    frame();
    mouse.Press(MouseOffsetButton0);
    frame();
    mouse.Release(MouseOffsetButton0);
    frame();
}

// The bar horizontal on its first page, open; nothing playing.
DXPanel* FirstEmotePage()
{
    YorvuEngine& e = Engine();
    DXPanel* bar = e.renderer->ui->FindPanel(EmotesWindowId);
    if (bar == nullptr)
        return nullptr;
    bar->open = 1;
    if (bar->builderWords[0] != EmoteHorizontal)
        e.SwitchEmoteOrientation();
    e.emotePage = 1;
    e.ScrollEmoteBar(0);
    return bar;
}

// Whether a slot of the player's model plays the animation id.
bool ModelPlays(int32_t animation)
{
    const Character* model = Engine().player->model.get();
    if (model == nullptr)
        return false;
    for (const AnimationSlot& slot : model->slots) {
        if (slot.active != 0 && slot.animation != nullptr && slot.animation->id % 10000 == animation)
            return true;
    }
    return false;
}

// The box around the pixels of the character's shirt (the sample's blue
// shirt: torso and upper arms), widened by its width at either side and by
// one and a half of its height above, where a raised arm shows.
DXRect AroundTheShirt(const std::vector<uint32_t>& shot, int32_t width)
{
    const int32_t height = width > 0 ? static_cast<int32_t>(shot.size()) / width : 0;
    int32_t left = width, right = -1, top = height, bottom = -1;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (PixelNear(shot[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)],
                          PackRgb(40, 90, 170), 40)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    DXRect r;
    if (right < left)
        return r;
    const float w = static_cast<float>(right - left), h = static_cast<float>(bottom - top);
    r.left = std::max(0.0f, static_cast<float>(left) - w);
    r.right = std::min(static_cast<float>(width), static_cast<float>(right) + w);
    r.top = std::max(0.0f, static_cast<float>(top) - 1.5f * h);
    r.bottom = static_cast<float>(bottom);
    return r;
}

} // namespace emote_client

using namespace emote_client;

// Walking with the forward key held: a standing-only emote (12, "begHands")
// clicked on the bar is refused without a message and starts nothing; the
// wave, which may play on the move, does.
TEST_F(KeyCommands, EmoteStandingOnlyIsRefusedWhileWalking)
{
    YorvuEngine& e = Engine();
    DXPanel* bar = FirstEmotePage();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(StepsUntil([&e] { return e.player->emote == 0; }, [] { PacedFrame(); }));
    Settle();
    DXButton& beg = *bar->buttons[11];
    DXButton& wave = *bar->buttons[0];
    ASSERT_EQ(beg.visible, 1);
    ASSERT_EQ(EmoteOfButton(11), 12);
    ASSERT_FALSE(IsEmoteAnimationBlocking(4012, 0)) << "standing only";

    const int32_t forward = e.keyBindings.FindKey(11);
    ASSERT_GT(forward, 0);
    const YPosition from = e.player->position;
    KeyDown(static_cast<uint32_t>(forward));
    const auto walking = [&e] {
        const int32_t a = e.player->wantedAnimation;
        return (a == 11 || a == 15 || a == 19) && e.player->speed > 0.0f;
    };
    ASSERT_TRUE(StepsUntil(walking, [] { RunFrame(); }));
    e.alertList->ClearAlerts();
    ClickButton(*mouse, beg, [] { RunFrame(); });
    RunFrame();
    EXPECT_TRUE(walking()) << "still walking";
    EXPECT_EQ(e.player->emote, 0) << "refused";
    EXPECT_NE(e.player->startedAnimation, 4012) << "nothing started";
    EXPECT_FALSE(ModelPlays(4012));
    EXPECT_TRUE(AlertTexts(*e.alertList).empty()) << "a refused emote says nothing";
    int32_t width = 0;
    CaptureEngineFrame("emote_refused_walking.png", width);

    ClickButton(*mouse, wave, [] { RunFrame(); });
    EXPECT_EQ(e.player->emote, 1) << "the wave plays on the move";
    EXPECT_EQ(e.player->startedAnimation, 4001);
    KeyUp(static_cast<uint32_t>(forward));
    RunFrame();
    EXPECT_GT(Moved(from), 0.5f) << "the player walked meanwhile";
    Settle();
    ASSERT_TRUE(StepsUntil([&e] { return e.player->emote == 0; }, [] { PacedFrame(); }));
}

// Mouse-look (screen mode 2) with the key-binding window active and its
// first box selected: K goes into the box and does not also open the skills
// window, its bound command.
TEST_F(KeyCommands, EmoteKeyCaptureInMouseLookRunsNotTheCapturedKeysCommand)
{
    YorvuEngine& e = Engine();
    DXPanel* skills = e.renderer->ui->FindPanel(24);
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(e.keyBindings.entries[37].key, 'K');
    const uint8_t skillsOpen = skills->open;
    ASSERT_TRUE(e.TogglePanel(KeybindLayout::WindowId));
    ASSERT_EQ(e.ActivePanelId(), KeybindLayout::WindowId);
    e.keyBindings.selectedEntry = 0;
    e.player->mouseLookLock = true;
    Frames(2);
    ASSERT_EQ(e.clientState.GetScreenMode(), 2);
    ASSERT_EQ(e.ActivePanelId(), KeybindLayout::WindowId);

    KeyDown('K');
    Frames(3);
    EXPECT_EQ(e.keyBindings.editKeys[0], 'K') << "captured";
    EXPECT_EQ(skills->open, skillsOpen) << "the captured key ran its command";
    KeyUp('K');
    RunFrame();
    EXPECT_EQ(skills->open, skillsOpen);

    e.player->mouseLookLock = false;
    Frames(2);
    e.keyBindings.selectedEntry = -1;
    e.TogglePanel(KeybindLayout::WindowId);
    RunFrame();
    EXPECT_EQ(e.renderer->ui->FindPanel(KeybindLayout::WindowId)->open, 0);
    EXPECT_EQ(e.keyBindings.editKeys[0], 'W') << "not applied: the live key is back";
    EXPECT_EQ(e.keyBindings.entries[0].key, 'W');
    Settle();
}

// The wave started as the bar's command starts it: the character's arm is
// raised in the frame, around the character where the idle sway changes
// next to nothing; played out, the standing pose is back. The wave's
// playback is slowed so that the frames of a loaded machine, seconds long,
// still catch it midway.
TEST_F(KeyCommands, EmoteWaveRaisesTheArmInTheFrame)
{
    YorvuEngine& e = Engine();
    ASSERT_NE(FirstEmotePage(), nullptr);
    ASSERT_TRUE(StepsUntil([&e] { return e.player->emote == 0; }, [] { PacedFrame(); }));
    Settle();
    mouse->cursorX = 4;
    mouse->cursorY = e.renderer->window.height / 2;
    Frames(2);
    const WindowsClosed closed;
    Frames(2);
    int32_t width = 0;
    const std::vector<uint32_t> standing = CaptureEngineFrame("emote_standing.png", width);
    const DXRect crop = AroundTheShirt(standing, width);
    ASSERT_GT(crop.right - crop.left, 20.0f) << "the shirt in the frame";
    for (int i = 0; i < 12; ++i)
        PacedFrame();
    const float idle = ChangedShare(standing, CaptureEngineFrame(nullptr, width), width, crop);

    YorvuAction_EmoteExecute wave(e, 1);
    ASSERT_TRUE(wave.Run());
    ASSERT_TRUE(e.world->SetCharacterAnimationSpeed(e.player->id, 4001, 40.0f));
    const auto midway = [] {
        for (const AnimationSlot& slot : Engine().player->model->slots) {
            if (slot.active != 0 && slot.animation != nullptr && slot.animation->id % 10000 == 4001)
                return slot.frame >= 8 && slot.params.weight >= 1.0f;
        }
        return false;
    };
    ASSERT_TRUE(StepsUntil(midway, [] { PacedFrame(); })) << "the wave plays on the model";
    const float waving = ChangedShare(standing, CaptureEngineFrame("emote_wave.png", width), width, crop);
    EXPECT_GT(waving, 0.02f) << "the raised arm; idle " << idle;
    EXPECT_GT(waving, 4.0f * idle) << "far more than the idle sway";

    e.world->SetCharacterAnimationSpeed(e.player->id, 4001, 1.0f);
    ASSERT_TRUE(StepsUntil([&e] { return e.player->emote == 0 && !ModelPlays(4001); }, [] { PacedFrame(); }));
    Frames(2);
    const float back = ChangedShare(standing, CaptureEngineFrame("emote_wave_ended.png", width), width, crop);
    // The idle sway alone changes about 0.01 of the crop, more or less with
    // the time the frames take: the lowered arm is told from the raised one.
    EXPECT_LT(back, 0.5f * waving) << "standing again; idle " << idle;
}
