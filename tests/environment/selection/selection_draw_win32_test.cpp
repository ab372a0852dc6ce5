// The selection circle through the scene render on the real device with
// our selection and glow effects: a creature marked by the circle marker
// gets the circle on the ground under it, glowing; with nothing selected
// the ground stays bare. Also Draw's closing depth-bias states, and a glow
// holder's object drawn through the engine's binding into the glow pass.
// The back buffer is read back before the present and saved.
#include "environment/glow/glow.h"
#include "environment/selection/selection.h"

#include "core/engine.h"
#include "entities/creature.h"
#include "render/camera.h"
#include "render/engine_selection_drawer.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"
#include "render/textures/texture_pack.h"
#include "world/sectors/sector.h"
#include "world/world_object.h"
#include "world/world.h"

#include "render/render_device_win32.h"
#include "support/client/capturing_scene_services_win32.h"
#include "support/effect_fixture.h"
#include "support/writers/mesh_writer.h"
#include "support/object_mesh_fixture.h"
#include "support/client/pixel_checks.h"
#include "support/client/scene_frame_test_win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t SelectionSide = 256;
constexpr int32_t Texels = 64;

// A green disc of radius 24 texels in the middle of a 64 x 64 picture,
// transparent around it.
DXTexturePack* DiscPicture(IDirect3DDevice9* device)
{
    IDirect3DTexture9* texture = nullptr;
    // A managed texture can be locked directly, which a plain default-pool texture cannot. A
    // failure gives null, which SetUp asserts against.
    if (FAILED(device->CreateTexture(Texels, Texels, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked = {};
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < Texels; ++y) {
        // Rows are Pitch bytes apart, which may be more than 64 x 4, so the step is taken in bytes
        // before the cast to texels.
        D3DCOLOR* row = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < Texels; ++x) {
            // Distances run from the texel's centre to the picture's centre at 32. In row 32,
            // texel 55 gives 23.5² + 0.5² = 552.5, inside 576, while texel 56 gives 600.5 and
            // stays transparent.
            const float dx = static_cast<float>(x) + 0.5f - 32.0f, dy = static_cast<float>(y) + 0.5f - 32.0f;
            row[x] = dx * dx + dy * dy <= 24.0f * 24.0f ? D3DCOLOR_ARGB(255, 30, 200, 40) : D3DCOLOR_ARGB(0, 0, 0, 0);
        }
    }
    texture->UnlockRect(0);
    auto* pack = new DXTexturePack();
    pack->name = "selection";
    // The texture's one reference passes to the pack, and the pack to the caller.
    pack->textures.push_back(texture);
    return pack;
}

int Green(uint32_t pixel) { return static_cast<int>(pixel >> 8 & 0xFF); }
int Red(uint32_t pixel) { return static_cast<int>(pixel >> 16 & 0xFF); }

// Holds a world with one sector, one creature, and the circle and glow made on the real device.
// Frame renders them through the scene render, while the later tests drive the circle or glow
// directly.
struct SelectionDrawTest : SceneFrameTest<SelectionSide> {
    void SetUp() override
    {
        device = screen.Device();
        ASSERT_NE(device, nullptr);
        // The effect files must be written before the circle and glow are made below, because both
        // are expected to have their effect straight after construction.
        ASSERT_TRUE(WriteCompiledEffect("selection.fx"));
        ASSERT_TRUE(WriteCompiledEffect("glow.fx"));

        YorvuSector* sector = new YorvuSector(512);
        sector->sectorIndex = 0;
        // Repeats the index under which the world stores the sector.
        sector->gridSlot = 4;
        world.sectors[4] = sector;
        world.placementPlayer.position.Set(0, YVector3(20.0f, 0.0f, 4.0f));

        circle = std::make_unique<DXRegistered<YorvuCircleSelection>>(device);
        ASSERT_NE(circle->effect, nullptr);
        ASSERT_NE(circle->vertexBuffer, nullptr);
        // Replaces the marker's own picture with the disc, whose colour and edge are known, so the
        // pixel checks do not hang on artwork. The old pack is deleted first because the pointer
        // is overwritten.
        delete circle->texture;
        circle->texture = DiscPicture(device);
        ASSERT_NE(circle->texture, nullptr);
        glow = std::make_unique<DXRegistered<DXGlow>>(device);
        ASSERT_NE(glow->effect, nullptr);
        ASSERT_NE(glow->halfTexture, nullptr);

        // A creature 8 x 8 across (its circle 4 units a side at half size,
        // the disc 1.5 in radius) standing at (20, 0, 12).
        creature.id = 1000003;
        // The marker lets go of a creature whose setUp is 0 when it updates.
        creature.setUp = 1;
        creature.position.Set(0, YVector3(20.0f, 0.0f, 12.0f));
        creature.model = std::make_unique<Character>();
        // The box is 8 units wide, which gives a circle square reaching 2 units from the centre.
        // The disc fills 24 of the picture's 32 texels from its middle, so its radius is 2 x 24 /
        // 32 = 1.5.
        creature.model->bounds.SetFromPoints(YVector3(-4.0f, 0.0f, -4.0f), YVector3(4.0f, 1.8f, 4.0f));

        // The camera looks down at the creature's feet, which puts them in the middle of the
        // picture.
        camera.eye = YVector3(20.0f, 10.0f, 4.0f);
        camera.lookAt = YVector3(20.0f, 0.0f, 12.0f);
    }
    void TearDown() override
    {
        circle.reset();
        glow.reset();
    }

    // Renders one whole frame with the current selection and returns the captured pixels. A failed
    // render is only reported here, so callers check that the result is not empty before reading
    // from it.
    std::vector<uint32_t> Frame(const char* png)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        // The frame state has its own flag for a selection, so it is copied from the marker before
        // each frame; a stale flag would disagree with the target.
        state.selectionHasTarget = circle->HasTarget();
        CapturingSceneServices services(graphics, &world, &camera, cull, 0);
        services.png = png;
        services.circleSelection = circle.get();
        services.glow = glow.get();
        SceneFrameResult result;
        EXPECT_TRUE(RenderSceneFrame(settings, state, services, result));
        return services.pixels;
    }
    YorvuWorld world;
    YorvuCreature creature;
    std::unique_ptr<YorvuCircleSelection> circle;
    std::unique_ptr<DXGlow> glow;
};

} // namespace

TEST_F(SelectionDrawTest, ASelectedCreatureHasAGlowingCircleUnderIt)
{
    const YVector3 feet(20.0f, 0.0f, 12.0f);
    // 1.8 lies between the disc's radius of 1.5 and the square's reach of 2, where the picture is
    // transparent.
    const YVector3 rim(20.0f, 0.0f, 12.0f + 1.8f); // inside the square, past the disc's edge
    const YVector3 away(20.0f, 0.0f, 16.0f);

    // The bare frame shows that this spot is black on its own, so the green found later must come
    // from the marker.
    const std::vector<uint32_t> bare = Frame("selection_none.png");
    ASSERT_FALSE(bare.empty());
    EXPECT_EQ(At(bare, feet), 0u) << PixelRgb(At(bare, feet));

    circle->SelectCreature(&creature);
    // The glow is on by default; it is turned off to get the circle's plain colour for comparison.
    circle->glow = false;
    const std::vector<uint32_t> plain = Frame("selection_circle.png");
    ASSERT_FALSE(plain.empty());
    EXPECT_GT(circle->vertices.size(), 0u);
    EXPECT_TRUE(PixelNear(At(plain, feet), PackRgb(30, 200, 40), 12)) << PixelRgb(At(plain, feet));
    EXPECT_EQ(At(plain, rim), 0u) << PixelRgb(At(plain, rim));
    EXPECT_EQ(At(plain, away), 0u);

    circle->glow = true;
    const std::vector<uint32_t> glowing = Frame("selection_glow.png");
    ASSERT_FALSE(glowing.empty());
    // The glow adds the blurred circle over it and around its edge.
    EXPECT_GT(Green(At(glowing, feet)), Green(At(plain, feet))) << PixelRgb(At(glowing, feet));
    // This point was exactly 0 without the glow, so any green here has spread from the disc. More
    // green than red shows that the glow keeps the circle's colour.
    EXPECT_GT(Green(At(glowing, rim)), 10) << PixelRgb(At(glowing, rim));
    EXPECT_GT(Green(At(glowing, rim)), Red(At(glowing, rim)));
    EXPECT_EQ(At(glowing, away), 0u) << PixelRgb(At(glowing, away));
}

TEST_F(SelectionDrawTest, DrawAlwaysEndsWithTheDepthBiasCleared)
{
    // The unselected case has to come first, because the loop never clears the selection.
    for (bool selected : {false, true}) {
        if (selected)
            circle->SelectCreature(&creature);
        // These states take a float's bits in a DWORD, and 0x3F800000 is 1.0. Starting from a
        // non-zero bias shows that Draw itself writes the zero, even when it has nothing to draw.
        device->SetRenderState(D3DRS_DEPTHBIAS, 0x3F800000u);
        device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0x3F800000u);
        camera.SetMatrices(YVector3(0.0f, 0.0f, 0.0f), 700.0f, 0.1f);
        ASSERT_TRUE(SUCCEEDED(device->BeginScene()));
        circle->Draw(camera, world);
        device->EndScene();
        // Starting at 1 keeps a failed read from passing as a cleared state.
        DWORD bias = 1, slope = 1;
        device->GetRenderState(D3DRS_DEPTHBIAS, &bias);
        device->GetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, &slope);
        EXPECT_EQ(bias, 0u) << selected;
        EXPECT_EQ(slope, 0u) << selected;
        EXPECT_EQ(circle->vertices.empty(), !selected);
    }
}

// The engine's glow holder, bound as start-up binds it, draws a hovered
// crate in the colour fill into the glow target: the glow lays a grey
// blur over the crate and around it; nothing without a target or with the
// crate hidden.
TEST_F(SelectionDrawTest, AGlowHoldersObjectGlowsThroughTheEnginesDrawing)
{
    ASSERT_TRUE(WriteCompiledEffect("Textured.fx"));
    ObjectMeshFixture files;
    // The crate reaches 1 unit from its middle in x and z and is 2 units high.
    ASSERT_TRUE(files.AddBoxSet("crate.mesh", {-1, 0, -1}, {1, 2, 1}));
    ASSERT_TRUE(files.AddFile("crate_0.mtexts", WriteMeshTextureList({"crate"})));
    world.meshLists.device.device = device;
    // Supplies a solid red picture for any name, so that red in the result would show the crate's
    // texture being used instead of the fill.
    world.meshLists.device.textureLookup = [](IDirect3DDevice9* d, std::vector<DXTexturePack*>& list,
                                              const char* name, const char*, const char*, int32_t, int32_t) {
        return AppendSolidTexturePack(d, list, name, D3DCOLOR_XRGB(200, 30, 30));
    };
    YObject crate;
    crate.id = 4401;
    crate.sector = 0;
    crate.x = 20.0f;
    crate.y = 0.0f;
    crate.z = 12.0f;
    crate.lodMeshSets[0] = world.LoadObjectMeshSet("crate");
    ASSERT_GE(crate.lodMeshSets[0], 0);

    YorvuEngine& e = Engine();
    // Saves the engine's pointers before they are replaced and puts them back on leaving the test,
    // also when an ASSERT returns early. The reference comes first because members are initialised
    // in the order they are declared and the others read through it.
    struct Swap {
        YorvuEngine& e;
        DXRenderer* renderer = e.renderer;
        YorvuWorld* world = e.world;
        DXCamera* camera = e.camera;
        YorvuPlayer* player = e.player;
        ~Swap()
        {
            e.renderer = renderer;
            e.world = world;
            e.camera = camera;
            e.player = player;
        }
    } swap{e};
    e.renderer = &graphics;
    e.world = &world;
    e.camera = &camera;
    e.player = nullptr;
    YorvuGlowSelection hover(EngineSelectionDrawer(e));

    // Draws the glow alone, without the scene render, so view and projection are set here from the
    // same camera values. The crate is never drawn to the back buffer itself, so whatever shows in
    // the picture comes from the glow.
    auto frame = [&](const char* png) {
        D3DXMATRIX view, projection;
        const D3DXVECTOR3 eye(camera.eye.x, camera.eye.y, camera.eye.z);
        const D3DXVECTOR3 at(camera.lookAt.x, camera.lookAt.y, camera.lookAt.z), up(0.0f, 1.0f, 0.0f);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, camera.verticalFov, camera.aspect, 0.1f,
                                   static_cast<float>(settings.terrainDistance) * std::sqrt(2.0f));
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        // The holder's pass must lie between Begin and End, which bracket what is drawn into the
        // glow.
        glow->Begin();
        hover.DrawGlowPass(camera, world);
        glow->End();
        device->EndScene();
        return screen.ReadBack(png);
    };
    const YVector3 middle(20.0f, 1.0f, 12.0f);
    // The crate's side is at 1 unit, so this point is 0.3 outside it and can be lit only by the
    // blur.
    const YVector3 beside(20.0f + 1.3f, 1.0f, 12.0f); // just off the crate's side
    const YVector3 away(20.0f, 0.0f, 18.0f);

    EXPECT_EQ(At(frame("selection_holder_none.png"), middle), 0u) << "no target";
    hover.SelectObject(&crate, 0);
    const std::vector<uint32_t> glowing = frame("selection_holder_glow.png");
    ASSERT_FALSE(glowing.empty());
    const uint32_t inside = At(glowing, middle), edge = At(glowing, beside);
    EXPECT_GT(Green(inside), 20) << PixelRgb(inside);
    // The texture is 200 red against 30 green, so nearly equal channels mean it was not used.
    EXPECT_NEAR(Red(inside), Green(inside), 4) << "the grey fill, not the crate's red: " << PixelRgb(inside);
    EXPECT_GT(Green(edge), 5) << "blurred past the crate's side: " << PixelRgb(edge);
    EXPECT_LT(Green(edge), Green(inside));
    EXPECT_EQ(At(glowing, away), 0u) << PixelRgb(At(glowing, away));
    // The crate stays selected; only its visibility changes.
    crate.visible = 0;
    EXPECT_EQ(At(frame("selection_holder_hidden.png"), middle), 0u) << "a hidden crate is not drawn";
    for (DXTexturePack* pack : world.textures)
        delete pack;
    // The world belongs to the fixture and outlives this body, so the list is emptied to leave no
    // pointers to deleted packs.
    world.textures.clear();
}
