// Offline world entry through the engine: the loader thread builds the world
// behind the loading screen and the client reaches the in-world mode.
#include "core/alert_list.h"
#include "core/engine.h"
#include "entities/player.h"
#include "render/renderer.h"
#include "world/world.h"
#include "world/world_constants.h"
#include "world/world_test_support.h"
#include "world/zone_test_files.h"
#include "support/zone_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// The engine prepared for an offline entry at (10, 20) in sector 3281, the
// synthetic zone's upper right sector; restored afterwards.
class OfflineEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureZoneArchive());
        YorvuEngine& e = Engine();
        savedOptions = e.options;
        e.options.offlineMode = true;
        e.options.offlineSector = 3281;
        e.options.offlineX = 10.0f;
        e.options.offlineZ = 20.0f;
        if (e.player == nullptr)
            e.player = new YorvuPlayer(0);
        if (e.renderer == nullptr) {
            ownRenderer = new DXRenderer();
            ownRenderer->device = SharedTestDevice();
            e.renderer = ownRenderer;
        }
        if (e.alertList == nullptr) {
            ownAlerts = new AlertList(800, 600);
            e.alertList = ownAlerts;
        }
    }
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        e.DestroyWorld();
        e.clientState.SetLoading(false);
        e.clientState.SetWorldLoaded(false);
        e.clientState.SetWorldReady(false);
        e.clientState.TakeScreenModeRequest();
        e.options = savedOptions;
        if (ownRenderer != nullptr) {
            e.renderer = nullptr;
            ownRenderer->device = nullptr;
            delete ownRenderer;
        }
        if (ownAlerts != nullptr) {
            e.alertList = nullptr;
            delete ownAlerts;
        }
        SectorSize = 512.0f;
        SectorUnits = 512;
        WorldWidth = 80;
    }

    // Runs the frame's loading step until the loader reports; false after
    // ten seconds.
    static bool LoadAsTheFrameDoes()
    {
        YorvuEngine& e = Engine();
        e.clientState.SetLoading(true);
        for (int i = 0; i < 1000; ++i) {
            if (e.StartWorldLoader()) {
                e.clientState.SetLoading(false);
                e.clientState.SetWorldLoaded(false);
                e.FinishEnteringWorld();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    GameOptions savedOptions;
    AlertList* ownAlerts = nullptr;
    DXRenderer* ownRenderer = nullptr;
    ReportCapture reports;
};

} // namespace

TEST_F(OfflineEntry, LoaderBuildsTheGridAndTheClientEntersTheWorld)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(LoadAsTheFrameDoes());
    ASSERT_NE(e.world, nullptr);
    EXPECT_EQ(e.loaderThread, nullptr);
    EXPECT_EQ(e.player->position.sector, 3281);
    EXPECT_EQ(e.player->position.x, 10.0f);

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

TEST_F(OfflineEntry, WorldConstantsAreTheWorldsOwn)
{
    ASSERT_TRUE(LoadAsTheFrameDoes());
    EXPECT_EQ(SectorUnits, 512);
    EXPECT_EQ(SectorSize, 512.0f);
    EXPECT_EQ(WorldWidth, 80);
    EXPECT_EQ(Engine().world->cellsPerSector, 512);
    EXPECT_EQ(Engine().world->worldWidth, 80);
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
        ASSERT_TRUE(LoadAsTheFrameDoes());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        Engine().DestroyWorld();
    }
    std::printf("offline world entry (3x3 grid from the synthetic zone set): %.1f ms average over %d\n",
                total / runs, runs);
}
