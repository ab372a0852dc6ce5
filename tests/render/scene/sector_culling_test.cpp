/*
 * Checks which objects of a three by three block of sectors end up in each sector's draw lists for
 * a given camera. The fixture loads three box-shaped classes, fills the grid slots with sectors
 * and points a camera north from the middle of the centre one. Tests add objects, run a collecting
 * pass over the world, the cull state and the view, then read the lists of the slot concerned. The
 * lists live in the world and the frame counter and statistics in the cull state, so a second pass
 * in one test works on what the first left behind.
 */
#include "render/scene/sector_culling.h"

#include "core/math/projection.h"
#include "entities/objects/sector_object_record.h"
#include "support/object_mesh_fixture.h"
#include "support/recorders/report_capture.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

// With 80 sectors to a row this is 41 * 80 + 1, so subtracting 1 stays in the same row, and adding
// or subtracting 80 moves one row north or south.
constexpr int32_t CullingCentre = 3281;

// Only the sign of direction matters to the view: 1 looks along +z and -1 along -z. The 90-degree
// field of view puts the side planes at 45 degrees.
YFrustum FrustumLookingNorth(const YVector3& eye, float direction = 1.0f)
{
    const YMatrix4 view = LookAtLH(eye, YVector3(eye.x, eye.y, eye.z + 100.0f * direction), YVector3(0, 1, 0));
    const YMatrix4 projection = PerspectiveFovLH(1.5707964f, 1.0f, 0.1f, 2000.0f);
    YFrustum frustum;
    frustum.Build(MatrixProduct(view, projection));
    return frustum;
}

// The callback receives nothing but a class id, so its answers come from this global set, which
// SetUp empties to keep tests apart. Keys are the class id modulo 256: 8103 becomes 167, and ids
// 256 apart share one answer.
std::set<uint8_t> g_constructionClasses;
uint8_t ConstructionMode(int32_t classId) { return g_constructionClasses.count(static_cast<uint8_t>(classId % 256)) ? 1 : 0; }

struct SectorCullingTest : ::testing::Test {
    void SetUp() override
    {
        files.AddClass(8103, "crate");
        files.AddClass(8101, "rock");
        files.AddClass(8102, "pebble");
        ASSERT_TRUE(files.LoadClasses());
        ASSERT_TRUE(files.AddBoxSet("rock.mesh", {-1, 0, -1}, {1, 2, 1}));
        ASSERT_TRUE(files.AddBoxSet("pebble.mesh", {-0.2f, 0, -0.2f}, {0.2f, 0.4f, 0.2f}));
        ASSERT_TRUE(files.AddBoxSet("crate.mesh", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}));
        // Slots run along x first, then z: slot 4 is the centre at offset 0, slot 1 the sector to
        // its south and slot 7 the one to its north.
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            world.sectors[k] = new YorvuSector(512, (k % 3 - 1) * 512, (k / 3 - 1) * 512, CullingCentre);
            world.sectors[k]->gridSlot = k;
        }
        world.meshLists.device.device = MeshTestDevice();
        view.eye = YVector3(256.0f, 10.0f, 256.0f);
        view.frustum = FrustumLookingNorth(view.eye);
        view.playerSector = CullingCentre;
        view.constructionMode = ConstructionMode;
        g_constructionClasses.clear();
    }
    // An object whose bounds centre lies d ahead of the eye.
    void Add(uint32_t id, uint32_t classId, float d, int32_t sector = CullingCentre)
    {
        SectorObjectFixture r;
        r.id = id;
        r.classId = classId;
        // The position is local to the given sector, so d is the distance ahead only for the
        // centre sector and the default eye. In another sector the same numbers lie a whole sector
        // away.
        r.position = YVector3(256.0f, 10.0f, 256.0f + d);
        const MeshBytes bytes = WriteSectorObjectRecord(r);
        ASSERT_TRUE(world.ServerObjectAdd(sector, bytes.data(), bytes.size()));
    }
    std::vector<uint32_t> Ids(const std::vector<DrawListEntry>& list)
    {
        std::vector<uint32_t> ids;
        for (const DrawListEntry& e : list)
            ids.push_back(e.id);
        return ids;
    }
    SectorDrawLists& Draw(int32_t slot) { return world.slotObjects[slot].draw; }

    ObjectMeshFixture files;
    ReportCapture reports;
    YorvuWorld world;
    SectorCullState state;
    SectorCullView view;
};

} // namespace

// The function takes squared values. Radii up to and including 0.5 are dropped beyond 100, with
// 100 itself kept, while radii up to and including 3 are dropped from 250 on, with 250 itself
// dropped. The 3.01 case is still kept at 400.
TEST(SectorCulling, SizeAndDistanceThresholds)
{
    struct Case {
        float radius, distance;
        bool culled;
    } cases[] = {{3.0f, 249.0f, false}, {3.0f, 250.0f, true},   {3.01f, 400.0f, false},
                 {0.5f, 100.0f, false}, {0.5f, 100.01f, true},  {0.51f, 200.0f, false},
                 {0.0f, 0.0f, false},   {2.0f, 1000.0f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsCulledBySize(c.radius * c.radius, c.distance * c.distance), c.culled) << c.radius << " " << c.distance;
}

TEST(SectorCulling, SectorOffsetsAcrossTheGrid)
{
    // Starts as true so that the first call has to clear it for a sector compared with itself.
    bool moved = true;
    YVector3 o = SectorOffset(CullingCentre, CullingCentre, 80, 512.0f, &moved);
    EXPECT_FALSE(moved);
    // 81 is one row of 80 plus one column, hence 512 on both axes.
    o = SectorOffset(CullingCentre + 81, CullingCentre, 80, 512.0f, &moved);
    EXPECT_TRUE(moved);
    EXPECT_FLOAT_EQ(o.x, 512.0f);
    EXPECT_FLOAT_EQ(o.z, 512.0f);
    o = SectorOffset(CullingCentre - 1, CullingCentre, 80, 512.0f);
    EXPECT_FLOAT_EQ(o.x, -512.0f);
    EXPECT_FLOAT_EQ(o.z, 0.0f);
}

// The result is 1 for a box wholly inside, -1 for one outside and 2 for one the frustum cuts. The
// last box is ahead of the eye but too far left: at depth 12 the view reaches only to x = -12, and
// the box ends at -20.
TEST(SectorCulling, ClassifyBoxInsideOutsideAndCut)
{
    const YFrustum frustum = FrustumLookingNorth(YVector3(0, 0, 0));
    YBoundingVolume box;
    box.SetFromPoints(YVector3(-1, -1, 10), YVector3(1, 1, 12));
    EXPECT_EQ(frustum.ClassifyBox(box), 1);
    box.SetFromPoints(YVector3(-1, -1, -12), YVector3(1, 1, -10));
    EXPECT_EQ(frustum.ClassifyBox(box), -1);
    box.SetFromPoints(YVector3(-1, -1, -1), YVector3(1, 1, 12));
    EXPECT_EQ(frustum.ClassifyBox(box), 2);
    box.SetFromPoints(YVector3(-50, -1, 10), YVector3(-20, 1, 12));
    EXPECT_EQ(frustum.ClassifyBox(box), -1);
}

TEST_F(SectorCullingTest, ListsHoldWhatTheCameraSeesSortedByClass)
{
    Add(1, 8103, 20.0f);
    Add(2, 8101, 30.0f);
    Add(3, 8102, 40.0f);
    Add(4, 8101, 249.0f);   // radius below 3, just near enough
    Add(5, 8101, 250.0f);   // radius below 3, too far
    Add(6, 8102, 99.5f);    // radius below 0.5 within 100
    Add(7, 8102, 100.5f);   // just beyond
    Add(8, 8101, -30.0f);   // behind the camera
    CollectSectorObjects(world, state, view);
    EXPECT_EQ(Draw(4).inView, 1);
    const std::vector<uint32_t> ids = Ids(Draw(4).staticOpaque);
    // Compared as sets, because the order of objects sharing a class is left open; the sort check
    // below looks at class ids alone.
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()), (std::set<uint32_t>{1, 2, 3, 4, 6}));
    EXPECT_TRUE(std::is_sorted(Draw(4).staticOpaque.begin(), Draw(4).staticOpaque.end(),
                               [](const DrawListEntry& a, const DrawListEntry& b) { return a.classId < b.classId; }));
    EXPECT_EQ(Draw(4).staticOpaque.front().classId, 8101u);
    EXPECT_EQ(Draw(4).staticOpaque.back().classId, 8103u);
    // No shadow map: no shadow list touched, no shadow-view flag.
    EXPECT_EQ(Draw(4).shadowView, 0);
    EXPECT_TRUE(Draw(4).staticShadow.empty());
    // The bounds, distance and matrix of a listed object are this frame's.
    const YObject* rock = world.FindServerObject(2, false);
    // The stamp ties the cached bounds to the pass that has just run.
    EXPECT_EQ(rock->render.boundsStamp, state.frameCounter);
    // From the eye to the box middle, a unit above the rock's origin.
    EXPECT_NEAR(rock->render.distanceSquared, 901.0f, 0.01f);
    // Element 14 holds the z translation: 256 for the eye plus 30 ahead.
    EXPECT_FLOAT_EQ(rock->worldMatrix.m[14], 286.0f);
}

// The shadow limit is separate from the size limit: the crate at 150 stays in the opaque list but
// is left out of the shadow list, while the rock at 99 is in both.
TEST_F(SectorCullingTest, ShadowListsKeepObjectsWithinTheShadowDistance)
{
    Add(1, 8101, 20.0f);
    Add(2, 8101, 99.0f);
    Add(3, 8103, 150.0f);
    view.shadows = true;
    CollectSectorObjects(world, state, view);
    EXPECT_EQ(Draw(4).shadowView, 1);
    EXPECT_EQ(Ids(Draw(4).staticOpaque).size(), 3u);
    const std::vector<uint32_t> shadow = Ids(Draw(4).staticShadow);
    EXPECT_EQ(std::set<uint32_t>(shadow.begin(), shadow.end()), (std::set<uint32_t>{1, 2}));
}

TEST_F(SectorCullingTest, ConstructionModeObjectsHiddenWhenTheSettingIsOff)
{
    Add(1, 8101, 20.0f);
    Add(2, 8103, 30.0f);
    g_constructionClasses.insert(static_cast<uint8_t>(8103 % 256));
    CollectSectorObjects(world, state, view);
    EXPECT_EQ(Ids(Draw(4).staticOpaque).size(), 2u);
    view.showConstructionObjects = false;
    // The second pass must refill the list rather than append to it, or object 1 would appear
    // twice and object 2 would remain.
    CollectSectorObjects(world, state, view);
    EXPECT_EQ(Ids(Draw(4).staticOpaque), std::vector<uint32_t>{1});
}

TEST_F(SectorCullingTest, SectorsOutOfViewKeepTheirOldListsWithTheirFlagsClear)
{
    // Looking south from near the centre sector's south edge: the sector
    // north of the player lies behind the camera.
    view.eye = YVector3(256.0f, 10.0f, 100.0f);
    view.frustum = FrustumLookingNorth(view.eye, -1.0f);
    // Entry 77 matches no object in the world. It survives the pass because the list of a sector
    // out of view is left alone, so a reader has to check inView before using a list.
    Draw(7).staticOpaque.push_back({77, 1});
    Draw(7).inView = 1;
    Add(10, 8101, 144.0f, CullingCentre - 80);  // local z 400 of the sector south of the player
    CollectSectorObjects(world, state, view);
    EXPECT_EQ(Draw(7).inView, 0);
    EXPECT_EQ(Ids(Draw(7).staticOpaque), std::vector<uint32_t>{77});
    EXPECT_EQ(Draw(1).inView, 1);
    EXPECT_EQ(Ids(Draw(1).staticOpaque), std::vector<uint32_t>{10});
    // Its bounds and matrix moved into the player's sector frame.
    const YObject* rock = world.FindServerObject(10, false);
    EXPECT_FLOAT_EQ(rock->render.sectorOffset.z, -512.0f);
    // Local z 400 becomes -112 in the player's sector frame, 212 units in front of the eye at z
    // 100 and so within the rock's 250 limit.
    EXPECT_FLOAT_EQ(rock->worldMatrix.m[14], 400.0f - 512.0f);
}

TEST_F(SectorCullingTest, DynamicObjectsSplitIntoOpaqueAndTransparentAndAreCounted)
{
    Add(1, 8101, 20.0f);
    std::vector<std::unique_ptr<YObject>> owned;
    YSectorObjects& objects = world.slotObjects[4];
    objects.itemObjectTree.Create(256.0f, 256.0f, 256.0f, 64.0f);
    for (uint32_t id : {50u, 51u, 52u}) {
        // The item map stores plain pointers, so this vector keeps the copies alive while the
        // passes run.
        owned.push_back(std::make_unique<YObject>(*world.FindServerObject(1, false)));
        YObject& object = *owned.back();
        object.id = id;
        // Class ids fall as ids rise: 50 gets 8150 and 52 gets 8148. The expected order 52, 50
        // therefore shows sorting by class, not by id or insertion.
        object.classId = 8200 - id;
        // Blend mode 2 sends object 51 to the transparent list, while mode 1 keeps the others
        // opaque.
        object.blendMode = id == 51 ? 2 : 1;
        object.render = YObject::RenderFields();
        objects.itemObjects.FindOrInsert(static_cast<int32_t>(id)) = &object;
        objects.itemObjectTree.root->Insert(id, object.volumes[1]);
    }
    CollectSectorObjects(world, state, view);
    EXPECT_EQ(Ids(Draw(4).dynamicOpaque), (std::vector<uint32_t>{52, 50}));
    EXPECT_EQ(Ids(Draw(4).transparent), std::vector<uint32_t>{51});
    CountSectorObjects(world, state);
    // Object 1 stands in the same sector, yet the count is 3, the number of items inserted,
    // transparent one included.
    EXPECT_EQ(state.statistics[6], 3u);
    // Removes the pointers from the world before the vector frees the objects at the end of the
    // test.
    objects.itemObjects.Clear();
}

// This pass takes a position and a sector but no frustum, so the direction of view plays no part.
// The rock 2 units away is listed by its bare id and the one at 200 is not.
TEST_F(SectorCullingTest, NearListsTakeTheLeavesAroundThePlayer)
{
    Add(1, 8101, 2.0f);
    Add(2, 8101, 200.0f);
    CollectObjectsNearPlayer(world, state, view.eye, CullingCentre);
    EXPECT_EQ(Draw(4).staticNear, std::vector<uint32_t>{1});
}
