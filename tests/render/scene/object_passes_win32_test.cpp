// The object passes on the device with our "Textured.fx", which adds each
// local light's colour (faded by its distance) to the texture: one object
// among six coloured lights shows the four brightest, an object with two
// lights leaves slots 3 and 4 empty, transparent panes over a wall blend
// back to front, and an object whose query found it hidden is skipped and
// counted. Pixels are read back and each picture is saved as a PNG.
#include "render/scene/passes/object_passes.h"

#include "core/math/view_matrices.h"
#include "render/effects/effect_registry.h"
#include "render/renderer.h"
#include "render/scene/passes/object_pass_rules.h"
#include "render/scene/scene_depth.h"
#include "render/textures/texture_pack.h"
#include "support/effect_fixture.h"
#include "support/writers/mesh_writer.h"
#include "support/object_mesh_fixture.h"
#include "support/client/pixel_checks.h"
#include "support/recorders/report_capture.h"
#include "world/world.h"

#include "render/render_device_win32.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t Centre = 3281;
IDirect3DDevice9* g_device = nullptr;

// Solid textures: "glass_green" and "glass_blue" half transparent, "red"
// red, anything else grey 90.
int32_t SolidTextures(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list, const char* name, const char*,
                      const char*, int32_t, int32_t)
{
    const std::string n(name);
    D3DCOLOR colour = D3DCOLOR_XRGB(90, 90, 90);
    if (n == "red")
        colour = D3DCOLOR_XRGB(255, 0, 0);
    else if (n == "glass_green")
        colour = D3DCOLOR_ARGB(128, 0, 255, 0);
    else if (n == "glass_blue")
        colour = D3DCOLOR_ARGB(128, 0, 0, 255);
    return AppendSolidTexturePack(device, list, name, colour);
}

// The back buffer's pixel at (x, y) as 0x00RRGGBB; the picture saved.
uint32_t BackBufferPixel(const char* pngPath, int x, int y)
{
    int32_t width = 0;
    const std::vector<uint32_t> pixels = ReadBackBuffer(g_device, pngPath, &width);
    return PixelOfBackBuffer(pixels, width, x, y);
}

// A light of the colour (0..1 a component) at a place of the centre sector.
EntityLight LightAt(const YVector3& at, float radius, float r, float g, float b)
{
    EntityLight light;
    light.Set(77, 0, 1.0f, radius, r * 255.0f, g * 255.0f, b * 255.0f, 255.0f, 1.0f);
    light.position = at;
    light.sectorIndex = Centre;
    return light;
}

struct ObjectPassesTest : ::testing::Test {
    void SetUp() override
    {
        g_device = MeshTestDevice();
        ASSERT_NE(g_device, nullptr);
        ASSERT_TRUE(WriteCompiledEffect("Textured.fx"));
        for (const char* name : {"plate", "wall", "pane_green", "pane_blue"}) {
            const bool pane = std::string(name).compare(0, 5, "pane_") == 0;
            ASSERT_TRUE(files.AddBoxSet(std::string(name) + ".mesh", {-1, 0, pane ? -0.05f : -1},
                                        {1, 2, pane ? 0.05f : 1}));
        }
        ASSERT_TRUE(files.AddFile("plate_0.mtexts", WriteMeshTextureList({"grey"})));
        ASSERT_TRUE(files.AddFile("wall_0.mtexts", WriteMeshTextureList({"red"})));
        ASSERT_TRUE(files.AddFile("pane_green_0.mtexts", WriteMeshTextureList({"glass_green"})));
        ASSERT_TRUE(files.AddFile("pane_blue_0.mtexts", WriteMeshTextureList({"glass_blue"})));
        world.sectors[4] = new YorvuSector(512, 0, 0, Centre);
        world.sectors[4]->gridSlot = 4;
        world.meshLists.device.device = g_device;
        world.meshLists.device.textureLookup = SolidTextures;
        renderer.device = g_device;

        // Looking along +z from (256, 1, 250).
        const YMatrix4 view = LookAtLH(YVector3(256.0f, 1.0f, 250.0f), YVector3(256.0f, 1.0f, 260.0f),
                                       YVector3(0.0f, 1.0f, 0.0f));
        const YMatrix4 projection = PerspectiveFovLH(0.8f, 1.0f, 0.1f, 1000.0f);
        g_device->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(view.m));
        g_device->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(projection.m));
        frustum.Build(MatrixProduct(view, projection));
        g_device->SetRenderState(D3DRS_LIGHTING, FALSE);
        g_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        g_device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    }
    void TearDown() override
    {
        for (YObject* object : owned)
            delete object;
        for (DXTexturePack* pack : world.textures)
            delete pack;
        world.textures.clear();
        delete renderer.occlusionQueries;
        renderer.occlusionQueries = nullptr;
        renderer.device = nullptr;
    }

    // An object of the set at (x, y, z) of the centre sector, with its
    // bounds there.
    YObject* Object(const char* set, float x, float y, float z)
    {
        auto* object = new YObject();
        owned.push_back(object);
        object->id = static_cast<uint32_t>(600 + owned.size());
        object->classId = 8300;
        object->sector = Centre;
        object->x = x;
        object->y = y;
        object->z = z;
        object->lodMeshSets[0] = world.LoadObjectMeshSet(set);
        EXPECT_GE(object->lodMeshSets[0], 0) << set;
        object->volumes[1].SetFromPoints(YVector3(x - 1, y, z - 1), YVector3(x + 1, y + 2, z + 1));
        object->render.bounds = object->volumes[1];
        return object;
    }
    // The passes of one frame, with the world's lights culled.
    std::unique_ptr<ObjectPasses> Passes()
    {
        auto passes = std::make_unique<ObjectPasses>(g_device, &world, Centre);
        passes->renderer = &renderer;
        passes->frame = ++frame;
        passes->frustum = frustum;
        passes->CullLights(frustum);
        return passes;
    }
    void Begin()
    {
        g_device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
        g_device->BeginScene();
    }
    void End() { g_device->EndScene(); }
    // The geometry effect's light arrays as last uploaded.
    void UploadedLights(D3DXVECTOR4 positions[4], D3DXVECTOR4 colours[4])
    {
        DXShaderEffect* geometry = GetSharedEffect(nullptr, "geometry");
        ASSERT_NE(geometry, nullptr);
        geometry->effect->GetVectorArray(geometry->handles[EffectName::LightPositions], positions, 4);
        geometry->effect->GetVectorArray(geometry->handles[EffectName::LightColors], colours, 4);
        ReleaseEffectRef(geometry);
    }

    ObjectMeshFixture files;
    ReportCapture reports;
    YorvuWorld world;
    DXRenderer renderer;
    YFrustum frustum;
    uint32_t frame = 0;
    std::vector<YObject*> owned;
};

} // namespace

TEST_F(ObjectPassesTest, OfSixLightsTheFourBrightestShow)
{
    YObject* plate = Object("plate", 256.0f, 0.0f, 256.0f);
    // Four red lights outshine the two dim blue ones in front of the plate.
    const YVector3 front(256.0f, 1.0f, 254.5f);
    for (float red : {1.0f, 0.9f, 0.8f, 0.7f})
        world.lights.push_back(LightAt(front, 5.0f, red, 0.0f, 0.0f));
    world.lights.insert(world.lights.begin() + 1, LightAt(front, 5.0f, 0.0f, 0.0f, 0.5f));
    world.lights.push_back(LightAt(front, 5.0f, 0.0f, 0.0f, 0.45f));

    std::unique_ptr<ObjectPasses> passes = Passes();
    Begin();
    renderer.StartMeshBatch();
    EXPECT_TRUE(passes->DrawObjectNode(*plate, false, false, true));
    renderer.EndMeshBatch();
    End();
    const uint32_t lit = BackBufferPixel("object_six_lights.png", 32, 32);
    // Grey 90 doubled in red by the saturated red sum; no blue added.
    EXPECT_TRUE(PixelNear(lit, PackRgb(180, 90, 90), 12)) << PixelRgb(lit);
    ASSERT_EQ(plate->render.lightCount, 4);
    EXPECT_TRUE(plate->render.lightsPicked);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(plate->render.lights[i].colour[2], 0.0f) << "light " << i << " is red";
    EXPECT_EQ(passes->drawnObjects, 1u);

    // A later frame replays the record: the same picture.
    std::unique_ptr<ObjectPasses> later = Passes();
    Begin();
    later->DrawObjectNode(*plate, false, false, false);
    End();
    EXPECT_TRUE(PixelNear(BackBufferPixel("object_six_lights_replayed.png", 32, 32), lit, 4));
}

TEST_F(ObjectPassesTest, AnObjectWithTwoLightsLeavesSlotsThreeAndFourEmpty)
{
    YObject* plate = Object("plate", 256.0f, 0.0f, 256.0f);
    world.lights.push_back(LightAt(YVector3(256.0f, 1.0f, 254.5f), 5.0f, 0.0f, 1.0f, 0.0f));
    world.lights.push_back(LightAt(YVector3(255.0f, 1.0f, 254.5f), 4.0f, 0.0f, 0.0f, 1.0f));
    world.lights.push_back(LightAt(YVector3(300.0f, 1.0f, 256.0f), 4.0f, 1.0f, 0.0f, 0.0f));  // out of reach

    std::unique_ptr<ObjectPasses> passes = Passes();
    Begin();
    EXPECT_TRUE(passes->DrawObjectNode(*plate, false, false, true));
    End();
    const uint32_t lit = BackBufferPixel("object_two_lights.png", 32, 32);
    EXPECT_EQ(lit >> 16 & 0xFF, 90u) << "no red light: " << PixelRgb(lit);
    EXPECT_GT(lit >> 8 & 0xFF, 120u) << PixelRgb(lit);
    EXPECT_GT(lit & 0xFF, 110u) << PixelRgb(lit);

    D3DXVECTOR4 positions[4], colours[4];
    UploadedLights(positions, colours);
    // Slot 1 holds the green light 1.5 units in front of the plate's
    // centre, in the plate's own space; its radius^2 over the scale in w.
    EXPECT_NEAR(positions[0].z, -1.5f, 1e-4f);
    EXPECT_NEAR(positions[0].w, 25.0f, 1e-3f);
    EXPECT_NEAR(colours[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(colours[0].w, 254.0f / 25.0f, 1e-4f);
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(positions[i], D3DXVECTOR4(0.0f, 0.0f, 0.0f, -1.0f)) << "slot " << i + 1;
        EXPECT_EQ(colours[i], D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f)) << "slot " << i + 1;
    }
}

TEST_F(ObjectPassesTest, TransparentPanesOverAWallBlendBackToFront)
{
    YSectorObjects& objects = world.slotObjects[4];
    YObject* wall = Object("wall", 256.0f, 0.0f, 262.0f);
    objects.sectorObjects.FindOrInsert(static_cast<int32_t>(wall->id)) = wall;
    objects.draw.staticOpaque.push_back({wall->id, wall->classId});
    YObject* nearPane = Object("pane_blue", 256.0f, 0.0f, 256.0f);
    YObject* farPane = Object("pane_green", 256.0f, 0.0f, 258.0f);
    nearPane->render.distanceSquared = 36.0f;
    farPane->render.distanceSquared = 64.0f;
    for (YObject* pane : {nearPane, farPane}) {
        pane->blendMode = 0;
        objects.itemObjects.FindOrInsert(static_cast<int32_t>(pane->id)) = pane;
        objects.draw.transparent.push_back({pane->id, pane->classId});  // nearest first in the list
    }
    objects.draw.inView = 1;

    std::unique_ptr<ObjectPasses> passes = Passes();
    Begin();
    EXPECT_TRUE(passes->DrawSectorObjects(false, false, false, true));
    EXPECT_TRUE(passes->DrawTransparentObjects());
    End();
    const uint32_t pixel = BackBufferPixel("object_transparent_back_to_front.png", 32, 32);
    // Each pane is a thin box, two half-transparent faces: green twice over
    // red, then blue twice over that. Front to back would leave green on top.
    EXPECT_TRUE(PixelNear(pixel, PackRgb(16, 48, 191), 12)) << PixelRgb(pixel);
    EXPECT_EQ(passes->drawnObjects, 1u) << "only the opaque pass counts";
    EXPECT_FALSE(world.sectors[4]->IsLocked()) << "every sector unlocked after the pass";
}

TEST_F(ObjectPassesTest, AnObjectHiddenByItsQueryIsSkippedAndCounted)
{
    renderer.occlusionQueries = new DXRegistered<DXOcclusionQueries>(g_device);
    if (!renderer.occlusionQueries->pool.supported)
        GTEST_SKIP() << "no occlusion queries on this device";
    YObject* seen = Object("plate", 256.0f, 0.0f, 256.0f);
    YObject* behind = Object("plate", 256.0f, 0.0f, 240.0f);  // behind the camera
    std::unique_ptr<ObjectPasses> passes = Passes();
    // Their matrices as the frame's culling builds them.
    for (YObject* object : {seen, behind})
        RefreshObjectTransform(*object, passes->frame, Centre, SectorGrid());
    Begin();
    renderer.occlusionQueries->StartFrame();
    EXPECT_TRUE(passes->DrawObjectWithQuery(*seen));
    EXPECT_TRUE(passes->DrawObjectWithQuery(*behind));
    EXPECT_NE(behind->render.queryIndex, -1);
    g_device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    EXPECT_TRUE(passes->DrawObjectNode(*seen, true, false, true));
    EXPECT_FALSE(passes->DrawObjectNode(*behind, true, false, true));
    End();
    EXPECT_EQ(passes->drawnObjects, 1u);
    EXPECT_EQ(passes->occludedObjects, 1u);
    EXPECT_EQ(renderer.occlusionQueries->pool.hiddenCount, 1u);
    const uint32_t pixel = BackBufferPixel("object_query_skip.png", 32, 32);
    EXPECT_TRUE(PixelNear(pixel, PackRgb(90, 90, 90), 6)) << PixelRgb(pixel);

    // Class 4824 never takes a query.
    behind->classId = 4824;
    behind->render.queryIndex = -1;
    EXPECT_FALSE(passes->DrawObjectWithQuery(*behind));
    EXPECT_EQ(behind->render.queryIndex, -1);
}

// Drawn into a special target (no local lights), an object keeps its lights
// unchosen, so the next frame chooses them instead of replaying an empty
// record.
TEST_F(ObjectPassesTest, LightsSkippedInASpecialTargetAreChosenLater)
{
    YObject* plate = Object("plate", 256.0f, 0.0f, 256.0f);
    world.lights.push_back(LightAt(YVector3(256.0f, 1.0f, 254.5f), 5.0f, 1.0f, 0.0f, 0.0f));
    std::unique_ptr<ObjectPasses> passes = Passes();
    passes->skipLocalLights = true;
    Begin();
    EXPECT_TRUE(passes->DrawObjectNode(*plate, false, false, true));
    End();
    EXPECT_FALSE(plate->render.lightsPicked);
    EXPECT_EQ(plate->render.lightCount, 0);

    std::unique_ptr<ObjectPasses> next = Passes();
    Begin();
    EXPECT_TRUE(next->DrawObjectNode(*plate, false, false, true));
    End();
    EXPECT_TRUE(plate->render.lightsPicked);
    EXPECT_EQ(plate->render.lightCount, 1);
    const uint32_t lit = BackBufferPixel("object_lights_after_special_target.png", 32, 32);
    EXPECT_GT(lit >> 16 & 0xFF, 120u) << PixelRgb(lit);
}
