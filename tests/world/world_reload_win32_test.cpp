// The world reload's grid: rebuilt around the player with empty object
// tables, so no slot keeps a pointer to an object of the old place.
#include "core/byte_writer.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/world_test_support.h"
#include "world/zones/zone_test_files.h"

#include <gtest/gtest.h>

#include <vector>

TEST(WorldReload, RecreatedGridHoldsNoObjectOfTheOldPlace)
{
    ASSERT_TRUE(EnsureZoneArchive());
    ReportCapture reports;
    YorvuPlayer player(1);
    player.position.sector = 3281;
    player.position.x = 10.0f;
    player.position.z = 20.0f;
    YorvuWorld world;
    world.player = &player;
    world.device = SharedTestDevice();
    ASSERT_TRUE(world.CreateSectors());
    for (YorvuSector*& sector : world.moveSectors) {
        sector = new YorvuSector(512);
        sector->sectorIndex = 3282;  // as after a load
    }

    ByteWriter entry;
    entry.U32(900).U32(5).I32(3).F32(30.0f).F32(1.0f).F32(40.0f).Zeros(12).F32(1.0f).U8(0).Zeros(3);
    ASSERT_TRUE(world.ServerObjectAdd(3281, entry.Buffer().data(), entry.Buffer().size()));
    int32_t slot = -1;
    ASSERT_NE(world.FindServerObject(900, false, &slot), nullptr);
    EXPECT_EQ(slot, 4);
    ASSERT_NE(world.ObjectTree(3281, false), nullptr);

    // Relocated a row north: 3281 stays in the grid, in another slot.
    player.position.sector = 3201;
    ASSERT_TRUE(world.RecreateSectors());
    EXPECT_EQ(world.sectors[4]->sectorIndex, 3201);
    EXPECT_EQ(world.FindServerObject(900, false), nullptr);
    EXPECT_EQ(world.ObjectTree(3281, false), nullptr);
    for (const YSectorObjects& objects : world.slotObjects)
        EXPECT_EQ(objects.sectorObjects.Find(900), nullptr);
    for (YorvuSector* sector : world.moveSectors) {
        ASSERT_NE(sector, nullptr);
        EXPECT_EQ(sector->sectorIndex, 0) << "the move sectors are cleared";
    }
}
