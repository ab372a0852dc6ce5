// The pieces on the real device, drawn the way the interface draws them: an
// overlay's quad through the renderer with its three texts through the
// font, a masked text input with its caret and selection, and a
// render-target overlay across a device reset; found in the back buffer
// read back (the frames are kept as PNGs beside the test).
#include "render/device/test_renderer_win32.h"

#include "render/device/dx_tool.h"
#include "render/effects/compiled_effect.h"
#include "render/effects/effect_files.h"
#include "render/font/font.h"
#include "render/textures/texture_pack.h"
#include "ui/interface.h"
#include "ui/widgets/overlay.h"
#include "ui/widgets/render_target_overlay.h"
#include "ui/text/text_input.h"

#include "effects/effect_set.h"
#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "support/effect_fixture.h"
#include "support/writers/font_writer.h"
#include "support/client/pixel_checks.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The colours are plain RGB with a zero top byte, the form in which pixels are compared. Where a
// colour goes to the device or a piece, 0xFF000000 is added to make it opaque.
constexpr uint32_t kWidgetsBackground = 0x00A0A0A0u;
constexpr uint32_t kBlue = 0x002040C0u;
constexpr uint32_t kYellow = 0x00FFD020u;
constexpr uint32_t kGreen = 0x0020E040u;
constexpr uint32_t kRed = 0x00E02020u;

// Pixels of the box [left, right) x [top, bottom) near a colour.
int32_t CountNear(const std::vector<uint32_t>& pixels, int32_t width, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, uint32_t colour)
{
    // Right and bottom are exclusive, so two boxes that share an edge count no pixel twice. The
    // tolerance of 8 allows for blending and rounding; the tests ask for a minimum of such pixels
    // and not for an exact shape.
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            count += PixelNear(PixelOfBackBuffer(pixels, width, x, y), colour, 8) ? 1 : 0;
    return count;
}

// Both ends are inclusive, so a run is last - first + 1 pixels wide.
struct InkRun {
    int32_t first;
    int32_t last;
};

// Scans a single pixel row from left to right and joins neighbouring pixels of the colour into
// runs. Ink at x 5, 6 and 9 gives {5, 6} and {9, 9}.
std::vector<InkRun> InkRuns(const std::vector<uint32_t>& pixels, int32_t width, int32_t row, uint32_t colour)
{
    std::vector<InkRun> runs;
    for (int32_t x = 0; x < width; ++x) {
        if (!PixelNear(PixelOfBackBuffer(pixels, width, x, row), colour, 8))
            continue;
        // A gap of even one pixel starts a new run. The empty check has to come first, because
        // back() on an empty vector is undefined.
        if (runs.empty() || runs.back().last != x - 1)
            runs.push_back({x, x});
        else
            runs.back().last = x;
    }
    return runs;
}

// Holds what each test draws with: the effect and font packs on disk, the font on the device and
// an interface whose texture sets the quads look up by index. A test calls BeginDraw, draws its
// pieces and gets the frame's pixels from EndDraw.
class PiecesDrawTest : public RendererTest {
protected:
    void SetUp() override
    {
        // The packs are written when the members are built, before SetUp runs. They are checked
        // ahead of the base SetUp so that a failed write is reported as such and not as a missing
        // effect.
        ASSERT_TRUE(scripts.Written());
        ASSERT_TRUE(fonts.Written());
        RendererTest::SetUp();
        ASSERT_NE(renderer->colorEffect, nullptr);
        ASSERT_NE(renderer->colorEffect->effect, nullptr);
        ASSERT_TRUE(font.Load(renderer->device));
        ASSERT_NE(font.effect, nullptr);
        ASSERT_GE(AppendSolidTexturePack(renderer->device, ui.textureSets, "panel", 0xFF000000u | kBlue), 0);
    }
    void TearDown() override
    {
        // The vector holds plain pointers, so the sets are deleted by hand, including any that a
        // test has added. This comes before the base TearDown because their textures belong to the
        // renderer's device.
        for (DXTexturePack* set : ui.textureSets)
            delete set;
        ui.textureSets.clear();
        RendererTest::TearDown();
    }
    void BeginDraw()
    {
        // A failed ASSERT leaves only this helper, and the test goes on to draw.
        ASSERT_TRUE(renderer->BeginFrame(true));
        // The clear gives each frame the same known background, which lets the tests compare
        // untouched pixels for equality.
        renderer->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | kWidgetsBackground, 1.0f, 0);
        renderer->SetOrthoProjection();
        renderer->Begin2D();
    }
    std::vector<uint32_t> EndDraw(const char* png)
    {
        // The 2D drawing is ended before the scene and the scene before the read, so that
        // everything drawn is in the back buffer when it is copied.
        renderer->End2D();
        renderer->device->EndScene();
        return ReadBackBuffer(renderer->device, png);
    }
    void DrawQuad(const DXOverlay& overlay)
    {
        // The overlay gives only an index; the texture itself comes from the sets of the
        // interface.
        renderer->DrawRotatedQuad(&ui, overlay.vertexBuffer, overlay.textureIndex, overlay.rotation,
                                  overlay.centreOffset, overlay.tint);
    }

    // Has to be declared before the font pack: members are built in the order of their
    // declaration, and the pack's initialiser calls Files on the fixture.
    const FontFixture fixture;
    RenderPack scripts{"Scripts", InterfaceEffectPackFiles(), true};
    RenderPack fonts{"Font", fixture.Files("Test 16"), true};
    DXFont font{"Test 16", 16, 1.0f};
    DXInterface ui;
};

TEST_F(PiecesDrawTest, ATexturedRectangleWithItsThreeTexts)
{
    DXOverlay panel;
    // The order is top, left, bottom, right: x 40 to 200 and y 60 to 140, with the middle at (120,
    // 100).
    const DXRect rect = MakeRect(60.0f, 40.0f, 140.0f, 200.0f);
    ASSERT_TRUE(panel.Init("panel", rect, rect, renderer->tool, 0, true, 0));
    ASSERT_NE(panel.vertexBuffer, nullptr);
    panel.SetText("OK");
    panel.mainText.colour = 0xFF000000u | kYellow;
    panel.SetSubText("12", SubTextRight);
    panel.subText.colour = 0xFF000000u | kGreen;

    BeginDraw();
    // The quad goes first so that the texts lie over it; drawn last, it would cover the main text.
    DrawQuad(panel);
    panel.CenterText(&font);
    panel.PlaceText(&font, false);
    std::vector<uint32_t> pixels = EndDraw("pieces_overlay_texts.png");
    ASSERT_FALSE(pixels.empty());
    // The two points lie five pixels inside opposite corners, so both ends of the quad are
    // checked. The two after them lie two pixels outside its right and bottom edges.
    EXPECT_TRUE(PixelNear(PixelOfBackBuffer(pixels, Width, 45, 65), kBlue, 8)) << "the quad";
    EXPECT_TRUE(PixelNear(PixelOfBackBuffer(pixels, Width, 195, 135), kBlue, 8));
    EXPECT_EQ(kWidgetsBackground, PixelOfBackBuffer(pixels, Width, 202, 100)) << "nothing right of the quad";
    EXPECT_EQ(kWidgetsBackground, PixelOfBackBuffer(pixels, Width, 120, 142));
    // The main text in the middle (centred on x 120, its top 10.7 pixels
    // above the middle); the count to the right of the piece, from y 64.
    EXPECT_GT(CountNear(pixels, Width, 100, 88, 140, 106, kYellow), 20);
    // No yellow in the left part of the panel: the text is centred and does not start at the edge.
    EXPECT_EQ(0, CountNear(pixels, Width, 40, 60, 98, 140, kYellow));
    EXPECT_GT(CountNear(pixels, Width, 204, 64, 240, 80, kGreen), 20);
    EXPECT_EQ(0, CountNear(pixels, Width, 0, 0, Width, 62, kGreen));

    // A placed item's count, the third text, takes the main text's place.
    panel.thirdText = panel.subText;
    // The third text begins as a copy of the sub text and takes over its settings; only the text,
    // the colour and the enabled flag are set anew.
    panel.thirdText.text = "3/5";
    panel.thirdText.colour = 0xFF000000u | kRed;
    panel.thirdText.enabled = 1;
    BeginDraw();
    DrawQuad(panel);
    panel.CenterText(&font);
    pixels = EndDraw("pieces_overlay_third_text.png");
    EXPECT_GT(CountNear(pixels, Width, 95, 88, 145, 106, kRed), 20);
    // The main text is still "OK" in yellow, so a frame without any yellow shows that the third
    // text replaced it and was not drawn over it.
    EXPECT_EQ(0, CountNear(pixels, Width, 0, 0, Width, Height, kYellow));
}

TEST_F(PiecesDrawTest, AMaskedInputShowsStarsTheSelectionAndTheCaret)
{
    DXTextInput input;
    ASSERT_TRUE(input.Init(&font, 20.0f, 160.0f, 0.0f, 200.0f, 32, 1, TextClassAny, false, false, true, false, 3,
                           false));
    // The state is set directly, without going through input handling: four characters, with the
    // cursor behind the last.
    input.text = "abcd";
    input.colour = 0xFF000000u | kYellow;
    input.cursor = 4;
    // The end is exclusive: 1 to 3 covers characters 1 and 2 and leaves the first and last
    // unselected for comparison.
    input.selectionStart = 1;
    input.selectionEnd = 3;

    BeginDraw();
    // The same time is passed to both draws, so the focus is the only thing that changes between
    // the two frames.
    input.Draw(393);
    const std::vector<uint32_t> pixels = EndDraw("pieces_text_input.png");
    ASSERT_FALSE(pixels.empty());
    // One pixel row through the middle of the text line is enough to measure the stars.
    const int32_t middle = 160 + static_cast<int32_t>(FontFixture::CellHeight / 2);
    // Four stars, each as wide as the star's ink, one advance apart, where
    // the letters would have inks of different widths.
    const std::vector<InkRun> stars = InkRuns(pixels, Width, middle, kYellow);
    // Stops the test unless there are exactly four runs, since stars[3] is read below.
    ASSERT_EQ(4u, stars.size());
    // The cell of a glyph has an empty border on both sides, so the ink is the cell width less two
    // borders. The distance from star to star is the advance, not the ink width.
    const int32_t inkWidth = static_cast<int32_t>(FontFixture::CellWidth('*') - 2 * FontFixture::InkBorder);
    const int32_t advance = static_cast<int32_t>(font.Advance('*'));
    for (size_t i = 0; i < stars.size(); ++i) {
        EXPECT_EQ(inkWidth, stars[i].last - stars[i].first + 1) << "star " << i;
        EXPECT_EQ(stars[0].first + advance * static_cast<int32_t>(i), stars[i].first) << "star " << i;
    }
    // The selected stars (1 and 2) lie on a darker ground, the others not.
    const uint32_t beforeFirst = PixelOfBackBuffer(pixels, Width, stars[0].first - 1, middle);
    // The pixels compared lie right beside the ink, where the ground shows. Those next to stars 1
    // and 2 must have a low byte below 160 - 20 = 140, while those beside the outer stars equal
    // the background exactly.
    const uint32_t beforeSecond = PixelOfBackBuffer(pixels, Width, stars[1].first - 1, middle);
    const uint32_t afterThird = PixelOfBackBuffer(pixels, Width, stars[2].last + 1, middle);
    const uint32_t afterLast = PixelOfBackBuffer(pixels, Width, stars[3].last + 1, middle);
    EXPECT_EQ(kWidgetsBackground, beforeFirst);
    EXPECT_LT(beforeSecond & 0xFF, (kWidgetsBackground & 0xFF) - 20) << PixelRgb(beforeSecond);
    EXPECT_LT(afterThird & 0xFF, (kWidgetsBackground & 0xFF) - 20) << PixelRgb(afterThird);
    EXPECT_EQ(kWidgetsBackground, afterLast);
    EXPECT_EQ(0, CountNear(pixels, Width, 0, 150, Width, 200, 0x00FFFFFFu)) << "no caret without the focus";

    // Focused, the caret follows the last star, at its brightest.
    input.focused = 1;
    BeginDraw();
    input.Draw(393);
    const std::vector<uint32_t> focused = EndDraw("pieces_text_input_caret.png");
    // The box begins at the last star and ends 12 pixels behind it. Together with the check that
    // no white lies left of that star, this pins the caret to the end of the text.
    EXPECT_GT(CountNear(focused, Width, stars[3].first, 150, stars[3].last + 12, 200, 0x00FFFFFFu), 10);
    EXPECT_EQ(0, CountNear(focused, Width, 0, 150, stars[3].first, 200, 0x00FFFFFFu));
}

TEST_F(PiecesDrawTest, ARenderTargetOverlaySurvivesADeviceReset)
{
    auto* set = new DXTexturePack();
    set->name = "character";
    // With this flag Load makes a texture that can be drawn into, so the flag, the size and the
    // device have to be set before the call.
    set->renderTarget = true;
    set->width = 64;
    set->height = 64;
    set->device = renderer->device;
    ASSERT_TRUE(set->Load());
    // From here on TearDown deletes the set. The overlay refers to it by its index, which is that
    // of the last entry.
    ui.textureSets.push_back(set);
    const int32_t index = static_cast<int32_t>(ui.textureSets.size()) - 1;

    // The wrapper enters the overlay among the device objects, which is how the renderer's lost
    // and reset calls reach it without the test passing them on.
    DXRegistered<DXRenderTargetOverlay> picture;
    const DXRect rect = MakeRect(40.0f, 40.0f, 104.0f, 104.0f);
    ASSERT_TRUE(picture.InitTarget(&ui.textureSets, "character", rect, rect, renderer->tool, index, 64, 64));
    EXPECT_TRUE(DXDeviceObject::IsRegistered(&picture));
    ASSERT_NE(picture.depthSurface, nullptr);

    // Clears the overlay's texture to one colour and then draws it as a quad on the frame. The
    // render has to end before the quad is drawn, because a texture cannot be read while it is the
    // target. The checks are EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    auto drawPicture = [&](uint32_t colour, const char* png) {
        BeginDraw();
        EXPECT_TRUE(picture.BeginRender());
        renderer->device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u | colour, 1.0f, 0);
        picture.EndRender();
        IDirect3DSurface9* target = nullptr;
        // GetRenderTarget and GetBackBuffer each add a reference. Both are released below, as
        // Direct3D 9 refuses a reset while a reference to the back buffer is held.
        renderer->device->GetRenderTarget(0, &target);
        IDirect3DSurface9* back = nullptr;
        renderer->device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        EXPECT_EQ(back, target) << "the device's own target is back";
        target->Release();
        back->Release();
        DrawQuad(picture);
        return EndDraw(png);
    };
    std::vector<uint32_t> pixels = drawPicture(kRed, "pieces_render_target.png");
    EXPECT_TRUE(PixelNear(PixelOfBackBuffer(pixels, Width, 72, 72), kRed, 8));
    EXPECT_EQ(kWidgetsBackground, PixelOfBackBuffer(pixels, Width, 110, 72));

    // Render targets and depth surfaces live in the default pool, which must be empty before the
    // device can be reset. Both pointers are therefore expected to be null here.
    renderer->OnDeviceLost();
    EXPECT_EQ(picture.depthSurface, nullptr);
    EXPECT_EQ(set->GetCurrentTexture(), nullptr);
    renderer->ResetDevice();
    ASSERT_FALSE(renderer->deviceLost);
    // An ASSERT, because the surface is used right after; the same holds for the texture below.
    ASSERT_NE(picture.depthSurface, nullptr) << "made again after the reset";
    D3DSURFACE_DESC depth = {};
    picture.depthSurface->GetDesc(&depth);
    EXPECT_EQ(64u, depth.Width);
    EXPECT_EQ(D3DFMT_D16, depth.Format);
    IDirect3DBaseTexture9* texture = set->GetCurrentTexture();
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC level = {};
    static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &level);
    EXPECT_EQ(64u, level.Width);
    EXPECT_EQ(64u, level.Height);
    // The usage is a set of flags, so the one bit is masked out before it is compared.
    EXPECT_EQ(D3DUSAGE_RENDERTARGET, level.Usage & D3DUSAGE_RENDERTARGET);

    // Another colour than before the reset, so that leftover red could not pass for a new picture.
    pixels = drawPicture(kGreen, "pieces_render_target_reset.png");
    EXPECT_TRUE(PixelNear(PixelOfBackBuffer(pixels, Width, 72, 72), kGreen, 8));

    // Without its texture the overlay refuses to render and keeps the
    // device's targets.
    set->ReleaseTextures();
    EXPECT_FALSE(picture.BeginRender());
}

} // namespace
