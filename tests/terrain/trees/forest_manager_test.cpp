/*
 * Checks how a DXArborForest hands its settings on to its tree models and its listed sector
 * forests: level of detail distances, wind, and culling in a sector's own frame. Tests that need
 * sectors create them through Sector() on top of the fixture's two models. They delete those
 * sectors while the manager is still alive, because a sector's destruction reaches back into the
 * manager's list and into the models' wind leader.
 */
#include "terrain/trees/forest_manager.h"
#include "terrain/trees/sector_forest.h"
#include "terrain/trees/tree_models.h"
#include "terrain/trees/tree_reader_support.h"

#include "core/math/view_matrices.h"
#include "world/world_constants.h"

namespace {

class ForestManager : public TreeRuntimeTest {
protected:
    void SetUp() override
    {
        TreeRuntimeTest::SetUp();
        fir = AddTreeModel(manager, TreeFixtureFile(), "DouglasFir", 2);
        ASSERT_NE(fir, nullptr);
        aspen = AddTreeModel(manager, TreeFixtureFile(), "Aspen", 1);
        ASSERT_NE(aspen, nullptr);
    }
    // A sector forest of the manager, listed.
    DXArborForestSector* Sector(int32_t index)
    {
        // The caller has to delete the returned sector, which also takes it out of
        // manager.sectors.
        auto* sector = new DXArborForestSector();
        sector->AttachToForest(&manager);
        sector->sectorIndex = index;
        manager.AddSector(sector);
        return sector;
    }

    DXArborForest manager;
    DXArbor* fir = nullptr;
    DXArbor* aspen = nullptr;
};

} // namespace

TEST_F(ForestManager, TheTreeDistanceSetsEveryModelsRange)
{
    manager.SetLodDistance(1000.0f);
    for (const DXArbor* model : {fir, aspen}) {
        // At a distance of 1000 the six ranges are the fractions 0.2, 0.8, 0.9, 1, 0.6 and 0.1 of
        // it, the same for both models.
        const float expected[6] = {200, 800, 900, 1000, 600, 100};
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(model->lodDistances[i], expected[i]) << i;
    }
    // The lookup ignores case, and an unknown name gives null.
    EXPECT_EQ(manager.FindModel("douglasfir"), fir);
    EXPECT_EQ(manager.FindModel("Birch"), nullptr);
    EXPECT_EQ(fir->owner, &manager);
}

TEST_F(ForestManager, WindStrengthIsClampedForEveryForestAndModel)
{
    DXArborForestSector* a = Sector(3281);
    DXArborForestSector* b = Sector(3282);
    EXPECT_EQ(fir->wind.leader, &b->wind) << "the newest listed forest leads the models";
    struct Case {
        float asked, clamped;
    };
    for (const Case& c : {Case{2.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.4f, 0.4f}}) {
        // Some wind first, so that every strength asked for is a change.
        manager.UpdateWind(0.5f);
        EXPECT_TRUE(manager.SetWindStrength(c.asked));
        // The manager keeps the strength as asked, even 2.5 or -1; the 0 to 1 clamp shows in what
        // the sectors and models receive.
        EXPECT_FLOAT_EQ(manager.windStrength, c.asked);
        for (DXArborForestSector* s : {a, b}) {
            EXPECT_FLOAT_EQ(s->windStrength, c.clamped);
            EXPECT_FLOAT_EQ(s->wind.strengthTarget, c.clamped);
        }
        EXPECT_FLOAT_EQ(aspen->wind.strengthTarget, c.clamped);
    }
    // The wind runs on: the forests and the models advance to the wind
    // time, and the strength moves toward its target.
    for (int32_t frame = 0; frame < 100; ++frame)
        manager.UpdateWind(0.05f);
    // Three steps of 0.5 in the loop above and a hundred of 0.05 here: 1.5 + 5 = 6.5.
    EXPECT_NEAR(manager.windTime, 6.5f, 1e-4f);
    EXPECT_EQ(a->windTime, manager.windTime);
    EXPECT_EQ(fir->wind.lastTime, manager.windTime);
    // The last target was 0.4, so the strength must have come most of the way to it.
    EXPECT_GT(a->wind.strength, 0.3f);
    // A forest that goes hands the models' lead on.
    delete b;
    EXPECT_EQ(fir->wind.leader, &a->wind);
    EXPECT_EQ(manager.sectors, std::vector<DXArborForestSector*>{a});
    delete a;
    EXPECT_EQ(fir->wind.leader, nullptr);
    EXPECT_TRUE(manager.sectors.empty());
}

TEST_F(ForestManager, EachSectorIsCulledInItsOwnFrameShiftedFromTheCamerasSector)
{
    DXArborForestSector* east = Sector(3282);
    ASSERT_TRUE(east->AddTreeInstance(5, "Aspen", YVector3(10, 0, 100), 0.0f, 1.0f));
    east->BuildRenderData();
    TreePassView view;
    view.view = LookAtLH(YVector3(500, 4, 100), YVector3(600, 4, 100), YVector3(0, 1, 0));
    view.projection = PerspectiveFovLH(1.0f, 1.0f, 0.5f, 800.0f);
    view.Derive();
    // Only the two matrices were set, so Derive has to recover the eye and both plane distances
    // from them.
    EXPECT_NEAR(view.eye.x, 500.0f, 1e-3f);
    EXPECT_NEAR(view.nearDistance, 0.5f, 1e-4f);
    EXPECT_NEAR(view.farDistance, 800.0f, 0.5f);
    view.cameraSector = 3281;
    YVector3 shift;
    YMatrix4 sectorView;
    TreeCameraState camera;
    Arbor::TreeCullResult result;
    manager.CullSector(*east, view, shift, sectorView, camera, result);
    // The eastern sector lies one SectorSize, 512 units, along x from the camera's sector. The
    // shift is subtracted from the eye: 500 - 512 = -12.
    EXPECT_FLOAT_EQ(shift.x, SectorSize);
    EXPECT_FLOAT_EQ(shift.z, 0.0f);
    EXPECT_NEAR(camera.position.x, 500.0f - SectorSize, 1e-3f) << "the eye in the sector's frame";
    ASSERT_EQ(result.lods.at(aspen).size(), 1u);
    // From (-12, 4, 100) to (10, 0, 100).
    EXPECT_NEAR(result.lods.at(aspen)[0].distanceSquared, 22.0f * 22.0f + 4.0f * 4.0f, 0.01f);

    // The shadow pass takes its levels of detail at the main camera.
    const YVector3 main(520, 4, 100);
    // The reference point is given in the camera sector's frame and shifted like the eye: 520 -
    // 512 = 8. The view holds just its address, so main must outlive the call.
    view.reference = &main;
    TreeCameraState shadow;
    Arbor::TreeCullResult shadowResult;
    manager.CullSector(*east, view, shift, sectorView, shadow, shadowResult);
    EXPECT_TRUE(shadow.useReference);
    EXPECT_FLOAT_EQ(shadow.reference.x, 520.0f - SectorSize);
    delete east;
}
