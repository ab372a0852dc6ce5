// The screen transition on the real device with our Transitions.fx: the
// picture on screen captured, the blocking Teleport and Death transitions
// played over it for two seconds, and the per-frame fade. The back buffer
// is read back and saved.
#include "environment/transition/transition_effect.h"

#include "render/render_device_win32.h"
#include "support/effect_fixture.h"
#include "support/client/pixel_checks.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <string>

namespace {

constexpr int32_t TransitionSide = 128;
const D3DCOLOR TransitionRed = D3DCOLOR_XRGB(200, 30, 30);

uint32_t Mix(uint32_t picture, float r, float g, float b, float f)
{
    auto c = [&](int shift, float tint) {
        return static_cast<int32_t>((static_cast<float>(picture >> shift & 0xFF) * (1.0f - f) + tint * 255.0f * f) + 0.5f);
    };
    return PackRgb(c(16, r), c(8, g), c(0, b));
}

struct TransitionDrawTest : ::testing::Test {
    void SetUp() override
    {
        device = screen.Device();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(WriteCompiledEffect("Transitions.fx"));
        transition = std::make_unique<DXRegistered<YorvuTransitionEffect>>(device, &graphics);
        ASSERT_NE(transition->effect, nullptr);
        EXPECT_EQ(transition->progress, -1.0f);
    }
    void ShowRed()
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, TransitionRed, 1.0f, 0);
        transition->CaptureScreen();
    }

    // The back buffer keeps its picture through a present, so that the
    // transition's last presented frame can be read back.
    RenderTestDevice screen{TransitionSide, TransitionSide, D3DSWAPEFFECT_COPY, false};
    RendererOverDevice graphics{screen.Device(), TransitionSide, TransitionSide};
    IDirect3DDevice9* device = nullptr;
    std::unique_ptr<YorvuTransitionEffect> transition;
};

} // namespace

TEST_F(TransitionDrawTest, TheTransitionsPlayTwoSecondsOverTheCapturedPicture)
{
    const struct {
        int32_t kind;
        const char* png;
        float r, g, b;
    } cases[] = {{YorvuTransitionEffect::Teleport, "transition_teleport.png", 0.6f, 0.8f, 1.0f},
                 {YorvuTransitionEffect::Death, "transition_death.png", 0.3f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        ShowRed();
        ASSERT_NE(transition->screen, nullptr);
        const DWORD start = timeGetTime();
        transition->PlayTransition(c.kind);
        const DWORD took = timeGetTime() - start;
        EXPECT_GE(took, 2000u) << c.png;
        EXPECT_LT(took, 10000u) << c.png << ": a guard against a transition that never ends";
        EXPECT_EQ(transition->progress, 0.0f);
        // The last frame was drawn late in the two seconds (how late
        // depends on how long a frame takes on this machine): the picture
        // mostly turned to the tint.
        const std::vector<uint32_t> pixels = screen.ReadBack(c.png);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(TransitionSide * TransitionSide));
        const uint32_t middle = pixels[static_cast<size_t>(TransitionSide / 2) * TransitionSide + TransitionSide / 2];
        bool tinted = false;
        for (int32_t step = 10; step <= 20 && !tinted; ++step)
            tinted = PixelNear(middle, Mix(PackRgb(200, 30, 30), c.r, c.g, c.b, static_cast<float>(step) / 20.0f), 14);
        EXPECT_TRUE(tinted) << c.png << ": " << PixelRgb(middle);
    }
}

TEST_F(TransitionDrawTest, TheFadeDrawsOnlyWhileProgressExceedsTheStep)
{
    ShowRed();
    transition->PlayTransition(YorvuTransitionEffect::Teleport);
    const struct {
        float progress, seconds;
        float f; // share of the tint; < 0: nothing drawn
    } cases[] = {{1.0f, 0.05f, 0.3f}, {1.0f, 1.0f, -1.0f}, {0.0f, 0.05f, -1.0f}};
    for (const auto& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, TransitionRed, 1.0f, 0);
        transition->progress = c.progress;
        ASSERT_TRUE(SUCCEEDED(device->BeginScene()));
        transition->Render(c.seconds);
        device->EndScene();
        const std::vector<uint32_t> pixels = screen.ReadBack("transition_fade.png");
        ASSERT_FALSE(pixels.empty());
        const uint32_t middle = pixels[static_cast<size_t>(TransitionSide / 2) * TransitionSide + TransitionSide / 2];
        const uint32_t expected = c.f < 0.0f ? PackRgb(200, 30, 30) : Mix(PackRgb(200, 30, 30), 0.6f, 0.8f, 1.0f, c.f);
        EXPECT_TRUE(PixelNear(middle, expected, 8)) << c.progress << " " << c.seconds << ": " << PixelRgb(middle);
    }
}
