// The square around the player: surface cells across a sector seam, the
// modes' refused surfaces, and the objects that block placing or
// terraforming.
#include "entities/player.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t ScanCentre = 3281;  // grid slot 4; slot 5 holds ScanCentre + 1, slot 3 ScanCentre - 1

struct AreaScansTest : ::testing::Test {
    AreaScansTest()
    {
        for (int32_t slot : {3, 4, 5}) {
            world.sectors[slot] = new YorvuSector(512);
            world.sectors[slot]->gridSlot = slot;
            world.sectors[slot]->sectorIndex = ScanCentre + slot - 4;
        }
        player.links.world = &world;
        player.position.sector = ScanCentre;
        player.position.y = 10.0f;
    }

    void SetSurface(int32_t slot, int32_t i, int32_t j, uint8_t value)
    {
        world.sectors[slot]->surfaces[static_cast<size_t>(i) * 512 + static_cast<size_t>(j)] = value;
    }
    void At(float x, float z)
    {
        player.position.x = x;
        player.position.z = z;
    }
    // An object of the kind with a 1 x 1 x 1 box at (x, z) of the centre
    // sector, in the sector or item table.
    void AddObject(uint32_t id, int32_t kind, float x, float z, bool itemObject)
    {
        objects.push_back(std::make_unique<YObject>());
        YObject& o = *objects.back();
        o.id = id;
        o.kind = kind;
        o.sector = ScanCentre;
        o.x = x;
        o.y = 10.0f;
        o.z = z;
        o.flags[YEntity::PlacedFlag] = 1;
        o.flags[YEntity::CollidableFlag] = 1;
        std::strcpy(o.displayName, "Crate");
        o.volumes[0].SetFromPoints(YVector3(-0.5f, 0.0f, -0.5f), YVector3(0.5f, 1.0f, 0.5f));
        YObjectTable& table = itemObject ? world.slotObjects[4].itemObjects : world.slotObjects[4].sectorObjects;
        table.FindOrInsert(static_cast<int32_t>(id)) = &o;
    }

    YorvuWorld world;
    YorvuPlayer player{9};
    std::vector<std::unique_ptr<YObject>> objects;
};

// A square reaching over the seam reads the neighbour's cells too.
TEST_F(AreaScansTest, ASquareAcrossTheSeamIsTestedInBothSectors)
{
    At(511.0f, 100.0f);
    SetSurface(5, 0, 100, 4);  // plowed, just across the seam
    int32_t surface = -1;
    EXPECT_FALSE(player.HasNoPlowedCell(2.0f, &surface));
    EXPECT_EQ(4, surface);

    SetSurface(5, 0, 100, 0);
    SetSurface(5, 0, 101, 61);  // refused by modes 0 and 1
    surface = -1;
    EXPECT_TRUE(player.HasNoPlowedCell(2.0f, &surface));
    EXPECT_FALSE(player.ScanSurfaceArea(2.0f, 0, &surface));
    EXPECT_EQ(61, surface);

    At(505.0f, 100.0f);  // the square ends at 507: the neighbour is not reached
    EXPECT_TRUE(player.ScanSurfaceArea(2.0f, 0, &surface));
}

TEST_F(AreaScansTest, EachModeRefusesItsSurfaces)
{
    struct Case {
        uint8_t surface;
        bool refused[3];
    };
    const Case cases[] = {
        {2, {false, false, true}},   {60, {true, true, false}},  {65, {true, true, false}},
        {66, {false, false, false}}, {100, {false, true, false}}, {102, {false, true, false}},
        {120, {true, true, false}},  {122, {true, true, false}}, {123, {false, false, false}},
        {4, {false, false, false}},
    };
    At(200.5f, 200.5f);
    for (const Case& c : cases) {
        SetSurface(4, 200, 200, c.surface);
        for (int32_t mode = 0; mode < 3; ++mode) {
            int32_t surface = -1;
            EXPECT_EQ(!c.refused[mode], player.ScanSurfaceArea(0.6f, mode, &surface))
                << int(c.surface) << " mode " << mode;
            if (c.refused[mode]) {
                EXPECT_EQ(c.surface, surface);
            }
        }
    }
}

// A square inside one sector never reads the cells of another, even where
// the cell indexes would clamp into them.
TEST_F(AreaScansTest, ASquareInsideOneSectorStaysThere)
{
    for (int32_t slot : {3, 5})
        world.sectors[slot]->surfaces.assign(512 * 512, 4);
    At(2.5f, 300.0f);
    EXPECT_TRUE(player.HasNoPlowedCell(2.0f, nullptr));
    At(509.5f, 300.0f);
    EXPECT_TRUE(player.HasNoPlowedCell(2.0f, nullptr));
    At(1.0f, 300.0f);
    EXPECT_FALSE(player.HasNoPlowedCell(2.0f, nullptr)) << "this one reaches slot 3";
}

// A construction site (kind 13) among the sector objects blocks placing
// but not terraforming; an item object blocks both.
TEST_F(AreaScansTest, ObjectsBlockingPlacingAndTerraforming)
{
    AddObject(71, 13, 100.0f, 100.0f, false);
    char name[64] = {};
    int32_t id = 0;
    At(101.0f, 100.0f);
    EXPECT_TRUE(player.IsAreaBlocked(2.0f, name, &id));
    EXPECT_EQ(71, id);
    EXPECT_STREQ("Crate", name);
    id = 0;
    EXPECT_FALSE(player.IsTerrainEditBlocked(2.0f, name, &id));
    EXPECT_EQ(0, id);

    AddObject(72, 3, 100.0f, 103.0f, false);
    At(101.0f, 104.0f);
    EXPECT_TRUE(player.IsTerrainEditBlocked(1.0f, name, &id));
    EXPECT_EQ(72, id);

    AddObject(73, 13, 300.0f, 300.0f, true);
    At(300.0f, 301.0f);
    EXPECT_TRUE(player.IsTerrainEditBlocked(1.0f, name, &id));
    EXPECT_EQ(73, id);
    At(310.0f, 310.0f);
    EXPECT_FALSE(player.IsAreaBlocked(1.0f, name, &id));
}

} // namespace
