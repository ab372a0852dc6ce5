// Each loaded sector gets one new, empty forest sector of the world's
// forest; a reload replaces it and the forest forgets the old one.
#include "entities/player.h"
#include "terrain/trees/forest_manager.h"
#include "terrain/trees/sector_forest.h"
#include "world/world.h"
#include "world/world_test_support.h"
#include "world/zones/zone_test_files.h"

#include <gtest/gtest.h>

TEST(ForestSectors, EveryLoadLeavesExactlyOneForestSectorPerSector)
{
    ASSERT_TRUE(EnsureZoneArchive());
    ReportCapture reports;
    YorvuPlayer player(1);
    player.position.sector = 3281;
    YorvuWorld world;
    world.player = &player;
    world.device = SharedTestDevice();
    world.forest = new DXArborForest();
    ASSERT_TRUE(world.CreateSectors());
    // Sectors whose zone files are missing load nothing and get no forest.
    size_t loaded = 0;
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        DXArborForestSector* trees = world.sectors[k]->forestSector;
        if (trees == nullptr)
            continue;
        ++loaded;
        EXPECT_EQ(trees->sectorIndex, world.sectors[k]->sectorIndex);
        EXPECT_EQ(trees->manager, world.forest);
    }
    ASSERT_NE(world.sectors[4]->forestSector, nullptr);
    EXPECT_EQ(world.forest->sectors.size(), loaded);

    DXArborForestSector* before = world.sectors[4]->forestSector;
    ASSERT_TRUE(world.LoadSector(4, false));
    EXPECT_NE(world.sectors[4]->forestSector, before);
    EXPECT_EQ(world.forest->sectors.size(), loaded) << "the replaced one is unregistered";

    // Deleting the sectors unregisters their forests.
    world.DestroySectors();
    EXPECT_TRUE(world.forest->sectors.empty());
}
