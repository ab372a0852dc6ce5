// Interface quads on the real device: a textured quad tinted by its colour,
// a quad turned a quarter about its pivot, and the window backgrounds, read
// back from the back buffer (and saved beside the test).
#include "render/device/test_renderer_win32.h"

#include "render/device/dx_tool.h"
#include "render/effects/compiled_effect.h"
#include "render/effects/effect_files.h"
#include "render/font/font.h"
#include "ui/widgets/controls.h"
#include "render/textures/texture_pack.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

#include "effects/effect_set.h"
#include "render/render_packs.h"
#include "render/render_device_win32.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The alpha byte is zero because BackBufferPixel results are compared with this value as a whole;
// the texture below adds full alpha itself.
constexpr D3DCOLOR kWhite = 0x00FFFFFF;
constexpr D3DCOLOR kGreen = 0x0020C040;

// The "Scripts" pack with the compiled-cache file of "color.fx", and no
// loose source beside it.
std::vector<PackFixtureFile> ColorEffectFiles()
{
    // A loose file left by an earlier run could be opened in place of the packed one, and the test
    // would then not cover the compiled cache.
    std::remove((std::string(EffectScriptsFolder) + "color.fx").c_str());
    FxCompiledFile cache;
    std::string error;
    // A non-fatal check, since the fatal form cannot be used in a function that returns a value.
    EXPECT_TRUE(MakeCacheEffectFile("color.fx", 0, {}, cache, error)) << error;
    return {{cache.name, cache.bytes}};
}

// The renderer made after the pack is written, so its creation opens the
// sprite effect from it.
class QuadTest : public RendererTest {
protected:
    // The pack is a member with an initialiser, so it exists before SetUp runs; the base SetUp
    // then creates the renderer that reads it. The texture comes last because it needs the
    // renderer's device.
    void SetUp() override
    {
        ASSERT_TRUE(scripts.Written());
        RendererTest::SetUp();
        ASSERT_NE(renderer->colorEffect, nullptr);
        ASSERT_NE(renderer->colorEffect->effect, nullptr) << "color.fx through the compiled cache";
        ASSERT_NE(renderer->colorEffect->handles[0], nullptr);
        ASSERT_NE(renderer->colorEffect->handles[1], nullptr);
        white = SolidTexture(renderer->device, 0xFF000000 | kWhite);
        ASSERT_NE(white, nullptr);
        whiteSet.textures.push_back(white);  // the set releases it
        // Position matters: index 0 has a white texture, index 1 is a set without textures, and
        // higher indices lie past the list.
        ui.textureSets = {&whiteSet, &emptySet};
    }
    // Textures and backgrounds go while the device still exists, hence before the base TearDown.
    // Clearing both lists keeps the interface from holding pointers to things it does not own or
    // that are already deleted.
    void TearDown() override
    {
        whiteSet.ReleaseTextures();
        ui.textureSets.clear();  // the sets are the fixture's
        for (DXOverlay* background : ui.backgrounds)
            delete background;
        ui.backgrounds.clear();
        RendererTest::TearDown();
    }
    // Opens a frame and switches to flat drawing. A failed assertion in here only leaves this
    // helper, not the test that called it.
    void BeginDraw()
    {
        ASSERT_TRUE(renderer->BeginFrame(true));
        renderer->SetOrthoProjection();
        renderer->Begin2D();
    }
    // Closes what BeginDraw opened, in reverse order. The scene has to be ended before the picture
    // is saved and the tests read pixels.
    void EndDraw(const char* png)
    {
        renderer->End2D();
        renderer->device->EndScene();
        renderer->SaveScreenshot(png);
    }
    // The matrix comparison is exact, without tolerance, so a world transform that is only nearly
    // identity fails.
    bool WorldIsIdentity()
    {
        D3DXMATRIX world;
        renderer->device->GetTransform(D3DTS_WORLD, &world);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        return world == identity;
    }

    RenderPack scripts{"Scripts", ColorEffectFiles(), true};
    IDirect3DTexture9* white = nullptr;
    DXTexturePack whiteSet;
    DXTexturePack emptySet;
    DXInterface ui;
};

TEST_F(QuadTest, AQuadTakesItsColourAndWhiteWithoutOne)
{
    // The last four arguments are top, left, bottom and right in screen pixels: this quad covers x
    // 20 to 100 and y 30 to 90, and the second x 200 to 280.
    IDirect3DVertexBuffer9* left = renderer->tool->CreateRectVB(0.0f, false, 30.0f, 20.0f, 90.0f, 100.0f);
    IDirect3DVertexBuffer9* right = renderer->tool->CreateRectVB(0.0f, false, 30.0f, 200.0f, 90.0f, 280.0f);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const float green[4] = {32.0f / 255.0f, 192.0f / 255.0f, 64.0f / 255.0f, 1.0f};
    BeginDraw();
    renderer->DrawTexturedQuad(left, white, green);
    renderer->DrawTexturedQuad(right, white, nullptr);
    renderer->DrawTexturedQuad(nullptr, white, nullptr);
    // Green over the place of the white quad: the pixel at (240, 60) is still white afterwards,
    // which proves that a draw without a texture is skipped.
    renderer->DrawTexturedQuad(right, nullptr, green);
    IDirect3DBaseTexture9* bound = nullptr;
    renderer->device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr) << "the texture is unbound after the draw";
    EndDraw("Screenshots\\quads_colour.bmp");

    // The tint passes through floating point and a texture multiply, so each channel may be off by
    // 2. White and the empty background are compared exactly.
    const D3DCOLOR tinted = BackBufferPixel(60, 60);
    EXPECT_NEAR(static_cast<int>((tinted >> 16) & 0xFF), 0x20, 2);
    EXPECT_NEAR(static_cast<int>((tinted >> 8) & 0xFF), 0xC0, 2);
    EXPECT_NEAR(static_cast<int>(tinted & 0xFF), 0x40, 2);
    EXPECT_EQ(BackBufferPixel(240, 60), kWhite);
    EXPECT_EQ(BackBufferPixel(150, 60), 0u);
    left->Release();
    right->Release();
}

// An 80 x 20 quad centred on the pivot (100, 50) (screen pixel (260, 70)):
// turned a quarter it stands 20 x 80 about the same centre.
TEST_F(QuadTest, ARotatedQuadTurnsAboutItsPivotAndLeavesTheWorldAsItWas)
{
    // Top 60, left 220, bottom 80, right 300: its centre is (260, 70), where the pivot lands on
    // the screen.
    IDirect3DVertexBuffer9* bar = renderer->tool->CreateRectVB(0.0f, false, 60.0f, 220.0f, 80.0f, 300.0f);
    ASSERT_NE(bar, nullptr);
    const YVector3 pivot(100.0f, 50.0f, 0.0f);

    BeginDraw();
    // A shift of 4 pixels makes the world transform recognisable: the flat bar then covers x 224
    // to 304, so pixel 302 is lit only if the shift was kept.
    D3DXMATRIX shifted;
    D3DXMatrixTranslation(&shifted, 4.0f, 0.0f, 0.0f);
    renderer->device->SetTransform(D3DTS_WORLD, &shifted);
    renderer->DrawRotatedQuad(&ui, bar, 0, 0.0f, pivot, nullptr);
    D3DXMATRIX after;
    renderer->device->GetTransform(D3DTS_WORLD, &after);
    EXPECT_TRUE(after == shifted) << "angle 0 leaves the world transform";
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Put back by hand, as the unturned draw does not touch the transform and the shift would
    // carry over.
    renderer->device->SetTransform(D3DTS_WORLD, &identity);
    EndDraw("Screenshots\\quads_flat.bmp");
    EXPECT_EQ(BackBufferPixel(225, 70), kWhite);
    EXPECT_EQ(BackBufferPixel(302, 70), kWhite) << "drawn with the world it found";
    EXPECT_EQ(BackBufferPixel(260, 100), 0u);

    BeginDraw();
    // Half of pi. The bar now covers x 250 to 270 and y 30 to 110, so (260, 40) and (260, 100) are
    // lit while its former ends at x 225 and 295 are dark. On this path the world ends as
    // identity.
    renderer->DrawRotatedQuad(&ui, bar, 0, 1.5707963f, pivot, nullptr);
    EXPECT_TRUE(WorldIsIdentity());
    EndDraw("Screenshots\\quads_rotated.bmp");
    EXPECT_EQ(BackBufferPixel(260, 100), kWhite);
    EXPECT_EQ(BackBufferPixel(260, 40), kWhite);
    EXPECT_EQ(BackBufferPixel(225, 70), 0u);
    EXPECT_EQ(BackBufferPixel(295, 70), 0u);

    // No owner, no texture index, an empty set: nothing drawn.
    BeginDraw();
    renderer->DrawRotatedQuad(nullptr, bar, 0, 0.5f, pivot, nullptr);
    renderer->DrawRotatedQuad(&ui, bar, -1, 0.5f, pivot, nullptr);
    renderer->DrawRotatedQuad(&ui, bar, 1, 0.5f, pivot, nullptr);
    renderer->DrawRotatedQuad(&ui, bar, 7, 0.5f, pivot, nullptr);
    EndDraw("Screenshots\\quads_none.bmp");
    // The centre is the pivot, which a bar covers at whatever angle it is drawn, so this one pixel
    // is enough.
    EXPECT_EQ(BackBufferPixel(260, 70), 0u);
    bar->Release();
}

TEST_F(QuadTest, OnlyVisibleBackgroundsWithATextureAreDrawn)
{
    // The interface owns its backgrounds.
    auto add = [this](uint8_t visible, int32_t texture, float top, float left) {
        // TearDown deletes whatever is in ui.backgrounds, so the test must not free these.
        DXOverlay* background = new DXOverlay();
        background->visible = visible;
        background->textureIndex = texture;
        background->vertexBuffer = renderer->tool->CreateRectVB(0.0f, false, top, left, top + 40.0f, left + 40.0f);
        ui.backgrounds.push_back(background);
    };
    // Four 40 x 40 squares that do not overlap, each probed 20 pixels in from its corner. The
    // first alone meets every condition; the others each fail just one.
    add(1, 0, 10.0f, 10.0f);
    add(0, 0, 10.0f, 100.0f);
    add(1, -1, 100.0f, 10.0f);
    add(1, 1, 100.0f, 100.0f);

    BeginDraw();
    renderer->DrawWindowBackgrounds(ui);
    EndDraw("Screenshots\\quads_backgrounds.bmp");
    EXPECT_EQ(BackBufferPixel(30, 30), kWhite);
    EXPECT_EQ(BackBufferPixel(120, 30), 0u) << "hidden";
    EXPECT_EQ(BackBufferPixel(30, 120), 0u) << "no background texture";
    EXPECT_EQ(BackBufferPixel(120, 120), 0u) << "an empty texture set";
}

// The closed part draws only with a texture for the main button's state;
// the open list's frame pieces draw on top while it is open.
TEST_F(QuadTest, ADropDownDrawsItsButtonOnlyWithATextureForItsState)
{
    // Never loaded, so its glyphs have no width and the pixels depend on the textured quads alone.
    DXFont font("Unloaded", 16, 1.0f);
    DXDropDown dropDown;
    dropDown.renderer = renderer;
    dropDown.mainButton = new DXButton();
    dropDown.mainButton->vertexBuffer = renderer->tool->CreateRectVB(0.0f, false, 10.0f, 10.0f, 30.0f, 110.0f);
    // State 3 shares the entries of state 2, so only index 2 of the two texture arrays is filled
    // in: -1, meaning none, in one and the white set in the other.
    dropDown.mainButton->state = 3;  // drawn as state 2
    dropDown.mainButton->stateTextures[2] = -1;
    dropDown.mainButton->placedTextures[2] = 0;
    dropDown.frame[0] = new DXOverlay();
    // Neither 0 nor 1, so any write to the flag by the drawing code shows up.
    dropDown.frame[0]->visible = 5;
    dropDown.frame[0]->textureIndex = 0;
    dropDown.frame[0]->vertexBuffer = renderer->tool->CreateRectVB(0.0f, false, 40.0f, 10.0f, 120.0f, 110.0f);

    BeginDraw();
    // DrawClosed goes first because it sets the frame's visible flag, which DrawOpen relies on.
    dropDown.DrawClosed(font, ui.textureSets);
    dropDown.DrawOpen(ui.textureSets);
    EndDraw("Screenshots\\drop_down_none.bmp");
    EXPECT_EQ(BackBufferPixel(50, 20), 0u);
    EXPECT_EQ(5, dropDown.frame[0]->visible) << "no header drawn either";
    EXPECT_EQ(BackBufferPixel(50, 80), 0u) << "closed: no frame";

    // With filled set, the placed texture 0 is used although the state texture is still -1, so the
    // button now appears.
    dropDown.mainButton->filled = 1;
    dropDown.open = 1;
    BeginDraw();
    dropDown.DrawClosed(font, ui.textureSets);
    dropDown.DrawOpen(ui.textureSets);
    EndDraw("Screenshots\\drop_down_open.bmp");
    EXPECT_EQ(BackBufferPixel(50, 20), kWhite);
    EXPECT_EQ(BackBufferPixel(50, 80), kWhite);
    EXPECT_EQ(1, dropDown.frame[0]->visible) << "the header pass shows the frame while open";
}

} // namespace
