// Object collision queries over box meshes built in code.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "world/collision/collision_mesh.h"
#include "world/collision/mesh_fixtures.h"
#include "world/collision/object_collision.h"

namespace {

// Owns what the collision queries reach through plain pointers. Meshes and objects sit behind
// unique_ptr, so adding more does not move them and references already returned stay valid.
// geometry points at this Scene's own vectors, so a Scene has to stay where it was built.
struct Scene {
    Scene()
    {
        // The addresses are those of the vectors, not of their elements, so sets and meshes added
        // later are seen without setting these again.
        geometry.sets = &sets;
        geometry.meshes = &meshPointers;
    }
    // A new set holding one box mesh; its index.
    int32_t AddBoxSet(const YVector3& lo, const YVector3& hi)
    {
        meshes.push_back(std::make_unique<YMesh>());
        MakeBoxMesh(*meshes.back(), lo, hi);
        meshPointers.push_back(meshes.back().get());
        YCollisionMeshSet set;
        // A set lists indexes into meshPointers, so the mesh pointer has to be added before its
        // index is taken.
        set.meshIndexes.push_back(static_cast<int32_t>(meshPointers.size() - 1));
        sets.push_back(set);
        return static_cast<int32_t>(sets.size() - 1);
    }
    int32_t AddWallSet()
    {
        meshes.push_back(std::make_unique<YMesh>());
        YMesh& wall = *meshes.back();
        // A wall in the plane x = 0 over z 0..1, y 0..2, facing -x.
        AddFixtureTriangle(wall, YVector3(0, 0, 0), YVector3(0, 2, 1), YVector3(0, 2, 0));
        AddFixtureTriangle(wall, YVector3(0, 2, 1), YVector3(0, 0, 0), YVector3(0, 0, 1));
        // AddFixtureTriangle leaves the bounds alone, so they are set by hand here. The box is
        // flat, with no width in x.
        wall.bounds = FixtureBox(YVector3(0, 0, 0), YVector3(0, 2, 1));
        meshPointers.push_back(&wall);
        YCollisionMeshSet set;
        set.meshIndexes.push_back(static_cast<int32_t>(meshPointers.size() - 1));
        sets.push_back(set);
        return static_cast<int32_t>(sets.size() - 1);
    }
    // A placed, collidable object at (x, y, z) whose local volumes are the
    // box lo..hi.
    YObject& AddObject(uint32_t id, float x, float y, float z, const YVector3& lo, const YVector3& hi,
                       float scale = 1.0f)
    {
        objects.push_back(std::make_unique<YObject>());
        YObject& o = *objects.back();
        o.id = id;
        o.x = x;
        o.y = y;
        o.z = z;
        o.scale = scale;
        o.category = 8;
        o.flags[YEntity::PlacedFlag] = 1;
        o.flags[YEntity::CollidableFlag] = 1;
        // The local box goes into the even slots; the odd ones are not written here. Position,
        // scale and volumes are set before UpdateTransform so that it works from their final
        // values.
        for (int v = 0; v < YEntity::VolumeCount; v += 2)
            o.volumes[v] = FixtureBox(lo, hi);
        o.UpdateTransform(true);
        // Reusing an id points the table entry at the newer object, while the older one stays
        // alive in objects.
        table.FindOrInsert(static_cast<int32_t>(id)) = &o;
        return o;
    }

    std::vector<std::unique_ptr<YMesh>> meshes;
    std::vector<YMesh*> meshPointers;
    std::vector<YCollisionMeshSet> sets;
    YCollisionMeshes geometry;
    std::vector<std::unique_ptr<YObject>> objects;
    YObjectTable table;
};

// Half extents of 1, so the box is 2 wide and its faces lie one scale unit from the object's
// centre.
const YVector3 UnitLo(-1, -1, -1);
const YVector3 UnitHi(1, 1, 1);

} // namespace

// At x = 10 with scale 2 the near face is at 10 - 2 = 8; without the scale it would be at 9.
TEST(ObjectCollision, RayHitsScaledMeshAndNeedsFlags)
{
    Scene s;
    const int32_t box = s.AddBoxSet(UnitLo, UnitHi);
    YObject& o = s.AddObject(1, 10, 0, 10, UnitLo, UnitHi, 2.0f);
    o.meshSets[0] = box;
    const YSegment ray(YVector3(0, 0.5f, 10), YVector3(20, 0.5f, 10));
    YVector3 contact;
    YVector3 normal;
    ASSERT_TRUE(RayHitsObject(ray, o, s.geometry, contact, normal));
    EXPECT_NEAR(contact.x, 8.0f, 1e-4f);
    EXPECT_NEAR(normal.x, -1.0f, 1e-5f);

    // The flags are cleared one at a time and restored, so either one missing is shown to be
    // enough for a miss. The 7s show that a miss leaves the contact alone.
    for (int flag : {YEntity::PlacedFlag, YEntity::CollidableFlag}) {
        o.flags[flag] = 0;
        YVector3 c(7, 7, 7);
        EXPECT_FALSE(RayHitsObject(ray, o, s.geometry, c, normal)) << flag;
        EXPECT_FLOAT_EQ(c.x, 7.0f);
        o.flags[flag] = 1;
    }
    // Without set 1 the render box is hit.
    o.meshSets[0] = -1;
    ASSERT_TRUE(RayHitsObject(ray, o, s.geometry, contact, normal));
    EXPECT_NEAR(contact.x, 8.0f, 1e-4f);
}

// The centre stops one radius before the scaled face: 10 - 1 - 0.5 = 8.5 at scale 1 and 10 - 2 -
// 0.5 = 7.5 at scale 2. The contact lies on the face itself, 0.5 further on.
TEST(ObjectCollision, SweptSphereStopsAtTheScaledBox)
{
    Scene s;
    const int32_t box = s.AddBoxSet(UnitLo, UnitHi);
    struct Case {
        float scale;
        float centreX;
    };
    const Case cases[] = {{1.0f, 8.5f}, {2.0f, 7.5f}};
    for (const Case& c : cases) {
        YObject& o = s.AddObject(2, 10, 0, 0, UnitLo, UnitHi, c.scale);
        o.meshSets[0] = box;
        YVector3 centre;
        YVector3 contact;
        YVector3 normal;
        ASSERT_TRUE(SweptSphereHitsObject(YSegment(YVector3(0, 0, 0), YVector3(20, 0, 0)), nullptr, 0.5f, o,
                                          s.geometry, centre, contact, normal))
            << c.scale;
        EXPECT_NEAR(centre.x, c.centreX, 1e-3f) << c.scale;
        EXPECT_NEAR(contact.x, c.centreX + 0.5f, 1e-3f) << c.scale;
    }
}

// The offsets catch both mistakes with the scale: left out, the box would reach 1 and lose 1.5 and
// 1.9; applied twice, it would reach 4 and take in 2.5 and 3.5.
TEST(ObjectCollision, PositionInsideObjectAppliesTheScaleOnce)
{
    Scene s;
    const int32_t box = s.AddBoxSet(UnitLo, UnitHi);
    YObject& o = s.AddObject(3, 100, 0, 100, UnitLo, UnitHi, 2.0f);
    o.meshSets[1] = box;
    struct Case {
        float dx;
        bool inside;
    };
    // The scaled box reaches 2 units from the centre.
    const Case cases[] = {{0.0f, true}, {1.5f, true}, {1.9f, true}, {2.5f, false}, {3.5f, false}};
    for (const Case& c : cases) {
        YPosition q;
        q.x = 100 + c.dx;
        q.y = 0.5f;
        q.z = 100;
        EXPECT_EQ(PositionInsideObject(q, o, s.geometry), c.inside) << c.dx;
    }
    // The two queries read different slots: PositionInsideObject uses slot 1 and PointInsideObject
    // slot 2. With slot 2 empty even the object's centre is outside, so there is no falling back
    // on slot 1 or on the box volumes.
    o.meshSets[2] = box;
    EXPECT_TRUE(PointInsideObject(YVector3(101.5f, 0, 100), o, s.geometry));
    EXPECT_FALSE(PointInsideObject(YVector3(102.5f, 0, 100), o, s.geometry));
    o.meshSets[2] = -1;
    EXPECT_FALSE(PointInsideObject(YVector3(100, 0, 100), o, s.geometry));
}

TEST(ObjectCollision, PositionInsideObjectAcrossASectorEdge)
{
    Scene s;
    const int32_t box = s.AddBoxSet(UnitLo, UnitHi);
    YObject& o = s.AddObject(4, 511.5f, 0, 100, UnitLo, UnitHi);
    o.sector = 0;
    o.meshSets[1] = box;
    YPosition q;
    q.sector = 1; // east neighbour
    q.x = 0.2f;
    q.z = 100;
    EXPECT_TRUE(PositionInsideObject(q, o, s.geometry));
}

TEST(ObjectCollision, CollectStoresAtMostFourIds)
{
    Scene s;
    const int32_t box = s.AddBoxSet(UnitLo, UnitHi);
    // Five objects hold the origin but the array has room for four, so the search has to stop
    // storing when it is full. Which four are kept is not checked.
    for (uint32_t id = 1; id <= 5; ++id)
        s.AddObject(id, 0, 0, 0, UnitLo, UnitHi).meshSets[1] = box;
    int32_t ids[4] = {-1, -1, -1, -1};
    YPosition q;
    ASSERT_TRUE(CollectObjectsContainingPosition(q, s.table, s.geometry, ids));
    for (int32_t id : ids)
        EXPECT_NE(id, -1);

    int32_t none[4] = {-1, -1, -1, -1};
    q.x = 50;
    EXPECT_FALSE(CollectObjectsContainingPosition(q, s.table, s.geometry, none));
    EXPECT_FALSE(AnyObjectContainsPoint(YVector3(50, 0, 0), s.table, s.geometry));
}

// The ray and the footprint both cross the place where the object stands, so its cleared placed
// flag is the reason for the misses. The contact, name and id must keep what they held.
TEST(ObjectCollision, NothingPlacedWritesNothing)
{
    Scene s;
    YObject& o = s.AddObject(1, 5, 0, 0, UnitLo, UnitHi);
    o.flags[YEntity::PlacedFlag] = 0;
    YVector3 contact(9, 9, 9);
    YVector3 normal(9, 9, 9);
    EXPECT_FALSE(FindNearestObjectContact(YSegment(YVector3(0, 0, 0), YVector3(10, 0, 0)), s.table, s.geometry,
                                          contact, normal));
    EXPECT_FLOAT_EQ(contact.x, 9.0f);
    char name[64] = "unchanged";
    uint32_t id = 77;
    YBoundingVolume box = FixtureBox(YVector3(4, -1, -1), YVector3(6, 1, 1));
    EXPECT_FALSE(FirstObjectOverlappingFootprint(0, box, s.table, name, id));
    EXPECT_EQ(id, 77u);
    EXPECT_STREQ(name, "unchanged");
}

// The nearer object is added second, so the first hit found is not enough: the faces are at 9 - 1
// = 8 and 5 - 1 = 4. No mesh sets are given, so the boxes are what is hit.
TEST(ObjectCollision, NearestContactOverTheTable)
{
    Scene s;
    s.AddObject(1, 9, 0, 0, UnitLo, UnitHi);
    s.AddObject(2, 5, 0, 0, UnitLo, UnitHi);
    YVector3 contact;
    YVector3 normal;
    const YSegment ray(YVector3(0, 0.3f, 0.2f), YVector3(20, 0.3f, 0.2f));
    ASSERT_TRUE(FindNearestObjectContact(ray, s.table, s.geometry, contact, normal));
    EXPECT_NEAR(contact.x, 4.0f, 1e-4f);
    // Only kind 6 in the list.
    s.objects[0]->kind = 6;
    // Object 2 is nearer but not of kind 6, so the contact moves back to 8. Id 99 is not in the
    // table and has to be passed over.
    ASSERT_TRUE(FindNearestContactInList({1, 2, 99}, s.table, 6, s.geometry, ray, contact, normal));
    EXPECT_NEAR(contact.x, 8.0f, 1e-4f);
}

// The wall covers z from 0 to 1. Paths 0.05 past either edge still count as hitting it, with the
// contact on its plane at x = 0, while 0.3 past the edge is clear.
TEST(ObjectCollision, TypedContactFindsAPathBesideAThinWall)
{
    Scene s;
    const int32_t wall = s.AddWallSet();
    // The object's box covers z from -1 to 2, so the path at z = 1.3 goes through it and still
    // misses: the wall mesh decides, not the box.
    YObject& o = s.AddObject(1, 0, 0, 0, YVector3(-1, 0, -1), YVector3(1, 2, 2));
    o.meshSets[5] = wall; // set 6
    struct Case {
        float z;
        bool hits;
    };
    const Case cases[] = {{0.5f, true}, {1.05f, true}, {-0.05f, true}, {1.3f, false}};
    for (const Case& c : cases) {
        YVector3 contact(9, 9, 9);
        const bool hit = TypedContactWithObject(YSegment(YVector3(-1, 1, c.z), YVector3(1, 1, c.z)), o, s.geometry,
                                                contact, 8);
        EXPECT_EQ(hit, c.hits) << c.z;
        EXPECT_NEAR(contact.x, hit ? 0.0f : 9.0f, 1e-4f) << c.z;
    }
}

TEST(ObjectCollision, MeshOverlapWithoutMeshSetsIsDecidedByBoxes)
{
    Scene s;
    YObject& f = s.AddObject(1, 0, 0, 0, UnitLo, UnitHi);
    // Both objects stand at the origin, so the miss at 2.5 shows that the position passed in
    // replaces the moving object's own.
    YObject& m = s.AddObject(2, 0, 0, 0, UnitLo, UnitHi);
    struct Case {
        float x;
        bool overlaps;
    };
    // The boxes reach 1 each, so they overlap while the centres are less than 2 apart: 1.9 does
    // and 2.5 does not.
    const Case cases[] = {{0.5f, true}, {1.9f, true}, {2.5f, false}};
    for (const Case& c : cases) {
        YPosition p;
        p.x = c.x;
        EXPECT_EQ(ObjectMeshOverlap(f, m, p, s.geometry, 0.0f, true), c.overlaps) << c.x;
        EXPECT_EQ(ObjectBoxOverlap(f, m, p, 0.0f), c.overlaps) << c.x;
    }
    // A margin widens the moving box.
    YPosition p;
    p.x = 2.5f;
    // A margin of 1 extends the combined reach from 2 to 3, which takes in 2.5.
    EXPECT_TRUE(ObjectBoxOverlap(f, m, p, 1.0f));
}

// The object above counts once its base is no more than 0.25 below the moving object's top: 2 -
// 0.25 = 1.75, so 1.7 is ignored and 1.8 counts. Category 22 is exempt from that limit, which is
// why the same 1.7 then overlaps.
TEST(ObjectCollision, OverlapAboveIgnoresLowerObjectsUnlessCategory22)
{
    Scene s;
    YObject& m = s.AddObject(1, 0, 0, 0, YVector3(-1, 0, -1), YVector3(1, 2, 1));
    YObject& f = s.AddObject(2, 0, 1.7f, 0, YVector3(-1, 0, -1), YVector3(1, 2, 1));
    EXPECT_FALSE(ObjectMeshOverlapAbove(f, m, m, s.geometry, 0.0f)); // 1.7 < 2 - 0.25
    f.category = 22;
    EXPECT_TRUE(ObjectMeshOverlapAbove(f, m, m, s.geometry, 0.0f));
    // Put back so that the height alone decides the last check.
    f.category = 8;
    f.y = 1.8f;
    EXPECT_TRUE(ObjectMeshOverlapAbove(f, m, m, s.geometry, 0.0f));
}

TEST(ObjectCollision, HighestSupportBelow)
{
    struct Case {
        float objectY;
        bool found;
        float height;
    };
    // Supports with tops 1.0 and 2.0; a support is taken up to 0.05 above
    // the base.
    const Case cases[] = {{2.04f, true, 2.0f}, {1.96f, true, 2.0f}, {1.94f, true, 1.0f}, {0.9f, false, 0.0f}};
    // The limit is the base plus 0.05: 1.96 gives 2.01 and takes the top at 2.0; 1.94 gives 1.99
    // and falls back to the top at 1.0; 0.9 gives 0.95, below both, and leaves height as it was.
    for (const Case& c : cases) {
        Scene s;
        const int32_t box = s.AddBoxSet(UnitLo, UnitHi);
        const int32_t column = s.AddBoxSet(YVector3(-0.5f, 0, -0.5f), YVector3(0.5f, 1, 0.5f));
        YObject& low = s.AddObject(1, 0, 0, 0, UnitLo, UnitHi);
        YObject& high = s.AddObject(2, 0, 1, 0, UnitLo, UnitHi);
        low.kind = 13;
        high.kind = 6;
        low.meshSets[3] = box;
        high.meshSets[3] = box;
        YObject& o = s.AddObject(3, 0, c.objectY, 0, YVector3(-0.5f, 0, -0.5f), YVector3(0.5f, 1, 0.5f));
        o.meshSets[3] = column;
        float height = -1000.0f;
        // The list includes the object itself. Its own top is one unit above its base and must not
        // be taken as a support.
        EXPECT_EQ(HighestSupportBelow({1, 2, 3}, s.table, o, s.geometry, height), c.found) << c.objectY;
        EXPECT_NEAR(height, c.found ? c.height : -1000.0f, 1e-5f) << c.objectY;
    }
}

TEST(ObjectCollision, TreeAtCellAndFootprintByKind)
{
    Scene s;
    YObject& rock = s.AddObject(1, 10.5f, 0, 10.5f, UnitLo, UnitHi);
    std::strcpy(rock.displayName, "Rock");
    YObject& tree = s.AddObject(2, 20.5f, 0, 20.5f, UnitLo, UnitHi);
    tree.kind = 6;
    std::strcpy(tree.displayName, "Tree");
    char name[64] = {};
    uint32_t id = 0;
    // The object at 20.5 is found through the whole-numbered cell 20. The rock in cell 10 is
    // refused below because its kind is not 6.
    EXPECT_TRUE(FirstTreeObjectAtCell(0, 20, 0.0f, 20, s.table, name, id));
    EXPECT_EQ(id, 2u);
    EXPECT_STREQ(name, "Tree");
    EXPECT_FALSE(FirstTreeObjectAtCell(0, 10, 0.0f, 10, s.table, name, id));

    // This covers the tree's place; the rock, at 10.5 and reaching 11.5, is well outside it.
    const YBoundingVolume foot = FixtureBox(YVector3(19.5f, -50, 19.5f), YVector3(21.5f, 50, 21.5f));
    // Trees are not footprint obstacles.
    EXPECT_FALSE(FirstObjectOverlappingFootprint(0, foot, s.table, name, id));
    // The rock moves to the tree's spot without a new UpdateTransform, and the query has to find
    // it there and pass over the tree.
    rock.x = 20.5f;
    rock.z = 20.5f;
    EXPECT_TRUE(FirstObjectOverlappingFootprint(0, FixtureBox(YVector3(19.5f, -5, 19.5f), YVector3(21.5f, 5, 21.5f)),
                                                s.table, name, id));
    EXPECT_EQ(id, 1u);
    EXPECT_STREQ(name, "Rock");
}
