// Whole frames through the scene render on the real device with our
// effects: the world's post-process graph with bloom (and the grey-out of
// its colour transform), and the HDR stage in its place. The scene is a
// dark frame with a white square; what each stage does is measured in the
// pixels read back (and saved as PNG files for a person to look at).
#include "environment/lighting/hdr.h"
#include "environment/lighting/post_process_chain.h"
#include "environment/lighting/post_process_device_win32.h"
#include "render/camera.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"
#include "world/world.h"

#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "support/client/capturing_scene_services_win32.h"
#include "support/effect_fixture.h"
#include "support/client/pixel_checks.h"
#include "support/client/suite_render_device_win32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr int32_t Side = 256;
constexpr int32_t SquareLeft = 96, SquareRight = 160; // the white square, also on y
constexpr D3DCOLOR Background = D3DCOLOR_XRGB(10, 10, 10);

const char* const PassFiles[] = {"PP_NightVision.fx",    "PP_ColorDownFilter4.fx", "PP_ColorUpFilter4.fx",
                                 "PP_ColorBrightPass.fx", "PP_ColorBloomH.fx",      "PP_ColorBloomV.fx",
                                 "PP_ColorGBlurH.fx",     "PP_ColorGBlurV.fx",      "PP_ColorCombine4.fx",
                                 "PP_DofCombine4.fx",     "PP_ColorAccumulate.fx",  "PP_ColorTransform.fx"};

int32_t Channel(uint32_t pixel, int shift) { return static_cast<int32_t>(pixel >> shift & 0xFF); }

// The scene's passes stand in as one step: the frame's background and the
// square, drawn where the particles go. The back buffer is read before the
// present.
struct FrameServices : CapturingSceneServices {
    FrameServices(DXRenderer& graphics, YorvuWorld& world, DXCamera& camera, SectorCullState& cull,
                  D3DCOLOR background)
        : CapturingSceneServices(graphics, &world, &camera, cull, 0), m_background(background)
    {
    }
    void DrawParticles() override
    {
        IDirect3DDevice9* device = renderer.device;
        device->Clear(0, nullptr, D3DCLEAR_TARGET, m_background, 1.0f, 0);
        const D3DRECT square = {SquareLeft, SquareLeft, SquareRight, SquareRight};
        device->Clear(1, &square, D3DCLEAR_TARGET, squareColour, 1.0f, 0);
    }
    void HdrProcess() override
    {
        before = ReadBackBuffer(renderer.device, nullptr);
        DeviceSceneServices::HdrProcess();
    }
    bool Present() override
    {
        Capture();
        if (afterFrame)
            afterFrame();
        return DeviceSceneServices::Present();
    }
    D3DCOLOR squareColour = D3DCOLOR_XRGB(255, 255, 255);
    std::vector<uint32_t> before;
    std::function<void()> afterFrame;

private:
    D3DCOLOR m_background;
};

// A render target's texels as stored (32 bits each), read through a
// lockable copy; width receives its width.
std::vector<uint32_t> ReadTarget(IDirect3DDevice9* device, IDirect3DTexture9* texture, uint32_t& width)
{
    std::vector<uint32_t> texels;
    IDirect3DSurface9* level = nullptr;
    IDirect3DSurface9* copy = nullptr;
    D3DSURFACE_DESC desc = {};
    if (texture == nullptr || FAILED(texture->GetSurfaceLevel(0, &level)))
        return texels;
    level->GetDesc(&desc);
    width = desc.Width;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(level, copy))) {
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            for (UINT y = 0; y < desc.Height; ++y)
                for (UINT x = 0; x < desc.Width; ++x)
                    texels.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                       y * locked.Pitch)[x]);
            copy->UnlockRect();
        }
    }
    if (copy != nullptr)
        copy->Release();
    level->Release();
    return texels;
}

const PostProcessNode* FindNode(const PostProcessNode& node, const char* name)
{
    if (node.name == name && node.shared == nullptr)
        return &node;
    for (const auto& input : node.inputs)
        if (const PostProcessNode* found = FindNode(*input, name))
            return found;
    return nullptr;
}

class PostProcessFrame : public SuiteRenderDeviceTest<Side, Side> {
protected:
    void SetUp() override
    {
        device = screen->Device();
        ASSERT_NE(device, nullptr);
        for (const char* file : PassFiles)
            ASSERT_TRUE(WriteCompiledEffect(file)) << file;
        graphics = std::make_unique<RendererOverDevice>(device, Side, Side);
        world.device = device;
        world.options = &options;
        camera.eye = YVector3(0.0f, 10.0f, 0.0f);
        camera.lookAt = YVector3(0.0f, 10.0f, 100.0f);
        state.worldReady = true;
        state.hasSceneDepth = false;
        state.interfaceExists = false;
        state.hasPlayer = false;
        settings.terrainDistance = 512;
    }
    void TearDown() override
    {
        world.postProcess.OnLostDevice();
        graphics->hdr = nullptr;
    }

    std::vector<uint32_t> Frame(const char* png, FrameServices*& out, D3DCOLOR square = D3DCOLOR_XRGB(255, 255, 255))
    {
        state.hasPostProcess = world.postProcessChain != nullptr;
        m_services = std::make_unique<FrameServices>(*graphics, world, camera, cull, Background);
        m_services->png = png;
        m_services->squareColour = square;
        out = m_services.get();
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, *m_services, result));
        return m_services->pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& p, int32_t x, int32_t y) { return PixelOfBackBuffer(p, Side, x, y); }

    IDirect3DDevice9* device = nullptr;
    std::unique_ptr<RendererOverDevice> graphics;
    GameOptions options;
    YorvuWorld world;
    DXCamera camera;
    SectorCullState cull;
    SceneSettings settings;
    SceneFrameState state;
    std::unique_ptr<FrameServices> m_services;
};

} // namespace

// Bloom: the bright pass keeps the white square and drops the dark frame,
// the blurred bloom spreads a glow around the square onto the frame, and
// the frame far from it keeps its colour. A downed player's colour
// transform turns a red square grey.
TEST_F(PostProcessFrame, BloomGlowsAroundTheBrightSquare)
{
    options.bloom = 1;
    options.depthOfField = 0;
    world.postProcess.OnResetDevice();
    ASSERT_NE(world.postProcessChain, nullptr);
    const PostProcessNode* bright = FindNode(*world.postProcessChain->Root(), "PP_ColorBrightPass");
    ASSERT_NE(bright, nullptr);
    ASSERT_NE(bright->effect, nullptr) << "our pass effects open";
    EXPECT_EQ(bright->parameters.size(), 1u) << "Luminance";

    FrameServices* frame = nullptr;
    const std::vector<uint32_t> shown = Frame("post_process_bloom.png", frame);
    ASSERT_EQ(shown.size(), static_cast<size_t>(Side * Side));

    // Far corners unchanged; the square white; just outside it a glow that
    // fades with the distance.
    for (int32_t xy : {4, 250})
        EXPECT_TRUE(PixelNear(At(shown, xy, xy), 0x0A0A0A, 3)) << PixelRgb(At(shown, xy, xy));
    EXPECT_TRUE(PixelNear(At(shown, 128, 128), 0xFFFFFF, 3));
    const int32_t besideSquare = Channel(At(shown, SquareRight + 2, 128), 8);
    const int32_t furtherOut = Channel(At(shown, SquareRight + 12, 128), 8);
    EXPECT_GT(besideSquare, 10 + 40) << "glow beside the square";
    EXPECT_GT(besideSquare, furtherOut);
    EXPECT_GT(furtherOut, 10) << "the glow reaches further out";
    size_t glowing = 0;
    for (int32_t y = 0; y < Side; ++y)
        for (int32_t x = 0; x < Side; ++x) {
            const bool inside = x >= SquareLeft && x < SquareRight && y >= SquareLeft && y < SquareRight;
            glowing += !inside && Channel(At(shown, x, y), 8) > 20 ? 1 : 0;
        }
    EXPECT_GT(glowing, 1000u);

    // The bright pass alone, drawn into the back buffer by a graph of one
    // pass over the same picture: the square kept, the dark frame dropped.
    {
        PostProcessChain alone(std::make_unique<D3DPostProcessDevice>(device));
        float luminance = options.bloomLuminance;
        alone.Build(WithFloat(PostProcessPass("PP_ColorBrightPass", PostProcessLeaf(alone.SceneCopy())), "Luminance",
                              &luminance));
        device->BeginScene();
        frame->DrawParticles();
        alone.Run();
        device->EndScene();
        const std::vector<uint32_t> passed = screen->ReadBack("post_process_bright_pass.png");
        EXPECT_TRUE(PixelNear(At(passed, 128, 128), 0xFFFFFF, 3)) << PixelRgb(At(passed, 128, 128));
        EXPECT_EQ(At(passed, 20, 20), 0u) << PixelRgb(At(passed, 20, 20));
    }

    // A downed player, three seconds or more left: full grey.
    state.playerDown = true;
    state.playerDownValue = 5.0f;
    const std::vector<uint32_t> grey = Frame("post_process_grey.png", frame, D3DCOLOR_XRGB(255, 0, 0));
    const uint32_t centre = At(grey, 128, 128);
    EXPECT_NEAR(Channel(centre, 16), Channel(centre, 8), 3) << PixelRgb(centre);
    EXPECT_NEAR(Channel(centre, 16), Channel(centre, 0), 3) << PixelRgb(centre);
    EXPECT_NEAR(Channel(centre, 16), 69, 8) << "0.27 of red, " << PixelRgb(centre);
}

// HDR in place of the graph: the frame is tone-mapped by the adapted
// luminance everywhere (each pixel follows 2k / (1 + k) with k = c x
// 0.5 p0 / adapted, checked against the adaptation read back), and the
// bloom of the bright pass adds a glow around the square.
TEST_F(PostProcessFrame, HdrToneMapsTheWholeFrameAndBloomsTheSquare)
{
    RenderPack scripts("Scripts", CompiledEffectPackFiles("hdr.fx", {}), true);
    ASSERT_TRUE(scripts.Written());
    options.bloom = 1;
    world.postProcess.OnResetDevice();
    DXHdr stage;
    ASSERT_TRUE(stage.Create(device, Side, Side));
    ASSERT_EQ(stage.ready, 1);
    graphics->hdr = &stage;
    settings.hdr = true;
    stage.enabled = HdrEnabledFor(true, stage.ready != 0);
    // A quarter second at 07:30 (night factor a quarter).
    stage.elapsedTime = 0.25f;
    stage.hour = 7.5f;
    const HdrToneSet tones = HdrToneSetAt(0.25f);

    FrameServices* frame = nullptr;
    std::vector<uint32_t> adapted, brightPass;
    uint32_t adaptedWidth = 0, brightWidth = 0;
    state.hasPostProcess = true;
    m_services = std::make_unique<FrameServices>(*graphics, world, camera, cull, D3DCOLOR_XRGB(60, 60, 60));
    m_services->png = "hdr_frame.png";
    frame = m_services.get();
    frame->afterFrame = [&] {
        adapted = ReadTarget(device, stage.Target(9), adaptedWidth);
        brightPass = ReadTarget(device, stage.Target(3), brightWidth);
    };
    SceneFrameResult result;
    ASSERT_TRUE(RenderSceneFrame(settings, state, *frame, result));
    const std::vector<uint32_t>& shown = frame->pixels;
    const std::vector<uint32_t>& before = frame->before;
    ASSERT_EQ(shown.size(), static_cast<size_t>(Side * Side));
    ASSERT_EQ(before.size(), shown.size());
    ASSERT_EQ(adapted.size(), 1u);

    // The graph did not run: the frame before the stage is the scene itself.
    EXPECT_EQ(At(before, 4, 4), 0x3C3C3Cu);
    // The adaptation moved 3 % a 60th of a second (45 % here) of the way
    // from its start (128/255) toward the frame's mean luminance.
    float a = 0.0f;
    std::memcpy(&a, &adapted[0], sizeof a);
    const float whiteShare = 64.0f * 64.0f / (Side * Side);
    const float mean = whiteShare + (1.0f - whiteShare) * 60.0f / 255.0f;
    EXPECT_NEAR(a, 128.0f / 255.0f + (mean - 128.0f / 255.0f) * 0.45f, 0.005f);

    // The bright pass (inner rectangle of the quarter target) keeps the
    // square only: white lies 0.2125 over the morning's threshold 0.7875,
    // which passes 85 % of it.
    ASSERT_EQ(brightWidth, 66u);
    EXPECT_NEAR(Channel(brightPass[33 * 66 + 33], 16), 0.85f * 255, 4) << PixelRgb(brightPass[33 * 66 + 33]);
    EXPECT_EQ(brightPass[5 * 66 + 5] & 0xFFFFFF, 0u);

    // Tone mapping: every pixel away from the bloom follows the curve, and
    // the whole frame changes by it.
    const float exposure = 0.5f * tones.p[0];
    auto tone = [&](int32_t c) {
        const float k = c / 255.0f * exposure / (a + 0.001f);
        return 2.0f * k / (1.0f + k) * 255.0f;
    };
    size_t checked = 0, changed = 0;
    for (int32_t y = 0; y < Side; y += 3)
        for (int32_t x = 0; x < Side; x += 3) {
            const bool farFromSquare = x < SquareLeft - 40 || x >= SquareRight + 40 || y < SquareLeft - 40 ||
                                       y >= SquareRight + 40;
            if (!farFromSquare)
                continue;
            const uint32_t in = At(before, x, y), out = At(shown, x, y);
            ++checked;
            changed += std::abs(Channel(out, 8) - Channel(in, 8)) >= 15 ? 1 : 0;
            EXPECT_NEAR(Channel(out, 8), tone(Channel(in, 8)), 3.0f) << x << "," << y << " " << PixelRgb(out);
        }
    EXPECT_GT(checked, 2000u);
    EXPECT_EQ(changed, checked) << "the curve lifts every dark pixel by some 19 levels";
    EXPECT_LT(tone(255), 230.0f) << "and would darken white";

    // Bloom: beside the square the frame is brighter than its tone alone.
    const int32_t beside = Channel(At(shown, SquareRight + 3, 128), 8);
    EXPECT_GT(beside, tone(60) + 20) << PixelRgb(At(shown, SquareRight + 3, 128));
    EXPECT_GT(Channel(At(shown, 128, 128), 8), tone(255)) << "the square itself blooms";

    // HDR switched off: the next frame has no tone mapping and the graph
    // runs again.
    settings.hdr = false;
    stage.enabled = HdrEnabledFor(false, true);
    const std::vector<uint32_t> plain = Frame("hdr_off.png", frame, D3DCOLOR_XRGB(255, 255, 255));
    EXPECT_TRUE(PixelNear(At(plain, 4, 4), 0x0A0A0A, 3)) << PixelRgb(At(plain, 4, 4));
    EXPECT_GT(Channel(At(plain, SquareRight + 2, 128), 8), 50) << "bloom of the graph";
}

// After a reset that left a target missing the stage is off and draws
// nothing until a later reset makes every target again.
TEST_F(PostProcessFrame, HdrStaysOffUntilEveryTargetExistsAgain)
{
    RenderPack scripts("Scripts", CompiledEffectPackFiles("hdr.fx", {}), true);
    ASSERT_TRUE(scripts.Written());
    DXHdr stage;
    // A screen too large for the device's targets: creation fails.
    ASSERT_FALSE(stage.Create(device, 100000, 100000));
    EXPECT_EQ(stage.ready, 0);
    EXPECT_EQ(HdrEnabledFor(true, stage.ready != 0), 0);
    stage.enabled = 1; // even when switched on by hand, nothing is drawn
    graphics->hdr = &stage;
    settings.hdr = true;
    stage.hour = 12.0f;
    FrameServices* frame = nullptr;
    const std::vector<uint32_t> shown = Frame("hdr_missing_targets.png", frame);
    EXPECT_EQ(At(shown, 4, 4), 0x0A0A0Au) << "the frame untouched";

    stage.OnLostDevice();
    stage.width = Side;
    stage.height = Side;
    stage.OnResetDevice();
    EXPECT_EQ(stage.ready, 1);
    EXPECT_EQ(HdrEnabledFor(true, stage.ready != 0), 1);
}

// The CPU time of the graph's run and of the HDR stage's passes a frame on
// the device (the calls made, not waited for). On demand:
//   environment_tests --gtest_also_run_disabled_tests --gtest_filter='PostProcessFrame.DISABLED_*'
TEST_F(PostProcessFrame, DISABLED_BenchmarkPassSetUpOnTheDevice)
{
    RenderPack scripts("Scripts", CompiledEffectPackFiles("hdr.fx", {}), true);
    ASSERT_TRUE(scripts.Written());
    options.bloom = 1;
    options.depthOfField = 1;
    world.postProcess.OnResetDevice();
    ASSERT_NE(world.postProcessChain, nullptr);
    DXHdr stage;
    ASSERT_TRUE(stage.Create(device, Side, Side));
    stage.enabled = 1;
    stage.elapsedTime = 1.0f / 60.0f;
    stage.hour = 12.0f;
    constexpr int32_t Frames = 300;
    auto time = [&](const std::function<void()>& work) {
        double total = 0.0;
        for (int32_t i = 0; i < Frames; ++i) {
            device->BeginScene();
            const auto start = std::chrono::steady_clock::now();
            work();
            total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            device->EndScene();
            device->Present(nullptr, nullptr, nullptr, nullptr);
        }
        return total / Frames;
    };
    const double graph = time([&] { world.postProcessChain->Run(); });
    const double hdr = time([&] {
        stage.Process();
        stage.DrawFinalScene();
    });
    std::printf("post-process graph run: %.1f us a frame (bloom and depth of field); HDR stage: %.1f us a frame\n",
                graph, hdr);
    EXPECT_GT(graph, 0.0);
}
