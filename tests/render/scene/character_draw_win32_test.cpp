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
#include "render/renderer.h"
#include "render/scene/sector_culling.h"
#include "render/textures/texture_pack.h"
#include "world/sectors/sector.h"
#include "world/world.h"

#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "sample_world/sample_world.h"
#include "support/effect_fixture.h"
#include "support/pixel_checks.h"
#include "support/sample_human.h"
#include "support/report_capture.h"

#include <d3d9.h>
#include <d3dx9.h>
#include <gtest/gtest.h>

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
        graphics.device = device.Device();
        ASSERT_TRUE(character.Written() && anim.Written() && texture.Written() && scripts.Written());
        timer.totalMilliseconds = 4321;
        world.characterAssets.device = device.Device();
        world.characterAssets.renderer = &graphics;
        world.characterAssets.frameTimer = &timer;
        world.sectors[kSlot] = new YorvuSector(4);
        world.slotObjects[kSlot].draw.inView = 1;
        services.renderer = &graphics;
    }
    void TearDown() override { graphics.device = nullptr; }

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
    DXRenderer graphics;
    RenderPack character{"Character", SampleCharacterPack().files, true};
    RenderPack anim{"Anim", SampleAnimationPack().files, true};
    RenderPack texture{"Texture", SampleCharacterTextures(), true};
    RenderPack scripts{"Scripts", SkinEffectPackFiles(), true};
    ReportCapture reports;
    YFrameTimer timer{0};
    YorvuWorld world;
    DXCamera camera;
    SectorCullState cull;
    DeviceSceneServices services{device.Device(), &world, &camera, cull, kSector};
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
    auto* human = new YorvuCreature;
    human->id = 77;
    MakeHuman(*human, 0.5f);
    world.characters.push_back(human);
    world.slotObjects[kSlot].draw.characters = {0};
    EXPECT_TRUE(reports.Take().empty());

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
