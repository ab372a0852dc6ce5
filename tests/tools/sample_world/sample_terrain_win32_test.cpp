// The sample world's ground in the engine's frames: the client started in a
// working folder of its own holding the sample world, played offline, and
// its scene drawn through the device services the engine binds, the
// pictures read back and kept as PNG files under build/ (this program's
// working folder). The edges the nine sectors share stay closed after entry
// and after the server relocates the player; snow lies on the near ground
// and on the distant land with the trees still standing against the sky;
// a light the player carries brightens the ground around it.
#include "sample_world/sample_world.h"

#include "core/byte_writer.h"
#include "core/engine.h"
#include "core/time/frame_timer.h"
#include "core/time/system_clock.h"
#include "entities/player.h"
#include "environment/sky/low_res_terrain.h"
#include "environment/weather/snow_cover.h"
#include "render/camera.h"
#include "render/engine_scene_binding.h"
#include "render/renderer.h"
#include "render/scene/scene_render.h"
#include "terrain/grass/sector_grass.h"
#include "world/world.h"

#include "support/client/capturing_scene_services_win32.h"
#include "support/writers/message_builder.h"
#include "support/client/pixel_checks.h"
#include "support/client/sample_world_client.h"

#include <gtest/gtest.h>

#include <d3d9.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// What no drawing of the scene makes: the target is cleared to it first.
constexpr uint32_t ClearColour = 0x00FF00FFu;

class SampleTerrain : public SampleWorldClientTest {
protected:
    static void SetUpTestSuite() { StartClient("sample_terrain_run"); }
    static void TearDownTestSuite() { StopClient(); }
};


struct GroundPicture {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// What a frame draws besides the ground, the water and the world's objects.
struct Scenery {
    bool sky = false; // the dome, the sun and moon and the clouds
    bool distantLand = false;
    bool grass = false;
    bool player = false;
    bool trees = true;
};

// One scene frame of the engine's world through the device services the
// engine binds, over a target cleared to ClearColour, seen by camera (the
// engine's own when null); saved under build/ when named.
GroundPicture EngineFrame(DXCamera* camera, const Scenery& scenery, const std::string& png)
{
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    CapturingSceneServices services(*e.renderer, e.world, camera != nullptr ? camera : e.camera, e.sceneCull,
                                    e.player->position.sector);
    BindEngineServices(e, services);
    // The grass's wind at one moment in every picture: pictures taken a few
    // frames apart on a slow machine would otherwise show the blades moved.
    services.totalMilliseconds = 0;
    if (!scenery.player)
        services.player = nullptr;
    services.png = png.empty() ? std::string() : "../" + png;
    SceneSettings settings;
    settings.terrainDistance = e.options.terrainDistance;
    settings.softShadows = e.options.softShadows;
    settings.forcedSeason = e.options.terrainDebugIndex;
    settings.drawGrass = scenery.grass && e.options.drawGrass;
    settings.drawTrees = scenery.trees && e.options.drawTrees;
    settings.drawClouds = scenery.sky;
    settings.drawSunAndMoon = scenery.sky;
    SceneFrameState state;
    state.worldReady = true;
    state.hasPlayer = true;
    state.screenMode = 1;
    state.hasSceneDepth = e.renderer->sceneDepth != nullptr;
    state.hasLowResTerrain =
        scenery.distantLand && world.backdropTerrain != nullptr && world.backdropTerrain->Drawable();
    state.snowCover = world.snowAmount;
    state.worldWidth = world.worldWidth;
    state.sectorSize = static_cast<float>(world.cellsPerSector * world.cellSize);
    DXSkyDome* sky = world.skyDome;
    if (!scenery.sky)
        world.skyDome = nullptr;
    e.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | ClearColour, 1.0f, 0);
    SceneFrameResult result;
    RenderSceneFrame(settings, state, services, result);
    world.skyDome = sky;
    return {services.pixels, services.width, services.height};
}

// One engine frame that the frame timer measures as no time, so the trees'
// wind and the clocks stand still between two pictures that are compared.
// The game clock runs on with the system's clock, nine times as fast: held,
// or on a slow machine the sun or the moon moves between the pictures, and
// their light and shadows with it.
void StillFrame()
{
    YorvuEngine& e = Engine();
    if (e.frameTimer != nullptr)
        e.frameTimer->currentTime = TimerMilliseconds();
    e.gameClock.SetTime(e.gameClock.realTime);
    e.Frame();
}

// The game clock set to noon of its game day (the game master's word) and a
// still frame, so the sun at its highest lights the world. The clock follows
// the system's, nine game days a real day: at night a low moon casts the
// blades' long shadows over the ground, which the snow covers.
void LightAtNoon()
{
    Engine().world->RunGMCommand("*setmincur 720");
    StillFrame();
}

// A camera of the test looking at point from distance away, pitched down by
// pitch, along yaw (0 toward +z, pi / 2 toward +x).
DXCamera GroundCamera(const YVector3& point, float pitch, float yaw, float distance = 8.0f)
{
    DXCamera camera;
    camera.mode = DXCamera::FollowMode;
    camera.distance = distance;
    camera.aspect = Engine().camera->aspect;
    camera.SetFieldOfView(Engine().camera->verticalFov);
    camera.UpdatePosition(point, YVector3(pitch, yaw, 0.0f), -1.0f);
    return camera;
}

int32_t CountOf(const GroundPicture& picture, uint32_t colour)
{
    return static_cast<int32_t>(std::count(picture.pixels.begin(), picture.pixels.end(), colour));
}

int32_t Red(uint32_t pixel) { return static_cast<int32_t>((pixel >> 16) & 0xFF); }
int32_t Green(uint32_t pixel) { return static_cast<int32_t>((pixel >> 8) & 0xFF); }
int32_t Blue(uint32_t pixel) { return static_cast<int32_t>(pixel & 0xFF); }

// Whiter: the weakest channel brighter by more than 30, as snow over sand,
// grass or stone makes it, whatever tint the fog gives both.
bool Whiter(uint32_t pixel, uint32_t before)
{
    const int32_t now = std::min({Red(pixel), Green(pixel), Blue(pixel)});
    return now > std::min({Red(before), Green(before), Blue(before)}) + 30;
}

// The pixels of rows y0..y1 that the mask marks (all when none) and that
// pass the test.
template <typename Test>
int32_t CountWhere(const GroundPicture& picture, int32_t y0, int32_t y1, const std::vector<bool>* mask, Test test)
{
    int32_t count = 0;
    for (int32_t y = std::max(0, y0); y < std::min(picture.height, y1); ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            const size_t i = static_cast<size_t>(y) * picture.width + x;
            if ((mask == nullptr || (*mask)[i]) && test(picture.pixels[i], i))
                ++count;
        }
    return count;
}

// Where two pictures of the same view differ by more than a little.
std::vector<bool> Differences(const GroundPicture& a, const GroundPicture& b)
{
    std::vector<bool> mask(a.pixels.size(), false);
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        mask[i] = !PixelNear(a.pixels[i], b.pixels[i], 12);
    return mask;
}

// The player stood at (x, z) of the sector, on the ground, and the frames
// that let the world follow (the scene's step drains the terrain queues).
void StandAt(int32_t sector, float x, float z)
{
    YorvuEngine& e = Engine();
    e.SetPlayerPosition(sector, YVector3(x, e.world->GetTerrainHeightXZ(sector, x, z), z));
    for (int i = 0; i < 5; ++i)
        PacedFrame();
}

// The server's relocation of the player (message 137) and the world reload
// it starts; offline nothing answers the reload, so the server's readiness
// is given by hand. True once the world is ready there.
bool Relocate(int32_t sector, float x, float z)
{
    YorvuEngine& e = Engine();
    const MessageBytes relocate = BuildMessage(
        137, ByteWriter().U32(e.player->id).U8(0).Zeros(3).I32(sector).F32(x).F32(30.0f).F32(z));
    if (!e.ServerRelocate(relocate.data(), static_cast<uint32_t>(relocate.size())))
        return false;
    for (int i = 0; i < 200 && e.clientState.GetWorldLoadRequest() == 1; ++i)
        PacedFrame();
    e.clientState.SetWorldReadyAgain();
    for (int i = 0; i < 200 && e.clientState.GetWorldLoadRequest() != 0; ++i)
        PacedFrame();
    if (e.clientState.GetWorldLoadRequest() != 0 || !e.clientState.IsWorldReady() || e.player->position.sector != sector)
        return false;
    StandAt(sector, x, z);
    return true;
}

// Where the sample's ground falls or rises most across the sector's west
// edge: the z along it where the edge's cell and the one before it (the
// neighbour's last) differ most.
float SteepestAlongTheWestEdge(int32_t sector)
{
    const int32_t x = (sector % 80) * 512, z0 = (sector / 80) * 512;
    int32_t best = 256, step = -1;
    for (int32_t z = 40; z < 472; ++z) {
        const int32_t d = std::abs(SampleGroundTenths(x, z0 + z) - SampleGroundTenths(x - 1, z0 + z));
        if (d > step) {
            step = d;
            best = z;
        }
    }
    return static_cast<float>(best);
}

// The player's sector's west edge (x = 0) where it is steepest, seen
// steeply from both of its sides: the ground fills both pictures, so a pixel
// of the clear colour is a crack. The player stands beside it.
void ExpectNoCrackAlongTheWestEdge(const std::string& name)
{
    YorvuEngine& e = Engine();
    const int32_t sector = e.player->position.sector;
    const float z = SteepestAlongTheWestEdge(sector);
    StandAt(sector, 6.0f, z);
    for (const bool fromEast : {true, false}) {
        const YVector3 onEdge(0.0f, e.world->GetTerrainHeightXZ(sector, 0.0f, z), z);
        DXCamera camera = GroundCamera(onEdge, 0.9f, fromEast ? 4.712389f : 1.5707964f);
        const GroundPicture picture =
            EngineFrame(&camera, Scenery(), name + (fromEast ? "_from_east.png" : "_from_west.png"));
        ASSERT_FALSE(picture.pixels.empty());
        EXPECT_EQ(CountOf(picture, ClearColour), 0) << name << (fromEast ? " from the east" : " from the west");
    }
}

} // namespace

// The ground's sectors are built one by one before they know their
// neighbours; along the player's sector's west edge, on the sample's slopes,
// the ground shows no gap from either side after entry and after the
// server's relocation to another sector (a world reload).
TEST_F(SampleTerrain, NoCrackAlongASectorEdgeAfterEntryAndAfterARelocation)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    ExpectNoCrackAlongTheWestEdge("sample_terrain_edge");

    // Relocated a sector south-east.
    const int32_t elsewhere = SampleStartSector + 80 + 1;
    ASSERT_TRUE(Relocate(elsewhere, 6.0f, 200.0f));
    ExpectNoCrackAlongTheWestEdge("sample_terrain_edge_relocated");
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();

    ASSERT_TRUE(Relocate(SampleStartSector, SampleStartX, SampleStartZ));
}

// With the world's snow cover the engine's frame lays snow over the near
// ground and over the distant land at the horizon, and the grove's trees,
// drawn after the ground's snow, still stand in front of the sky and the
// land behind them: the snow pass leaves the depth writes as it found them.
TEST_F(SampleTerrain, SnowLiesOnTheNearGroundAndTheHorizonWithTheTreesStillBeforeTheSky)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    ASSERT_NE(world.snow, nullptr);
    ASSERT_NE(world.snow->noiseTexture, nullptr);
    ASSERT_NE(world.backdropTerrain, nullptr);
    StandAt(SampleStartSector, SampleStartX, SampleStartZ);
    LightAtNoon();
    PlantSampleGrove();
    // The grass grows one cell a frame after the player's jump: every cell
    // grown before the pictures, so no frame between them adds blades.
    ASSERT_NE(world.grass, nullptr);
    const auto growing = [&world] {
        for (const YorvuArborGrassSector* cell : world.grass->grid)
            if (cell->dirty)
                return true;
        return false;
    };
    for (int i = 0; i < 1000 && growing(); ++i)
        StillFrame();
    ASSERT_FALSE(growing());
    // From the grove's middle, low, over the trees of its ring toward the
    // mountains beyond.
    const float ground = world.GetTerrainHeightXZ(SampleStartSector, SampleStartX, SampleStartZ);
    DXCamera camera = GroundCamera(YVector3(SampleStartX, ground + 2.0f, SampleStartZ), -0.08f, 0.3f);
    Scenery all;
    all.sky = all.distantLand = all.grass = true;

    const GroundPicture bare = EngineFrame(&camera, all, "sample_terrain_no_snow.png");
    Scenery noTrees = all;
    noTrees.trees = false;
    const std::vector<bool> trees = Differences(bare, EngineFrame(&camera, noTrees, ""));
    Scenery noLand = all;
    noLand.distantLand = false;
    const std::vector<bool> land = Differences(bare, EngineFrame(&camera, noLand, ""));
    Scenery noGrass = all;
    noGrass.grass = false;
    const std::vector<bool> grass = Differences(bare, EngineFrame(&camera, noGrass, ""));
    // What changed between pictures of the same scenery (a texture that
    // finished loading) is nobody's: it counts as no one's pixels below.
    const std::vector<bool> unsettled = Differences(bare, EngineFrame(&camera, all, ""));

    world.snowAmount = 0.7f;
    world.snowRate = 0.0f;
    StillFrame();
    ASSERT_FLOAT_EQ(world.snow->coverage, 0.7f);
    const GroundPicture snowy = EngineFrame(&camera, all, "sample_terrain_snow.png");
    const GroundPicture snowyNoGrass = EngineFrame(&camera, noGrass, "");
    world.snowAmount = 0.0f;
    PacedFrame();
    ASSERT_FALSE(snowy.pixels.empty());
    const int32_t h = snowy.height, w = snowy.width;

    // The near ground: the picture's lowest quarter, outside the trees.
    std::vector<bool> open(trees.size());
    for (size_t i = 0; i < trees.size(); ++i)
        open[i] = !trees[i];
    const auto whiter = [&](uint32_t p, size_t i) { return Whiter(p, bare.pixels[i]); };
    const int32_t nearSnow = CountWhere(snowy, 3 * h / 4, h, &open, whiter);
    EXPECT_GT(nearSnow, w * h / 4 / 10) << "snow on a tenth of the near ground at least";

    // The distant land: the pixels it alone draws, outside the trees.
    std::vector<bool> farLand(land.size());
    for (size_t i = 0; i < land.size(); ++i)
        farLand[i] = land[i] && !trees[i];
    const int32_t landPixels = CountWhere(bare, 0, h, &farLand, [](uint32_t, size_t) { return true; });
    ASSERT_GT(landPixels, 300) << "the land beyond the nine sectors in view";
    const int32_t landSnow = CountWhere(snowy, 0, h, &farLand, whiter);
    EXPECT_GT(landSnow, landPixels / 3) << "snow on the distant land";

    // The trees against the sky: the crowns above the horizon keep their
    // colours when snow lies on the ground.
    const int32_t crowns = CountWhere(bare, 0, h / 2, &trees, [](uint32_t, size_t) { return true; });
    ASSERT_GT(crowns, 500) << "tree crowns above the middle of the picture";
    const int32_t kept = CountWhere(snowy, 0, h / 2, &trees,
                                    [&](uint32_t p, size_t i) { return PixelNear(p, bare.pixels[i], 24); });
    EXPECT_GT(kept, crowns * 9 / 10) << "the trees stay before the sky and the land";

    // The grass, drawn after the ground's snow, still shows: the pixels it
    // alone draws outside the trees differ from the snowy picture without it.
    std::vector<bool> blades(grass.size());
    for (size_t i = 0; i < grass.size(); ++i)
        blades[i] = grass[i] && !trees[i] && !unsettled[i];
    const int32_t bladePixels = CountWhere(bare, 0, h, &blades, [](uint32_t, size_t) { return true; });
    ASSERT_GT(bladePixels, 200) << "grass in view";
    ASSERT_EQ(snowyNoGrass.pixels.size(), snowy.pixels.size());
    const int32_t snowyBlades = CountWhere(snowy, 0, h, &blades, [&](uint32_t p, size_t i) {
        return !PixelNear(p, snowyNoGrass.pixels[i], 8);
    });
    // The snow lies over the blades' roots, so a part of each blade is white.
    EXPECT_GT(snowyBlades, bladePixels / 3) << "the grass stays drawn over the snow";
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();
}

// A red light the player carries (the server's message 53 on the local
// player) lights the ground around its feet in the engine's frame; the
// ground farther off is not reddened.
TEST_F(SampleTerrain, ALightThePlayerCarriesReachesTheGroundAroundIt)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    StandAt(SampleStartSector, SampleStartX + 4.0f, SampleStartZ - 6.0f);
    const YPosition& at = e.player->position;
    DXCamera camera = GroundCamera(YVector3(at.x, at.y, at.z), 1.2f, 0.0f, 30.0f);
    const GroundPicture unlit = EngineFrame(&camera, Scenery(), "sample_terrain_unlit.png");

    const float red[4] = {255.0f, 32.0f, 32.0f, 255.0f};
    ASSERT_TRUE(world.SetEntityLight(e.player->id, 1, red, 5.0f, 0.0f));
    world.lightsChanged = true;
    for (int i = 0; i < 3; ++i)
        StillFrame();
    const GroundPicture lit = EngineFrame(&camera, Scenery(), "sample_terrain_lit.png");
    const float off[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    world.SetEntityLight(e.player->id, 1, off, 0.0f, 0.0f);
    world.lightsChanged = true;
    PacedFrame();
    ASSERT_EQ(lit.pixels.size(), unlit.pixels.size());
    ASSERT_FALSE(lit.pixels.empty());

    // The feet are in the middle of the picture; the light's reach of five
    // units covers a disc around them (a seventh of the picture's height
    // from 30 units away), the corners lie beyond it.
    const int32_t w = lit.width, h = lit.height;
    int32_t redder = 0, inside = 0, farChanged = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t a = unlit.At(x, y), b = lit.At(x, y);
            const int32_t dx = x - w / 2, dy = y - h / 2;
            if (dx * dx + dy * dy < (h / 16) * (h / 16)) {
                ++inside;
                const int32_t moreRed = Red(b) - Red(a);
                redder += moreRed > 20 && moreRed > Green(b) - Green(a) + 10 ? 1 : 0;
            } else if (std::abs(dx) > w * 3 / 8 && std::abs(dy) > h * 3 / 8) {
                const int32_t moreRed = Red(b) - Red(a);
                farChanged += moreRed > 20 && moreRed > Green(b) - Green(a) + 10 ? 1 : 0;
            }
        }
    EXPECT_GT(redder, inside / 2) << "the ground at the feet reddens";
    EXPECT_LT(farChanged, w * h / 200) << "the corners do not redden";
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();
}
