// The water on the real device with our effects: a sector mesh of water, a
// waterfall chunk with its mist, the ripples a swimming player leaves in
// the simulation targets, and the screen under the water line seen from
// below; the back buffer is read back and saved.
#include "render/water/water.h"

#include "entities/creature.h"
#include "entities/player.h"
#include "render/effects/effect_names.h"
#include "render/effects/effect_registry.h"
#include "render/textures/texture_pack.h"
#include "render/water/mist_sort.h"
#include "render/water/water_draw_plan.h"
#include "world/sectors/sector.h"
#include "world/water/water_sector_mesh.h"
#include "world/world.h"

#include "render/render_device_win32.h"
#include "render/water/waterfall_sheet.h"
#include "support/effect_fixture.h"
#include "support/client/pixel_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Side of the square back buffer in pixels. The viewport, the aspect ratio of 1 in the projection
// and the index y * WaterSide + x all depend on it.
constexpr int32_t WaterSide = 256;
// D3DCOLOR_XRGB sets the alpha byte to 255, while the pixels read back are compared with a top
// byte of 0, so the checks mask this with 0xFFFFFF.
constexpr D3DCOLOR Falls = D3DCOLOR_XRGB(40, 200, 230);

// Shift 16 picks red, 8 green and 0 blue, as D3DCOLOR packs them.
int Channel(uint32_t colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

bool NearPixel(uint32_t a, uint32_t b, int32_t tolerance = 14) { return PixelNear(a, b, tolerance); }

// Sum of the three colour channels, 0 to 765; alpha is left out.
int Brightness(uint32_t colour)
{
    return Channel(colour, 0) + Channel(colour, 8) + Channel(colour, 16);
}

// Returns a new pack that the caller must place with an owner: TearDown deletes those in
// world.textures, and water takes over those put in its own fields.
DXTexturePack* SolidPack(IDirect3DDevice9* device, D3DCOLOR colour)
{
    DXTexturePack* pack = new DXTexturePack;
    pack->textures.push_back(SolidTexture(device, colour));
    return pack;
}

// Builds a small scene in the player's frame: a 128-unit patch of water at height 2, a waterfall
// standing on it and a camera looking down at both. The tests draw frames through the real water
// step and compare pixels at projected points with colours worked out on the CPU.
struct WaterDrawTest : ::testing::Test {
    void SetUp() override
    {
        device = screen.Device();
        ASSERT_NE(device, nullptr);
        D3DCAPS9 caps = {};
        device->GetDeviceCaps(&caps);
        // ps_2_a is asked for only when the device reports more than pixel shader 2.0. The effects
        // are written before YorvuWater is constructed below, since it has to find them then.
        const char* target = caps.PixelShaderVersion <= D3DPS_VERSION(2, 0) ? "ps_2_0" : "ps_2_a";
        ASSERT_TRUE(WriteCompiledEffect("Water.fx", {{"PS_COMPILE_TARGET", target}, {"WATER_SIMULATION", ""}}));
        ASSERT_TRUE(WriteCompiledEffect("Waterfall.fx"));
        ASSERT_TRUE(WriteCompiledEffect("waterfallMyst.fx"));

        player = std::make_unique<YorvuPlayer>(1u);
        player->position.Set(0, YVector3(64.0f, 2.0f, 40.0f));
        world.player = player.get();

        // 129 samples a side bound 128 steps. The surface lies at 2 over ground at 0 everywhere,
        // so the mesh must not come out empty.
        std::vector<float> heights(129 * 129, 2.0f), terrain(129 * 129, 0.0f);
        ASSERT_TRUE(mesh.Init(0, 0.0f, 0.0f, 128.0f, heights.data(), terrain.data(), device, 1));
        ASSERT_EQ(mesh.empty, 0);

        YorvuSector* sector = new YorvuSector(4);
        // The same 0 is passed to position.Set and mesh.Init, so player, water and waterfall share
        // one frame and need no offset between them.
        sector->sectorIndex = 0;
        world.sectors[4] = sector;
        // A sheet of falling water at z = 90 from x 54 to 74, y 2 to 30.
        WaterfallSheet sheet = MakeWaterfallSheet(54.0f, 74.0f, 2.0f, 30.0f, 90.0f, 16);
        std::vector<WaterChunk> chunks{sheet.chunk};
        ASSERT_EQ(sector->SetWaterChunks(device, std::move(chunks), sheet.vertices), 0);

        water = std::make_unique<DXRegistered<YorvuWater>>(device, false, true, false);
        ASSERT_NE(water->waterEffect, nullptr);
        ASSERT_NE(water->waterfallEffect, nullptr);
        ASSERT_NE(water->mistEffect, nullptr);
        ASSERT_NE(water->heightTargets[0], nullptr);
        // The world's water texture moves the surface.
        world.textures.push_back(SolidPack(device, D3DCOLOR_XRGB(128, 128, 128)));
        // Points at entry 0 of world.textures, the pack just added. Being one solid colour, it
        // moves the whole surface alike, which lets the tests expect a single deep colour.
        world.surfaceTextures[256] = 0;
        // The pack that water already holds is deleted before its pointer is overwritten, or it
        // would leak. The solid colours make the expected pixels known in advance.
        delete water->waterfallColour;
        water->waterfallColour = SolidPack(device, Falls);
        delete water->waterfallDetail;
        water->waterfallDetail = SolidPack(device, D3DCOLOR_ARGB(255, 255, 255, 255));
        delete water->mistTexture;
        water->mistTexture = SolidPack(device, D3DCOLOR_ARGB(255, 255, 255, 255));

        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, 1.0f, 1.0f, 1000.0f);
        // The water step is given no camera or light as arguments, so these are set on the device.
        // The same two matrices stay in the fixture for Project, which must agree with what is
        // drawn.
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        // DeepColour repeats this ambient value and the white light below; change them together.
        device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(64, 64, 64));
        D3DLIGHT9 light = {};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
        light.Direction = D3DVECTOR{0.0f, -1.0f, 0.0f};
        device->SetLight(0, &light);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
    }
    void TearDown() override
    {
        // Water goes first, while the world's textures that its effect was given still exist.
        water.reset();
        for (DXTexturePack* pack : world.textures)
            delete pack;
        world.textures.clear();
        // The player member is declared after world and so is destroyed before it; clearing the
        // pointer keeps the world from holding a dead player.
        world.player = nullptr;
    }

    std::vector<uint32_t> Frame(const char* png, const std::vector<YVector3>& nearPlane = {})
    {
        return FrameOf({&mesh}, png, nearPlane);
    }
    // A frame of the water step given these meshes as the visible ones.
    std::vector<uint32_t> FrameOf(const std::vector<WaterSectorMesh*>& meshes, const char* png,
                                  const std::vector<YVector3>& nearPlane = {})
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
        // A failed scene gives an empty vector, which the tests look for before they read pixels
        // and At turns into a colour of its own.
        if (FAILED(device->BeginScene()))
            return {};
        water->Update(world, 0.05f, 0.0f);
        // The result counts the meshes handed in, not those drawn: it is 1 even when the water
        // effect is missing and no surface appears.
        EXPECT_EQ(water->Render(meshes, world, nullptr, nearPlane), static_cast<int32_t>(meshes.size()));
        device->EndScene();
        return screen.ReadBack(png);
    }
    D3DXVECTOR3 Project(const D3DXVECTOR3& point) const
    {
        D3DVIEWPORT9 viewport = {0, 0, WaterSide, WaterSide, 0.0f, 1.0f};
        // The points are already in the player's frame, so the world matrix is the identity. The
        // result is in pixels, with y growing downwards.
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        D3DXVECTOR3 screenPoint;
        D3DXVec3Project(&screenPoint, &point, &viewport, &projection, &view, &identity);
        return screenPoint;
    }
    // The pixel where a point of the player's frame lands.
    uint32_t At(const std::vector<uint32_t>& pixels, const D3DXVECTOR3& point) const
    {
        const D3DXVECTOR3 screenPoint = Project(point);
        const int x = static_cast<int>(screenPoint.x), y = static_cast<int>(screenPoint.y);
        // An empty frame or a point off the screen gives 0xFFFFFFFF. Its top byte is set, so it
        // equals neither the black background, 0, nor a masked colour.
        if (x < 0 || y < 0 || x >= WaterSide || y >= WaterSide || pixels.empty())
            return 0xFFFFFFFFu;
        return pixels[static_cast<size_t>(y) * WaterSide + x];
    }
    // The deep colour the water is shaded with here: ambient 64 plus a white
    // sun.
    uint32_t DeepColour() const
    {
        // With ambient 64 each base channel is scaled by 64 / 255 + 1, about 1.251: 9, 46 and 106
        // become 11, 58 and 133 after rounding.
        const float diffuse[3] = {1.0f, 1.0f, 1.0f};
        float c[4];
        DeepWaterColour(D3DCOLOR_XRGB(64, 64, 64), diffuse, 0.0f, c);
        return D3DCOLOR_XRGB(static_cast<int>(c[0] * 255 + 0.5f), static_cast<int>(c[1] * 255 + 0.5f),
                             static_cast<int>(c[2] * 255 + 0.5f)) & 0xFFFFFFu;
    }

    // Declared first and so destroyed last: the device must outlive the mesh, the world and the
    // water, which hold resources made from it.
    RenderTestDevice screen{WaterSide, WaterSide};
    IDirect3DDevice9* device = nullptr;
    YorvuWorld world;
    std::unique_ptr<YorvuPlayer> player;
    WaterSectorMesh mesh;
    std::unique_ptr<YorvuWater> water;
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye{64.0f, 40.0f, -30.0f}, at{64.0f, 0.0f, 60.0f}, up{0.0f, 1.0f, 0.0f};
};

} // namespace

TEST_F(WaterDrawTest, WaterWaterfallAndMistAreDrawn)
{
    // This frame only fills the chunk's mist, whose ages are random. They are then set to 0.2 to
    // give a known height, and since a full list is not topped up, the next frame draws the same
    // two particles.
    Frame(nullptr);
    for (WaterParticle& p : world.sectors[4]->waterChunks[0].particles)
        p.age = 0.2f;
    const std::vector<uint32_t> shown = Frame("water_surface.png");
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(NearPixel(At(shown, {64.0f, 2.0f, 40.0f}), DeepColour()))
        << std::hex << At(shown, {64.0f, 2.0f, 40.0f}) << " " << DeepColour();
    EXPECT_TRUE(NearPixel(At(shown, {30.0f, 2.0f, 60.0f}), DeepColour())) << "the whole patch is water";
    EXPECT_EQ(At(shown, {110.0f, 2.0f, 140.0f}), 0u) << "beyond the patch";
    EXPECT_TRUE(NearPixel(At(shown, {64.0f, 16.0f, 90.0f}), Falls & 0xFFFFFFu))
        << std::hex << At(shown, {64.0f, 16.0f, 90.0f});
    // The world's water texture moves the surface.
    IDirect3DBaseTexture9* bump = nullptr;
    // GetTexture adds a reference to the texture it returns, which is why it is released below.
    water->waterEffect->effect->GetTexture(water->waterEffect->handles[EffectName::BumpMap], &bump);
    EXPECT_EQ(bump, world.textures[0]->GetCurrentTexture());
    if (bump != nullptr)
        bump->Release();

    // Two mist particles (16 spray points / 8), drawn back to front, white
    // over what is behind them.
    ASSERT_EQ(water->frameMist.size(), 2u);
    // The sort measures from the player's position, not from the camera. 0 is accepted as well,
    // for two particles at equal distance.
    EXPECT_LE(CompareMistParticlesFarFirst(YVector3(64, 2, 40), water->frameMist[0], water->frameMist[1]), 0);
    const WaterParticle& puff = water->frameMist[0];
    // Samples 2 units below the drawn height. At age 0.2 the particle is drawn at y + 4 (1 -
    // 0.4096) - 0.66, about y + 1.70, so the sample lies near y - 0.30.
    const D3DXVECTOR3 puffAt(puff.x, MistDisplayedHeight(puff) - 2.0f, puff.z);
    const uint32_t withMist = At(shown, puffAt);
    DXShaderEffect* mist = water->mistEffect;
    // Without its effect the mist is left out while the rest of the frame is drawn as before, so
    // the same pixel shows what lies behind the puff. The pointer is put back afterwards because
    // water still owns the effect.
    water->mistEffect = nullptr;
    const std::vector<uint32_t> bare = Frame("water_surface_no_mist.png");
    water->mistEffect = mist;
    EXPECT_GT(Brightness(withMist), Brightness(At(bare, puffAt)) + 40)
        << std::hex << withMist << " " << At(bare, puffAt);

    // Out of range the chunk is not drawn and forgets its mist.
    player->position.Set(0, YVector3(64.0f, 2.0f, 400.0f));
    const std::vector<uint32_t> away = Frame("water_surface_far.png");
    EXPECT_TRUE(water->frameMist.empty());
    EXPECT_TRUE(world.sectors[4]->waterChunks[0].particles.empty());
    EXPECT_FALSE(NearPixel(At(away, {64.0f, 16.0f, 90.0f}), Falls & 0xFFFFFFu));
}

// The waterfall and its mist stand on their own: with no water surface in
// view, and with the water effect missing, the step still draws them.
TEST_F(WaterDrawTest, TheWaterfallIsDrawnWithoutWaterInView)
{
    const D3DXVECTOR3 falls(64.0f, 16.0f, 90.0f), lake(64.0f, 2.0f, 40.0f);
    for (bool withoutWaterEffect : {false, true}) {
        DXShaderEffect* surface = water->waterEffect;
        if (withoutWaterEffect)
            water->waterEffect = nullptr;
        // As in the test above, a first frame fills the mist so that its ages can be set for the
        // second.
        FrameOf({}, nullptr);
        for (WaterParticle& p : world.sectors[4]->waterChunks[0].particles)
            p.age = 0.2f;
        // When the effect is missing the mesh is still handed in, so only the missing effect can
        // keep the surface off the screen; in the other case there is no mesh at all.
        const std::vector<uint32_t> shown =
            FrameOf(withoutWaterEffect ? std::vector<WaterSectorMesh*>{&mesh} : std::vector<WaterSectorMesh*>{},
                    withoutWaterEffect ? "waterfall_without_water_effect.png" : "waterfall_without_water.png");
        // Put back before the ASSERT below, which may leave the test early and would leave water
        // without the effect it owns.
        water->waterEffect = surface;
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(NearPixel(At(shown, falls), Falls & 0xFFFFFFu)) << std::hex << At(shown, falls);
        EXPECT_EQ(At(shown, lake), 0u) << "no water surface";
        EXPECT_EQ(water->frameMist.size(), 2u) << "and the mist at its foot";
    }
}

TEST_F(WaterDrawTest, ASwimmingPlayerLeavesRipplesInTheSimulation)
{
    player->swimming = 1;
    // Mist ages and places come from rand, so a fixed seed makes the frames repeatable.
    std::srand(11);
    std::vector<uint32_t> shown;
    for (int frame = 0; frame < 6; ++frame) {
        // Moves 0.2 units a frame, from x 64 to 65, so that the swimmer keeps disturbing the water
        // up to the last step.
        player->position.Set(0, YVector3(64.0f + 0.2f * static_cast<float>(frame), 2.0f, 40.0f));
        shown = Frame(frame == 5 ? "water_ripples.png" : nullptr);
    }
    EXPECT_EQ(water->idleTime, 0.0f);

    // The normals around the drop lean; far from it the water is flat.
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData copies only into a system memory surface of the same size and format as
    // the target, so this must follow the simulation's 512 x 512 A8R8G8B8.
    ASSERT_EQ(device->CreateOffscreenPlainSurface(512, 512, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
    ASSERT_EQ(device->GetRenderTargetData(water->normalSurface, copy), D3D_OK);
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto normal = [&](int x, int y) {
        // Rows are Pitch bytes apart, which may be more than 512 * 4, so the row is found in bytes
        // before indexing pixels.
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch)[x];
    };
    int leaning = 0;
    // The 16 x 16 texels around the centre of the target, 256, where the player's drop falls.
    for (int y = 248; y < 264; ++y) {
        for (int x = 248; x < 264; ++x) {
            const uint32_t n = normal(x, y);
            // A channel of 128 means no lean, with one axis in red and the other in green. The
            // margin of 8 ignores small waves.
            if (std::abs(Channel(n, 16) - 128) > 8 || std::abs(Channel(n, 8) - 128) > 8)
                ++leaning;
        }
    }
    // Must be read before UnlockRect, after which the locked pointer is no longer valid.
    const uint32_t flat = normal(40, 40);
    copy->UnlockRect();
    copy->Release();
    EXPECT_GT(leaning, 4);
    EXPECT_LE(std::abs(Channel(flat, 16) - 128), 2) << std::hex << flat;
    EXPECT_LE(std::abs(Channel(flat, 8) - 128), 2) << std::hex << flat;

    // On screen the water around the player is shaded by them; far water
    // is calm.
    auto changedAround = [&](const D3DXVECTOR3& centre) {
        // Counts the pixels in a 25 x 25 window that differ from the calm deep colour. Nothing
        // clips the window, so the centre must project at least 12 pixels inside the screen. The
        // tolerance of 6 is tighter than the default, as ripples shade only faintly.
        const D3DXVECTOR3 p = Project(centre);
        int changed = 0;
        for (int y = static_cast<int>(p.y) - 12; y <= static_cast<int>(p.y) + 12; ++y) {
            for (int x = static_cast<int>(p.x) - 12; x <= static_cast<int>(p.x) + 12; ++x) {
                if (!NearPixel(shown[static_cast<size_t>(y) * WaterSide + x], DeepColour(), 6))
                    ++changed;
            }
        }
        return changed;
    };
    EXPECT_GT(changedAround({65.0f, 2.0f, 40.0f}), 4);
    EXPECT_EQ(changedAround({30.0f, 2.0f, 60.0f}), 0);
}

// A world character that moved in the water since the last step disturbs
// it, although the world's update has already made its previous position
// its present one; one that stays still does not.
TEST_F(WaterDrawTest, AWorldCharacterMovingInTheWaterLeavesRipples)
{
    auto* swimmer = new YorvuCreature;  // the world's from here on
    swimmer->id = 50;
    swimmer->setUp = 1;
    swimmer->modelLoaded = true;
    swimmer->swimming = 1;
    world.characters.push_back(swimmer);
    // The first sight has no earlier place to compare with, so it makes no ripple; 66.0 to 66.5 is
    // a move, and 66.5 again is not.
    const struct {
        const char* what;
        float x;
        bool ripples;
    } steps[] = {{"first seen", 66.0f, false}, {"swims on", 66.5f, true}, {"floats still", 66.5f, false}};
    for (const auto& step : steps) {
        swimmer->position.Set(0, YVector3(step.x, 2.0f, 42.0f));
        // With both positions equal their difference is zero, so the water step has to remember by
        // itself where the character was.
        swimmer->previousPosition = swimmer->position;
        Frame(nullptr);
        // idleTime is 0 only after a step that was disturbed. The player is not swimming here, so
        // the character alone decides it.
        EXPECT_EQ(water->idleTime == 0.0f, step.ripples) << step.what;
    }
}

TEST_F(WaterDrawTest, FromBelowTheScreenUnderTheWaterLineIsWater)
{
    // One point is no line: nothing more is drawn.
    const std::vector<uint32_t> above = Frame("water_one_point.png", {YVector3(0.0f, 0.9f, 0.0f)});
    // Line heights run from 0 at the bottom to 1 at the top, so 0.9 falls near pixel row 26 of
    // 256. Row 40 is below the line and row 5 above it.
    const uint32_t sky = above[40 * WaterSide + 128];
    EXPECT_FALSE(NearPixel(sky, DeepColour())) << std::hex << sky;

    const std::vector<uint32_t> below =
        Frame("water_below.png", {YVector3(0.0f, 0.9f, 0.0f), YVector3(1.0f, 0.9f, 0.0f)});
    EXPECT_TRUE(NearPixel(below[40 * WaterSide + 128], DeepColour())) << std::hex << below[40 * WaterSide + 128];
    EXPECT_TRUE(NearPixel(below[250 * WaterSide + 5], DeepColour()));
    EXPECT_EQ(below[5 * WaterSide + 128], above[5 * WaterSide + 128]) << "above the line the frame stays";
}

TEST_F(WaterDrawTest, TheRippleTargetsGoWithTheDeviceAndComeBackCleared)
{
    Frame(nullptr);
    // Render targets live in the default pool and must be released before a device can be reset.
    // The handlers are called directly here; the device itself is not reset.
    water->OnLostDevice();
    for (IDirect3DTexture9* target : water->heightTargets)
        EXPECT_EQ(target, nullptr);
    EXPECT_EQ(water->normalTarget, nullptr);
    // Without targets the step is skipped; the frame still draws the water.
    player->swimming = 1;
    player->position.Set(0, YVector3(65.0f, 2.0f, 40.0f));
    const std::vector<uint32_t> lost = Frame(nullptr);
    EXPECT_TRUE(NearPixel(At(lost, {30.0f, 2.0f, 60.0f}), DeepColour()));

    // Cleared by hand so that the true expected below can only come from OnResetDevice. New render
    // targets have undefined contents, so the next step has to clear them before use.
    water->resetRequested = false;
    water->OnResetDevice();
    for (IDirect3DTexture9* target : water->heightTargets)
        EXPECT_NE(target, nullptr);
    EXPECT_NE(water->normalSurface, nullptr);
    EXPECT_TRUE(water->resetRequested);
    Frame(nullptr);
    EXPECT_FALSE(water->resetRequested) << "the next step cleared the targets";
}
