/*
 * Verifies the table that places the inventory window's slots: each location from 0 to 35 is
 * present, and a sample of them has the expected corner and use kind. Find looks entries up by
 * location, so the tests do not depend on the table's order.
 */
#include "panels/hud/items/inventory_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Walks the table from the front and returns a pointer into it, or null when no entry has the
// location.
const InventorySlotPlace* Find(int32_t location)
{
    for (const InventorySlotPlace& place : InventorySlots) {
        if (place.location == location)
            return &place;
    }
    return nullptr;
}

} // namespace

TEST(InventoryLayout, EveryLocationHasOneSlotWithItsPlaceAndUseKind)
{
    std::set<int32_t> locations;
    for (const InventorySlotPlace& place : InventorySlots)
        locations.insert(place.location);
    // Thirty-six distinct whole numbers with 0 as the smallest and 35 as the largest leave no gap
    // between them.
    EXPECT_EQ(locations.size(), 36u);
    EXPECT_EQ(*locations.begin(), 0);
    EXPECT_EQ(*locations.rbegin(), 35);

    const struct {
        int32_t location;
        float x, y;
        int32_t kind;
    } cases[] = {
        {0, 16, 32, 0},   {9, 16, 464, 0},   {10, 389, 32, 0},  {19, 389, 464, 0}, {20, 67, 79, 0},
        {25, 338, 175, 0}, {32, 67, 270, 11}, {33, 338, 270, 11}, {26, 132, 398, 10}, {31, 180, 398, 11},
        {34, 228, 398, 10}, {35, 276, 398, 10}, {27, 132, 446, 10}, {30, 276, 446, 10},
    };
    for (const auto& c : cases) {
        const InventorySlotPlace* place = Find(c.location);
        ASSERT_NE(place, nullptr) << c.location;
        EXPECT_FLOAT_EQ(place->x, c.x) << c.location;
        EXPECT_FLOAT_EQ(place->y, c.y) << c.location;
        EXPECT_EQ(place->useKind, c.kind) << c.location;
    }
    // The hands' row lies 95 below the third row of block C.
    EXPECT_FLOAT_EQ(Find(32)->y - Find(24)->y, 95.0f);
}
