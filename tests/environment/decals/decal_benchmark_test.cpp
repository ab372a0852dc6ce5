// CPU time of building 50 ground decals (object squares of 1 to 10 units
// on uneven ground, the grid cut, heights sampled, clipped and appended).
// On demand:
//   environment_tests --gtest_also_run_disabled_tests --gtest_filter='DecalBenchmark.*'
#include "environment/decals/terrain_decal.h"

#include "render/camera.h"
#include "world/placement/placement_fixtures.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using placement_fixture::At;
using placement_fixture::Centre;
using placement_fixture::PlacementWorld;

// Times the building of 50 object decals and prints the average for one build of the whole set.
// The ground, objects and decal are prepared before the clock starts, and each round then empties
// the vertex list and fills it again through BuildObjectDecal. The only check is on the vertex
// count, so a slow run does not fail.
TEST(DecalBenchmark, DISABLED_FiftyDecals)
{
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    YorvuSector& sector = *world.sectors[4];
    for (int32_t x = 0; x < 512; ++x)
        for (int32_t z = 0; z < 512; ++z)
            sector.groundLevels[static_cast<size_t>(x) * 512 + z] = static_cast<int16_t>((x * 7 + z * 3) % 50);
    std::vector<std::unique_ptr<YObject>> objects;
    for (int32_t i = 0; i < 50; ++i) {
        auto object = std::make_unique<YObject>();
        static_cast<YPosition&>(*object) = At(Centre, 60.0f + 3.7f * i, 0.0f, 80.0f + 2.3f * (i % 9), 0.3f * i);
        object->scale = 1.0f;
        // The half side runs from 0.5 to 0.5 + 9 x 0.5 = 5, which gives widths of 1 to 10 units.
        const float half = 0.5f + static_cast<float>(i % 10) * 0.5f;
        object->volumes[0].SetFromPoints(YVector3(-half, 0.0f, -half * 0.8f), YVector3(half, 2.0f, half * 0.8f));
        objects.push_back(std::move(object));
    }
    DXRegistered<YorvuTerrainDecal> decal(nullptr, 2.0f, 800.0f, 1000.0f);
    DXCamera camera;
    const int32_t rounds = 200;
    size_t vertices = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t r = 0; r < rounds; ++r) {
        // Clearing keeps the vector's capacity, so later rounds measure the building rather than
        // the growth of the list.
        decal.vertices.clear();
        for (const auto& object : objects)
            decal.BuildObjectDecal(Centre, *object, camera, world, 1.4f);
        vertices = decal.vertices.size();
    }
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / rounds;
    std::printf("50 decals: %.1f us a build, %zu vertices\n", micros, vertices);
    // Six vertices are the two triangles of a square within one cell; more than 300 in total shows
    // that the grid cut squares up.
    EXPECT_GT(vertices, 50u * 6u);
}
