// The graphics object's creation on the real device: window, enumeration,
// device choices and parameters, default states, shared objects.
#include "render/device/test_renderer_win32.h"

#include "core/math/view_matrices.h"
#include "render/camera.h"
#include "render/device/dx_tool.h"
#include "render/effects/compiled_effect.h"
#include "render/font/font.h"
#include "render/render_packs.h"
#include "effects/effect_set.h"
#include "support/writers/font_writer.h"

#include <cmath>
#include <cstring>

// Creates the renderer on a real Direct3D 9 device and inspects what the creation left behind: the
// window, the chosen display mode, the presentation parameters, the default device states and the
// shared objects. The first two tests read the renderer and the creation reports held by the
// fixture. The others build renderers of their own, because they need a different size or window
// mode, or need pack files to be in place before creation starts.
TEST_F(RendererTest, CreateOpensTheWindowAndTheDeviceWithTheWindowedChoice)
{
    HWND window = static_cast<HWND>(renderer->window.handle);
    // Fatal on failure, since the queries below mean nothing without a window.
    ASSERT_TRUE(IsWindow(window));
    RECT client = {};
    GetClientRect(window, &client);
    // The client area is measured, not the outer window, because the frame and caption come on top
    // of the requested size.
    EXPECT_EQ(client.right - client.left, Width);
    EXPECT_EQ(client.bottom - client.top, Height);
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Yorvu");
    EXPECT_FLOAT_EQ(renderer->window.halfWidth, 160.0f);
    // Half of 320 is 160, and the width scale is relative to a width of 1024, here 0.3125.
    EXPECT_FLOAT_EQ(renderer->window.widthScale, 320.0f / 1024.0f);

    // The desktop's mode is the windowed choice's, and its rate is written
    // back to the settings.
    D3DDISPLAYMODE desktop = {};
    renderer->direct3d->GetAdapterDisplayMode(0, &desktop);
    // Stops the test before the adapter's mode list is used.
    ASSERT_FALSE(renderer->enumeration.adapters.empty());
    EXPECT_EQ(renderer->settings.isWindowed, 1);
    EXPECT_EQ(renderer->settings.windowed.displayMode.width, desktop.Width);
    // The refresh variable was handed to the creation by pointer, so it must now hold the
    // desktop's rate, the same one the renderer keeps.
    EXPECT_EQ(static_cast<uint32_t>(refresh), desktop.RefreshRate);
    EXPECT_EQ(renderer->refreshRate, desktop.RefreshRate);
    const std::vector<YDisplayMode>& modes = renderer->FirstAdapterModes();
    bool desktopListed = false;
    for (const YDisplayMode& m : modes) {
        // The list starts at a width of 1024, but a narrower desktop lowers that limit, so its own
        // mode still qualifies.
        EXPECT_GE(m.width, std::min(1024u, static_cast<uint32_t>(desktop.Width)));
        EXPECT_EQ(m.format, static_cast<uint32_t>(D3DFMT_X8R8G8B8));
        // Remembers a match from any earlier mode, as the desktop's size may appear at any place
        // in the list.
        desktopListed = desktopListed || (m.width == desktop.Width && m.height == desktop.Height);
    }
    EXPECT_TRUE(desktopListed);

    const D3DPRESENT_PARAMETERS& pp = renderer->presentParameters;
    EXPECT_TRUE(pp.Windowed);
    EXPECT_EQ(pp.BackBufferWidth, 320u);
    EXPECT_EQ(pp.BackBufferHeight, 240u);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    // The discard effect leaves the back buffer undefined after a present, so each frame has to be
    // drawn in full.
    EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(pp.hDeviceWindow, window);
    EXPECT_TRUE(pp.EnableAutoDepthStencil);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(pp.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(pp.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_IMMEDIATE));
    // Direct3D 9 requires zero here for a windowed device; the desktop's rate applies instead.
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 0u);
    // The format comes from the chosen device combination, so it is compared with that and not
    // with a constant.
    EXPECT_EQ(pp.BackBufferFormat, static_cast<D3DFORMAT>(renderer->settings.windowed.combination->backBufferFormat));
    EXPECT_FLOAT_EQ(renderer->aspect, 320.0f / 240.0f);
    EXPECT_FLOAT_EQ(renderer->pixelAspect, 1.0f);

    // Shared objects.
    ASSERT_NE(renderer->tool, nullptr);
    // The drawing helper keeps its own copy of the window size and its halves, 240 / 2 = 120 for
    // the height. It must also share the renderer's device, or its buffers could not be drawn
    // there.
    EXPECT_EQ(renderer->tool->width, 320);
    EXPECT_EQ(renderer->tool->halfHeight, 120);
    EXPECT_EQ(renderer->tool->device, renderer->device);
    ASSERT_NE(renderer->cubeTarget, nullptr);
    D3DSURFACE_DESC face = {};
    renderer->cubeTarget->GetLevelDesc(0, &face);
    EXPECT_EQ(face.Width, 128u);
    // A render target has to live in the default pool. Resources in that pool must be released
    // before a device reset and created again afterwards.
    EXPECT_EQ(face.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(face.Pool, D3DPOOL_DEFAULT);
    EXPECT_NE(renderer->vertexDeclaration, nullptr);
    EXPECT_NE(renderer->hdr, nullptr);
}

TEST_F(RendererTest, CreateSetsTheDefaultStatesAndReportsTheShaders)
{
    // The viewport covers the whole back buffer and the full depth range.
    D3DVIEWPORT9 viewport = {};
    renderer->device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 320u);
    EXPECT_EQ(viewport.Height, 240u);
    EXPECT_FLOAT_EQ(viewport.MaxZ, 1.0f);
    EXPECT_EQ(State(D3DRS_AMBIENT), 0xFF101010u);
    EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(State(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(TRUE));
    // With the greater-or-equal test, a pixel of alpha 8 is drawn and one of alpha 7 is dropped,
    // so nearly transparent texels write neither colour nor depth.
    EXPECT_EQ(State(D3DRS_ALPHAREF), 8u);
    EXPECT_EQ(State(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_GREATEREQUAL));
    EXPECT_EQ(State(D3DRS_MULTISAMPLEANTIALIAS), static_cast<DWORD>(FALSE));
    // Direct3D 9 has sixteen pixel samplers, and filtering is a state of the sampler, not of the
    // texture. A stage left out would fall back to point sampling.
    for (DWORD s = 0; s < 16; ++s) {
        EXPECT_EQ(Sampler(s, D3DSAMP_MINFILTER), static_cast<DWORD>(D3DTEXF_LINEAR)) << s;
        EXPECT_EQ(Sampler(s, D3DSAMP_MIPFILTER), static_cast<DWORD>(D3DTEXF_LINEAR)) << s;
    }
    D3DLIGHT9 light = {};
    renderer->device->GetLight(0, &light);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    // The default light is directional and shines along positive z, which points into the screen
    // in a left-handed view.
    EXPECT_FLOAT_EQ(light.Direction.z, 1.0f);
    EXPECT_FLOAT_EQ(light.Ambient.r, 0.2f);
    BOOL enabled = FALSE;
    renderer->device->GetLightEnable(0, &enabled);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(renderer->lightCount, 1u);
    D3DMATERIAL9 material = {};
    renderer->device->GetMaterial(&material);
    EXPECT_FLOAT_EQ(material.Diffuse.g, 1.0f);
    // The creation's material has no specular power; the scene and 2D states later set 0.9.
    EXPECT_FLOAT_EQ(material.Power, 0.0f);
    DWORD stage = 0;
    renderer->device->GetTextureStageState(0, D3DTSS_ALPHAOP, &stage);
    // Texture alpha is multiplied by the other alpha argument, so both can fade a pixel.
    EXPECT_EQ(stage, static_cast<DWORD>(D3DTOP_MODULATE));

    // The shader and fog reports follow the device's capabilities.
    const bool vs2 = renderer->caps.VertexShaderVersion >= D3DVS_VERSION(2, 0);
    EXPECT_STREQ(renderer->capsSummary.vertexShaderProfile, vs2 ? "vs_2_0" : "vs_1_1");
    EXPECT_TRUE(Has(createReports, vs2 ? "Vertex Shader 2.0 Loaded" : "Vertex Shader 1.1 Loaded"));
    const bool ps2 = renderer->caps.PixelShaderVersion >= D3DPS_VERSION(2, 0);
    EXPECT_TRUE(Has(createReports, ps2 ? "Pixel Shader 2.0 Loaded" : "Pixel Shader 1.1 Loaded"));
    // Table fog comes first, then vertex fog, then none, the order that ChooseFogMode follows.
    const int32_t fog = (renderer->caps.RasterCaps & D3DPRASTERCAPS_FOGTABLE) ? 1
                        : (renderer->caps.RasterCaps & D3DPRASTERCAPS_FOGVERTEX) ? 2 : 0;
    EXPECT_EQ(renderer->capsSummary.fogMode, fog);
    // No "cursor.tga" here: a warning, and the creation goes on.
    EXPECT_TRUE(Has(createReports, "DX Error Invalid Data.") ||
                Has(createReports, "DX Error Invalid Call.") ||
                Has(createReports, "Unknown DirectX Error"));
}

TEST_F(RendererTest, ZeroSizeTakesTheDesktopAndWritesItBack)
{
    // A second renderer beside the fixture's, since the size is settled during creation.
    DXRenderer desktopSized;
    int32_t w = 0, h = 0, rate = 0;
    // Zero width and height ask for the desktop's size, and the pointers carry the result back to
    // the caller. The last two arguments, 2 and true, must show up below as a borderless window
    // and a present that waits for the vertical blank.
    ASSERT_EQ(desktopSized.Create(nullptr, "Yorvu", &w, &h, &rate, 0, 2, true), S_OK);
    D3DDISPLAYMODE desktop = {};
    desktopSized.direct3d->GetAdapterDisplayMode(0, &desktop);
    EXPECT_EQ(w, static_cast<int32_t>(desktop.Width));
    EXPECT_EQ(h, static_cast<int32_t>(desktop.Height));
    EXPECT_EQ(desktopSized.presentParameters.BackBufferWidth, desktop.Width);
    EXPECT_EQ(desktopSized.presentParameters.PresentationInterval,
              static_cast<UINT>(D3DPRESENT_INTERVAL_ONE));
    const LONG style = GetWindowLongA(static_cast<HWND>(desktopSized.window.handle), GWL_STYLE);
    // WS_POPUP is the top bit of the style, so the masked value is negative in a signed LONG;
    // comparing with zero works where a greater-than test would fail.
    EXPECT_NE(style & WS_POPUP, 0) << "borderless";
    // WS_CAPTION consists of two bits, and neither may be set.
    EXPECT_EQ(style & WS_CAPTION, 0);
}

// The two interface fonts and the colour effect come from the "Font" and
// "Scripts" packs; without them the fonts exist but draw nothing and the
// creation goes on.
TEST(RendererSharedObjects, FontsAndTheColourEffectLoadFromThePacks)
{
    {
        // The inner scope destroys this renderer before the packs are written and the next one is
        // created.
        DXRenderer bare;
        int32_t w = 64, h = 64, rate = 0;
        ASSERT_EQ(bare.Create(nullptr, "Yorvu", &w, &h, &rate, 0, 1, false), S_OK);
        ASSERT_NE(bare.fontNormal, nullptr);
        ASSERT_NE(bare.fontLarge, nullptr);
        // The font objects exist without their textures, so code that uses them can rely on the
        // pointers but not on the contents.
        EXPECT_EQ(bare.fontNormal->texture, nullptr);
        ASSERT_NE(bare.colorEffect, nullptr);
        EXPECT_EQ(bare.colorEffect->effect, nullptr);
    }

    // The two fonts get different texture sizes, 256 and 1024, so the check on the large font can
    // tell which files it was loaded from.
    const FontFixture normal(256);
    const FontFixture large(1024);
    std::vector<PackFixtureFile> fonts = normal.Files("Arial 16");
    for (const PackFixtureFile& file : large.Files("Tempus 48"))
        fonts.push_back(file);
    std::vector<PackFixtureFile> scripts;
    // Both effects are stored in compiled form under the cache name that MakeCacheEffectFile
    // returns, not under the .fx name.
    for (const char* name : {"Font.fx", "color.fx"}) {
        FxCompiledFile cache;
        std::string error;
        ASSERT_TRUE(MakeCacheEffectFile(name, 0, {}, cache, error)) << error;
        scripts.push_back({cache.name, cache.bytes});
    }
    // The packs are declared before the renderer, so they are destroyed after it and outlast
    // anything it still reads from them.
    RenderPack fontPack("Font", fonts, true);
    RenderPack scriptsPack("Scripts", scripts, true);
    ASSERT_TRUE(fontPack.Written() && scriptsPack.Written());

    DXRenderer renderer;
    int32_t w = 64, h = 64, rate = 0;
    ASSERT_EQ(renderer.Create(nullptr, "Yorvu", &w, &h, &rate, 0, 1, false), S_OK);
    for (DXFont* font : {renderer.fontNormal, renderer.fontLarge}) {
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->texture, nullptr);
        // A width above zero shows that the character measurements were loaded, not just the
        // texture.
        EXPECT_GT(font->GetTextWidth("Ping", false), 0.0f);
    }
    EXPECT_EQ(renderer.fontLarge->textureSize, 1024u);
    ASSERT_NE(renderer.colorEffect, nullptr);
    ASSERT_NE(renderer.colorEffect->effect, nullptr);
    // Handles are looked up by name in the loaded effect; a null one would mean that the technique
    // or parameter was not found.
    EXPECT_NE(renderer.colorEffect->handles[ColorEffectDrawSprite], nullptr);
    EXPECT_NE(renderer.colorEffect->handles[ColorEffectColor], nullptr);
}
