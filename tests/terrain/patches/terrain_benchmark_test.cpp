// Terrain timings for the closing note, on demand:
//   terrain_patches_tests --gtest_also_run_disabled_tests --gtest_filter='TerrainBenchmark.*'
// Nine hilly sectors of 512 cells with mixed surfaces: the frame's record
// collection, culling and sort; and one height edit from the queue to the
// rewritten buffers (on the device under Wine, in memory natively).
#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_render_list.h"
#include "terrain/patches/terrain_sector.h"
#include "terrain/patches/grid_cells.h"

#include "core/math/frustum.h"
#include "core/math/view_matrices.h"

#ifdef _WIN32
#include "render/render_device_win32.h"
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct NineSectors {
    explicit NineSectors(IDirect3DDevice9* device)
    {
        // The tables and the shared pointer come before any sector, since the sectors are built
        // and filled against this one geometry.
        geometry.Create(device);
        SharedTerrainGeometry() = &geometry;
        for (int32_t k = 0; k < 9; ++k) {
            // Held by pointer so that a cell source keeps its address while the vector grows; the
            // sector made from it reads later edits through it.
            cells.push_back(std::make_unique<GridCells>(512));
            GridCells& c = *cells.back();
            for (int32_t x = 0; x < 512; ++x)
                for (int32_t z = 0; z < 512; ++z) {
                    // The sector's column (k % 3) and row (k / 3) shift the wave by 512 cells
                    // each, so the hills run on across the borders: x = 0 in column 1 continues x
                    // = 511 in column 0. Heights stay between 14 and 26.
                    c.Height(x, z) = 20.0f + 6.0f * std::sin((x + 512.0f * (k % 3)) / 90.0f) *
                                                 std::cos((z + 512.0f * (k / 3)) / 120.0f);
                    // Surface ids cycle through 1 to 4 in blocks of 40 by 56 cells, and k shifts
                    // the cycle so that neighbouring sectors differ.
                    c.Surface(x, z) = static_cast<uint8_t>(1 + ((x / 40 + z / 56 + k) % 4));
                }
            sectors.push_back(std::make_unique<DXTerrainSector>(c));
            DXTerrainSector& t = *sectors.back();
            t.CreateHeightVertexBuffer(device, 7);
            // 513 points close 512 cells. The last row and column lie past the cell grid, where
            // GridCells clamps to its edge cell.
            t.UpdateHeightArea(0, 0, 513, 513);
            t.UpdateSurfaceArea(0, 0, 513, 513);
            // Sector 4 gets origin 0 and the others surround it, from -512 to 512 on both axes.
            t.origin = YVector3(512.0f * (k % 3 - 1), 0.0f, 512.0f * (k / 3 - 1));
        }
    }
    // Runs before the members are destroyed, so the shared pointer is cleared while the geometry
    // still exists.
    ~NineSectors() { SharedTerrainGeometry() = nullptr; }

    // Members are destroyed in reverse order: sectors, then the cells they read, then the
    // geometry. Keep this order.
    DXTerrain geometry;
    std::vector<std::unique_ptr<GridCells>> cells;
    std::vector<std::unique_ptr<DXTerrainSector>> sectors;
};

#ifdef _WIN32
struct BenchDevice {
    RenderTestDevice screen{64, 64};
    IDirect3DDevice9* Device() { return screen.Device(); }
};
#else
struct BenchDevice {
    IDirect3DDevice9* Device() { return nullptr; }
};
#endif

} // namespace

TEST(TerrainBenchmark, DISABLED_RecordCollectionCullingAndSortOfNineSectors)
{
    // Declared before the world so that the device outlives the buffers created on it.
    BenchDevice device;
    NineSectors world(device.Device());
    const YVector3 eye(256.0f, 40.0f, 256.0f);
    const YMatrix4 view = LookAtLH(eye, YVector3(300.0f, 20.0f, 400.0f), YVector3(0, 1, 0));
    YFrustum frustum;
    // The far plane lies at about 990, beyond the 700 passed to the collection below.
    frustum.Build(MatrixProduct(view, PerspectiveFovLH(0.8f, 1.6f, 0.1f, 700.0f * 1.4142f)));
    const int frames = 500;
    size_t records = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        // A new list every frame, so the timing includes growing its storage.
        TerrainRenderList list;
        for (const auto& sector : world.sectors)
            CollectVisiblePatches(*sector, frustum, eye, 700.0f, list);
        ComputeTerrainPatchSortKeys(list);
        records = list.records.size();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("  nine sectors: %.4f ms per frame for %zu records\n", ms / frames, records);
    // Guards against timing a view that collects nothing.
    EXPECT_GT(records, 0u);
}

TEST(TerrainBenchmark, DISABLED_OneHeightEditFromTheQueueToTheRewrittenBuffers)
{
    BenchDevice device;
    NineSectors world(device.Device());
    DXTerrainSector& centre = *world.sectors[4];
    GridCells& cells = *world.cells[4];
    const int edits = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int e = 0; e < edits; ++e) {
        cells.Height(200 + e % 5, 300) += 0.5f;
        // The 5 x 5 box is centred on the edited cell: for e = 3 the cell is (203, 300) and the
        // box covers x 201 to 205, z 298 to 302. Draining after each edit keeps requests from
        // merging, so every pass pays for a full rewrite.
        centre.QueueHeightChange(198 + e % 5, 298, 5, 5);
        centre.ProcessChangeRequests();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("  one 5 x 5 height edit: %.3f ms from the queue to the rewritten buffers\n", ms / edits);
    // A drain that cannot get the device lock keeps its requests, so a leftover here would mean
    // the timing missed some rewrites.
    EXPECT_EQ(centre.QueuedRequestCount(), 0u);
}
