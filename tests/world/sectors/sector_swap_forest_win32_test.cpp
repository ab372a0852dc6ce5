// The forest's list of sector forests follows the grid through a crossing:
// the trees of the sectors the thread loads join it at the swap, those of
// the sectors that leave are deleted.
#include "terrain/trees/forest_manager.h"
#include "terrain/trees/sector_forest.h"
#include "world/sectors/sector_streaming_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class SectorSwapForest : public SectorStreaming {
protected:
    // The grid around 3281 loaded with a forest: the synthetic zone's
    // sectors 3200, 3201, 3280 and 3281 have files and get trees.
    void SetUp() override
    {
        SectorStreaming::SetUp();
        world.forest = new DXArborForest();
        player.position.sector = 3281;
        player.position.x = 300.0f;
        player.position.z = 300.0f;
        world.player = &player;
        ASSERT_TRUE(world.CreateSectors());
    }

    std::vector<DXArborForestSector*> GridForests() const
    {
        std::vector<DXArborForestSector*> forests;
        for (const YorvuSector* sector : world.sectors)
            if (sector->forestSector != nullptr)
                forests.push_back(sector->forestSector);
        return forests;
    }

    // The forest lists exactly the grid's sector forests.
    void ExpectForestListsTheGrid(size_t count)
    {
        std::vector<DXArborForestSector*> listed = world.forest->sectors;
        std::vector<DXArborForestSector*> grid = GridForests();
        std::sort(listed.begin(), listed.end());
        std::sort(grid.begin(), grid.end());
        EXPECT_EQ(listed, grid);
        EXPECT_EQ(listed.size(), count);
    }
};

} // namespace

TEST_F(SectorSwapForest, CrossingMovesTheTreesWithTheGrid)
{
    ExpectForestListsTheGrid(4);

    // +x: the column 3200, 3280, 3360 leaves; 3203, 3283, 3363 have no files.
    Cross(0, 228);
    ExpectGridAround(3282);
    ExpectForestListsTheGrid(2);
    for (const YorvuSector* sector : world.moveSectors)
        EXPECT_EQ(sector->forestSector, nullptr) << "the leaving sectors' trees are deleted";

    // -x back: the thread loads 3200 and 3280 with new trees, which join the
    // forest only when the swap brings them into the grid.
    world.MoveWorld(0, -33);
    ASSERT_TRUE(state.IsSectorMoving());
    ASSERT_TRUE(Eventually([this] { return world.pendingSwap != 0; }));
    size_t loaded = 0;
    for (const YorvuSector* sector : world.moveSectors) {
        if (sector->forestSector == nullptr)
            continue;
        ++loaded;
        const std::vector<DXArborForestSector*>& listed = world.forest->sectors;
        EXPECT_EQ(std::find(listed.begin(), listed.end(), sector->forestSector), listed.end());
    }
    EXPECT_EQ(loaded, 2u);
    world.MoveWorld(0, 0);
    world.MoveWorld(0, 0);
    ExpectGridAround(3281);
    ExpectForestListsTheGrid(4);
    EXPECT_EQ(world.sectors[0]->forestSector->sectorIndex, 3200);
}
