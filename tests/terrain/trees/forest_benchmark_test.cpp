// Culling and per-instance levels of detail per frame for 20,000 trees over
// the nine sectors around the player. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*Benchmark*'.
#include "terrain/trees/forest_manager.h"
#include "terrain/trees/sector_forest.h"
#include "terrain/trees/tree_models.h"
#include "terrain/trees/tree_reader_support.h"

#include "core/math/view_matrices.h"
#include "world/world_constants.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

// The DISABLED_ prefix keeps this out of normal runs. It asserts the setup but sets no limit on
// the times, which are printed for a reader to judge.
TEST_F(TreeRuntimeTest, DISABLED_ForestCullingBenchmark)
{
    DXArborForest manager;
    const char* const names[3] = {"Aspen", "DouglasFir", "JeffreyPine"};
    for (int32_t s = 0; s < 3; ++s) {
        SimpleTreeShape shape;
        shape.conifer = s != 0;
        ASSERT_NE(AddTreeModel(manager, WriteTreeFile(BuildSimpleTreeModel(shape)), names[s], s + 1), nullptr);
    }
    manager.SetLodDistance(400.0f);
    const int32_t centre = 3281;
    std::vector<DXArborForestSector*> sectors;
    // The fixed seed repeats the same sequence, so runs of one build measure the same forest.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, 512.0f);
    for (int32_t k = 0; k < 9; ++k) {
        auto* sector = new DXArborForestSector();
        sector->AttachToForest(&manager);
        // Sector indices step by 1 along a row and by 80 between rows: k = 0 gives 3281 - 80 - 1 =
        // 3200, k = 4 the centre and k = 8 gives 3362.
        sector->sectorIndex = centre + (k / 3 - 1) * 80 + (k % 3 - 1);
        manager.AddSector(sector);
        sectors.push_back(sector);
    }
    const int32_t trees = 20000;
    for (int32_t i = 0; i < trees; ++i) {
        // 20,000 over nine sectors is 2,222 trees each, with one more in the first two. As 9 is a
        // multiple of 3, sector k holds the single model names[k % 3].
        DXArborForestSector* sector = sectors[static_cast<size_t>(i) % 9];
        ASSERT_TRUE(sector->AddTreeInstance(i, names[i % 3], YVector3(place(random), 10.0f, place(random)),
                                            place(random) * 0.01f, 1.0f + place(random) / 1024.0f));
    }
    for (DXArborForestSector* sector : sectors)
        sector->BuildRenderData();

    TreePassView view;
    view.projection = PerspectiveFovLH(0.8f, 1.6f, 0.1f, 543.0f);
    view.cameraSector = centre;
    const int32_t frames = 300;
    size_t entries = 0, cells = 0;
    double first = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t frame = 0; frame < frames; ++frame) {
        // The last frame has a yaw of 0.02 x 299 = 5.98 radians, so the camera sweeps nearly a
        // full circle and the average covers almost every direction.
        const float yaw = 0.02f * static_cast<float>(frame);
        const YVector3 eye(256.0f, 14.0f, 256.0f);
        view.view = LookAtLH(eye, YVector3(eye.x + std::sin(yaw), 13.9f, eye.z + std::cos(yaw)), YVector3(0, 1, 0));
        // Has to follow the new view matrix, because culling works from the values derived here.
        view.Derive();
        const auto frameStart = std::chrono::steady_clock::now();
        for (DXArborForestSector* sector : sectors) {
            Arbor::TreeCullResult result;
            TreeCameraState camera;
            YVector3 shift;
            YMatrix4 sectorView;
            manager.CullSector(*sector, view, shift, sectorView, camera, result);
            cells += result.visibleCells.size();
            for (const auto& list : result.lods)
                entries += list.second.size();
        }
        // The first frame is reported on its own because it also fills the billboards; it still
        // counts in the average.
        if (frame == 0)
            first = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d trees, 9 sectors: %.3f ms a frame (first frame with the billboard fills %.3f ms), "
                "%.0f visible cells and %.0f instance levels a frame\n",
                trees, 1000.0 * seconds / frames, 1000.0 * first, static_cast<double>(cells) / frames,
                static_cast<double>(entries) / frames);
    // The test frees the sectors itself, while the manager they are attached to still exists.
    for (DXArborForestSector* sector : sectors)
        delete sector;
}
