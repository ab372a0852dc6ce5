// A test window on the real device: background, buttons, a switch, a list
// with its scroll bar, a gauge and a text input, drawn by the renderer's
// interface pass, dragged by scripted mouse frames through the interface's
// routing, and found in the back buffer before and after the drag (the
// frames are kept as PNGs beside the test).
#include "render/device/test_renderer_win32.h"

#include "render/device/dx_tool.h"
#include "render/effects/effect_files.h"
#include "render/font/font.h"
#include "render/textures/texture_pack.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/switch.h"
#include "ui/renderer_interface_graphics.h"
#include "ui/text/text_input.h"
#include "ui/windows/panel.h"

#include "effects/effect_set.h"
#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "support/effect_fixture.h"
#include "support/writers/font_writer.h"
#include "support/client/pixel_checks.h"
#include "ui/ui_test_support.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Draws a DXInterface with the real renderer and judges it by single pixels of the back buffer.
// Each texture name gets one solid colour, so the colour at a point tells which piece covers it.
// The fixture prepares packs, renderer and texture sets; a test then adds its pieces, calls Draw()
// and looks points up with At(). The first test also sends mouse frames through HandleInput
// between two draws, and the last one only takes the time of the pass.
constexpr uint32_t kBackground = 0x00202020u;
// The colours lie far more than the tolerance of 8 apart in at least one channel, so no two can be
// confused. Their alpha byte is zero; the texture sets and the clear add 0xFF000000 themselves.
constexpr uint32_t kPanel = 0x002040C0u;
constexpr uint32_t kButton = 0x00E02020u;
constexpr uint32_t kSwitchOn = 0x0020E040u;
constexpr uint32_t kHandle = 0x00FFD020u;
constexpr uint32_t kTrack = 0x00808080u;
constexpr uint32_t kFill = 0x00FFFFFFu;

// The movement is given apart from the position, so a script has to keep the two in step: from x
// 60 to x 90 goes with dx 30.
MouseState Frame(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t left)
{
    MouseState mouse = MouseAt(x, y, left);
    mouse.dx = dx;
    mouse.dy = dy;
    return mouse;
}

class InterfaceDrawDeviceTest : public RendererTest {
protected:
    void SetUp() override
    {
        // Both packs were written when the fixture was constructed; a failure shows here, before
        // the renderer starts.
        ASSERT_TRUE(scripts.Written());
        ASSERT_TRUE(fonts.Written());
        RendererTest::SetUp();
        graphics.renderer = renderer;
        ui = new DXInterface(100.0f);
        // The variants of a button, a tab or the handle share one colour, so a piece that is
        // highlighted or pressed still passes the same pixel check.
        ui->graphics = &graphics;
        // The sets the pieces name, found by the interface's lookup.
        const std::pair<const char*, uint32_t> sets[] = {
            {"panel_test", kPanel},     {"ok", kButton},          {"ok_f", kButton},        {"ok_s", kButton},
            {"tab_off", kTrack},        {"tab_off_f", kTrack},    {"tab_on", kSwitchOn},    {"tab_on_f", kSwitchOn},
            {"scroll", kHandle},        {"scroll_f", kHandle},    {"scroll_s", kHandle},    {"gauge", kTrack},
            {"gauge_slide_00", kFill},  {"gauge_head_00", kFill}, {"button_close", kButton},
            {"button_close_f", kButton}, {"button_close_s", kButton},
        };
        for (const auto& set : sets)
            ASSERT_GE(AppendSolidTexturePack(renderer->device, ui->textureSets, set.first, 0xFF000000u | set.second),
                      0);
        // Comes after the graphics are bound and the sets appended, so the names can already be
        // found.
        ASSERT_TRUE(ui->Init("Interface", ".png"));
    }
    void TearDown() override
    {
        // The interface goes first, while the device its vertex buffers came from still exists. If
        // SetUp stopped early, ui is null and the delete does nothing.
        delete ui;
        RendererTest::TearDown();
    }
    // Draws one complete frame and returns its pixels. The read follows EndScene with no present
    // in between, so the back buffer still holds this frame. The clear sets the colour expected
    // wherever no window lies.
    std::vector<uint32_t> Draw(const char* png)
    {
        EXPECT_TRUE(renderer->BeginFrame(true));
        renderer->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | kBackground, 1.0f, 0);
        renderer->SetOrthoProjection();
        renderer->Begin2D();
        renderer->DrawInterface(*ui, 0);
        renderer->End2D();
        renderer->device->EndScene();
        return ReadBackBuffer(renderer->device, png);
    }
    // Takes x before y, whereas MakeRect takes top before left.
    uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const
    {
        return PixelOfBackBuffer(pixels, Width, x, y);
    }

    // Declared before fonts, whose initialiser calls fixture.Files(); members are constructed in
    // the order of declaration.
    const FontFixture fixture;
    RenderPack scripts{"Scripts", InterfaceEffectPackFiles(), true};
    RenderPack fonts{"Font", fixture.Files("Bookman 12"), true};
    RendererInterfaceGraphics graphics;
    DXInterface* ui = nullptr;
};

// The window at (20, 20), 160 x 120; its drag strip is the top 16 pixels.
TEST_F(InterfaceDrawDeviceTest, ATestWindowIsDrawnAndDraggedByTheMouse)
{
    const DXRect window = MakeRect(20, 20, 140, 180);
    const int32_t w = ui->AddPanel("Test", "panel_test", window, window, MakeRect(20, 20, 36, 180), 50, true, 0,
                                   nullptr, false, true);
    ASSERT_EQ(0, w);
    const DXRect button = MakeRect(44, 30, 64, 70);
    // Index 1, because the panel already holds a button of its own at 0.
    ASSERT_EQ(1, ui->AddTextButton(w, nullptr, nullptr, "ok", "OK", button, button));
    const DXRect tab = MakeRect(44, 80, 64, 100);
    ASSERT_EQ(0, ui->AddSwitch(w, nullptr, nullptr, "tab", tab, tab, 1, 1, false));
    // State 2 is the plain "on" texture, which the pixel at 90, 50 checks.
    ui->panels[0]->switches[0]->state = 2;
    ASSERT_EQ(0, ui->AddTextList(w, 30, 3, 1, 30.0f, 72.0f, 100.0f, 12.0f, 0xFFFFFFFFu, true, false, true, false));
    DXTextList* list = ui->panels[0]->textLists[0];
    for (int32_t i = 0; i < 30; ++i)
        list->AddLine(("row " + std::to_string(i)).c_str(), 0, i, 0, 0);
    const DXRect handle = MakeRect(72, 160, 80, 168);
    // The handle's top runs from 72 to 100. With the newest rows showing it covers 100 to 108, so
    // y 104 hits it, while y 76, inside its first place, shows the panel again.
    ASSERT_EQ(0, ui->AddScrollBar(w, "scroll", handle, handle, list, 72.0f, 100.0f));
    const DXRect track = MakeRect(110, 30, 120, 130);
    ASSERT_EQ(0, ui->AddSlider(w, "gauge", track, track, true, false));
    DXSliderFixed* gauge = ui->panels[0]->sliders[0];
    gauge->value = 50;
    gauge->maximum = 100.0f;
    auto* input = new DXTextInput();
    ASSERT_TRUE(input->Init(ui->normalFont, 110.0f, 44.0f, 0.0f, 60.0f, 20, 1, TextClassAny, true, false, false,
                            false, 3, false));
    // From here the input belongs to the window, so the test does not delete it. It is found below
    // by 3, the id passed to Init.
    ASSERT_EQ(0, ui->AddTextInput(w, input));
    EXPECT_EQ(input, ui->FindTextInput(3));

    const std::vector<uint32_t> before = Draw("interface_window_before.png");
    EXPECT_TRUE(PixelNear(At(before, 25, 130), kPanel, 8)) << std::hex << At(before, 25, 130);
    // Taken near the button's left edge, away from the caption in its middle.
    EXPECT_TRUE(PixelNear(At(before, 35, 50), kButton, 8)) << std::hex << At(before, 35, 50);
    EXPECT_TRUE(PixelNear(At(before, 90, 50), kSwitchOn, 8)) << std::hex << At(before, 90, 50);
    // The handle sits at the bottom: the list shows its newest rows.
    EXPECT_TRUE(PixelNear(At(before, 164, 104), kHandle, 8)) << std::hex << At(before, 164, 104);
    EXPECT_TRUE(PixelNear(At(before, 164, 76), kPanel, 8)) << "the handle left the top";
    EXPECT_TRUE(PixelNear(At(before, 40, 115), kFill, 8)) << "half the gauge filled";
    EXPECT_TRUE(PixelNear(At(before, 120, 115), kTrack, 8)) << std::hex << At(before, 120, 115);
    EXPECT_TRUE(PixelNear(At(before, 200, 60), kBackground, 8));

    // Rest on the strip, press, move by (+60, +40) over two frames, release.
    const int32_t frames[][5] = {
        {60, 28, 0, 0, MouseUp}, {60, 28, 0, 0, MousePressed}, {90, 48, 30, 20, MouseHeld},
        {121, 69, 31, 21, MouseHeld}, {121, 69, 0, 0, MouseReleased},
    };
    for (const auto& f : frames)
        EXPECT_EQ(0, ui->HandleInput(Frame(f[0], f[1], f[2], f[3], f[4]), true, Width, Height));
    // 81 becomes 82 and 61 becomes 62, so the window has really moved by 62 and 42.
    EXPECT_FLOAT_EQ(82.0f, ui->panels[0]->drawRect.left) << "20 + 61, snapped to even";
    EXPECT_FLOAT_EQ(62.0f, ui->panels[0]->drawRect.top) << "20 + 41, snapped to even";

    const std::vector<uint32_t> after = Draw("interface_window_after.png");
    EXPECT_TRUE(PixelNear(At(after, 25, 130), kBackground, 8)) << "the old place is empty";
    // The points from before the drag, each moved by 62 and 42: 25, 130 becomes 87, 172 and 35, 50
    // becomes 97, 92.
    EXPECT_TRUE(PixelNear(At(after, 87, 172), kPanel, 8)) << std::hex << At(after, 87, 172);
    EXPECT_TRUE(PixelNear(At(after, 97, 92), kButton, 8)) << std::hex << At(after, 97, 92);
    EXPECT_TRUE(PixelNear(At(after, 152, 92), kSwitchOn, 8)) << std::hex << At(after, 152, 92);
    EXPECT_TRUE(PixelNear(At(after, 102, 157), kFill, 8)) << std::hex << At(after, 102, 157);
}

// The draw pass places a gauge's fill and cap for its value and rewrites
// their buffers in place.
TEST_F(InterfaceDrawDeviceTest, AGaugeFollowsItsValueInTheSameBuffers)
{
    const DXRect window = MakeRect(20, 20, 140, 180);
    const int32_t w = ui->AddPanel("Test", "panel_test", window, window, MakeRect(20, 20, 36, 180), 50, false, 0,
                                   nullptr, false, true);
    const DXRect track = MakeRect(110, 30, 120, 130);
    ASSERT_EQ(0, ui->AddSlider(w, "gauge", track, track, true, false));
    DXSliderFixed* gauge = ui->panels[0]->sliders[0];
    gauge->maximum = 100.0f;
    gauge->value = 50;
    const std::vector<uint32_t> half = Draw("interface_gauge_50.png");
    // Read after the first draw, when the pass has made the buffers. They are borrowed for
    // comparing addresses, so the test does not release them.
    IDirect3DVertexBuffer9* const fill = gauge->fillBuffer;
    IDirect3DVertexBuffer9* const cap = gauge->capBuffer;
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(cap, nullptr);
    // Fill from 30 to 70, cap from 70 to 80, the track beyond.
    EXPECT_TRUE(PixelNear(At(half, 60, 115), kFill, 8)) << std::hex << At(half, 60, 115);
    EXPECT_TRUE(PixelNear(At(half, 75, 115), kFill, 8)) << std::hex << At(half, 75, 115);
    EXPECT_TRUE(PixelNear(At(half, 90, 115), kTrack, 8)) << std::hex << At(half, 90, 115);

    // The filled part now ends at 30 + 80 = 110 with the cap on 100 to 110. So x 90, still track
    // at 50, is fill, 105 is cap and 120 stays track.
    gauge->value = 80;
    const std::vector<uint32_t> more = Draw("interface_gauge_80.png");
    EXPECT_EQ(fill, gauge->fillBuffer) << "refilled, not made anew";
    EXPECT_EQ(cap, gauge->capBuffer);
    EXPECT_TRUE(PixelNear(At(more, 90, 115), kFill, 8)) << std::hex << At(more, 90, 115);
    EXPECT_TRUE(PixelNear(At(more, 105, 115), kFill, 8)) << "the cap" << std::hex << At(more, 105, 115);
    EXPECT_TRUE(PixelNear(At(more, 120, 115), kTrack, 8)) << std::hex << At(more, 120, 115);

    gauge->value = 0;
    const std::vector<uint32_t> empty = Draw("interface_gauge_0.png");
    // Even with nothing to fill, the buffer is kept and not released.
    EXPECT_EQ(fill, gauge->fillBuffer);
    EXPECT_TRUE(PixelNear(At(empty, 40, 115), kTrack, 8)) << std::hex << At(empty, 40, 115);
}

// The draw pass's processor time on the device: 40 open windows holding
// 2,000 list rows in all. On demand:
//   ui_tests --gtest_also_run_disabled_tests --gtest_filter='*DrawPassTime*'
TEST_F(InterfaceDrawDeviceTest, DISABLED_DrawPassTime)
{
    // The same eight by five grid as the benchmark without a device, but with smaller windows: the
    // last one ends at 302, 228.
    for (int32_t i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i % 8) * 38.0f;
        const float y = static_cast<float>(i / 8) * 46.0f;
        const DXRect rect = MakeRect(y, x, y + 44.0f, x + 36.0f);
        const int32_t w = ui->AddPanel("Bench", "panel_test", rect, rect, rect, 200 + i, false, 0, nullptr, false,
                                       true);
        const DXRect b = MakeRect(y + 2, x + 2, y + 10, x + 10);
        ui->AddButton(w, nullptr, nullptr, "ok", b, b, false);
        ui->AddTextList(w, 50, 3, 1, x, y + 12.0f, 36.0f, 10.0f, 0xFFFFFFFFu, true, false, true, false);
        for (int32_t r = 0; r < 50; ++r)
            ui->panels[static_cast<size_t>(w)]->textLists[0]->AddLine("row text", 0, r, 0, 0);
        ui->AddSlider(w, "gauge", b, b, true, false);
        ui->panels[static_cast<size_t>(w)]->sliders[0]->maximum = 100.0f;
        ui->panels[static_cast<size_t>(w)]->sliders[0]->value = i;
    }
    // One frame encloses all 50 passes, so beginning, ending and reading back a frame stay out of
    // the measured time.
    ASSERT_TRUE(renderer->BeginFrame(true));
    renderer->SetOrthoProjection();
    renderer->Begin2D();
    constexpr int32_t Frames = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t f = 0; f < Frames; ++f)
        renderer->DrawInterface(*ui, static_cast<uint32_t>(f));
    // Taken before End2D and EndScene: this is the time spent issuing the calls, not the time the
    // graphics card needs to carry them out.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    renderer->End2D();
    renderer->device->EndScene();
    std::printf("interface draw pass, 40 windows, 2000 rows, device: %.3f ms per frame\n", ms / Frames);
    // Sets no limit, so a slow machine cannot fail the test.
    EXPECT_GT(ms, 0.0);
}

} // namespace
