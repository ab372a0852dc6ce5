// Ray picking: the box's triangles, then the collision mesh; scale; the
// nearest hit over the nine sectors.
#include "entities/player/ray_picking.h"

#include "player_world_fixture.h"

#include <gtest/gtest.h>

TEST(RayPicking, BoxThenMeshScaleAndFlags)
{
    PlayerWorld w;
    const YVector3 lo(-1, 0, -1), hi(1, 2, 1);
    struct Case {
        const char* what;
        bool mesh;
        float scale;
        float expectedX;
    };
    for (const Case c : {Case{"box", false, 1.0f, 99.0f}, Case{"mesh", true, 1.0f, 99.0f},
                         Case{"box scale 2", false, 2.0f, 98.0f}, Case{"mesh scale 2", true, 2.0f, 98.0f}}) {
        YObject& o = w.AddBox(4, 10, YVector3(100, 0, 100), lo, hi, c.mesh, c.scale);
        YVector3 hit;
        ASSERT_TRUE(RayHitsObject(YSegment(YVector3(90, 1, 100), YVector3(110, 1, 100)), o, w.world.collisionGeometry,
                                  hit))
            << c.what;
        EXPECT_NEAR(c.expectedX, hit.x, 1e-3f) << c.what;
        // Both flags are needed.
        o.flags[YEntity::CollidableFlag] = 0;
        EXPECT_FALSE(RayHitsObject(YSegment(YVector3(90, 1, 100), YVector3(110, 1, 100)), o,
                                   w.world.collisionGeometry, hit))
            << c.what;
        w.world.slotObjects[4].sectorObjects = YObjectTable();
    }
}

TEST(RayPicking, AHitBeyondTheEndGivesTheEnd)
{
    PlayerWorld w;
    YObject& o = w.AddBox(4, 10, YVector3(100, 0, 100), YVector3(-1, 0, -1), YVector3(1, 2, 1));
    YVector3 hit;
    ASSERT_TRUE(
        RayHitsObject(YSegment(YVector3(90, 1, 100), YVector3(95, 1, 100)), o, w.world.collisionGeometry, hit));
    EXPECT_NEAR(95.0f, hit.x, 1e-3f);
}

TEST(RayPicking, TheBoxGatesTheMeshAndBadFacesAreSkipped)
{
    PlayerWorld w;
    // A mesh smaller than the box: the box is hit, the mesh decides.
    YObject& o = w.AddBox(4, 10, YVector3(100, 0, 100), YVector3(-2, 0, -2), YVector3(2, 2, 2));
    o.meshSets[0] = w.AddMeshSet(YVector3(-1, 0, -1), YVector3(1, 2, 1));
    YVector3 hit;
    ASSERT_TRUE(
        RayHitsObject(YSegment(YVector3(90, 1, 100), YVector3(110, 1, 100)), o, w.world.collisionGeometry, hit));
    EXPECT_NEAR(99.0f, hit.x, 1e-3f);
    // Passing beside the mesh but through the box: no hit.
    EXPECT_FALSE(
        RayHitsObject(YSegment(YVector3(90, 1, 101.5f), YVector3(110, 1, 101.5f)), o, w.world.collisionGeometry, hit));
    // A face whose index is past the vertices is left out, not read.
    for (YMeshTriangle& t : w.meshes.back()->triangles)
        t.i0 = 60000;
    EXPECT_FALSE(
        RayHitsObject(YSegment(YVector3(90, 1, 100), YVector3(110, 1, 100)), o, w.world.collisionGeometry, hit));
}

TEST(RayPicking, TheNearestHitOverNineSectors)
{
    PlayerWorld w;
    // Along +x from the centre sector into the next one (slot 5): a far box
    // there and a nearer one in the centre.
    w.AddBox(5, 20, YVector3(10, 0, 100), YVector3(-1, 0, -1), YVector3(1, 2, 1));
    YVector3 to(600, 1, 100), hit;
    ASSERT_TRUE(FindSegmentHit(w.world, kCentreSector, YVector3(400, 1, 100), to, &hit));
    EXPECT_NEAR(512.0f + 9.0f, to.x, 1e-3f);
    EXPECT_NEAR(9.0f, hit.x, 1e-3f) << "in the frame of the sector where it was found";
    w.AddBox(4, 21, YVector3(450, 0, 100), YVector3(-1, 0, -1), YVector3(1, 2, 1));
    to = YVector3(600, 1, 100);
    ASSERT_TRUE(FindSegmentHit(w.world, kCentreSector, YVector3(400, 1, 100), to, &hit));
    EXPECT_NEAR(449.0f, to.x, 1e-3f);
    // An object whose world box is off the segment's box is not hit.
    to = YVector3(600, 30, 100);
    EXPECT_FALSE(FindSegmentHit(w.world, kCentreSector, YVector3(400, 30, 100), to, nullptr));
}
