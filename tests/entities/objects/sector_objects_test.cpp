/*
 * Checks the life of sector objects: a record's bytes are turned into an object in the grid slot
 * of its sector, with mesh sets, volumes, an id list entry and a tree entry, and all of these must
 * go again on removal, on replacement by the same id, or when the sector leaves the grid. The
 * tests send records through ServerObjectAdd and read the results from the world's tables. Mesh
 * reference counts serve as the main evidence: an object whose LODs all fall back to one set holds
 * four references to it. The batch's record count is checked apart, without a world.
 */
#include "entities/objects/sector_object_record.h"

#include "render/meshes/mesh.h"
#include "support/object_mesh_fixture.h"
#include "support/recorders/report_capture.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t ObjectsCentre = 3281;

// The nine grid sectors around ObjectsCentre, objects of two classes with meshes
// and one without.
struct SectorObjectsTest : ::testing::Test {
    void SetUp() override
    {
        files.AddClass(8001, "rock");
        ObjectClassCsv post;
        post.classID = "8002";
        post.className = "post";
        post.displayName = "Fence Post";
        post.colName = "post_col";
        files.AddClass(post);
        // Registered without any mesh file, for the case where LOD 0 is missing.
        files.AddClass(8003, "ghost");
        ASSERT_TRUE(files.LoadClasses());
        ASSERT_TRUE(files.AddBoxSet("rock.mesh", {-1, 0, -1}, {1, 2, 1}));
        // The box starts at y 1, off the ground, because the centre of the upright volume depends
        // on the minimum y; the col box starts at 0 to show the other case.
        ASSERT_TRUE(files.AddBoxSet("post.mesh", {-0.1f, 1, -0.1f}, {0.1f, 3, 0.1f}));
        ASSERT_TRUE(files.AddBoxSet("post_col.ymesh", {-0.2f, 0, -0.2f}, {0.2f, 4, 0.2f}));
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            world.sectors[k] = new YorvuSector(512, (k % 3 - 1) * 512, (k / 3 - 1) * 512, ObjectsCentre);
            world.sectors[k]->gridSlot = k;
        }
        world.meshLists.device.device = MeshTestDevice();
        reports.Take();
    }
    // Goes through the serialized bytes, so reading the record is tested along with building the
    // object.
    bool Add(int32_t sector, const SectorObjectFixture& record)
    {
        const MeshBytes bytes = WriteSectorObjectRecord(record);
        return world.ServerObjectAdd(sector, bytes.data(), bytes.size());
    }
    // Height 5, scale 2 and state 9 are the same for all records; the expected volumes and states
    // below are worked out from them.
    static SectorObjectFixture Record(uint32_t id, uint32_t classId, float x, float z)
    {
        SectorObjectFixture r;
        r.id = id;
        r.classId = classId;
        r.position = YVector3(x, 5.0f, z);
        r.angles = YVector3(0.0f, 1.0f, 0.0f);
        r.scale = 2.0f;
        r.state = 9;
        return r;
    }
    // Looks the set up by name at each call, because a reloaded set gets a new index. Use it only
    // while a rock is loaded.
    MeshSet* RockSet() { return world.ObjectMeshSetAt(world.FindObjectMeshSet("rock")); }

    ObjectMeshFixture files;
    ReportCapture reports;
    YorvuWorld world;
};

} // namespace

TEST(ObjectBatch, RecordCountIsCheckedAgainstTheMessageLength)
{
    struct Case {
        uint32_t announced;
        size_t size;
        uint32_t count;
        // The head takes 20 bytes and a record 44, and the count is the smaller of the announced
        // number and the whole records that fit. With 108 bytes, 88 remain, so 3 announced gives 2
        // and marks the message short. At 63 bytes one byte is missing for the first record, and a
        // size of 10, below the head, must give 0 and not wrap around.
        bool shortMessage;
    } cases[] = {{0, 20, 0, false}, {2, 20 + 88, 2, false}, {3, 20 + 88, 2, true},
                 {65535, 20 + 44, 1, true}, {1, 63, 0, true}, {1, 10, 0, true}};
    for (const Case& c : cases) {
        bool shortMessage = false;
        EXPECT_EQ(ObjectBatchRecordCount(c.announced, c.size, shortMessage), c.count) << c.announced << " " << c.size;
        EXPECT_EQ(shortMessage, c.shortMessage) << c.announced << " " << c.size;
    }
}

TEST_F(SectorObjectsTest, ARecordBuildsTheObjectWithItsMeshesVolumesAndLists)
{
    ASSERT_TRUE(Add(ObjectsCentre + 1, Record(50, 8002, 100.0f, 200.0f)));
    int32_t slot = -1;
    YObject* post = world.FindServerObject(50, false, &slot);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(slot, 5);
    EXPECT_STREQ(post->displayName, "Fence Post");
    EXPECT_EQ(post->quantity, 1);
    EXPECT_EQ(post->kind, 3);
    EXPECT_EQ(post->states[1], 9);
    EXPECT_TRUE(post->IsCollidable());
    EXPECT_TRUE(post->IsShown());
    EXPECT_FLOAT_EQ(post->scale, 2.0f);
    const int32_t lod0 = world.FindObjectMeshSet("post");
    EXPECT_EQ(post->lodMeshSets[0], lod0);
    // There are no LOD files for the post, so all four levels hold the LOD 0 index.
    EXPECT_EQ(post->lodMeshSets[3], lod0);
    ASSERT_EQ(post->meshSets[YObject::ColSet], 0);
    // Volume 0: the upright bounds, centred on the axis at the box middle
    // (its minimum y is above 0.5); volume 2 from the ColName set.
    EXPECT_FLOAT_EQ(post->volumes[0].centre.y, 2.0f);
    EXPECT_FLOAT_EQ(post->volumes[0].maximum.y, 3.0f);
    EXPECT_FLOAT_EQ(post->volumes[2].maximum.y, 4.0f);
    // This box starts at y 0, so its centre stays at the foot instead of moving to the middle at
    // 2.
    EXPECT_FLOAT_EQ(post->volumes[2].centre.y, 0.0f);
    // World volume 1: scaled and placed.
    EXPECT_NEAR(post->volumes[1].maximum.y, 5.0f + 6.0f, 1e-4f);
    EXPECT_EQ(post->listIndex, 0);
    EXPECT_EQ(world.slotObjects[5].sectorObjectIds, std::vector<int32_t>{50});
    // Four LOD slots and the ColName set each hold one reference.
    EXPECT_EQ(world.ObjectMeshSetAt(lod0)->referenceCount, 4);
    EXPECT_EQ(world.meshLists.helperSets[0]->referenceCount, 1);
    std::vector<uint32_t> found;
    world.ObjectTree(ObjectsCentre + 1, false)->root->Query(post->volumes[1], found);
    EXPECT_NE(std::find(found.begin(), found.end(), 50u), found.end());
}

TEST_F(SectorObjectsTest, AClassWithoutLodZeroStillMakesAnObjectWithoutMesh)
{
    ASSERT_TRUE(Add(ObjectsCentre, Record(60, 8003, 10.0f, 10.0f)));
    const YObject* ghost = world.FindServerObject(60, false);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->lodMeshSets[0], -1);
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Missing LOD 0 For Mesh: ghost"}));
    // Removal has to cope with an object whose LOD indexes are all -1 and which has nothing to
    // release.
    EXPECT_TRUE(world.ServerObjectRemove(60));
}

TEST_F(SectorObjectsTest, ADuplicateIdReplacesTheFirstAndKeepsOneReference)
{
    ASSERT_TRUE(Add(ObjectsCentre, Record(70, 8001, 10.0f, 10.0f)));
    ASSERT_TRUE(Add(ObjectsCentre - 1, Record(70, 8001, 20.0f, 30.0f)));
    // Four and not eight: the first object's references must be given back when the second takes
    // over its id, even though that one lies in another sector.
    EXPECT_EQ(RockSet()->referenceCount, 4);
    int32_t slot = -1;
    const YObject* rock = world.FindServerObject(70, false, &slot);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(slot, 3);
    EXPECT_FLOAT_EQ(rock->x, 20.0f);
    EXPECT_TRUE(world.slotObjects[4].sectorObjectIds.empty());
    EXPECT_EQ(world.slotObjects[3].sectorObjectIds, std::vector<int32_t>{70});
    YObject* const* old = world.slotObjects[4].sectorObjects.Find(70);
    // The table may drop the entry or keep it with a null pointer; both count as gone.
    EXPECT_TRUE(old == nullptr || *old == nullptr);
    EXPECT_TRUE(world.ServerObjectRemove(70));
    EXPECT_FALSE(world.ServerObjectRemove(70));
}

TEST_F(SectorObjectsTest, RemovalReleasesTheMeshesAndPurgesTheIdListAndTree)
{
    ASSERT_TRUE(Add(ObjectsCentre, Record(80, 8001, 10.0f, 10.0f)));
    ASSERT_TRUE(Add(ObjectsCentre, Record(81, 8001, 12.0f, 10.0f)));
    const int32_t set = world.FindObjectMeshSet("rock");
    // Read while the set is loaded, because after the last removal only the old index can show
    // that the mesh entry was emptied.
    const int32_t mesh = RockSet()->meshIndices[0];
    EXPECT_EQ(RockSet()->referenceCount, 8);
    EXPECT_EQ(world.meshLists.meshes[mesh]->referenceCount, 8);

    EXPECT_TRUE(world.ServerObjectRemove(80));
    EXPECT_EQ(RockSet()->referenceCount, 4);
    EXPECT_EQ(world.slotObjects[4].sectorObjectIds, std::vector<int32_t>{81});
    std::vector<uint32_t> ids;
    // A box far larger than the grid, so a leftover entry of object 80 would be found wherever it
    // lay in the tree.
    YBoundingVolume everything;
    everything.SetFromPoints(YVector3(-1e6f, -1e6f, -1e6f), YVector3(1e6f, 1e6f, 1e6f));
    world.ObjectTree(ObjectsCentre, false)->root->Query(everything, ids);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 80u), 0);

    EXPECT_TRUE(world.ServerObjectRemove(81));
    EXPECT_EQ(world.ObjectMeshSetAt(set), nullptr);
    EXPECT_EQ(world.meshLists.meshes[mesh], nullptr);
    // The next rock loads the set again at a new index.
    ASSERT_TRUE(Add(ObjectsCentre, Record(82, 8001, 10.0f, 10.0f)));
    EXPECT_GT(world.FindObjectMeshSet("rock"), set);
}

TEST_F(SectorObjectsTest, RecordsForSectorsOutsideTheGridLoadNothing)
{
    EXPECT_FALSE(Add(ObjectsCentre + 5, Record(90, 8001, 10.0f, 10.0f)));
    EXPECT_EQ(world.FindServerObject(90, false), nullptr);
    // The sector has to be checked before any mesh is loaded; otherwise a set without an owner
    // would stay in the list.
    EXPECT_TRUE(world.meshLists.objectSets.empty());
    EXPECT_TRUE(reports.Take().empty());
}

TEST_F(SectorObjectsTest, ObjectsOfSectorsThatLeaveTheGridReleaseTheirMeshes)
{
    ASSERT_TRUE(Add(ObjectsCentre - 81, Record(95, 8001, 10.0f, 10.0f)));
    EXPECT_EQ(RockSet()->referenceCount, 4);
    // The grid moves one row on: slot 0's sector is gone.
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        delete world.sectors[k];
        // The rows were -1 to 1 and are now 0 to 2, so the row that held the rock's sector has no
        // slot. The old sectors are deleted first because the array holds plain pointers.
        world.sectors[k] = new YorvuSector(512, (k % 3 - 1) * 512, (k / 3) * 512, ObjectsCentre);
        world.sectors[k]->gridSlot = k;
        world.slotObjects[k].sectorObjects.Clear();
        world.slotObjects[k].sectorObjectIds.clear();
    }
    // Nothing here removes the rock by id, so its references must be released by the time this
    // next record is in. A post is added because another rock would load the set again and hide a
    // missing release.
    ASSERT_TRUE(Add(ObjectsCentre, Record(96, 8002, 10.0f, 10.0f)));
    EXPECT_EQ(world.FindObjectMeshSet("rock"), -1);
}
