// Offline world entry through the engine: the loader thread builds the world
// behind the loading screen and the client reaches the in-world mode; the
// frame makes what found the device lock taken.
#include "core/alert_list.h"
#include "core/engine.h"
#include "entities/player.h"
#include "environment/sky/clouds.h"
#include "environment/sky/low_res_terrain.h"
#include "render/render_packs.h"
#include "render/renderer.h"
#include "render/textures/texture_lookup.h"
#include "render/textures/texture_pack.h"
#include "ui/interface.h"
#include "terrain/trees/forest_manager.h"
#include "ui/widgets/overlay.h"
#include "world/world.h"
#include "world/world_constants.h"
#include "world/entry_engine_scope.h"
#include "world/offline_entry_fixture.h"
#include "world/world_test_support.h"
#include "world/zones/zone_test_files.h"
#include "formats/image_writer.h"
#include "support/device_lock_holder.h"
#include "support/writers/zone_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

TEST_F(OfflineEntry, LoaderBuildsTheGridAndTheClientEntersTheWorld)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(LoadThroughFrames());
    ASSERT_NE(e.world, nullptr);
    EXPECT_EQ(e.loaderThread, nullptr);
    EXPECT_EQ(e.player->position.sector, 3281);
    EXPECT_EQ(e.player->position.x, 10.0f);
    // The entry's frame puts the camera on the player at once.
    EXPECT_EQ(e.camera->lookAt.x, e.player->position.x);
    EXPECT_EQ(e.camera->lookAt.y, e.player->position.y);
    EXPECT_EQ(e.camera->lookAt.z, 20.0f);

    YorvuWorld& world = *e.world;
    const int32_t expected[GridSlotCount] = {3200, 3201, 3202, 3280, 3281, 3282, 3360, 3361, 3362};
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        ASSERT_NE(world.sectors[k], nullptr);
        EXPECT_EQ(world.sectors[k]->sectorIndex, expected[k]) << "slot " << k;
        EXPECT_EQ(world.sectors[k]->gridSlot, k);
    }
    for (YorvuSector* sector : world.moveSectors)
        EXPECT_NE(sector, nullptr);
    EXPECT_EQ(world.moveDirection, 4);
    EXPECT_EQ(world.moveAccX, 10);
    EXPECT_EQ(world.moveAccZ, 20);

    // Heights are the generated levels, in the player's sector and across
    // the zone in slot 0.
    for (int32_t cx : {0, 10, 255, 511}) {
        for (int32_t cz : {0, 20, 300}) {
            EXPECT_EQ(world.GetTerrainHeightXZ(3281, static_cast<float>(cx), static_cast<float>(cz)),
                      SyntheticZone::GroundTenths(512 + cx, 512 + cz) / 10.0f)
                << cx << "," << cz;
            EXPECT_EQ(world.GetTerrainHeightXZ(3200, static_cast<float>(cx), static_cast<float>(cz)),
                      SyntheticZone::GroundTenths(cx, cz) / 10.0f)
                << cx << "," << cz;
        }
    }

    // The offline player got a box despite creature classes without sizes.
    EXPECT_GT(e.player->box.maximum.y, e.player->box.minimum.y);
    EXPECT_EQ(world.cloudCover, 0.5f);
    EXPECT_NE(world.skyDome, nullptr);
    EXPECT_NE(world.clouds, nullptr);

    e.clientState.TakeScreenModeRequest();
    EXPECT_EQ(e.clientState.GetTakenScreenMode(), 1);
    EXPECT_TRUE(e.clientState.IsWorldReady());
}

TEST_F(OfflineEntry, AStartNamedFromAnotherSectorIsCarriedIntoItsOwn)
{
    // As the default settings name theirs: two rows and a column back.
    YorvuEngine& e = Engine();
    e.options.offlineSector = 3281 - 2 * 80 - 1;
    e.options.offlineX = 512.0f + 10.0f;
    e.options.offlineZ = 1024.0f + 20.0f;
    ASSERT_TRUE(LoadThroughFrames());
    EXPECT_EQ(e.player->position.sector, 3281);
    EXPECT_EQ(e.player->position.x, 10.0f);
    EXPECT_EQ(e.player->position.z, 20.0f);
    ASSERT_NE(e.world, nullptr);
    ASSERT_NE(e.world->sectors[4], nullptr);
    EXPECT_EQ(e.world->sectors[4]->sectorIndex, 3281);
    EXPECT_EQ(e.world->moveAccX, 10);
    EXPECT_EQ(e.world->moveAccZ, 20);
    for (const std::string& text : reports.Take())
        EXPECT_EQ(text.find("Out Of Range"), std::string::npos) << text;
}

TEST_F(OfflineEntry, OwnWeatherBringsTheSkyWithoutTheDefaults)
{
    YorvuEngine& e = Engine();
    // A time far from now: the frames run it on by the seconds they take.
    const int64_t clockBefore = 1000000000;
    e.gameClock.SetTime(clockBefore);
    ASSERT_TRUE(LoadThroughFrames());
    for (const std::string& text : reports.Take()) {
        EXPECT_EQ(text.find("No sky loaded"), std::string::npos) << text;
        EXPECT_EQ(text.find("No coulds loaded"), std::string::npos) << text;
    }
    YorvuWorld& world = *e.world;
    EXPECT_NE(world.skyDome, nullptr);
    EXPECT_NE(world.clouds, nullptr);
    ASSERT_NE(world.clouds, nullptr);
    EXPECT_EQ(world.clouds->cover, 0.5f);
    EXPECT_EQ(world.windStrength, 0.0f);
    EXPECT_EQ(world.snowAmount, 0.0f);
    EXPECT_GE(e.gameClock.realTime, clockBefore);
    EXPECT_LT(e.gameClock.realTime, clockBefore + 60) << "the clock keeps the time it was started with";
}

TEST_F(OfflineEntry, SectorsAreLoadedWithTheGameDataAndTheForestLock)
{
    ASSERT_TRUE(LoadThroughFrames());
    YorvuWorld& world = *Engine().world;
    ASSERT_NE(world.forest, nullptr);
    EXPECT_EQ(world.terrainEdit.forestLock, &world.forest->lock);
    // Zone cell (107, 107) holds surface 7, which the game data does not know.
    uint8_t unknown = 255;
    uint8_t known = 255;
    world.GetTerrainHeightXZ(3200, 107.0f, 107.0f, &unknown);
    world.GetTerrainHeightXZ(3200, 108.0f, 107.0f, &known);
    EXPECT_EQ(unknown, 0);
    EXPECT_EQ(known, SyntheticZone::SurfaceId(108, 107));
}

TEST_F(OfflineEntry, WorldConstantsAreTheWorldsOwn)
{
    ASSERT_TRUE(LoadThroughFrames());
    EXPECT_EQ(SectorUnits, 512);
    EXPECT_EQ(SectorSize, 512.0f);
    EXPECT_EQ(WorldWidth, 80);
    EXPECT_EQ(Engine().world->cellsPerSector, 512);
    EXPECT_EQ(Engine().world->worldWidth, 80);
}

// While another thread keeps the device lock past the bound (as the main
// thread does through a device loss), the terrain's grass made again after
// a reload's release waits, and so do a texture set
// the world loads and a distant land made anew; the engine's first frame
// once the lock is free makes them.
TEST_F(OfflineEntry, TheFrameMakesWhatFoundTheDeviceLockTaken)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(LoadThroughFrames());
    YorvuWorld& world = *e.world;
    ASSERT_NE(world.grass, nullptr);
    int32_t index = -1;
    {
        DeviceLockHolder holder;
        world.ReleasePatches();
        EXPECT_FALSE(world.CreateTerrain());
        EXPECT_TRUE(world.terrainWaiting);
        EXPECT_EQ(world.grass, nullptr);
        const ImageFixture image(64, 32, 0xFF20A040u);
        RenderPack pack("FrameTex", {{"late.tga", image.Tga()}}, true);
        index = GetTextureIndexPack(world.device, world.textures, "late", pack.Name(), ".tga", false, true, 1, true);
        ASSERT_GE(index, 0);
        EXPECT_TRUE(world.textures[static_cast<size_t>(index)]->Waiting());
        if (world.backdropTerrain != nullptr)
            world.backdropTerrain->Release();
        delete world.backdropTerrain;
        world.backdropTerrain = new LowResTerrain(world.device, world.season, world.worldWidth, 512.0f);
        EXPECT_TRUE(world.backdropTerrain->WaitsForDevice());
    }
    e.Frame();
    EXPECT_FALSE(world.backdropTerrain->WaitsForDevice());
    EXPECT_FALSE(world.terrainWaiting);
    EXPECT_NE(world.grass, nullptr);
    EXPECT_EQ(WaitingTextureCount(), 0u);
    EXPECT_NE(world.textures[static_cast<size_t>(index)]->GetCurrentTexture(), nullptr);
}

TEST_F(OfflineEntry, DestroyWorldWithoutAWorldChangesNothing)
{
    EXPECT_FALSE(Engine().DestroyWorld());
    EXPECT_EQ(Engine().world, nullptr);
}

TEST_F(OfflineEntry, DISABLED_BenchmarkBuildingTheGrid)
{
    constexpr int runs = 5;
    double total = 0.0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(LoadThroughFrames());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        Engine().DestroyWorld();
    }
    std::printf("offline world entry (3x3 grid from the synthetic zone set): %.1f ms average over %d\n",
                total / runs, runs);
}

TEST_F(OfflineEntry, BackgroundsFollowTheEntryAndANewCharacterGetsTheTutorial)
{
    YorvuEngine& e = Engine();
    DXRenderer* renderer = e.renderer;
    DXInterface* ownUi = nullptr;
    if (renderer->ui == nullptr)
        renderer->ui = ownUi = new DXInterface();
    DXInterface& ui = *renderer->ui;
    // Five full-screen pictures: 0 the main one, 2 loading, 3 teleport, 4 death.
    while (ui.backgrounds.size() < 5)
        ui.backgrounds.push_back(new DXOverlay());
    auto shown = [&ui] {
        for (size_t i = 0; i < ui.backgrounds.size(); ++i) {
            if (ui.backgrounds[i]->visible != 0)
                return static_cast<int32_t>(i);
        }
        return -1;
    };
    e.player->level = 0;
    e.options.newCharacter = false;
    e.clientState.SetLoading(true);
    e.Frame();
    ASSERT_TRUE(e.clientState.IsLoading()) << "the loader runs behind the loading screen";
    EXPECT_EQ(shown(), 2) << "the loading screen";
    ASSERT_TRUE(RunFramesWhileLoading());
    EXPECT_EQ(shown(), -1);
    EXPECT_TRUE(e.options.newCharacter) << "level 0 opens the tutorial";
    EXPECT_TRUE(e.DestroyWorld());
    EXPECT_EQ(shown(), 0);
    if (ownUi != nullptr) {
        renderer->ui = nullptr;
        delete ownUi;
    }
}
