// The scene render's water step on the real device with our water effect:
// a sector whose 2 x 2 patches in its corner hold water two units deep, built
// by the sector loader's step, the surfaces in view listed by the frame and
// drawn by the water pass; looking away lists none and draws none. The back buffer is read back before the present and saved.
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"

#include "entities/player.h"
#include "render/camera.h"
#include "render/textures/texture_pack.h"
#include "render/water/water.h"
#include "render/water/water_draw_plan.h"
#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_sector.h"
#include "world/sectors/sector.h"
#include "world/world.h"

#include "render/render_device_win32.h"
#include "render/water/waterfall_sheet.h"
#include "support/client/capturing_scene_services_win32.h"
#include "support/effect_fixture.h"
#include "support/client/pixel_checks.h"
#include "support/client/scene_frame_test_win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t Side = 128;

// The device services with a white light from above as the sun, keeping
// what the water step is handed.
struct WaterServices : CapturingSceneServices {
    using CapturingSceneServices::CapturingSceneServices;
    SceneLight CelestialLight() override
    {
        SceneLight sun;
        sun.diffuse = SceneColour{1.0f, 1.0f, 1.0f, 1.0f};
        return sun;
    }
    // The frame frees its lists after.
    void RenderWater() override
    {
        patchesDrawn = visibleWater.size();
        outlineDrawn = nearPlaneOutline.size();
        DeviceSceneServices::RenderWater();
    }
    size_t patchesDrawn = 0;
    size_t outlineDrawn = 0;
};

struct SceneWaterTest : SceneFrameTest<Side> {
    void SetUp() override
    {
        device = screen.Device();
        ASSERT_NE(device, nullptr);
        D3DCAPS9 caps = {};
        device->GetDeviceCaps(&caps);
        const char* target = caps.PixelShaderVersion <= D3DPS_VERSION(2, 0) ? "ps_2_0" : "ps_2_a";
        ASSERT_TRUE(WriteCompiledEffect("Water.fx", {{"PS_COMPILE_TARGET", target}}));
        ASSERT_TRUE(WriteCompiledEffect("Waterfall.fx"));
        ASSERT_TRUE(WriteCompiledEffect("waterfallMyst.fx"));

        geometry.BuildTables();
        SharedTerrainGeometry() = &geometry;
        world.device = device;

        player = std::make_unique<YorvuPlayer>(1u);
        player->position.Set(0, YVector3(128.0f, 2.0f, 60.0f));
        world.player = player.get();
        world.placementPlayer.position.sector = 0;
        // Water at 2 over ground at 0 in the cells of the first 2 x 2
        // patches, none elsewhere.
        YorvuSector* sector = new YorvuSector(512);
        sector->sectorIndex = 0;
        sector->gridSlot = 4;
        sector->waterLevels.assign(sector->waterLevels.size(), -32512);
        for (int32_t x = 0; x < 256; ++x)
            for (int32_t z = 0; z < 256; ++z)
                sector->waterLevels[static_cast<size_t>(x) * 512 + z] = 20;
        world.sectors[4] = sector;
        world.BuildSectorTerrain(*sector);
        for (int32_t p = 0; p < 16; ++p)
            ASSERT_EQ(sector->terrain->patches[p].water != nullptr, p % 4 < 2 && p / 4 < 2) << p;
        ASSERT_NE(sector->terrain->patches[0].water->vertexBuffer, nullptr);

        water = std::make_unique<DXRegistered<YorvuWater>>(device, false, false, false);
        ASSERT_NE(water->waterEffect, nullptr);
        // The world's water texture moves the surface.
        ASSERT_GE(AppendSolidTexturePack(device, world.textures, "water", D3DCOLOR_XRGB(128, 128, 128)), 0);
        world.surfaceTextures[256] = static_cast<int32_t>(world.textures.size()) - 1;
        world.water = water.get();

        camera.eye = YVector3(128.0f, 40.0f, -30.0f);
    }
    void TearDown() override
    {
        for (DXTexturePack* pack : world.textures)
            delete pack;
        world.textures.clear();
        world.water = nullptr;
        water.reset();
        world.player = nullptr;
        delete world.sectors[4];
        world.sectors[4] = nullptr;
        SharedTerrainGeometry() = nullptr;
    }

    // One frame looking at lookAt; its pixels and visible patch count.
    std::vector<uint32_t> Frame(const YVector3& lookAt, const char* png, size_t& patches)
    {
        camera.lookAt = lookAt;
        // Nothing clears the target of a frame without wireframe: the sky
        // covers it.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        WaterServices services(graphics, &world, &camera, cull, 0);
        services.png = png;
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, services, result));
        patches = services.patchesDrawn;
        return services.pixels;
    }
    DXTerrain geometry;
    YorvuWorld world;
    std::unique_ptr<YorvuPlayer> player;
    std::unique_ptr<YorvuWater> water;
};

} // namespace

TEST_F(SceneWaterTest, TheSceneDrawsTheWaterOfThePatchesInView)
{
    // The scene's ambient 0x20 and the white sun.
    const float white[3] = {1.0f, 1.0f, 1.0f};
    float deep[4];
    DeepWaterColour(0xFF202020u, white, 0.0f, deep);
    const uint32_t deepColour = PackRgb(static_cast<int32_t>(deep[0] * 255 + 0.5f),
                                        static_cast<int32_t>(deep[1] * 255 + 0.5f),
                                        static_cast<int32_t>(deep[2] * 255 + 0.5f));

    size_t patches = 0;
    const std::vector<uint32_t> shown = Frame(YVector3(128.0f, 0.0f, 100.0f), "scene_water.png", patches);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(patches, 4u);
    for (const YVector3& point : {YVector3(128.0f, 2.0f, 100.0f), YVector3(80.0f, 2.0f, 150.0f),
                                  YVector3(200.0f, 2.0f, 200.0f)})
        EXPECT_TRUE(PixelNear(At(shown, point), deepColour, 14))
            << point.x << "," << point.z << ": " << PixelRgb(At(shown, point)) << " not " << PixelRgb(deepColour);
    EXPECT_EQ(At(shown, YVector3(128.0f, 2.0f, 320.0f)), 0u) << "beyond the wet patches";

    // Looking away from the water: no surface listed, no water drawn.
    const std::vector<uint32_t> away = Frame(YVector3(128.0f, 40.0f, -200.0f), "scene_water_away.png", patches);
    EXPECT_EQ(patches, 0u);
    size_t wet = 0;
    for (uint32_t pixel : away)
        wet += PixelNear(pixel, deepColour, 14) ? 1 : 0;
    EXPECT_EQ(wet, 0u);
}

// Looking away from the water, at a waterfall of the player's sector: the
// frame lists no water patch, and its water step still draws the falling
// water.
TEST_F(SceneWaterTest, AWaterfallIsDrawnWhereNoWaterPatchIsInView)
{
    WaterfallSheet sheet = MakeWaterfallSheet(108.0f, 148.0f, 10.0f, 70.0f, -150.0f, 8);
    std::vector<WaterChunk> chunks{sheet.chunk};
    ASSERT_EQ(world.sectors[4]->SetWaterChunks(device, std::move(chunks), sheet.vertices), 0);
    constexpr D3DCOLOR Falls = D3DCOLOR_XRGB(40, 200, 230);
    delete water->waterfallColour;
    water->waterfallColour = new DXTexturePack();
    water->waterfallColour->textures.push_back(SolidTexture(device, Falls));
    delete water->waterfallDetail;
    water->waterfallDetail = new DXTexturePack();
    water->waterfallDetail->textures.push_back(SolidTexture(device, D3DCOLOR_ARGB(255, 255, 255, 255)));

    size_t patches = 0;
    const std::vector<uint32_t> away = Frame(YVector3(128.0f, 40.0f, -200.0f), "scene_waterfall_away.png", patches);
    EXPECT_EQ(patches, 0u);
    const uint32_t falling = At(away, YVector3(128.0f, 40.0f, -150.0f));
    EXPECT_TRUE(PixelNear(falling, Falls & 0xFFFFFFu, 14)) << PixelRgb(falling);
}

// With the camera under the surface the frame finds the water line on the
// near plane, and the water pass draws the surface from below and fills
// the view under the line with the deep colour.
TEST_F(SceneWaterTest, UnderTheSurfaceTheViewFillsWithTheDeepColour)
{
    const float white[3] = {1.0f, 1.0f, 1.0f};
    float deep[4];
    DeepWaterColour(0xFF202020u, white, 0.0f, deep);
    const uint32_t deepColour = PackRgb(static_cast<int32_t>(deep[0] * 255 + 0.5f),
                                        static_cast<int32_t>(deep[1] * 255 + 0.5f),
                                        static_cast<int32_t>(deep[2] * 255 + 0.5f));

    camera.eye = YVector3(128.0f, 1.0f, 60.0f);
    camera.lookAt = YVector3(128.0f, 1.0f, 100.0f);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    WaterServices services(graphics, &world, &camera, cull, 0);
    services.png = "scene_water_under.png";
    SceneFrameResult result;
    ASSERT_TRUE(RenderSceneFrame(settings, state, services, result));
    ASSERT_FALSE(services.pixels.empty());
    EXPECT_GT(services.patchesDrawn, 0u);
    // Freed with the frame's other lists; the water pass had it.
    EXPECT_TRUE(services.nearPlaneOutline.empty());
    EXPECT_EQ(services.outlineDrawn, 2u) << "the whole near plane under water";
    for (const auto& at : {std::make_pair(Side / 2, Side / 2), std::make_pair(4, 4), std::make_pair(Side - 4, Side - 4)})
        EXPECT_TRUE(PixelNear(services.pixels[static_cast<size_t>(at.second) * Side + at.first], deepColour, 14))
            << at.first << "," << at.second << ": " << PixelRgb(services.pixels[static_cast<size_t>(at.second) * Side + at.first]);
}
