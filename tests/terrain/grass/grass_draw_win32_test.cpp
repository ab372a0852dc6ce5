// The grass on the real device with our grass effect: green blades stand on
// the ground before the camera and shrink away toward the view distance;
// the depth pass issues one occlusion query per cell and the main pass
// skips none it found visible; without the effect nothing is drawn or
// issued. The picture is saved under build/.
#include "terrain/grass/grass_world_fixture.h"

#include "render/effects/effect_registry.h"
#include "render/render_device_win32.h"
#include "render/scene/scene_depth.h"
#include "support/effect_fixture.h"
#include "support/client/pixel_checks.h"

namespace {

constexpr int32_t Side = 256;

class GrassDraw : public GrassWorld {
protected:
    void SetUp() override
    {
        device = screen.Device();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(WriteCompiledEffect("ArborGrass.fx"));
        ASSERT_TRUE(grass.Create(device, "CompositeGrass.dds", 2, 100.0f));
        ASSERT_TRUE(grass.EffectOpen());
        ASSERT_NE(grass.quadIndices, nullptr);
        // No "Environment" pack here: a white blade texture.
        grass.texture = SolidTexture(device, D3DCOLOR_ARGB(255, 255, 255, 255));
        grass.UpdatePlayerSector();
        // Looking north over the player's cell from 4 units up.
        const D3DXVECTOR3 eye(200.0f, 14.5f, 170.0f), at(200.0f, 10.0f, 210.0f), up(0.0f, 1.0f, 0.0f);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, 1.0f, 0.5f, 500.0f);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        grass.UpdateVisibility();
    }

    // The device goes before the fixture's grass: its resources first.
    void TearDown() override
    {
        for (YorvuArborGrassSector* cell : grass.grid) {
            delete cell->geometry;
            cell->geometry = nullptr;
        }
        auto release = [](auto*& object) {
            if (object != nullptr)
                object->Release();
            object = nullptr;
        };
        release(grass.texture);
        release(grass.declaration);
        release(grass.quadIndices);
        if (grass.effect != nullptr)
            ReleaseEffectRef(grass.effect);
        grass.effect = nullptr;
    }

    std::vector<uint32_t> Draw(OcclusionQueryPool* queries, bool issue, bool test, const char* png)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        grass.Render(1.0f, queries, issue, test);
        device->EndScene();
        return screen.ReadBack(png);
    }

    static int32_t Green(const std::vector<uint32_t>& pixels, int32_t rowFrom, int32_t rowTo)
    {
        int32_t count = 0;
        for (int32_t y = rowFrom; y < rowTo; ++y) {
            for (int32_t x = 0; x < Side; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * Side + x];
                const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                count += g > 40 && g > r && g > b ? 1 : 0;
            }
        }
        return count;
    }

    RenderTestDevice screen{Side, Side};
    IDirect3DDevice9* device = nullptr;
};

} // namespace

TEST_F(GrassDraw, GreenBladesStandBeforeTheCameraAndFadeTowardTheViewDistance)
{
    EXPECT_NEAR(grass.billboard.corners[0][0], 0.5f, 1e-3) << "looking along +z: the blades face it";
    const std::vector<uint32_t> pixels = Draw(nullptr, false, false, "../grass_draw.png");
    ASSERT_EQ(pixels.size(), static_cast<size_t>(Side * Side));
    const int32_t grassed = Green(pixels, Side / 2, Side);
    EXPECT_GT(grassed, Side * Side / 8) << "the ground before the camera is grassed";
    // The blades' colour is the grass surface's 0x4C8A2E, jittered.
    const uint32_t middle = pixels[static_cast<size_t>(Side - 20) * Side + Side / 2];
    EXPECT_TRUE(PixelNear(middle, 0x4C8A2E, 60)) << PixelRgb(middle);

    // Nearer view distance: the far blades go first.
    grass.SetViewDistance(30.0f);
    EXPECT_EQ(grass.side, 3);
    const std::vector<uint32_t> shorter = Draw(nullptr, false, false, "../grass_draw_shorter.png");
    EXPECT_LT(Green(shorter, 0, Side / 2), Green(pixels, 0, Side / 2) / 2) << "far blades shrunk away";
}

TEST_F(GrassDraw, TheDepthPassIssuesACellsQueryAndTheMainPassTestsIt)
{
    DXRegistered<DXOcclusionQueries> queries(device);
    if (!queries.pool.supported)
        GTEST_SKIP() << "no occlusion queries on this device";
    queries.StartFrame();
    Draw(&queries.pool, true, false, nullptr);
    for (int32_t i = 0; i < grass.GetSectorCount(); ++i)
        EXPECT_GE(grass.GetSector(i)->queryIndex, 0) << i;
    const std::vector<uint32_t> tested = Draw(&queries.pool, false, true, nullptr);
    EXPECT_GT(Green(tested, Side / 2, Side), Side * Side / 8) << "visible cells drawn";

    // Without the effect: nothing drawn, no query issued.
    for (int32_t i = 0; i < grass.GetSectorCount(); ++i)
        grass.GetSector(i)->queryIndex = -1;
    DXShaderEffect* effect = grass.effect;
    grass.effect = nullptr;
    queries.StartFrame();
    const std::vector<uint32_t> none = Draw(&queries.pool, true, false, nullptr);
    grass.effect = effect;
    EXPECT_EQ(Green(none, 0, Side), 0);
    for (int32_t i = 0; i < grass.GetSectorCount(); ++i)
        EXPECT_EQ(grass.GetSector(i)->queryIndex, -1);
    EXPECT_EQ(queries.pool.nextIndex, 0u);
}
