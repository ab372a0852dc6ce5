// The distant terrain on the real device with our effects and the sample
// world's maps: built from the packs and drawn in the block frame of the
// player's sector, the patches in view only; without its height map it
// reports the missing file, builds nothing and draws nothing; made while
// the device lock is not had in time, it is built once the lock is had.
#include "environment/sky/low_res_terrain.h"

#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "sample_world/sample_world.h"
#include "support/device_lock_holder.h"
#include "support/effect_fixture.h"
#include "support/recorders/report_capture.h"

#include "formats/image_writer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t Width = 320;
constexpr int32_t Height = 240;
constexpr int32_t StartSector = 452; // column 52, row 5: block origin (26624, 2048)

// The near plane stops short of the ground in view: in the scene the loaded
// terrain covers what the distant camera's own near plane (192) cuts away,
// where the land's under-ground water would show through.
void Look(IDirect3DDevice9* device, const D3DXVECTOR3& eye, const D3DXVECTOR3& at)
{
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, static_cast<float>(Width) / Height, 10.0f, 40960.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

int32_t Drawn(const std::vector<uint32_t>& pixels, int32_t y0, int32_t y1)
{
    int32_t count = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = 0; x < Width; ++x)
            count += pixels[static_cast<size_t>(y) * Width + x] != 0u ? 1 : 0;
    return count;
}

// The device, the land's effects, the water's bump texture and the sample
// world's distant-land files.
class SampleLandDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(WriteCompiledEffect("lowResTerrain.fx"));
        ASSERT_TRUE(WriteCompiledEffect("lowResWater.fx"));
        const std::vector<PackFixtureFile> water = {{"water.dds", bumps.Dds()}};
        textures = std::make_unique<RenderPack>("Texture", water, true);
        environment = std::make_unique<RenderPack>("Environment", SampleDistantLandFiles(), true);
        ASSERT_TRUE(textures->Written() && environment->Written());
    }

    RenderTestDevice screen{Width, Height};
    IDirect3DDevice9* device = screen.Device();
    ImageFixture bumps{8, 8, 0xFF8080FFu};
    std::unique_ptr<RenderPack> textures, environment;
};

} // namespace

TEST_F(SampleLandDraw, TheSampleLandIsDrawnAroundThePlayersBlockPatchesInViewOnly)
{
    ReportCapture reports;
    auto land = std::make_unique<LowResTerrain>(device, 2, 80, 512.0f);
    EXPECT_TRUE(reports.Take().empty());
    ASSERT_TRUE(land->Drawable());
    EXPECT_NE(land->waterVertices, nullptr);
    EXPECT_NE(land->blend, nullptr);
    EXPECT_NE(land->atlas, nullptr);
    EXPECT_NE(land->waterBump, nullptr);

    // At the sample start (block frame 15, 854), 60 up, looking south (+z)
    // at the mountains rising from 900 units out.
    Look(device, D3DXVECTOR3(15.0f, 60.0f, 854.0f), D3DXVECTOR3(15.0f, 40.0f, 2854.0f));
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    land->Draw(StartSector, nullptr, false);
    device->EndScene();
    const std::vector<uint32_t> pixels = screen.ReadBack("../low_res_terrain.png");
    ASSERT_EQ(pixels.size(), static_cast<size_t>(Width * Height));
    const int32_t southward = land->patchesDrawn;
    EXPECT_GT(southward, 100);
    EXPECT_LT(southward, 400) << "only the patches in view";
    EXPECT_GT(Drawn(pixels, Height / 2, Height), Width * Height / 3) << "the land below the horizon";
    EXPECT_GT(Drawn(pixels, 0, Height / 2), 200) << "mountains above it";
    // The sea lies in the north: no water pass southward. Every patch's
    // water drawn leaves the same picture (it lies under the ground).
    EXPECT_EQ(land->waterPatchesDrawn, 0);
    const std::vector<bool> seaPatches = land->waterPatches;
    land->waterPatches.assign(400, true);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    land->Draw(StartSector, nullptr, false);
    device->EndScene();
    EXPECT_EQ(land->waterPatchesDrawn, southward);
    EXPECT_EQ(screen.ReadBack(nullptr), pixels) << "the water kept out lies under the ground";
    land->waterPatches = seaPatches;

    // Looking north only the two patch rows of the block's north lie in
    // view.
    Look(device, D3DXVECTOR3(15.0f, 60.0f, 854.0f), D3DXVECTOR3(15.0f, 40.0f, -1146.0f));
    device->BeginScene();
    land->Draw(StartSector, nullptr, false);
    device->EndScene();
    EXPECT_GT(land->patchesDrawn, 0);
    EXPECT_LT(land->patchesDrawn, southward / 4);
    EXPECT_GT(land->waterPatchesDrawn, 0) << "the sea";
    EXPECT_LE(land->waterPatchesDrawn, land->patchesDrawn);
    Look(device, D3DXVECTOR3(15.0f, 60.0f, 854.0f), D3DXVECTOR3(15.0f, 40.0f, 2854.0f));

    // Depth only: no colour written.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    land->Draw(StartSector, nullptr, true);
    device->EndScene();
    EXPECT_EQ(Drawn(screen.ReadBack(nullptr), 0, Height), 0);

    // The same eye in another block sees other land: looking from sector 0.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    land->Draw(0, nullptr, false);
    device->EndScene();
    EXPECT_NE(screen.ReadBack(nullptr), pixels);
    land.reset();
}

TEST(LowResTerrainDraw, WithoutTheHeightMapItReportsAndDrawsNothing)
{
    RenderTestDevice screen(Width, Height);
    IDirect3DDevice9* device = screen.Device();
    ASSERT_NE(device, nullptr);
    RenderPack environment("Environment", {}, true);
    ReportCapture reports;
    LowResTerrain land(device, 1, 80, 512.0f);
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Low-Res heightmap missing: lowres.png"}));
    EXPECT_FALSE(land.Drawable());
    EXPECT_EQ(land.blend, nullptr);
    EXPECT_EQ(land.terrainEffect, nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    land.Draw(StartSector, nullptr, false);
    device->EndScene();
    EXPECT_EQ(Drawn(screen.ReadBack(nullptr), 0, Height), 0);
    EXPECT_EQ(land.patchesDrawn, 0);
}

// Constructed while another thread keeps the device lock past the bound (as
// the main thread does through a device loss), the land builds nothing and
// waits, a try while the lock is still taken changes nothing, and the first
// try once it is free builds the whole land, which draws.
TEST_F(SampleLandDraw, ALandThatFindsTheDeviceLockTakenIsBuiltOnceItIsHad)
{
    ReportCapture reports;
    std::unique_ptr<LowResTerrain> land;
    {
        DeviceLockHolder holder;
        land = std::make_unique<LowResTerrain>(device, 2, 80, 512.0f);
        EXPECT_TRUE(land->WaitsForDevice());
        EXPECT_FALSE(land->Drawable());
        EXPECT_EQ(land->terrainVertices, nullptr);
        land->BuildWhenWaiting();
        EXPECT_TRUE(land->WaitsForDevice()) << "the lock is still taken";
    }
    land->BuildWhenWaiting();
    EXPECT_FALSE(land->WaitsForDevice());
    ASSERT_TRUE(land->Drawable());
    EXPECT_NE(land->waterVertices, nullptr);
    EXPECT_NE(land->blend, nullptr);
    EXPECT_NE(land->atlas, nullptr);
    EXPECT_TRUE(reports.Take().empty());

    Look(device, D3DXVECTOR3(15.0f, 60.0f, 854.0f), D3DXVECTOR3(15.0f, 40.0f, 2854.0f));
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    land->Draw(StartSector, nullptr, false);
    device->EndScene();
    const std::vector<uint32_t> pixels = screen.ReadBack("../low_res_terrain_lock_free.png");
    ASSERT_EQ(pixels.size(), static_cast<size_t>(Width * Height));
    EXPECT_GT(land->patchesDrawn, 100);
    EXPECT_GT(Drawn(pixels, Height / 2, Height), Width * Height / 3) << "the land below the horizon";
}
