// The sun's shadows on the real device: a slab floating over the ground,
// both sector objects of message 45 drawn with our "Textured.fx", one frame
// of the scene render with the engine's shadow object (the parallel-split
// map, and the soft map over it with the scene depth). The ground under the
// slab, moved along the light, is darker than without shadows; the ground
// away from it keeps its light. The hard and the soft map run one after the
// other in the same program, in both orders; the flat terrain of the nine
// sectors, drawn with "TerrainNew.fx", takes the shadow as well.
#include "core/engine.h"
#include "entities/player.h"
#include "net/dispatch/engine_dispatch.h"
#include "render/camera.h"
#include "render/effects/effect_registry.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_depth.h"
#include "render/scene/scene_render.h"
#include "render/shadows/pssm_shadow_map.h"
#include "render/shadows/soft_shadow_map.h"
#include "render/textures/texture_pack.h"
#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_sector.h"
#include "core/math/view_matrices.h"
#include "support/client/capturing_scene_services_win32.h"
#include "support/effect_fixture.h"
#include "support/writers/mesh_writer.h"
#include "support/object_mesh_fixture.h"
#include "support/client/pixel_checks.h"
#include "support/recorders/report_capture.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include "render/render_device_win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t Centre = 3281;
constexpr int32_t ShadowSide = 160;
constexpr D3DCOLOR Ground = D3DCOLOR_XRGB(200, 200, 200);
constexpr D3DCOLOR Slab = D3DCOLOR_XRGB(40, 60, 200);
const char* const ShadowEffects[] = {"Textured.fx", "ClearTarget.fx", "RenderShadows.fx", "ShadowBlur.fx"};

int32_t SolidTextures(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list, const char* name, const char*,
                      const char*, int32_t, int32_t)
{
    return AppendSolidTexturePack(device, list, name, std::string(name) == "slab_blue" ? Slab : Ground);
}

YVector3 Unit(float x, float y, float z)
{
    YVector3 v(x, y, z);
    v.SetLength(1.0f);
    return v;
}

// The sun shines down and a little towards +x and +z.
const YVector3 SunDirection = Unit(0.3f, -1.0f, 0.2f);

// The device services with the test's sun.
struct SunlitServices : CapturingSceneServices {
    using CapturingSceneServices::CapturingSceneServices;
    SceneLight CelestialLight() override
    {
        SceneLight light;
        light.diffuse = SceneColour{255, 255, 255, 255};
        light.direction = SunDirection;
        return light;
    }
};

class SunShadows : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = screen.Device();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(WriteEffects());
        files.AddClass(8201, "ground");
        files.AddClass(8202, "slab");
        ASSERT_TRUE(files.LoadClasses());
        ASSERT_TRUE(files.AddBoxSet("ground.mesh", {-40, -0.2f, -40}, {40, 0, 40}));
        ASSERT_TRUE(files.AddFile("ground_0.mtexts", WriteMeshTextureList({"ground_grey"})));
        ASSERT_TRUE(files.AddBoxSet("slab.mesh", {-2, 3, -2}, {2, 3.4f, 2}));
        ASSERT_TRUE(files.AddFile("slab_0.mtexts", WriteMeshTextureList({"slab_blue"})));
        PlaceGridAround(world, Centre);
        world.meshLists.device.device = device;
        world.meshLists.device.textureLookup = SolidTextures;
        Engine().world = &world;
        SectorObjectFixture ground;
        ground.id = 801;
        ground.classId = 8201;
        ground.position = YVector3(256.0f, 0.0f, 256.0f);
        SectorObjectFixture slab = ground;
        slab.id = 802;
        slab.classId = 8202;
        const MeshBytes batch = WriteObjectBatchMessage(Centre, {ground, slab});
        DispatchToEngine(Engine(), batch.data(), static_cast<uint32_t>(batch.size()));
        ASSERT_NE(world.FindServerObject(802, false), nullptr);

        camera.eye = YVector3(256.0f, 14.0f, 240.0f);
        camera.lookAt = YVector3(256.0f, 0.0f, 258.0f);
        camera.verticalFov = 0.9f;
        camera.aspect = 1.0f;
        state.worldReady = true;
        state.interfaceExists = false;
        settings.terrainDistance = 512;
    }
    void TearDown() override
    {
        delete map;
        map = nullptr;
        for (const char* macro : {"USE_SOFT_SHADOWS", "USE_PSSM_SHADOWS", "SHADOW_HARDWARE_NVIDIA",
                                  "SHADOW_HARDWARE_ATI", "SHADOW_HARDWARE_GENERIC"})
            SetShaderMacro(device, macro, nullptr);
        WriteEffects();
        ReloadEffects(device);
        graphics.sceneDepth = nullptr;
        delete sceneDepth;
        Engine().world = nullptr;
        world.player = nullptr;
        SharedTerrainGeometry() = nullptr;
        for (DXTexturePack* pack : world.textures)
            delete pack;
        world.textures.clear();
    }

    // Our effects compiled for the macros set now, the terrain's variants
    // too once there is terrain.
    bool WriteEffects() const
    {
        for (const char* name : ShadowEffects) {
            if (!WriteCompiledEffect(name))
                return false;
        }
        for (int32_t i = 0; terrain && i < TerrainEffectVariantCount; ++i) {
            if (!WriteCompiledEffect("TerrainNew.fx", {{"TERRAIN_SURFACE_COUNT", std::to_string(i / 2 + 1)},
                                                       {"TERRAIN_USE_DETAIL_TEXTURE", i % 2 == 0 ? "true" : "false"}}))
                return false;
        }
        return true;
    }

    // Flat terrain of the ground's grey under the nine sectors, drawn with
    // "TerrainNew.fx" in place of the ground object, which is hidden; the
    // player stands in the centre sector.
    void AddTerrain()
    {
        terrain = true;
        ASSERT_TRUE(WriteEffects());
        ASSERT_TRUE(geometry.Create(device));
        SharedTerrainGeometry() = &geometry;
        world.device = device;
        player = std::make_unique<YorvuPlayer>(1u);
        player->position.Set(Centre, YVector3(256.0f, 0.0f, 256.0f));
        world.player = player.get();
        for (int32_t& index : world.surfaceTextures)
            index = -1;
        world.surfaceTextures[1] = AppendSolidTexturePack(device, world.textures, "terrain_grey", Ground);
        for (YorvuSector* sector : world.sectors) {
            sector->surfaces.assign(sector->surfaces.size(), 1);
            world.BuildSectorTerrain(*sector);
        }
        YObject* ground = world.FindServerObject(801, false);
        ASSERT_NE(ground, nullptr);
        ground->visible = 0;
    }

    // The engine's shadow object: the parallel-split map, wrapped by the
    // soft map when asked. The effects are written for the macros it will
    // set before it sets them.
    void MakeShadows(bool soft)
    {
        delete map;
        map = nullptr;
        const ShadowHardwareMode mode = ProbeShadowHardware(device);
        std::vector<DXShaderMacro> macros = {{"USE_PSSM_SHADOWS", "1"}, {ShadowHardwareMacro(mode), "1"}};
        if (soft)
            macros.push_back({"USE_SOFT_SHADOWS", "1"});
        macros.push_back({nullptr, nullptr});
        SetShaderMacros(device, macros.data());
        ASSERT_TRUE(WriteEffects());
        ReloadEffects(device);
        DXShadowMapPSSM* splits = new DXRegistered<DXShadowMapPSSM>(device, &Engine().shadowCasters, 1024);
        ASSERT_TRUE(splits->IsReady()) << "mode " << static_cast<int>(mode);
        map = splits;
        if (soft) {
            if (sceneDepth == nullptr)
                sceneDepth = new DXRegistered<DXSceneDepth>(device);
            graphics.sceneDepth = sceneDepth;
            map = new DXRegistered<DXSoftShadowMap>(device, splits, sceneDepth);
            ASSERT_TRUE(map->IsReady());
        }
        std::printf("shadow hardware mode %d (%s)%s\n", static_cast<int>(mode), ShadowHardwareMacro(mode),
                    soft ? ", soft" : "");
    }

    // One frame of the scene render: with the map (or none) and, for the
    // soft map, the depth pre-pass.
    std::vector<uint32_t> Frame(DXShadowMap* shadows, const char* png)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        SunlitServices services(graphics, &world, &camera, cull, Centre);
        services.png = png == nullptr ? "" : png;
        services.shadowMap = shadows;
        services.shadowCasters = &Engine().shadowCasters;
        services.terrainDistance = settings.terrainDistance;
        state.hasSceneDepth = graphics.sceneDepth != nullptr;
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, services, result));
        return services.pixels;
    }

    // Where a point of the ground shows on the screen.
    void ScreenOf(const YVector3& point, int32_t& x, int32_t& y) const
    {
        const YMatrix4 both = MatrixProduct(LookAtLH(camera.eye, camera.lookAt, YVector3(0, 1, 0)),
                                            PerspectiveFovLH(camera.verticalFov, camera.aspect, 0.1f, 724.0f));
        const float cx = point.x * both.m[0] + point.y * both.m[4] + point.z * both.m[8] + both.m[12];
        const float cy = point.x * both.m[1] + point.y * both.m[5] + point.z * both.m[9] + both.m[13];
        const float cw = point.x * both.m[3] + point.y * both.m[7] + point.z * both.m[11] + both.m[15];
        x = static_cast<int32_t>((cx / cw * 0.5f + 0.5f) * ShadowSide);
        y = static_cast<int32_t>((0.5f - cy / cw * 0.5f) * ShadowSide);
    }

    // The ground under the slab's middle along the light (in the shadow),
    // and the ground well to the side of it (lit) with and without the map.
    void ExpectShadowUnderTheSlab(bool soft, const char* png)
    {
        // Without a shadow object the effects are made again without the
        // shadow code.
        delete map;
        map = nullptr;
        ASSERT_TRUE(WriteEffects());
        ReloadEffects(device);
        const std::vector<uint32_t> without = Frame(nullptr, nullptr);
        MakeShadows(soft);
        ASSERT_NE(map, nullptr);
        Frame(map, nullptr);
        const std::vector<uint32_t> with = Frame(map, png);
        ASSERT_EQ(with.size(), static_cast<size_t>(ShadowSide * ShadowSide));
        // The slab's underside at height 3 throws its middle 3 / |y| along
        // the light; seen in front of the slab's own front edge.
        const float t = 3.0f / -SunDirection.y;
        const YVector3 shade(256.0f + SunDirection.x * t, 0.0f, 254.6f + SunDirection.z * t);
        const YVector3 open(250.0f, 0.0f, 250.0f);
        int32_t sx = 0, sy = 0, ox = 0, oy = 0;
        ScreenOf(shade, sx, sy);
        ScreenOf(open, ox, oy);
        const uint32_t shadedBefore = PixelOfBackBuffer(without, ShadowSide, sx, sy);
        const uint32_t shadedAfter = PixelOfBackBuffer(with, ShadowSide, sx, sy);
        EXPECT_TRUE(PixelNear(shadedBefore, PackRgb(200, 200, 200), 24)) << PixelRgb(shadedBefore);
        EXPECT_TRUE(PixelNear(shadedAfter, PackRgb(100, 100, 100), 30))
            << PixelRgb(shadedAfter) << " at " << sx << "," << sy << (soft ? " (soft)" : "");
        const uint32_t openAfter = PixelOfBackBuffer(with, ShadowSide, ox, oy);
        EXPECT_TRUE(PixelNear(openAfter, PackRgb(200, 200, 200), 24)) << PixelRgb(openAfter) << " lit ground";
        // Shadows cover part of the ground only.
        size_t dark = 0, lit = 0;
        for (size_t i = 0; i < with.size(); ++i) {
            if (PixelNear(without[i], PackRgb(200, 200, 200), 24)) {
                dark += PixelNear(with[i], PackRgb(100, 100, 100), 30) ? 1 : 0;
                lit += PixelNear(with[i], PackRgb(200, 200, 200), 24) ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 100u);
        EXPECT_GT(lit, dark);
    }

    ObjectMeshFixture files;
    ReportCapture reports;
    RenderTestDevice screen{ShadowSide, ShadowSide};
    IDirect3DDevice9* device = nullptr;
    RendererOverDevice graphics{screen.Device(), ShadowSide, ShadowSide};
    YorvuWorld world;
    DXCamera camera;
    SectorCullState cull;
    SceneSettings settings;
    SceneFrameState state;
    DXShadowMap* map = nullptr;
    DXSceneDepth* sceneDepth = nullptr;
    bool terrain = false;
    DXTerrain geometry;
    std::unique_ptr<YorvuPlayer> player;
};

} // namespace

TEST_F(SunShadows, HardThenSoftShadowsFallUnderTheSlab)
{
    ExpectShadowUnderTheSlab(false, "sun_shadows_hard.png");
    ExpectShadowUnderTheSlab(true, "sun_shadows_soft.png");
}

TEST_F(SunShadows, SoftThenHardShadowsFallUnderTheSlab)
{
    ExpectShadowUnderTheSlab(true, "sun_shadows_soft_first.png");
    ExpectShadowUnderTheSlab(false, "sun_shadows_hard_after_soft.png");
}

// The terrain takes the slab's shadow as the ground object did, and stays
// drawn in the main view after the casters' own terrain pass.
TEST_F(SunShadows, TheTerrainReceivesTheSlabsShadow)
{
    AddTerrain();
    ExpectShadowUnderTheSlab(false, "sun_shadows_terrain_hard.png");
    ExpectShadowUnderTheSlab(true, "sun_shadows_terrain_soft.png");
}

// Deleting the maps takes their macros away, but the hardware macro stays.
TEST_F(SunShadows, MacrosFollowTheMaps)
{
    MakeShadows(true);
    EXPECT_STREQ(ShaderMacroValue("USE_SOFT_SHADOWS").c_str(), "1");
    EXPECT_STREQ(ShaderMacroValue("USE_PSSM_SHADOWS").c_str(), "1");
    const ShadowHardwareMode mode = static_cast<DXSoftShadowMap*>(map)->parallelSplitMap->mode;
    delete map;
    map = nullptr;
    EXPECT_STREQ(ShaderMacroValue("USE_SOFT_SHADOWS").c_str(), "");
    EXPECT_STREQ(ShaderMacroValue("USE_PSSM_SHADOWS").c_str(), "");
    EXPECT_STREQ(ShaderMacroValue(ShadowHardwareMacro(mode)).c_str(), "") << "a map made again appends both in start-up's order";
}
