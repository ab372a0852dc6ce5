// A sector's tree lookups around the player: the query volume, the trunk
// and reach of each species, and the player's point in the sector's frame.
#include "data/game_data.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/forest_manager.h"
#include "terrain/trees/sector_forest.h"
#include "world/trees/forest_sector.h"
#include "world/position.h"
#include "world/sectors/sector.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

constexpr int32_t Fir = 2;  // trunk 4.2 feet (1.28016), reach 100

class SectorTrees : public ::testing::Test {
protected:
    SectorTrees()
    {
        GameData().BuildTreeSpecies();
        // A model of the fir species, not loaded: its instances are what
        // the lookups read.
        auto* fir = new DXArbor(nullptr, &forest.textures);
        fir->name = "DouglasFir";
        fir->species = Fir;
        forest.AddModel(fir);
        sector.sectorIndex = 3281;
        sector.forestSector = CreateForestSectorFor(&forest, 3281);
        player.sector = 3281;
        player.x = 100.0f;
        player.z = 100.0f;
    }
    ~SectorTrees() override
    {
        DeleteForestSector(sector.forestSector);
        sector.forestSector = nullptr;
    }
    void Tree(int32_t id, float dx, float dz, float scale)
    {
        ASSERT_TRUE(sector.forestSector->AddTreeInstance(id, "DouglasFir", YVector3(100.0f + dx, 7.0f, 100.0f + dz),
                                                         0.0f, scale));
    }

    DXArborForest forest;
    YorvuSector sector{512};
    YPosition player;
};

} // namespace

TEST_F(SectorTrees, WithinCountsTheTrunkByScaleOrInFeet)
{
    Tree(1, 1.0f, 1.0f, 0.01f);  // 1.414 away, a sapling
    EXPECT_EQ(sector.FindTreeWithin(player, 1.2f), -1) << "1.2 + 0.0128 does not reach it";
    EXPECT_EQ(sector.FindTreeWithinScaled(player, 1.2f), 1) << "1.2 + 1.28 x 3.28 does";
    EXPECT_EQ(sector.FindTreeWithin(player, 0.9f), -1) << "outside the query volume";
    EXPECT_EQ(sector.FindTreeWithin(player, 1.5f), 1);
}

TEST_F(SectorTrees, NearestTreeSkipsSaplingsAndSetsContactNearTheTrunk)
{
    Tree(10, 3.0f, 0.0f, 1.0f);   // d = 9, inside its reach of 10
    Tree(11, 2.0f, 0.0f, 0.19f);  // too small to count
    Tree(12, 5.0f, 0.0f, 1.0f);   // farther
    bool contact = false;
    float best = 1.0e9f;
    EXPECT_EQ(sector.FindNearestTree(player, contact, best), 10);
    EXPECT_FLOAT_EQ(best, 9.0f);
    EXPECT_FALSE(contact) << "2.28 squared is below 9";

    Tree(13, 1.5f, 0.0f, 1.0f);
    best = 1.0e9f;
    EXPECT_EQ(sector.FindNearestTree(player, contact, best), 13);
    EXPECT_TRUE(contact);

    contact = false;
    best = 1.0f;
    EXPECT_EQ(sector.FindNearestTree(player, contact, best), -1) << "nothing nearer than the caller's best";
    EXPECT_FALSE(contact);
}

TEST_F(SectorTrees, ThePlayerIsMovedIntoTheSectorsFrame)
{
    // The player stands in the west neighbour, 1 unit from this sector.
    player.sector = 3280;
    player.x = 511.0f;
    player.z = 100.0f;
    ASSERT_TRUE(sector.forestSector->AddTreeInstance(20, "DouglasFir", YVector3(0.5f, 0.0f, 100.0f), 0.0f, 1.0f));
    EXPECT_EQ(sector.FindTreeWithin(player, 2.0f), 20);

    YorvuSector bare(512);
    EXPECT_EQ(bare.FindTreeWithin(player, 100.0f), -1) << "no forest sector";
    bool contact = false;
    float best = 1.0e9f;
    EXPECT_EQ(bare.FindNearestTree(player, contact, best), -1);
}
