// CPU time of the scene render per frame (everything but the GPU) in a 3 x 3
// world with a realistic number of objects: the 53 steps with the culling
// of the sector lists, the object count and a walk of the opaque lists as
// the object pass makes it, every other service doing nothing.
#include "render/scene/opaque_list_walk.h"
#include "render/scene/recording_scene_services.h"
#include "render/scene/scene_render.h"
#include "render/scene/sector_culling.h"

#include "core/math/projection.h"
#include "support/writers/mesh_writer.h"
#include "support/object_mesh_fixture.h"
#include "support/recorders/report_capture.h"
#include "support/bench.h"
#include "world/world.h"
#include "world/world_object.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// The player's sector in the view and the middle of the grid placed in the world. Both uses need
// the same value, or the culling would look from a sector the grid is not built around.
constexpr int32_t Centre = 3281;
constexpr int32_t ClassCount = 60;

// Replaces the recorded services with the three that cost CPU time: counting, collecting and
// walking the lists. The world and the cull state are held by reference, so both must outlive this
// object.
struct CpuServices : RecordingSceneServices {
    CpuServices(YorvuWorld& w, SectorCullState& c) : world(w), cull(c) { view.playerSector = Centre; }
    void Note(const std::string&) override {}
    void SetCamera(SceneCamera camera, float nearPlane, float farPlane) override
    {
        // The other cameras are ignored, so the frustum used for collecting stays that of the main
        // view.
        if (camera != SceneCamera::Main)
            return;
        view.eye = YVector3(256.0f, 12.0f, 256.0f);
        const YMatrix4 v = LookAtLH(view.eye, YVector3(300.0f, 10.0f, 400.0f), YVector3(0, 1, 0));
        view.frustum.Build(MatrixProduct(v, PerspectiveFovLH(0.8f, 1.6f, nearPlane, farPlane)));
    }
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    void CountSectorObjects() override { ::CountSectorObjects(world, cull); }
    void CollectSectorObjects() override
    {
        // Moved on before collecting, so each collection runs under a new frame number.
        ++cull.frameCounter;
        ::CollectSectorObjects(world, cull, view);
    }
    void DrawSectorObjects(bool, bool, bool shadowCasters, bool) override
    {
        // Shadow caster passes are left out of the walk and of the drawn total.
        if (shadowCasters)
            return;
        drawn += WalkOpaqueLists(world);
    }
    YorvuWorld& world;
    SectorCullState& cull;
    SectorCullView view;
    uint64_t drawn = 0;
};

} // namespace

TEST(SceneCpuBenchmark, FramesOfAThreeByThreeWorld)
{
    const int32_t ObjectsPerSector = BenchSize(100, 1500);
    ReportCapture reports;
    ObjectMeshFixture files;
    for (int32_t c = 0; c < ClassCount; ++c) {
        const std::string name = "scenery_" + std::to_string(c);
        files.AddClass(9500 + c, name);
        // Ten sizes that repeat: class 0 gives a half width of 0.3, class 19 gives 9.3 and so a
        // box 18.6 high standing on y 0.
        const float r = 0.3f + static_cast<float>(c % 10);
        ASSERT_TRUE(files.AddBoxSet(name + ".mesh", {-r, 0, -r}, {r, 2 * r, r}));
    }
    ASSERT_TRUE(files.LoadClasses());
    YorvuWorld world;
    PlaceGridAround(world, Centre);
    world.meshLists.device.device = MeshTestDevice();
    // Runs on across the sectors, so no two objects share an id.
    uint32_t id = 1;
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        for (int32_t i = 0; i < ObjectsPerSector; ++i) {
            SectorObjectFixture r;
            r.id = id++;
            // 13 and 60 have no common factor, so 60 objects in a row use 60 different classes: i
            // = 1 gives 9513, i = 5 gives 9505.
            r.classId = static_cast<uint32_t>(9500 + (i * 13) % ClassCount);
            // Scattered but the same in every run: i = 1 lands at (239, 281). Both factors are
            // odd, so places repeat only from i = 512 on, which stands where i = 0 does.
            r.position = YVector3(static_cast<float>((i * 7919) % 512), 0.0f, static_cast<float>((i * 104729) % 512));
            r.angles = YVector3(0.0f, static_cast<float>(i % 6), 0.0f);
            const MeshBytes bytes = WriteSectorObjectRecord(r);
            ASSERT_TRUE(world.ServerObjectAdd(world.sectors[k]->sectorIndex, bytes.data(), bytes.size()));
        }
    }
    SectorCullState cull;
    CpuServices services(world, cull);
    SceneSettings settings;
    settings.terrainDistance = 1024;
    SceneFrameState state;
    state.worldReady = true;
    SceneFrameResult result;
    const int Frames = BenchSize(3, 200);
    // Started after the world is filled, so loading classes and adding objects are not in the
    // figure.
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < Frames; ++f)
        RenderSceneFrame(settings, state, services, result);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %d objects in 9 sectors: %.3f ms of CPU per frame, %.0f objects listed per frame\n",
                GridSlotCount * ObjectsPerSector, ms / Frames, static_cast<double>(services.drawn) / Frames);
    // Guards the figure: if the culling let nothing through, the time would be that of empty
    // lists.
    EXPECT_GT(services.drawn, 0u);
    BenchFigure("scene render CPU", std::to_string(GridSlotCount * ObjectsPerSector) + " objects in 9 sectors",
                ms / Frames, "ms a frame");
}
