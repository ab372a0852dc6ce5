/*
 * Checks how Arbor::CForest files tree instances into square cells, one sorted list per model, and
 * how a camera pass turns those cells into visible instances with levels of detail. Instances are
 * added first, then the cell extents are computed, then UpdateVisibleCells fills a result; the
 * culling tests follow that order. The forest also carries billboard buffers for its cells and
 * gives them up through the result. Buffers here are made-up addresses, so they may be compared or
 * passed on but not dereferenced, and the tests set them back to null before the forest is
 * destroyed.
 */
#include "terrain/trees/forest.h"
#include "terrain/trees/tree_reader_support.h"

#include "core/math/view_matrices.h"
#include "support/tree_fixture.h"

#include <cmath>

namespace {

using Arbor::CInstance;

// Leaves the bounding sphere unset, because AddInstances fills it from the model's extents. The
// angle goes through SetRotation, which wraps it and stores its sine terms.
CInstance At(float x, float y, float z, float scale = 1.0f, float rotation = 0.0f)
{
    CInstance instance;
    instance.position = YVector3(x, y, z);
    instance.scale = scale;
    instance.SetRotation(rotation);
    return instance;
}

// A forest that does not own its models (a test deletes them itself).
class TestForest : public Arbor::CForest {
public:
    // Runs before the base destructor, which then finds no models left to delete. The models used
    // here are fixture members or locals, not heap objects.
    ~TestForest() override { models.clear(); }
};

// The fixture model (extents (-2, 0, -3) to (2, 8, 3), one level of each
// kind) with the range 100, 200, 300, 400.
class ForestTest : public TreeRuntimeTest {
protected:
    void SetUp() override
    {
        TreeRuntimeTest::SetUp();
        ASSERT_TRUE(Load(model, TreeFixtureFile()));
        ASSERT_TRUE(model.SetLodRange({100, 200, 300, 400, 0, 0}));
        ASSERT_TRUE(forest.RegisterTree(&model));
    }

    // A camera at eye looking toward at: 90 degrees, aspect 1, near 1, far
    // 1000.
    static TreeCameraState Camera(const YVector3& eye, const YVector3& at, float farPlane = 1000.0f)
    {
        const YMatrix4 view = LookAtLH(eye, at, YVector3(0, 1, 0));
        const YMatrix4 projection = PerspectiveFovLH(1.5707963f, 1.0f, 1.0f, farPlane);
        TreeCameraState camera;
        // The eye and plane distances are passed beside the matrices, so both are made from the
        // same values here.
        camera.Update(eye, projection.m, view.m, 1.0f, farPlane);
        return camera;
    }

    // Declared before forest and so destroyed after it: the forest does not outlive the model it
    // points to.
    Arbor::CCore model;
    TestForest forest;
};

} // namespace

TEST_F(ForestTest, CellOfAPointAndTheExactNegativeMultiple)
{
    struct Case {
        float x, z;
        int32_t column, row;
    };
    // The default cell is 1200 units wide. A negative coordinate is divided, cut toward zero and
    // lowered by one, so -1 gives 0 - 1 = -1 and the exact multiple -1200 gives -1 - 1 = -2, where
    // a plain floor would give -1. Positive ones are just cut: 1199 gives 0 and 2500 gives 2. The
    // height of 99 plays no part.
    const Case cases[] = {{-1200, 0, -2, 0}, {-1, 0, -1, 0},     {0, 0, 0, 0},        {1199, 0, 0, 0},
                          {1200, 0, 1, 0},   {0, -1200, 0, -2},  {0, 2500, 0, 2},     {-2400, -1, -3, -1}};
    for (const Case& c : cases) {
        const Arbor::SCellKey key = forest.CellOf(YVector3(c.x, 99.0f, c.z));
        EXPECT_EQ(key.column, c.column) << c.x << ", " << c.z;
        EXPECT_EQ(key.row, c.row) << c.x << ", " << c.z;
    }
}

TEST_F(ForestTest, AddingKeepsDuplicatesSortedAndDeletingRemovesOneAtATime)
{
    const CInstance a = At(10, 0, 10), b = At(5, 0, 20, 2.0f), c = At(-5, 0, 5);
    ASSERT_TRUE(forest.AddInstances(&model, &a, 1));
    ASSERT_TRUE(forest.AddInstances(&model, &a, 1));
    const CInstance more[2] = {b, c};
    ASSERT_TRUE(forest.AddInstances(&model, more, 2));
    ASSERT_EQ(forest.cells.size(), 2u) << "x = -5 lies in column -1";
    // Keys are written row first, then column, so the instance at x = -5 sits under {0, -1}, not
    // here.
    const std::vector<CInstance>& list = forest.cells.at({0, 0}).instances.at(&model);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[0].position.x, 5.0f) << "sorted by x first";
    EXPECT_TRUE(list[1].SamePlacement(a));
    EXPECT_TRUE(list[2].SamePlacement(a));
    EXPECT_EQ(forest.ComputeStatistics(), 3);

    // The sphere: the scaled extents turned about up, around the base.
    const CInstance& big = list[0];
    EXPECT_FLOAT_EQ(big.sphereCentre.x, 5.0f);
    EXPECT_FLOAT_EQ(big.sphereCentre.y, 8.0f);
    // The model measures 4 by 8 by 6, so scale 2 makes it 8 by 16 by 12. Half its diagonal is
    // about 10.77, and its centre stands 8 above the base.
    EXPECT_FLOAT_EQ(big.sphereRadius, 0.5f * std::sqrt(8.0f * 8.0f + 16.0f * 16.0f + 12.0f * 12.0f));
    EXPECT_FLOAT_EQ(forest.largestInstanceRadius, big.sphereRadius);

    // Deleting takes out one matching instance for each one passed, so the second copy of a stays.
    EXPECT_TRUE(forest.DeleteInstances(&model, &a, 1));
    EXPECT_EQ(forest.cells.at({0, 0}).instances.at(&model).size(), 2u) << "one copy left";
    EXPECT_TRUE(forest.DeleteInstances(&model, &c, 1));
    EXPECT_EQ(forest.cells.count({0, -1}), 0u) << "its last instance gone, the cell is erased";
    EXPECT_FALSE(forest.DeleteInstances(&model, &c, 1));
    // Reading the messages also empties them: the next check sees only those logged after this
    // one.
    EXPECT_EQ(Errors(), std::vector<std::string>{"CForest::DeleteInstances, failed to find cell for instance [1 of 1] "
                                                 "in CForest::DeleteInstances()"});
    // Half a unit off in z, so the cell {0, 0} is found but no instance in it matches. The cell
    // reports first and the forest adds its own message.
    const CInstance other = At(10, 0, 10.5f);
    EXPECT_FALSE(forest.DeleteInstances(&model, &other, 1));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "CCellInstances::DeleteInstance, failed to find requested instance\n",
                            "CForest::DeleteInstances, failed to find instance [1 of 1] in cell [row: 0, col: 0] in "
                            "CForest::DeleteInstances()"}));
    // A null model or a negative count is refused, while a count of zero succeeds and does
    // nothing.
    EXPECT_FALSE(forest.DeleteInstances(nullptr, &a, 1));
    EXPECT_TRUE(forest.DeleteInstances(&model, &a, 0));
    EXPECT_TRUE(forest.AddInstances(&model, &a, 0));
    EXPECT_FALSE(forest.AddInstances(&model, &a, -1));
}

TEST_F(ForestTest, RotationsAreWrappedAndEqualityNeedsTheSamePlacement)
{
    struct Case {
        float angle, stored;
    };
    // Only negative angles are brought up by whole turns: -pi/2 becomes 3 pi/2, and -7 needs two
    // turns to reach about 5.57. An angle above a full turn, such as 7, is stored as it is.
    const Case cases[] = {{-1.5707963f, 4.712389f}, {7.0f, 7.0f}, {0.0f, 0.0f}, {-7.0f, -7.0f + 4.0f * 3.1415927f}};
    for (const Case& c : cases) {
        const CInstance i = At(0, 0, 0, 1.0f, c.angle);
        EXPECT_NEAR(i.rotation, c.stored, 1e-5f) << c.angle;
        EXPECT_FLOAT_EQ(i.rotationTrig[0], std::sin(i.rotation));
        EXPECT_FLOAT_EQ(i.rotationTrig[2], -std::sin(i.rotation));
    }
    // Scale belongs to the placement: two trees on the same spot with different scales are not
    // equal, and the smaller scale sorts first.
    EXPECT_FALSE(At(1, 2, 3, 1.0f).SamePlacement(At(1, 2, 3, 1.5f)));
    EXPECT_TRUE(At(1, 2, 3, 1.0f) < At(1, 2, 3, 1.5f));
}

TEST_F(ForestTest, RegistrationErrorsAndChangingAModel)
{
    // Five refused calls log one message each, in call order, which is why the indices below can
    // be fixed.
    EXPECT_FALSE(forest.RegisterTree(nullptr));
    EXPECT_FALSE(forest.UnregisterTree(nullptr));
    Arbor::CCore other;
    EXPECT_FALSE(forest.UnregisterTree(&other));
    EXPECT_FALSE(forest.ChangeTree(&model, &model));
    EXPECT_FALSE(forest.ChangeTree(&other, &model));
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "CForest::RegisterTree, NULL CTree pointer passed in");
    // Compares just the start of the message: rfind from position 0 returns 0 exactly when the
    // text begins with this string.
    EXPECT_EQ(errors[2].rfind("CForest::UnregisterTree, cannot find CTree pointer ", 0), 0u);
    EXPECT_EQ(errors[4], "CForest::ChangeTree, old tree pointer was not registered with CForest::RegisterTree");

    EXPECT_EQ(model.wind.leader, &forest.wind) << "the forest's wind leads its models'";
    // With cells of 1200 units, x = 2000 falls into column 1, so the change of model has two cells
    // to go through.
    const CInstance trees[2] = {At(1, 0, 1), At(2000, 0, 1)};
    ASSERT_TRUE(forest.AddInstances(&model, trees, 2));
    // This model was loaded from no file, so it gets a box from -1 to 1 by hand before instances
    // are moved to it.
    other.extents[3] = other.extents[4] = other.extents[5] = 1.0f;
    other.extents[0] = other.extents[1] = other.extents[2] = -1.0f;
    ASSERT_TRUE(forest.ChangeTree(&model, &other));
    ASSERT_EQ(forest.models.size(), 1u);
    EXPECT_EQ(forest.models[0], &other);
    EXPECT_EQ(forest.cells.size(), 2u);
    for (const auto& cell : forest.cells) {
        EXPECT_EQ(cell.second.instances.count(&model), 0u);
        EXPECT_EQ(cell.second.instances.at(&other).size(), 1u);
    }
    // other is a local and dies before the fixture's forest, so it has to be unregistered before
    // the test ends.
    EXPECT_TRUE(forest.UnregisterTree(&other));
    EXPECT_TRUE(forest.cells.empty()) << "its instances left with it";
}

TEST_F(ForestTest, TheCameraGivesItsDirectionAnglesAndFrustumCorners)
{
    const TreeCameraState ahead = Camera(YVector3(0, 10, 0), YVector3(0, 10, 100));
    // The stored direction points from the target back to the eye, so looking along +z gives z =
    // -1.
    EXPECT_FLOAT_EQ(ahead.direction.z, -1.0f);
    EXPECT_NEAR(ahead.azimuth, 1.5707963f, 1e-6f);
    EXPECT_NEAR(ahead.pitch, 0.0f, 1e-6f);
    // At 90 degrees and aspect 1 the frustum reaches as far to each side as it is deep: 1000 units
    // at the far plane, hence x = 1000 and a lowest y of 10 - 1000.
    EXPECT_NEAR(ahead.cornerMaximum.z, 1000.0f, 0.5f) << "the far corners";
    EXPECT_NEAR(ahead.cornerMaximum.x, 1000.0f, 0.5f);
    EXPECT_NEAR(ahead.cornerMinimum.y, 10.0f - 1000.0f, 0.5f);
    // With depth running from 0 to 1, adding column 3 to column 4 puts the plane at q / (q + 1),
    // where q = 1000 / 999. That is about 0.5, not the near distance of 1.
    EXPECT_NEAR(ahead.cornerMinimum.z, 0.5f, 0.01f) << "column 4 + column 3: half the near distance";
    // TestSphere answers 0 for wholly inside, 1 for crossing a plane and 2 for outside. The last
    // sphere is outside because the frustum is only 500 wide to each side at z = 500.
    EXPECT_EQ(ahead.TestSphere(YVector3(0, 10, 500), 1.0f), 0);
    EXPECT_EQ(ahead.TestSphere(YVector3(0, 10, -500), 1.0f), 2);
    EXPECT_EQ(ahead.TestSphere(YVector3(0, 10, 1000), 5.0f), 1);
    EXPECT_EQ(ahead.TestSphere(YVector3(600, 10, 500), 1.0f), 2);

    const TreeCameraState down = Camera(YVector3(0, 10, 0), YVector3(10, 0, 0));
    // Looking straight along x puts the azimuth on the seam between -pi and pi, so only its size
    // is compared.
    EXPECT_NEAR(std::fabs(down.azimuth), 3.1415927f, 1e-5f);
    EXPECT_NEAR(down.pitch, -0.7853982f, 1e-5f);

    // Update reports whether anything changed, so feeding back the stored values gives false.
    TreeCameraState again = ahead;
    EXPECT_FALSE(again.Update(ahead.position, ahead.projection, ahead.view, 1.0f, 1000.0f)) << "unchanged";
    EXPECT_TRUE(again.Update(YVector3(0, 11, 0), ahead.projection, ahead.view, 1.0f, 1000.0f));
}

TEST_F(ForestTest, CullingPicksVisibleCellsAndEachInstancesLevel)
{
    // Set before adding, since instances are filed by the size in force at that moment. With 256,
    // z = 50 and 150 share row 0, 350 goes to row 1, -300 to row -2, and x = 900 to column 3.
    forest.cellSize = 256.0f;
    // In view at 50, 150 and 350 units, one behind the eye, one far to
    // the side beyond the frustum.
    const CInstance trees[5] = {At(0, 0, 50), At(0, 0, 150), At(0, 0, 350), At(0, 0, -300), At(900, 0, 100)};
    ASSERT_TRUE(forest.AddInstances(&model, trees, 5));
    forest.ComputeCellExtents();
    const TreeCameraState camera = Camera(YVector3(0, 0, 0), YVector3(0, 0, 100));
    Arbor::TreeCullResult result;
    forest.UpdateVisibleCells(camera, result, false);
    EXPECT_EQ(result.models, &forest.models);
    ASSERT_EQ(result.visibleCells.size(), 2u) << "cells (row 0 and 1, column 0)";
    EXPECT_LT(result.visibleCells[0], result.visibleCells[1]) << "sorted by address";
    EXPECT_EQ(result.cellsNeedingRenderData.size(), 2u) << "no buffers yet";
    const std::vector<Arbor::SInstanceLod>& lods = result.lods.at(&model);
    ASSERT_EQ(lods.size(), 3u);
    for (const Arbor::SInstanceLod& lod : lods) {
        // The eye is at the origin and these trees stand on the z axis, so z is the distance.
        const float d = lod.instance->position.z;
        EXPECT_FLOAT_EQ(lod.distanceSquared, d * d);
        EXPECT_FLOAT_EQ(lod.lodValue, model.ComputeLodValue(d * d));
        uint8_t levels[4];
        model.ComputeDiscreteLods(lod.lodValue, levels);
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(lod.levels[k], levels[k]);
            EXPECT_FLOAT_EQ(lod.fades[k], Arbor::ComputeLodFade(1, lod.lodValue));
        }
    }
    // The value blends over squared distances. It is 1 up to 100, then falls to 0 at 200: 150
    // gives 1 - 12500 / 30000, about 0.58. From 300 it falls again to -1 at 400: 350 gives -32500
    // / 70000, about -0.46.
    EXPECT_FLOAT_EQ(lods[0].lodValue, 1.0f);
    EXPECT_FLOAT_EQ(lods[1].lodValue, 1.0f - (22500.0f - 10000.0f) / 30000.0f);
    EXPECT_FLOAT_EQ(lods[2].lodValue, -(122500.0f - 90000.0f) / 70000.0f);
    EXPECT_EQ(lods[2].levels[0], 0) << "one level: the coarsest is level 0";

    // Dirty flags were cleared: a second pass asks only for cells without
    // buffers.
    Arbor::TreeCullResult second;
    // A made-up address that only has to differ from null. It is taken back at the end, before the
    // forest is destroyed.
    result.visibleCells[0]->renderData = reinterpret_cast<DXArborBillboardBuffer*>(0x10);
    forest.UpdateVisibleCells(camera, second, false);
    EXPECT_EQ(second.cellsNeedingRenderData.size(), 1u);

    // A reference point far away: the levels follow it, not the eye.
    TreeCameraState shadow = camera;
    // Even the tree at z = 350 is 4650 units from here, far past the range of 400.
    shadow.reference = YVector3(0, 0, 5000);
    shadow.useReference = true;
    Arbor::TreeCullResult third;
    forest.UpdateVisibleCells(shadow, third, false);
    EXPECT_TRUE(third.lods.at(&model).empty()) << "every cell lies beyond the billboard end from the reference";
    result.visibleCells[0]->renderData = nullptr;
}

TEST_F(ForestTest, ACellBeyondTheBillboardEndGivesNothingAndAWholeCellInsideGivesEveryInstance)
{
    // Wide enough for z = 100 and z = 900 to share row 0.
    forest.cellSize = 2000.0f;
    // One cell holding a near tree and one beyond the billboard end (400).
    const CInstance trees[2] = {At(0, 0, 100), At(0, 0, 900)};
    ASSERT_TRUE(forest.AddInstances(&model, trees, 2));
    forest.ComputeCellExtents();
    // Seen from far behind, levels of detail taken at the origin.
    TreeCameraState camera = Camera(YVector3(0, 4, -1000), YVector3(0, 4, 100), 5000.0f);
    camera.reference = YVector3(0, 4, 0);
    camera.useReference = true;
    Arbor::TreeCullResult result;
    forest.UpdateVisibleCells(camera, result, false);
    const std::vector<Arbor::SInstanceLod>& lods = result.lods.at(&model);
    ASSERT_EQ(lods.size(), 2u) << "the cell lies wholly inside: no instance is tested";
    // At 900 the value stops at its lower limit of -1. The model has one level of each kind, so
    // 255 is no index into them.
    EXPECT_FLOAT_EQ(lods[1].lodValue, -1.0f);
    for (uint8_t level : lods[1].levels)
        EXPECT_EQ(level, 255);

    // The same trees seen through a cell that only touches the frustum: the
    // far one is left out.
    TestForest small;
    ASSERT_TRUE(small.RegisterTree(&model));
    small.cellSize = 2000.0f;
    ASSERT_TRUE(small.AddInstances(&model, trees, 2));
    // At z = 100 the view is 1100 deep and reaches 1100 to each side, so this tree lies outside
    // and pulls the cell across the frustum's edge. Instances are then tested singly, and both
    // this tree and the one at 900 are more than 400 from the reference.
    const CInstance side = At(1900, 0, 100);
    ASSERT_TRUE(small.AddInstances(&model, &side, 1));
    small.ComputeCellExtents();
    Arbor::TreeCullResult partial;
    small.UpdateVisibleCells(camera, partial, false);
    ASSERT_EQ(partial.lods.at(&model).size(), 1u);
    EXPECT_FLOAT_EQ(partial.lods.at(&model)[0].instance->position.z, 100.0f);

    // A cell whose nearest point lies beyond the model's billboard end.
    TestForest far;
    ASSERT_TRUE(far.RegisterTree(&model));
    far.cellSize = 256.0f;
    // Row 2 of the grid starts at z = 512, already more than 400 from the reference at z = 0. The
    // frustum alone decides that the cell is visible; the range is checked for each model
    // afterwards.
    const CInstance distant = At(0, 0, 700);
    ASSERT_TRUE(far.AddInstances(&model, &distant, 1));
    far.ComputeCellExtents();
    Arbor::TreeCullResult none;
    far.UpdateVisibleCells(camera, none, false);
    EXPECT_EQ(none.visibleCells.size(), 1u) << "visible";
    EXPECT_TRUE(none.lods.at(&model).empty()) << "but too far for the model";
}

TEST_F(ForestTest, AnErasedCellMakesEveryCellGiveUpItsBufferOnce)
{
    // One tree in each of columns 0, 1 and 2, so deleting the last one erases a whole cell.
    const CInstance trees[3] = {At(10, 0, 10), At(1300, 0, 10), At(2600, 0, 10)};
    ASSERT_TRUE(forest.AddInstances(&model, trees, 3));
    // Stand-ins: the forest only hands the buffers on.
    auto buffer = [](uintptr_t k) { return reinterpret_cast<DXArborBillboardBuffer*>(0x100 + 16 * k); };
    uintptr_t k = 0;
    for (auto& cell : forest.cells)
        cell.second.renderData = buffer(k++);
    ASSERT_TRUE(forest.DeleteInstances(&model, &trees[2], 1));
    // The erased cell can no longer hold its buffer, so the forest keeps it until the next pass
    // moves it into the result.
    ASSERT_EQ(forest.releasedRenderData.size(), 1u);
    const TreeCameraState camera = Camera(YVector3(0, 0, -50), YVector3(0, 0, 100));
    Arbor::TreeCullResult result;
    forest.UpdateVisibleCells(camera, result, false);
    EXPECT_EQ(result.releasedRenderData.size(), 3u) << "both cells' buffers and the erased one's";
    for (const auto& cell : forest.cells)
        EXPECT_EQ(cell.second.renderData, nullptr);
    EXPECT_TRUE(forest.releasedRenderData.empty());
    // A buffer given to a cell after that pass has to stay there in the next one.
    forest.cells.begin()->second.renderData = buffer(0);
    Arbor::TreeCullResult next;
    forest.UpdateVisibleCells(camera, next, false);
    EXPECT_TRUE(next.releasedRenderData.empty()) << "only once";
    forest.cells.begin()->second.renderData = nullptr;
}
