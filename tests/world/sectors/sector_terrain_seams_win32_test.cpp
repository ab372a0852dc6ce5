// The terrain along the edges the grid's sectors share: a sector is built
// before its neighbours are loaded and seated, so once the grid is whole the
// frame's drain of the change queues must leave both sides of every shared
// edge with the same heights, morph heights and normals (else the ground
// cracks there). After the world's grid creation and after a crossing.
#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_sector.h"
#include "world/sectors/sector_streaming_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class SectorTerrainSeams : public SectorStreaming {
protected:
    void SetUp() override
    {
        geometry.BuildTables();
        SharedTerrainGeometry() = &geometry;
        SectorStreaming::SetUp();
    }
    void TearDown() override
    {
        SectorStreaming::TearDown();
        SharedTerrainGeometry() = nullptr;
    }

    // The grid made by the world around the player, as world entry and a
    // reload make it.
    void EnterAt(int32_t sector)
    {
        player.position.Set(sector, YVector3(300.0f, 0.0f, 300.0f));
        world.player = &player;
        ASSERT_TRUE(world.CreateSectors());
        world.player = nullptr;
    }

    // What the scene's terrain step does for each slot every frame.
    void DrainQueues()
    {
        for (YorvuSector* sector : world.sectors)
            if (sector != nullptr)
                sector->terrain->ProcessChangeRequests();
    }

    // The height vertex of the sector's cell (x, z), 0..S inclusive.
    static TerrainHeightVertex VertexOf(DXTerrainSector& terrain, int32_t x, int32_t z)
    {
        const int32_t p = TerrainPatchCells;
        const int32_t last = terrain.PatchesPerSide() - 1;
        const int32_t column = std::min(x / p, last), row = std::min(z / p, last);
        TerrainHeightVertex* vertices = terrain.LockPatchHeights(row * terrain.PatchesPerSide() + column);
        EXPECT_NE(vertices, nullptr);
        if (vertices == nullptr)
            return {};
        const TerrainHeightVertex v = vertices[SharedTerrainGeometry()->VertexAt(x - p * column, z - p * row)];
        terrain.UnlockPatchHeights();
        return v;
    }

    static bool Built(const YorvuSector* sector) { return sector != nullptr && sector->terrain->levels == 7; }

    // Every edge two built grid neighbours share: the same vertices on
    // both sides. The number of edges compared.
    int32_t ExpectSeamsClosed()
    {
        const int32_t s = world.cellsPerSector;
        int32_t edges = 0;
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            YorvuSector* a = world.sectors[k];
            const struct {
                int32_t neighbour;
                bool east;
            } sides[] = {{k % 3 != 2 ? k + 1 : -1, true}, {k < 6 ? k + 3 : -1, false}};
            for (const auto& side : sides) {
                if (side.neighbour < 0 || !Built(a) || !Built(world.sectors[side.neighbour]))
                    continue;
                YorvuSector* b = world.sectors[side.neighbour];
                ++edges;
                int32_t open = 0;
                for (int32_t i = 0; i <= s; ++i) {
                    const TerrainHeightVertex va =
                        side.east ? VertexOf(*a->terrain, s, i) : VertexOf(*a->terrain, i, s);
                    const TerrainHeightVertex vb =
                        side.east ? VertexOf(*b->terrain, 0, i) : VertexOf(*b->terrain, i, 0);
                    const bool same = va.height == vb.height && va.morphHeight == vb.morphHeight &&
                                      va.normalX == vb.normalX && va.normalZ == vb.normalZ;
                    if (!same && open++ == 0)
                        ADD_FAILURE() << "sectors " << a->sectorIndex << " and " << b->sectorIndex << " at " << i
                                      << ": height " << va.height << " against " << vb.height;
                }
                EXPECT_EQ(open, 0) << "vertices apart along the edge of " << a->sectorIndex << " and "
                                   << b->sectorIndex;
            }
        }
        return edges;
    }

    DXTerrain geometry;
};

} // namespace

TEST_F(SectorTerrainSeams, TheGridsEdgesCloseOnceTheQueuesAreDrainedAfterEntry)
{
    // The synthetic zone's four sectors fill slots 0, 1, 3 and 4.
    EnterAt(3281);
    DrainQueues();
    EXPECT_EQ(ExpectSeamsClosed(), 4);
}

TEST_F(SectorTerrainSeams, TheEdgesOfTheIncomingColumnCloseAfterACrossing)
{
    // From 3282 (3201 and 3281 loaded) west to 3281: 3200 and 3280 come in.
    EnterAt(3282);
    DrainQueues();
    Cross(0, -317);
    ExpectGridAround(3281);
    DrainQueues();
    EXPECT_EQ(ExpectSeamsClosed(), 4);
}
