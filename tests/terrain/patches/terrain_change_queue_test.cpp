// The change queue: merging within 20 cells, swallowing covered requests, one
// queue per type, a request of an unknown type dropped while the rest is
// applied, and changes kept while the device lock is not had.
#include "terrain/patches/terrain_change_queue.h"
#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_sector.h"
#include "terrain/patches/grid_cells.h"
#include "support/device_lock_holder.h"

#include <gtest/gtest.h>

static bool operator==(const TerrainChangeRequest& a, const TerrainChangeRequest& b)
{
    return a.type == b.type && a.x == b.x && a.z == b.z && a.width == b.width && a.height == b.height;
}

TEST(TerrainChangeQueue, MergesNearbyRequestsOfOneTypeAndDropsCoveredOnes)
{
    struct Case {
        const char* what;
        std::vector<TerrainChangeRequest> added;
        std::vector<TerrainChangeRequest> queue;
    };
    const Case cases[] = {
        {"within 20 cells: the union", {{0, 10, 10, 4, 4}, {0, 30, 10, 4, 4}}, {{0, 10, 10, 24, 4}}},
        {"a larger one swallows it", {{0, 10, 10, 4, 4}, {0, 30, 10, 4, 4}, {0, 0, 0, 100, 100}}, {{0, 0, 0, 100, 100}}},
        {"a small one inside a large one's reach", {{0, 0, 0, 100, 100}, {0, 110, 50, 5, 5}}, {{0, 0, 0, 115, 100}}},
        {"too far apart", {{0, 0, 0, 4, 4}, {0, 30, 0, 4, 4}}, {{0, 0, 0, 4, 4}, {0, 30, 0, 4, 4}}},
        {"heights and surfaces stay apart", {{0, 5, 5, 3, 3}, {1, 5, 5, 3, 3}}, {{0, 5, 5, 3, 3}, {1, 5, 5, 3, 3}}},
    };
    for (const Case& c : cases) {
        std::vector<TerrainChangeRequest> queue;
        for (const TerrainChangeRequest& r : c.added)
            AddChangeRequest(queue, r);
        EXPECT_EQ(queue, c.queue) << c.what;
    }
}

TEST(TerrainChangeQueue, AnUnknownTypeIsDroppedAndTheRestApplied)
{
    SKIP_WITHOUT_HOST_BUFFERS();
    DXTerrain geometry;
    geometry.BuildTables();
    SharedTerrainGeometry() = &geometry;
    GridCells cells(128);
    DXTerrainSector terrain(cells);
    ASSERT_TRUE(terrain.CreateHeightVertexBuffer(nullptr, 7));
    terrain.queue.push_back(TerrainChangeRequest{7, 0, 0, 1, 1});
    cells.Height(10, 10) = 4.5f;
    terrain.QueueHeightChange(10, 10, 1, 1);
    terrain.QueueSurfaceChange(0, 0, 129, 129);

    terrain.ProcessChangeRequests();
    EXPECT_EQ(terrain.QueuedRequestCount(), 0u) << "nothing left to throw again next frame";
    EXPECT_EQ(terrain.hostHeights[geometry.VertexAt(10, 10)].height, 4.5f);
    ASSERT_TRUE(terrain.patches[0].blendTile);
    SharedTerrainGeometry() = nullptr;
}

// While another thread keeps the device lock past the bound, the drain
// applies nothing and keeps every request in order (the surface change
// behind the height change too), and the sector loader's direct rewrite
// queues itself; the first drain once the lock is free applies them all.
TEST(TerrainChangeQueue, ChangesWaitForTheDeviceLockAndNoneIsLost)
{
    SKIP_WITHOUT_HOST_BUFFERS();
    DXTerrain geometry;
    geometry.BuildTables();
    SharedTerrainGeometry() = &geometry;
    GridCells cells(128);
    DXTerrainSector terrain(cells);
    ASSERT_TRUE(terrain.CreateHeightVertexBuffer(nullptr, 7));
    cells.Height(10, 10) = 4.5f;
    cells.Height(100, 100) = 2.0f;
    const auto height = [&](int32_t x, int32_t z) { return terrain.hostHeights[geometry.VertexAt(x, z)].height; };
    {
        DeviceLockHolder holder;
        terrain.QueueHeightChange(10, 10, 1, 1);
        terrain.QueueSurfaceChange(0, 0, 129, 129);
        for (int frame = 0; frame < 2; ++frame)
            terrain.ProcessChangeRequests();
        EXPECT_EQ(terrain.QueuedRequests(), (std::vector<TerrainChangeRequest>{{0, 10, 10, 1, 1}, {1, 0, 0, 129, 129}}));
        EXPECT_EQ(height(10, 10), 0.0f);
        EXPECT_FALSE(terrain.patches[0].blendTile);

        terrain.UpdateHeightArea(100, 100, 1, 1);
        EXPECT_EQ(height(100, 100), 0.0f);
        EXPECT_EQ(terrain.QueuedRequestCount(), 3u) << "queued for the main thread";
    }
    terrain.ProcessChangeRequests();
    EXPECT_EQ(terrain.QueuedRequestCount(), 0u);
    EXPECT_EQ(height(10, 10), 4.5f);
    EXPECT_EQ(height(100, 100), 2.0f);
    EXPECT_TRUE(terrain.patches[0].blendTile);
    SharedTerrainGeometry() = nullptr;
}
