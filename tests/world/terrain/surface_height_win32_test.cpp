// Where precipitation lands: the ground or the water, or with objects the
// first object above it; and the world's segment test behind that.
#include "entities/player.h"
#include "world/placement/placement_fixtures.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

using namespace placement_fixture;

TEST(SurfaceHeight, ObjectsAboveTheGroundCatchThePrecipitationWhenAsked)
{
    PlacementWorld place;
    YorvuWorld& world = place.world;
    YorvuPlayer player(1);
    player.position = At(Centre, 100.0f, 0.0f, 100.0f);
    world.player = &player;
    // A roof from 5 to 6 in the player's sector and one from 3 to 4 just
    // across the east border (its x in the player's frame: 512 + 2).
    place.AddItem(4, 10, At(Centre, 50.0f, 5.0f, 60.0f), 0, 2.0f, 1.0f, 2.0f).flags[YEntity::CollidableFlag] = 1;
    place.AddSectorObject(5, 11, At(Centre + 1, 2.0f, 3.0f, 60.0f), 2.0f, 1.0f, 2.0f).flags[YEntity::CollidableFlag] = 1;

    float height = -1.0f;
    EXPECT_TRUE(world.GetSurfaceHeight(50.3f, 60.1f, height, false));
    EXPECT_EQ(height, 0.0f) << "without objects the ground";
    EXPECT_TRUE(world.GetSurfaceHeight(50.3f, 60.1f, height, true));
    EXPECT_FLOAT_EQ(height, 5.0f);
    EXPECT_TRUE(world.GetSurfaceHeight(513.1f, 60.1f, height, true));
    EXPECT_FLOAT_EQ(height, 3.0f) << "an object of the neighbour, in the player's frame";
    EXPECT_TRUE(world.GetSurfaceHeight(200.0f, 60.1f, height, true));
    EXPECT_EQ(height, 0.0f) << "open sky";
}

TEST(SurfaceHeight, TheSegmentTestGivesTheNearestContactInTheCallersFrame)
{
    PlacementWorld place;
    YorvuWorld& world = place.world;
    for (uint32_t id : {10u, 12u}) {
        const float y = id == 10 ? 5.0f : 9.0f;
        place.AddItem(4, id, At(Centre, 50.0f, y, 60.0f), 0, 2.0f, 1.0f, 2.0f).flags[YEntity::CollidableFlag] = 1;
    }
    YVector3 hit;
    ASSERT_TRUE(world.SegmentHitsObjects(Centre, YSegment(YVector3(50.3f, 0.0f, 60.1f), YVector3(50.3f, 20.0f, 60.1f)), hit));
    EXPECT_FLOAT_EQ(hit.y, 5.0f) << "the lower roof is nearer";
    // Asked from the west neighbour's frame: the same point moved by 512.
    ASSERT_TRUE(world.SegmentHitsObjects(Centre - 1, YSegment(YVector3(562.3f, 0.0f, 60.1f), YVector3(562.3f, 20.0f, 60.1f)), hit));
    EXPECT_FLOAT_EQ(hit.x, 562.3f);
    EXPECT_FLOAT_EQ(hit.y, 5.0f);
    EXPECT_FALSE(world.SegmentHitsObjects(Centre, YSegment(YVector3(10.0f, 0.0f, 10.0f), YVector3(10.0f, 20.0f, 10.0f)), hit));
}
