// The world characters' pass on the device: the sample human, built by the
// world from its description file and packs and listed in a sector in
// view, drawn by the scene services' character pass into the back buffer
// at its world matrix; beyond 128 units from the eye it is not drawn.
#include "render/scene/device_scene_services.h"

#include "core/time/frame_timer.h"
#include "entities/animation/character.h"
#include "entities/character_appearance.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "render/camera.h"
#include "data/game_data.h"
#include "data/records/item_record.h"
#include "render/effects/effect_registry.h"
#include "render/meshes/mesh_texture_lookup.h"
#include "render/renderer.h"
#include "render/scene/scene_depth.h"
#include "render/scene/sector_culling.h"
#include "render/textures/texture_pack.h"
#include "world/sectors/sector.h"
#include "world/world.h"

#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "sample_world/sample_world.h"
#include "support/effect_fixture.h"
#include "support/client/pixel_checks.h"
#include "support/sample_human.h"
#include "support/recorders/report_capture.h"

#include <d3d9.h>
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSize = 128;
constexpr uint32_t kBackground = 0x00203080u;
constexpr int32_t kSlot = 4;
constexpr int32_t kSector = 3281;

// World point to pixel of the view x -1..1, y 0..2 (character at x 0.5).
uint32_t PixelAt(const std::vector<uint32_t>& pixels, float x, float y)
{
    const int32_t px = static_cast<int32_t>((x + 1.0f) / 2.0f * kSize);
    const int32_t py = static_cast<int32_t>((2.0f - y) / 2.0f * kSize);
    return pixels[static_cast<size_t>(py * kSize + px)];
}


// The sample set's packs written, a world with the renderer's device, and
// the scene services over it; the view x -1..1, y 0..2.
struct CharacterDrawing : ::testing::Test {
    void SetUp() override
    {
        ASSERT_NE(device.Device(), nullptr);
        ASSERT_TRUE(character.Written() && anim.Written() && texture.Written() && scripts.Written());
        timer.totalMilliseconds = 4321;
        world.characterAssets.device = device.Device();
        world.characterAssets.renderer = &graphics;
        world.characterAssets.frameTimer = &timer;
        world.sectors[kSlot] = new YorvuSector(4);
        world.slotObjects[kSlot].draw.inView = 1;
    }

    // The sample human (shirt and trousers 3, head 2, hair, beard, eyes)
    // with a white skin tint, standing at x in the player's sector.
    void MakeHuman(YorvuCreature& human, float x)
    {
        human.setUp = 1;
        human.modelName = "human";
        SetSampleHumanLooks(human.appearance);
        ASSERT_TRUE(world.LoadCreatureModel(human));
        human.skinMaterial.material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        human.position.Set(kSector, YVector3(x, 0.0f, 0.0f));
        human.box.SetFromPoints(YVector3(-0.3f, 0.0f, -0.3f), YVector3(0.3f, 1.8f, 0.3f));
        human.ComputeWorldBounds();
    }
    // The sample human at x 0.5 in the sector's character list, with the
    // local player in the world so that the pass measures its size.
    YorvuCreature* AddHuman()
    {
        auto* human = new YorvuCreature;
        human->id = 77;
        MakeHuman(*human, 0.5f);
        world.characters.push_back(human);
        world.slotObjects[kSlot].draw.characters = {0};
        services.player = &localPlayer;
        EXPECT_TRUE(reports.Take().empty());
        return human;
    }
    // One frame: the view set, the back buffer cleared, draw() inside the
    // scene; the pixels read back and saved as png.
    template <typename Draw>
    std::vector<uint32_t> Frame(const std::string& png, Draw draw)
    {
        IDirect3DDevice9* d = device.Device();
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        D3DXMATRIX projection;
        D3DXMatrixOrthoOffCenterLH(&projection, -1.0f, 1.0f, 0.0f, 2.0f, -10.0f, 10.0f);
        d->SetTransform(D3DTS_WORLD, &identity);
        d->SetTransform(D3DTS_VIEW, &identity);
        d->SetTransform(D3DTS_PROJECTION, &projection);
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        d->BeginScene();
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        draw();
        d->EndScene();
        return device.ReadBack(png.c_str());
    }

    RenderTestDevice device{kSize, kSize};
    RendererOverDevice graphics{device.Device(), kSize, kSize};
    RenderPack character{"Character", SampleCharacterPack().files, true};
    RenderPack anim{"Anim", SampleAnimationPack().files, true};
    RenderPack texture{"Texture", SampleCharacterTextures(), true};
    RenderPack scripts{"Scripts", SkinEffectPackFiles(), true};
    ReportCapture reports;
    YFrameTimer timer{0};
    YorvuWorld world;
    DXCamera camera;
    SectorCullState cull;
    YorvuPlayer localPlayer{1};
    DeviceSceneServices services{graphics, &world, &camera, cull, kSector};
};

// Shirt, trousers and face of the sample textures of a human at x 0.5.
const struct {
    const char* what;
    float x, y;
    int32_t r, g, b;
} kProbes[] = {
    {"torso", 0.5f, 1.3f, 200, 180, 60},
    {"thigh", 0.6f, 0.7f, 60, 70, 50},
    {"face", 0.5f, 1.74f, 100, 66, 46},
};

} // namespace

TEST_F(CharacterDrawing, WorldCharacterDrawnByThePassAtItsPlaceAndCulledBeyond128Units)
{
    YorvuCreature* human = AddHuman();

    // The eye's horizontal distance from the character: drawn up to 128.
    const struct {
        float eyeX;
        bool drawn;
    } cases[] = {{0.5f, true}, {128.5f, true}, {129.5f, false}};
    for (const auto& c : cases) {
        const int32_t distance = static_cast<int32_t>(c.eyeX - 0.5f);
        SCOPED_TRACE("distance " + std::to_string(distance));
        camera.eye = YVector3(c.eyeX, 1.0f, 0.0f);
        services.drawnCharacters = 0;
        const std::vector<uint32_t> pixels =
            Frame("world_character_" + std::to_string(distance) + "_units.png",
                  [&] { services.DrawCharacters(0, 0, 1, 0, 0); });
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
        EXPECT_EQ(services.drawnCharacters, c.drawn ? 1 : 0);
        for (const auto& p : kProbes) {
            const uint32_t pixel = PixelAt(pixels, p.x, p.y);
            if (c.drawn)
                EXPECT_TRUE(PixelNear(pixel, PackRgb(p.r, p.g, p.b), 12)) << p.what << ": " << PixelRgb(pixel);
            else
                EXPECT_EQ(pixel & 0xFFFFFFu, kBackground) << p.what << ": " << PixelRgb(pixel);
        }
        EXPECT_EQ(PixelAt(pixels, -0.5f, 1.3f) & 0xFFFFFFu, kBackground);
    }
    EXPECT_EQ(world.characterAssets.TextureSet(human->model->parts[2].textures[0])->useStamp, 4321u)
        << "stamped with the frame timer's count";
    EXPECT_TRUE(reports.Take().empty());
}

// A red light half a unit in front of the shirt adds to its red; the
// green and blue of the texture stay.
TEST_F(CharacterDrawing, WorldCharacterLitByALocalLightInFrontOfIt)
{
    AddHuman();
    camera.eye = YVector3(0.5f, 1.0f, 0.0f);
    auto pass = [&] {
        services.CullLights();
        services.DrawCharacters(0, 0, 1, 0, 0);
    };
    const uint32_t unlit = PixelAt(Frame("world_character_unlit.png", pass), 0.5f, 1.3f);
    EntityLight light;
    light.Set(99, 0, 1.0f, 2.0f, 255.0f, 0.0f, 0.0f, 255.0f, 1.0f);
    light.position = YVector3(0.5f, 1.3f, -0.5f);
    light.sectorIndex = kSector;
    world.lights.push_back(light);
    const uint32_t lit = PixelAt(Frame("world_character_lit.png", pass), 0.5f, 1.3f);
    EXPECT_TRUE(PixelNear(unlit, PackRgb(200, 180, 60), 12)) << PixelRgb(unlit);
    EXPECT_GT(lit >> 16 & 0xFF, (unlit >> 16 & 0xFF) + 40) << PixelRgb(lit);
    EXPECT_NEAR(static_cast<int>(lit >> 8 & 0xFF), static_cast<int>(unlit >> 8 & 0xFF), 4) << PixelRgb(lit);
    EXPECT_NEAR(static_cast<int>(lit & 0xFF), static_cast<int>(unlit & 0xFF), 4) << PixelRgb(lit);
    EXPECT_TRUE(reports.Take().empty());
}

// Message 119 gives the character the sample lantern in its right hand
// (slot 32, drawn at bone 11): the pass draws it there, from the world's
// carried-object lists, and keeps where it drew it for the lights that
// follow carried objects.
TEST_F(CharacterDrawing, ACarriedObjectIsDrawnInTheCharactersHand)
{
    RenderPack meshes{"Meshes", SampleMeshPack().files, true};
    RenderPack meshTextures{"Texture", SampleMeshTextures(), true};
    RenderPack source{"CarriedSource", SampleSourcePack().files, true};
    ASSERT_TRUE(meshes.Written() && meshTextures.Written() && source.Written());
    ASSERT_TRUE(GameData().LoadObjectClasses("CarriedSource"));
    ASSERT_TRUE(GameData().LoadEquipment("CarriedSource"));
    ASSERT_TRUE(WriteCompiledEffect("Textured.fx"));
    world.meshLists.device.device = device.Device();
    world.meshLists.device.textureLookup = MeshSetTextureLookup;
    YorvuCreature* human = AddHuman();
    camera.eye = YVector3(0.5f, 1.0f, 0.0f);
    auto pass = [&] { services.DrawCharacters(0, 0, 1, 0, 0); };
    // The right hand's joint hangs at model x -0.22, y 1.02; the lantern
    // (0.2 wide, 0.25 high) hangs 0.04 below it, beside the thigh.
    const float beside = 0.5f - 0.28f, below = 0.8f;
    const uint32_t empty = PixelAt(Frame("carried_none.png", pass), beside, below);
    EXPECT_EQ(empty & 0xFFFFFFu, kBackground) << PixelRgb(empty);

    ItemRecord lantern;
    lantern.itemId = 4001;
    lantern.classId = 1006;
    lantern.slot = 32;
    lantern.link = 32;
    ASSERT_TRUE(world.ServerInventoryAdd(human->id, lantern));
    const YObject* held = human->model->attached[AttachedIndexOfSlot(32)];
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->id, 4001u);
    const uint32_t carried = PixelAt(Frame("carried_lantern.png", pass), beside, below);
    EXPECT_TRUE(PixelNear(carried, PackRgb(0xF0, 0xD0, 0x60), 24)) << PixelRgb(carried);
    EXPECT_NEAR(held->carriedPosition.x, 0.5f - 0.22f, 0.02f);
    EXPECT_NEAR(held->carriedPosition.y, 1.02f - 0.04f, 0.02f);

    // Message 120 takes it away again.
    ASSERT_TRUE(world.ServerInventoryRemove(human->id, 4001, 32));
    EXPECT_EQ(human->model->attached[AttachedIndexOfSlot(32)], nullptr);
    const uint32_t removed = PixelAt(Frame("carried_removed.png", pass), beside, below);
    EXPECT_EQ(removed & 0xFFFFFFu, kBackground) << PixelRgb(removed);
    EXPECT_TRUE(reports.Take().empty());
}

// The local player's pass: third person draws the whole body, first person
// with the body switch leaves out the head; the translucent pass of an
// opaque player and a switched-off player draw nothing.
TEST_F(CharacterDrawing, PlayerDrawnByItsPlanForThePass)
{
    auto player = std::make_unique<YorvuPlayer>(1);
    MakeHuman(*player, 0.5f);
    services.player = player.get();

    const struct {
        const char* name;
        int32_t cameraMode;
        bool playerSwitch;
        bool translucent;
        bool body, head;
    } cases[] = {
        {"third_person", 1, true, false, true, true},
        {"first_person", 0, true, false, true, false},
        {"translucent_pass", 1, true, true, false, false},
        {"switched_off", 1, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.cameraMode = c.cameraMode;
        services.playerSwitch = c.playerSwitch;
        const std::vector<uint32_t> pixels = Frame(std::string("player_") + c.name + ".png",
                                                   [&] { services.DrawPlayer(false, false, c.translucent); });
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
        for (const auto& p : kProbes) {
            const uint32_t pixel = PixelAt(pixels, p.x, p.y);
            const bool shown = std::string(p.what) == "face" ? c.head : c.body;
            if (shown)
                EXPECT_TRUE(PixelNear(pixel, PackRgb(p.r, p.g, p.b), 12)) << p.what << ": " << PixelRgb(pixel);
            else
                EXPECT_EQ(pixel & 0xFFFFFFu, kBackground) << p.what << ": " << PixelRgb(pixel);
        }
    }
    EXPECT_TRUE(reports.Take().empty());
}

// The human spans 1.8 of the 2-unit-high view of 128 pixels: 115.2 pixels
// on screen. Not above the world's minimum size it is not drawn; between
// the minimum and the second fade size it fades (halfway: 0.5, seen in the
// material the draw leaves on the device); without a player nothing is
// measured and nothing drawn.
TEST_F(CharacterDrawing, SmallCharactersCulledAndFadedByTheirSizeOnScreen)
{
    YorvuCreature* human = AddHuman();
    camera.eye = YVector3(0.5f, 1.0f, -5.0f);
    const struct {
        const char* name;
        float minimum, firstFade, secondFade;
        bool withPlayer;
        bool drawn;
        float alpha;
    } cases[] = {
        {"no_limits", 0.0f, 0.0f, 0.0f, true, true, 1.0f},
        {"above_minimum", 115.0f, 0.0f, 0.0f, true, true, 1.0f},
        {"below_minimum", 116.0f, 0.0f, 0.0f, true, false, 0.0f},
        {"halfway_fade", 100.0f, 200.0f, 130.4f, true, true, 0.5f},
        {"fade_carrying_rider", 100.0f, 200.0f, 130.4f, true, true, 1.0f},
        {"without_player", 0.0f, 0.0f, 0.0f, false, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.characterMinimumSize = c.minimum;
        world.characterFadeSizes[0] = c.firstFade;
        world.characterFadeSizes[1] = c.secondFade;
        human->riderId = std::string(c.name) == "fade_carrying_rider" ? 5u : 0u;
        services.player = c.withPlayer ? &localPlayer : nullptr;
        services.drawnCharacters = 0;
        D3DMATERIAL9 material = {};
        const std::vector<uint32_t> pixels = Frame(std::string("size_") + c.name + ".png", [&] {
            services.DrawCharacters(0, 0, 1, 0, 0);
            device.Device()->GetMaterial(&material);
        });
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
        EXPECT_EQ(services.drawnCharacters, c.drawn ? 1 : 0);
        const uint32_t torso = PixelAt(pixels, kProbes[0].x, kProbes[0].y);
        if (c.drawn)
            EXPECT_NEAR(material.Diffuse.a, c.alpha, 1e-3f);
        else
            EXPECT_EQ(torso & 0xFFFFFFu, kBackground) << PixelRgb(torso);
    }
    EXPECT_TRUE(reports.Take().empty());
}

// The depth pass begins a query for each character it draws; the main
// view leaves out one whose query saw no pixel and counts it as culled.
TEST_F(CharacterDrawing, CharacterHiddenByItsQueryIsNotDrawnInTheMainView)
{
    DXRegistered<DXOcclusionQueries> queries(device.Device());
    ASSERT_TRUE(queries.pool.supported);
    graphics.occlusionQueries = &queries;
    YorvuCreature* human = AddHuman();
    camera.eye = YVector3(0.5f, 1.0f, -5.0f);
    for (const bool occluded : {false, true}) {
        SCOPED_TRACE(occluded ? "occluded" : "in sight");
        int32_t drawnInMainView = -1;
        const std::vector<uint32_t> pixels =
            Frame(std::string("query_") + (occluded ? "occluded" : "in_sight") + ".png", [&] {
                IDirect3DDevice9* d = device.Device();
                queries.StartFrame();
                // Everything nearer than the depth pass's characters.
                if (occluded)
                    d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
                services.DrawCharacters(1, 1, 0, 0, 0);
                d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
                services.drawnCharacters = 0;
                services.DrawCharacters(0, 0, 1, 0, 0);
                drawnInMainView = services.drawnCharacters;
            });
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
        EXPECT_GE(human->queryIndex, 0);
        EXPECT_EQ(drawnInMainView, occluded ? 0 : 1);
        EXPECT_EQ(queries.pool.hiddenCount, occluded ? 1u : 0u);
        const uint32_t torso = PixelAt(pixels, kProbes[0].x, kProbes[0].y);
        if (occluded)
            EXPECT_EQ(torso & 0xFFFFFFu, kBackground) << PixelRgb(torso);
        else
            EXPECT_TRUE(PixelNear(torso, PackRgb(200, 180, 60), 12)) << PixelRgb(torso);
    }
    graphics.occlusionQueries = nullptr;
    EXPECT_TRUE(reports.Take().empty());
}

// A dead player whose body lies at its death place (x -0.5) while the body
// time runs: its ghost (x 0.5) is drawn only in the translucent pass, at
// half opacity through the "Hidden" technique; the body only in a colour
// pass that is neither translucent nor opaque-only.
TEST_F(CharacterDrawing, DeadPlayerGhostInTheTranslucentPassAndBodyAtTheDeathPlace)
{
    auto player = std::make_unique<YorvuPlayer>(1);
    MakeHuman(*player, 0.5f);
    player->unconscious = 1;
    player->bodyTime = 30.0f;
    player->deathMarker = std::make_unique<DeathMarker>();
    player->deathMarker->position.Set(kSector, YVector3(-0.5f, 0.0f, 0.0f));
    services.player = player.get();
    // The shirt, and the shirt half over the background (32, 48, 128).
    const uint32_t shirt = PackRgb(200, 180, 60), ghost = PackRgb(116, 114, 94);
    const struct {
        const char* name;
        bool opaqueOnly, translucent;
        bool ghostShown, bodyShown;
    } cases[] = {
        {"colour_pass", false, false, false, true},
        {"opaque_only", true, false, false, false},
        {"translucent_pass", false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> pixels = Frame(std::string("dead_player_") + c.name + ".png",
                                                   [&] { services.DrawPlayer(false, c.opaqueOnly, c.translucent); });
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
        const uint32_t atGhost = PixelAt(pixels, 0.5f, 1.3f), atBody = PixelAt(pixels, -0.5f, 1.3f);
        if (c.ghostShown)
            EXPECT_TRUE(PixelNear(atGhost, ghost, 12)) << PixelRgb(atGhost);
        else
            EXPECT_EQ(atGhost & 0xFFFFFFu, kBackground) << PixelRgb(atGhost);
        if (c.bodyShown)
            EXPECT_TRUE(PixelNear(atBody, shirt, 12)) << PixelRgb(atBody);
        else
            EXPECT_EQ(atBody & 0xFFFFFFu, kBackground) << PixelRgb(atBody);
    }
    // With the body's time over only the ghost is left.
    player->bodyTime = 0.0f;
    const std::vector<uint32_t> pixels =
        Frame("dead_player_body_time_over.png", [&] { services.DrawPlayer(false, false, false); });
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
    EXPECT_EQ(PixelAt(pixels, -0.5f, 1.3f) & 0xFFFFFFu, kBackground);
    EXPECT_TRUE(reports.Take().empty());
}

namespace {

// A shared parameter of the "geometry" pool as the effects hold it.
float SharedFloat(int32_t name)
{
    DXShaderEffect* geometry = nullptr;
    GetSharedEffect(&geometry, "geometry");
    float value = -1.0f;
    if (geometry != nullptr && geometry->effect != nullptr && geometry->handles[name] != nullptr)
        geometry->effect->GetFloat(geometry->handles[name], &value);
    if (geometry != nullptr)
        ReleaseEffectRef(geometry);
    return value;
}

} // namespace

// The main view draws an opaque character as it is, a highlighted one
// brightened by 0.3, and a translucent one after the opaque ones with the
// "Hidden" technique, blended over the frame by its opacity; the pass
// leaves "brightness" at 0 and "hiddenParameter" at the last opacity.
TEST_F(CharacterDrawing, HighlightBrightensAndTranslucentCharactersBlendThroughTheHiddenTechnique)
{
    YorvuCreature* human = AddHuman();
    camera.eye = YVector3(0.5f, 1.0f, -5.0f);
    // The shirt over the background (32, 48, 128).
    const struct {
        const char* name;
        float opacity;
        bool highlighted;
        int32_t r, g, b;
    } cases[] = {
        {"opaque", 1.0f, false, 200, 180, 60},
        {"highlighted", 1.0f, true, 255, 255, 136},
        {"half_translucent", 0.5f, false, 116, 114, 94},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        human->skinMaterial.material.Diffuse.a = c.opacity;
        human->hover = c.highlighted ? 1 : 0;
        services.drawnCharacters = 0;
        const std::vector<uint32_t> pixels = Frame(std::string("pass_parameters_") + c.name + ".png",
                                                   [&] { services.DrawCharacters(0, 0, 1, 0, 0); });
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
        EXPECT_EQ(services.drawnCharacters, 1);
        const uint32_t torso = PixelAt(pixels, kProbes[0].x, kProbes[0].y);
        EXPECT_TRUE(PixelNear(torso, PackRgb(c.r, c.g, c.b), 12)) << PixelRgb(torso);
        EXPECT_FLOAT_EQ(SharedFloat(EffectName::Brightness), 0.0f);
        if (c.opacity < 1.0f) {
            EXPECT_FLOAT_EQ(SharedFloat(EffectName::HiddenParameter), c.opacity);
            EXPECT_FLOAT_EQ(SharedFloat(EffectName::HiddenUseRefraction), 0.0f);
        }
    }
    EXPECT_TRUE(reports.Take().empty());
}

// The picking draw: opaque whatever the opacity, brightened when
// highlighted, not beyond 128 units, not while hidden.
TEST_F(CharacterDrawing, PickingDrawOfACharacter)
{
    YorvuCreature* human = AddHuman();
    const struct {
        const char* name;
        float opacity;
        bool highlighted, hidden;
        float eyeX;
        bool drawn;
        int32_t r, g, b;
    } cases[] = {
        {"plain", 1.0f, false, false, 0.5f, true, 200, 180, 60},
        {"highlighted", 1.0f, true, false, 0.5f, true, 255, 255, 136},
        {"translucent", 0.5f, false, false, 0.5f, true, 200, 180, 60},
        {"beyond_128", 1.0f, false, false, 129.5f, false, 0, 0, 0},
        {"hidden", 1.0f, false, true, 0.5f, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        human->skinMaterial.material.Diffuse.a = c.opacity;
        human->hover = c.highlighted ? 1 : 0;
        human->hidden = c.hidden ? 1 : 0;
        camera.eye = YVector3(c.eyeX, 1.0f, 0.0f);
        bool drawn = false;
        const std::vector<uint32_t> pixels = Frame(std::string("picking_") + c.name + ".png",
                                                   [&] { drawn = services.DrawCharacterForPicking(human); });
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
        EXPECT_EQ(drawn, c.drawn);
        const uint32_t torso = PixelAt(pixels, kProbes[0].x, kProbes[0].y);
        if (c.drawn)
            EXPECT_TRUE(PixelNear(torso, PackRgb(c.r, c.g, c.b), 12)) << PixelRgb(torso);
        else
            EXPECT_EQ(torso & 0xFFFFFFu, kBackground) << PixelRgb(torso);
        EXPECT_FLOAT_EQ(SharedFloat(EffectName::Brightness), 0.0f);
    }
    EXPECT_TRUE(reports.Take().empty());
}

// Time per frame of the main view's character pass with the model draw for
// 50, 200 and 500 sample humans side by side (each loaded through the
// world). On demand:
//   render_tests.exe --gtest_also_run_disabled_tests --gtest_filter='CharacterDrawing.DISABLED_*'
TEST_F(CharacterDrawing, DISABLED_PassWithTheModelDrawFor50And200And500Characters)
{
    camera.eye = YVector3(0.0f, 1.0f, -5.0f);
    services.player = &localPlayer;
    for (const int32_t count : {50, 200, 500}) {
        while (static_cast<int32_t>(world.characters.size()) < count) {
            const int32_t i = static_cast<int32_t>(world.characters.size());
            auto* human = new YorvuCreature;
            human->id = static_cast<uint32_t>(100 + i);
            MakeHuman(*human, -0.9f + 1.8f * static_cast<float>(i % 50) / 50.0f);
            world.characters.push_back(human);
            world.slotObjects[kSlot].draw.characters.push_back(i);
        }
        // The frames drawn one after the other; one read back at the end
        // waits for the device to finish them.
        IDirect3DDevice9* d = device.Device();
        Frame("benchmark_" + std::to_string(count) + ".png", [] {});
        const int32_t frames = 20;
        int64_t drawn = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int32_t frame = 0; frame < frames; ++frame) {
            services.drawnCharacters = 0;
            d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
            d->BeginScene();
            services.DrawCharacters(0, 0, 1, 0, 0);
            d->EndScene();
            drawn += services.drawnCharacters;
        }
        device.ReadBack(nullptr);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
        EXPECT_EQ(drawn, static_cast<int64_t>(count) * frames);
        std::printf("character pass with the model draw, %d characters: %.0f us per frame\n", count, us);
    }
}

// The character preview of the select and creation screens: the world
// camera three units from its look-at point at (0, 0.5, 2), looking back at
// the player standing at (0, -0.5, 0) under one light from above and behind
// the camera, without fog; the player's body fills the picture's middle.
TEST_F(CharacterDrawing, ThePreviewShowsThePlayerBeforeItsCamera)
{
    auto player = std::make_unique<YorvuPlayer>(1);
    MakeHuman(*player, 0.5f);
    services.player = player.get();
    services.previewFieldOfView = 0.8f;
    const std::vector<uint32_t> pixels = Frame("character_preview.png", [&] { services.DrawPreview(); });
    EXPECT_FLOAT_EQ(player->position.x, 0.0f);
    EXPECT_FLOAT_EQ(player->position.y, -0.5f);
    EXPECT_NEAR(camera.eye.z, 5.0f, 1e-4f);
    EXPECT_NEAR(camera.eye.y, 0.5f, 1e-4f);
    IDirect3DDevice9* d = device.Device();
    D3DLIGHT9 light = {};
    d->GetLight(0, &light);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(light.Diffuse.r, 0.5f);
    EXPECT_NEAR(light.Direction.z, 0.7071f, 1e-4f);
    DWORD fog = TRUE;
    d->GetRenderState(D3DRS_FOGENABLE, &fog);
    EXPECT_EQ(fog, static_cast<DWORD>(FALSE));
    D3DXMATRIX projection;
    d->GetTransform(D3DTS_PROJECTION, &projection);
    const float nearPlane = -projection._43 / projection._33;
    EXPECT_NEAR(nearPlane, 0.1f, 1e-4f);
    EXPECT_NEAR(projection._33 * nearPlane / (projection._33 - 1.0f), 100.0f, 0.1f);
    const uint32_t middle = pixels[static_cast<size_t>(kSize / 2) * kSize + kSize / 2];
    EXPECT_NE(middle & 0xFFFFFFu, kBackground) << PixelRgb(middle);
    EXPECT_TRUE(reports.Take().empty());
}
