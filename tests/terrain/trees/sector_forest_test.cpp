/*
 * Checks a DXArborForestSector from adding trees by model name to drawing and querying them. A
 * test adds trees, calls BuildRenderData, then culls or runs pick, collision and box queries
 * against the trunks. Vertex buffers circulate: BuildRenderData stocks the freeBuffers pool, Cull
 * takes one for a visible cell and fills it, and a later Cull returns the buffers of erased cells.
 * The forest is attached to the manager, whose models it takes, before it is listed there.
 */
#include "terrain/trees/sector_forest.h"
#include "terrain/trees/tree_models.h"
#include "terrain/trees/tree_reader_support.h"

#include "core/math/view_matrices.h"
#include "data/game_data.h"
#include "world/collision/swept_sphere.h"

#include <cmath>

namespace {

// The fir (species 2, trunk 4.2 feet = 1.28016 units) and aspen (species 1,
// trunk 0.5978 feet) of the fixture file, and one sector forest of them.
class SectorForest : public TreeRuntimeTest {
protected:
    void SetUp() override
    {
        TreeRuntimeTest::SetUp();
        GameData().BuildTreeSpecies();
        fir = AddTreeModel(manager, TreeFixtureFile(), "DouglasFir", 2);
        ASSERT_NE(fir, nullptr);
        aspen = AddTreeModel(manager, TreeFixtureFile(), "Aspen", 1);
        ASSERT_NE(aspen, nullptr);
        forest = new DXArborForestSector();
        forest->AttachToForest(&manager);
        forest->sectorIndex = 3281;
        manager.AddSector(forest);
    }
    void TearDown() override
    {
        // The forest goes before the manager, a member of the fixture, because its destruction
        // takes it off the manager's list.
        delete forest;
        TreeRuntimeTest::TearDown();
    }
    void Add(int32_t id, const char* model, float x, float z, float scale = 1.0f, float rotation = 0.0f)
    {
        // A failed assertion leaves only this helper, and the calling test runs on. The base of
        // each tree is at height 3.
        ASSERT_TRUE(forest->AddTreeInstance(id, model, YVector3(x, 3.0f, z), rotation, scale));
    }
    static TreeCameraState Camera(const YVector3& eye, const YVector3& at)
    {
        const YMatrix4 view = LookAtLH(eye, at, YVector3(0, 1, 0));
        const YMatrix4 projection = PerspectiveFovLH(1.2f, 1.0f, 0.5f, 900.0f);
        TreeCameraState camera;
        camera.Update(eye, projection.m, view.m, 0.5f, 900.0f);
        return camera;
    }

    DXArborForest manager;
    DXArbor* fir = nullptr;
    DXArbor* aspen = nullptr;
    DXArborForestSector* forest = nullptr;
};

} // namespace

TEST_F(SectorForest, AttachingTakesTheManagersModelsWithCellsOf256)
{
    EXPECT_EQ(forest->models, (std::vector<Arbor::CCore*>{fir, aspen}));
    EXPECT_FLOAT_EQ(forest->cellSize, 256.0f);
    EXPECT_FLOAT_EQ(forest->wind.parameters.responseTime, 4.0f) << "the first model's wind parameters";
    EXPECT_EQ(forest->wind.leader, nullptr);
    EXPECT_EQ(aspen->wind.leader, &forest->wind);
    EXPECT_EQ(manager.sectors, std::vector<DXArborForestSector*>{forest});

    EXPECT_FALSE(forest->AddTreeInstance(1, "Birch", YVector3(1, 0, 1), 0.0f, 1.0f)) << "no such model";
    EXPECT_TRUE(forest->cells.empty());
    // The name is matched without regard to case. With cells of 256, x = 300 falls into column 1,
    // so the key, row first, is {0, 1}. The species comes from the model, the id from the caller.
    Add(7, "douglasFIR", 300, 10, 2.0f, -1.5707963f);
    const Arbor::CInstance& tree = forest->cells.at({0, 1}).instances.at(fir)[0];
    EXPECT_EQ(tree.id, 7);
    EXPECT_EQ(tree.species, 2);
    EXPECT_FLOAT_EQ(tree.scale, 2.0f);
    EXPECT_NEAR(tree.rotation, 4.712389f, 1e-5f);

    // A null manager is accepted and leaves the forest without models.
    DXArborForestSector detached;
    detached.AttachToForest(nullptr);
    EXPECT_EQ(detached.manager, nullptr);
    EXPECT_TRUE(detached.models.empty());
}

TEST_F(SectorForest, ABatchSizesBuffersForAtLeastTenAndCellsGrowTheirsWhenTheyFill)
{
    for (int32_t i = 0; i < 7; ++i)
        Add(i, "Aspen", 10.0f + i, 20.0f);
    forest->BuildRenderData();
    // Seven trees are fewer than the minimum of ten, so ten is used. The two 60s below are
    // unrelated: the pool holds sixty buffers, and each has room for ten trees of six vertices.
    EXPECT_EQ(forest->billboardCapacity, 10);
    ASSERT_EQ(forest->freeBuffers.size(), 60u) << "made in advance";
    EXPECT_EQ(forest->freeBuffers[0]->vertexCapacity, 60);

    const TreeCameraState camera = Camera(YVector3(15, 5, -40), YVector3(15, 5, 100));
    Arbor::TreeCullResult result;
    forest->Cull(camera, result);
    ASSERT_EQ(result.visibleCells.size(), 1u);
    Arbor::CTreeCell* cell = result.visibleCells[0];
    ASSERT_NE(cell->renderData, nullptr);
    EXPECT_EQ(forest->freeBuffers.size(), 59u) << "the cell took the pool's last";
    EXPECT_EQ(cell->renderData->count, 42) << "six vertices for each of the seven trees";

    // Eleven more: the next batch keeps the pool; the cell's buffer grows
    // at its next fill.
    for (int32_t i = 7; i < 18; ++i)
        Add(i, "Aspen", 10.0f + i * 0.5f, 22.0f);
    forest->BuildRenderData();
    // The capacity follows the fullest cell, now 7 + 11 = 18 trees, but buffers already in the
    // pool keep their size of 60 vertices.
    EXPECT_EQ(forest->billboardCapacity, 18);
    EXPECT_EQ(forest->freeBuffers.size(), 59u);
    Arbor::TreeCullResult next;
    forest->Cull(camera, next);
    ASSERT_EQ(next.cellsNeedingRenderData.size(), 1u) << "its instances changed";
    // 18 trees of six vertices need 108, more than the 60 the buffer had, so this fill had to
    // enlarge it. The exact new size is left open.
    EXPECT_EQ(cell->renderData->count, 108);
    EXPECT_GE(cell->renderData->vertexCapacity, 108);
}

TEST_F(SectorForest, BillboardVerticesCarryTheCornerWidthHeightScaleAndRotation)
{
    // The fixture's billboard: width 4, bottom 0.5, top 8.
    Add(1, "Aspen", 10, 20, 1.5f, 0.25f);
    Add(2, "DouglasFir", 12, 20, 1.0f, 0.0f);
    forest->BuildRenderData();
    Arbor::TreeCullResult result;
    forest->Cull(Camera(YVector3(10, 5, -40), YVector3(10, 5, 100)), result);
    ASSERT_EQ(result.visibleCells.size(), 1u);
    const Arbor::CTreeCell& cell = *result.visibleCells[0];
    const DXArborBillboardBuffer& buffer = *cell.renderData;
    ASSERT_EQ(buffer.count, 12);
    // The models in map order; the run of the aspen.
    const Arbor::CTreeCell::SRenderInfo run = cell.billboardRuns.at(aspen);
    EXPECT_EQ(run.quadCount, 1);
    const TreeBillboardVertex* v = buffer.copy.data() + run.firstQuad * 6;
    // Two triangles make the quad: 0, 1, 2 and 0, 2, 3. Corners 0 and 3 lie on the +2 side, 1 and
    // 2 on the -2 side; 0 and 1 are at the bottom, 2 and 3 at the top. The offsets are unscaled,
    // as each vertex carries the scale of 1.5 beside them, and its position is the tree's base.
    const float corners[6] = {0, 1, 2, 0, 2, 3};
    const float halves[6] = {2, -2, -2, 2, -2, 2};
    const float heights[6] = {0.5f, 0.5f, 8, 0.5f, 8, 8};
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(v[k].x, 10.0f);
        EXPECT_FLOAT_EQ(v[k].y, 3.0f);
        EXPECT_FLOAT_EQ(v[k].z, 20.0f);
        EXPECT_FLOAT_EQ(v[k].corner, corners[k]) << k;
        EXPECT_FLOAT_EQ(v[k].halfWidth, halves[k]) << k;
        EXPECT_FLOAT_EQ(v[k].height, heights[k]) << k;
        EXPECT_FLOAT_EQ(v[k].scale, 1.5f);
        EXPECT_FLOAT_EQ(v[k].rotation, 0.25f);
    }
    EXPECT_EQ(cell.billboardRuns.at(fir).quadCount, 1);
    EXPECT_NE(cell.billboardRuns.at(fir).firstQuad, run.firstQuad);
}

TEST_F(SectorForest, PickCollideAndVolumeQueriesMeetTrunksOfTheSpeciesRadius)
{
    // Fir trunk radius 1.28016 x scale; aspen 0.18221 x scale.
    Add(1, "DouglasFir", 100, 100);
    Add(2, "Aspen", 100, 110, 2.0f);
    Add(3, "DouglasFir", 130, 100);
    forest->BuildRenderData();

    YVector3 point, mid;
    DXArbor* model = nullptr;
    const Arbor::CInstance* instance = nullptr;
    // Along z through both trees at x = 100: the fir first.
    ASSERT_TRUE(forest->PickTree(YSegment(YVector3(100, 5, 90), YVector3(100, 5, 120)), point, mid, model, instance));
    EXPECT_EQ(instance->id, 1);
    EXPECT_EQ(model, fir);
    // The ray meets the near side of the trunk at 100 - 1.28016 = 98.71984.
    EXPECT_NEAR(point.z, 100.0f - 1.28016f, 1e-3f);
    EXPECT_FLOAT_EQ(point.y, 5.0f);
    // mid lies halfway between the hit point and the trunk's axis, at the height of the hit: about
    // z = 99.36.
    EXPECT_NEAR(mid.z, (100.0f + point.z) * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(mid.y, point.y);
    // From inside the fir's trunk toward the aspen: the fir at distance 0.
    ASSERT_TRUE(forest->PickTree(YSegment(YVector3(100, 5, 99.5f), YVector3(100, 5, 120)), point, mid, model,
                                 instance));
    EXPECT_EQ(instance->id, 1);
    // The start is 0.5 from the axis, within the radius of 1.28, so the hit point is the start
    // itself.
    EXPECT_FLOAT_EQ(point.z, 99.5f);
    // A tree with its flag set is left out.
    const_cast<Arbor::CInstance*>(instance)->flag = 1;
    ASSERT_TRUE(forest->PickTree(YSegment(YVector3(100, 5, 99.5f), YVector3(100, 5, 120)), point, mid, model,
                                 instance));
    // instance points at the tree stored in the forest, so the flag set through it already counts
    // in this pick.
    EXPECT_EQ(instance->id, 2);
    EXPECT_FALSE(forest->PickTree(YSegment(YVector3(50, 5, 50), YVector3(60, 5, 50)), point, mid, model, instance));

    // The camera's line of sight stops at the first trunk; one that starts
    // inside a trunk and leaves it is not stopped by it.
    ASSERT_TRUE(forest->ClipCameraRay(YSegment(YVector3(120, 8, 100), YVector3(140, 8, 100)), point));
    EXPECT_NEAR(point.x, 130.0f - 1.28016f, 1e-3f);
    // Starts 0.5 from the axis of the second fir. PickTree reports a trunk it starts in, but the
    // camera ray ignores it, or the view would be pinned at its own start.
    EXPECT_FALSE(forest->ClipCameraRay(YSegment(YVector3(130.5f, 8, 100), YVector3(140, 8, 100)), point));

    // A thin body walking into the fir from the west touches its trunk.
    YUprightBody body;
    body.radiusX = body.radiusZ = 0.3f;
    body.halfHeight = 0.9f;
    YVector3 contact, normal, centre;
    ASSERT_TRUE(forest->CollideSegment(YSegment(YVector3(95, 4, 100), YVector3(101, 4, 100)), body, contact, normal,
                                       centre, instance));
    // The first fir still has its flag set. PickTree skips such a tree, but CollideSegment here
    // and GetInstancesInVolume below still count it.
    EXPECT_EQ(instance->id, 1);
    EXPECT_LT(normal.x, 0.0f) << "the west side's outward normal";
    // The trunk's west side is at x = 98.72; the wide tolerance allows for the sweep's approximate
    // contact.
    EXPECT_NEAR(contact.x, 100.0f - 1.28016f, 0.1f);
    EXPECT_FALSE(forest->CollideSegment(YSegment(YVector3(95, 4, 90), YVector3(101, 4, 90)), body, contact, normal,
                                        centre, instance));

    // Volumes: trunk circles that overlap the box.
    struct Case {
        YVector3 minimum, maximum;
        size_t count;
    };
    // A trunk counts when the nearest point of the box is within its radius in x and z. From the
    // fir at x = 100, a box starting at 101.2 is 1.2 away and overlaps, while one starting at
    // 101.3 misses 1.28016.
    const Case cases[] = {{{101.2f, -5, 99}, {102, 5, 101}, 1u},      // 1.2 from the fir's centre
                          {{101.3f, -5, 99}, {102, 5, 101}, 0u},      // beyond its 1.28
                          {{99, 1000, 99}, {101, 2000, 111}, 2u},     // any height
                          {{0, 0, 0}, {256, 0, 256}, 3u}};
    for (const Case& c : cases) {
        YBoundingVolume volume;
        volume.SetFromPoints(c.minimum, c.maximum);
        std::vector<Arbor::CInstance> found;
        forest->GetInstancesInVolume(volume, found);
        EXPECT_EQ(found.size(), c.count) << c.minimum.x << ", " << c.minimum.y;
    }
}

TEST_F(SectorForest, DeletingNearAPointRemovesEveryModelsTreesWithinHalfAUnit)
{
    // The half unit is measured along each axis and includes the edge. The aspen at (40.5, 39.5)
    // is 0.71 away in a straight line and still goes, while the one at 40.6 is 0.6 off in x and
    // stays.
    Add(1, "DouglasFir", 40, 40);
    Add(2, "Aspen", 40.5f, 39.5f);
    Add(3, "Aspen", 40.6f, 40);
    Add(4, "DouglasFir", 300, 40);
    forest->BuildRenderData();
    forest->DeleteInstancesNear(40, 40);
    std::vector<Arbor::CInstance> left;
    YBoundingVolume all;
    all.SetFromPoints(YVector3(0, -10, 0), YVector3(512, 10, 512));
    forest->GetInstancesInVolume(all, left);
    ASSERT_EQ(left.size(), 2u);
    for (const Arbor::CInstance& tree : left)
        EXPECT_TRUE(tree.id == 3 || tree.id == 4) << tree.id;
    EXPECT_TRUE(Errors().empty());

    // The cell of the deleted fir's is kept for the aspen; erasing the last
    // cell's trees hands every buffer back at the next pass.
    Arbor::TreeCullResult first;
    // At z = 40 this view reaches only about 55 units to each side, so the fir at x = 300 is out
    // of sight and its cell takes no buffer. That leaves one buffer to come back below.
    const TreeCameraState camera = Camera(YVector3(40, 5, -40), YVector3(40, 5, 100));
    forest->Cull(camera, first);
    const size_t pooled = forest->freeBuffers.size();
    // Takes the last tree of the cell at row 0, column 0, which erases the cell. The fir at x =
    // 300 lives in column 1 and is untouched.
    forest->DeleteInstancesNear(40.6f, 40);
    Arbor::TreeCullResult second;
    forest->Cull(camera, second);
    EXPECT_EQ(forest->freeBuffers.size(), pooled + 1) << "the erased cell's buffer is back in the pool";
}
