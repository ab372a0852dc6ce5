// The font drawn through its effect, made by our effect writer and opened
// from the "Scripts" pack as the client opens it: the line is read back from
// the back buffer glyph by glyph.
#include <d3d9.h>

#include "core/critical_section.h"
#include "render/effects/compiled_effect.h"
#include "render/effects/effect_files.h"
#include "render/effects/shader_macros.h"
#include "render/font/font.h"

#include "effects/effect_set.h"
#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "support/writers/font_writer.h"
#include "support/client/pixel_checks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 64;
constexpr uint32_t kBackground = 0x00203080u;
constexpr uint32_t kTextColour = 0xFFFFD020u;

// The font "Arial 16" loaded from fixture packs on the device, with its
// effect from the "Scripts" pack.
struct LoadedFont {
    explicit LoadedFont(IDirect3DDevice9* device);

    const FontFixture fixture;
    RenderPack fontPack;
    RenderPack scripts;
    DXFont font{"Arial 16", 16, 1.0f};
    bool loaded = false;
};

bool NearFontColour(uint32_t pixel, uint32_t colour) { return PixelNear(pixel, colour, 8); }

// Columns [first, last] of ink in a row.
struct InkRun {
    int32_t first;
    int32_t last;
};

std::vector<InkRun> InkRuns(const std::vector<uint32_t>& pixels, int32_t row, uint32_t colour)
{
    std::vector<InkRun> runs;
    for (int32_t x = 0; x < kWidth; ++x) {
        bool ink = NearFontColour(pixels[static_cast<size_t>(row) * kWidth + x], colour);
        if (ink && (runs.empty() || runs.back().last != x - 1))
            runs.push_back({x, x});
        else if (ink)
            runs.back().last = x;
    }
    return runs;
}

// The "Scripts" pack with the font effect under the names the registry and
// the compiled cache ask for with the current global macros.
std::vector<PackFixtureFile> FontEffectFiles()
{
    DXMacroList combined;
    {
        YScopedLock hold(EffectRegistryLock());
        combined = CombinedMacroList({});
    }
    FxCompiledFile registry;
    FxCompiledFile cache;
    std::string error;
    EXPECT_TRUE(MakeRegistryEffectFile("Font.fx", combined, registry, error)) << error;
    EXPECT_TRUE(MakeCacheEffectFile("Font.fx", 0, {}, cache, error)) << error;
    return {{registry.name, registry.bytes}, {cache.name, cache.bytes}};
}

// No loose source beside the compiled files, so the pack is used.
bool RemoveLooseFontSource()
{
    std::remove((std::string(EffectScriptsFolder) + "Font.fx").c_str());
    return true;
}

LoadedFont::LoadedFont(IDirect3DDevice9* device)
    : fontPack("Font", (RemoveLooseFontSource(), fixture.Files("Arial 16")), true),
      scripts("Scripts", FontEffectFiles(), true)
{
    loaded = fontPack.Written() && scripts.Written() && font.Load(device);
}

} // namespace

TEST(FontDrawing, ALineDrawnWithTheFontEffectIsFoundInTheBackBuffer)
{
    RenderTestDevice device(kWidth, kHeight);
    ASSERT_NE(device.Device(), nullptr);
    LoadedFont loaded(device.Device());
    ASSERT_TRUE(loaded.loaded);
    DXFont& font = loaded.font;
    ASSERT_NE(font.sharedEffect, nullptr) << "Font.fx from the registry";
    ASSERT_NE(font.effect, nullptr);
    ASSERT_NE(font.effect->effect, nullptr) << "Font.fx through the compiled cache";
    for (int32_t i = 0; i < FontHandleCount; ++i)
        EXPECT_NE(font.effect->handles[i], nullptr) << "handle " << i;

    const char* text = "Ping: 42 ms";
    const float x = 10.0f;
    const float y = 20.0f;
    IDirect3DDevice9* d = device.Device();
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0), D3D_OK);
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    font.DrawText(x, y, kTextColour, text);
    d->EndScene();
    const std::vector<uint32_t> pixels = device.ReadBack("font_draw_test.png");
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));

    // Each glyph's ink: texels InkBorder .. cell width - InkBorder - 1 of its
    // cell, whose texel 0 lands on pixel pen - side trim.
    std::vector<InkRun> expected;
    float pen = x;
    for (const char* p = text; *p != '\0'; ++p) {
        uint8_t c = static_cast<uint8_t>(*p);
        int32_t cellLeft = static_cast<int32_t>(pen) - 1;
        if (c != ' ')
            expected.push_back({cellLeft + static_cast<int32_t>(FontFixture::InkBorder),
                                cellLeft + static_cast<int32_t>(FontFixture::CellWidth(c) -
                                                                FontFixture::InkBorder) - 1});
        pen += font.Advance(c);
    }
    const int32_t middle = static_cast<int32_t>(y) + static_cast<int32_t>(FontFixture::CellHeight / 2);
    const std::vector<InkRun> found = InkRuns(pixels, middle, kTextColour & 0xFFFFFFu);
    ASSERT_EQ(found.size(), expected.size()) << "one run of ink per glyph of \"" << text << "\"";
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(found[i].first, expected[i].first, 1) << "glyph " << i;
        EXPECT_NEAR(found[i].last, expected[i].last, 1) << "glyph " << i;
    }
    // Ink rows: the cell's rows InkTop .. height - InkTop - 1 from y.
    const int32_t column = expected[0].first + 1;
    const int32_t top = static_cast<int32_t>(y + FontFixture::InkTop);
    const int32_t bottom = static_cast<int32_t>(y + FontFixture::CellHeight - FontFixture::InkTop) - 1;
    for (int32_t row = 0; row < kHeight; ++row) {
        bool inside = row >= top && row <= bottom;
        uint32_t pixel = pixels[static_cast<size_t>(row) * kWidth + column];
        if (row < top - 1 || row > bottom + 1 || inside) {
            EXPECT_EQ(NearFontColour(pixel, kTextColour & 0xFFFFFFu), inside) << "row " << row;
        }
    }
    EXPECT_EQ(pixels[static_cast<size_t>(middle) * kWidth + 2], kBackground);
    EXPECT_EQ(pixels[static_cast<size_t>(middle) * kWidth + static_cast<int32_t>(pen) + 4], kBackground);
}

TEST(FontDrawing, Text3DIsDrawnCentredAtTheWorldOriginInBlack)
{
    RenderTestDevice device(kWidth, kHeight);
    ASSERT_NE(device.Device(), nullptr);
    LoadedFont loaded(device.Device());
    ASSERT_TRUE(loaded.loaded);
    DXFont& font = loaded.font;

    // 30 pixels to a world unit: the text keeps its pixel size.
    IDirect3DDevice9* d = device.Device();
    D3DXMATRIX identity;
    D3DXMATRIX projection;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixOrthoLH(&projection, kWidth / 30.0f, kHeight / 30.0f, -1.0f, 1.0f);
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &identity);
    d->SetTransform(D3DTS_PROJECTION, &projection);
    const uint32_t light = 0x00E0E0E0u;
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, light, 1.0f, 0), D3D_OK);
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    EXPECT_EQ(font.DrawText3D("ab c"), S_OK);
    d->EndScene();
    EXPECT_EQ(font.DrawText3D(nullptr), E_FAIL);
    const std::vector<uint32_t> pixels = device.ReadBack("font_draw_3d_test.png");
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));

    // Cells side by side (no side trim), the text's extent centred.
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(font.GetTextExtent("ab c", &width, &height));
    float pen = kWidth / 2.0f - static_cast<float>(width) / 2.0f;
    std::vector<InkRun> expected;
    for (uint8_t c : std::string("ab c")) {
        int32_t left = static_cast<int32_t>(pen);
        if (c != ' ')
            expected.push_back({left + static_cast<int32_t>(FontFixture::InkBorder),
                                left + static_cast<int32_t>(FontFixture::CellWidth(c) -
                                                            FontFixture::InkBorder) - 1});
        pen += font.CellWidth(c);
    }
    const int32_t row = kHeight / 2;
    const std::vector<InkRun> found = InkRuns(pixels, row, 0);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(found[i].first, expected[i].first, 1) << "glyph " << i;
        EXPECT_NEAR(found[i].last, expected[i].last, 1) << "glyph " << i;
    }
    EXPECT_EQ(pixels[static_cast<size_t>(row) * kWidth + 2], light);
}
