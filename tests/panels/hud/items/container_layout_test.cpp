/*
 * Pins the numbers behind the container and loot windows: background art by capacity, the corner
 * of each place, the order of looted items, the tint of an item and the window of a carried
 * location. A looted item takes two steps to its position: LootPlaceOfItem turns its location into
 * a place, and LootPlaceCorner turns the place into x and y. LootPlaceUseKind takes the place as
 * well, not the item. The tests share no state.
 */
#include "panels/hud/items/container_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(ContainerLayout, TheBackgroundFollowsTheCapacity)
{
    struct Case {
        int32_t capacity;
        const char* texture;
        float height;
        float mouseHeight;
    };
    // The mouse height is 40 plus 50 for each row of five, and the height is the power of two that
    // holds it: 25 places give 40 + 5 * 50 = 290, so 512. Capacities that are not a multiple of
    // five, or lie outside 5 to 50, give an empty texture and zero sizes.
    const Case cases[] = {
        {5, "panel_container_05", 128.0f, 90.0f},   {10, "panel_container_10", 256.0f, 140.0f},
        {15, "panel_container_15", 256.0f, 190.0f}, {20, "panel_container_20", 256.0f, 240.0f},
        {25, "panel_container_25", 512.0f, 290.0f}, {30, "panel_container_30", 512.0f, 340.0f},
        {35, "panel_container_35", 512.0f, 390.0f}, {40, "panel_container_40", 512.0f, 440.0f},
        {45, "panel_container_45", 512.0f, 490.0f}, {50, "panel_container_50", 1024.0f, 540.0f},
        {0, "", 0.0f, 0.0f}, {4, "", 0.0f, 0.0f}, {12, "", 0.0f, 0.0f}, {55, "", 0.0f, 0.0f},
        {-5, "", 0.0f, 0.0f}, {64, "", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const ContainerBackground art = ContainerBackgroundOf(c.capacity);
        EXPECT_STREQ(c.texture, art.texture) << c.capacity;
        EXPECT_EQ(c.height, art.height) << c.capacity;
        EXPECT_EQ(c.mouseHeight, art.mouseHeight) << c.capacity;
    }
}

TEST(ContainerLayout, PlacesLieInRowsOfFive)
{
    // x is 6 + 49 * (index % 5) and y is 37 + 50 * (index / 5): index 49 is column 4 of row 9, so
    // 202 and 487.
    const struct {
        int32_t index;
        float x, y;
    } container[] = {{0, 6, 37}, {4, 202, 37}, {5, 6, 87}, {49, 202, 487}};
    for (const auto& c : container) {
        float x = 0.0f;
        float y = 0.0f;
        ContainerPlaceCorner(c.index, x, y);
        EXPECT_EQ(c.x, x) << c.index;
        EXPECT_EQ(c.y, y) << c.index;
    }
    // The loot window: 4 more after rows 1, 3 and 5.
    const struct {
        // Rows are 48 apart before the extra gaps, so index 20 in row 4 lies at 27 + 4 * 48 + 2 *
        // 4 = 227.
        int32_t index;
        float x, y;
    } loot[] = {{0, 6, 27}, {6, 55, 75}, {10, 6, 127}, {20, 6, 227}, {34, 202, 327}, {35, 6, 375}};
    for (const auto& c : loot) {
        float x = 0.0f;
        float y = 0.0f;
        LootPlaceCorner(c.index, x, y);
        EXPECT_EQ(c.x, x) << c.index;
        EXPECT_EQ(c.y, y) << c.index;
    }
}

// Every looted location has a place of its own in the window: clothing in
// its own, the belt and hands and containers as the window lays them out,
// the hand cart (34) in the place no other item takes, and 35 after them.
TEST(ContainerLayout, EveryLootedItemHasAPlaceOfItsOwn)
{
    const struct {
        int32_t item, place;
    } kept[] = {{0, 0},   {19, 19}, {20, 20}, {21, 25}, {22, 21}, {23, 26}, {24, 22}, {25, 27}, {26, 30},
                {27, 31}, {28, 32}, {29, 33}, {30, 34}, {31, 23}, {32, 28}, {33, 29}, {34, 24}, {35, 35}};
    for (const auto& c : kept)
        EXPECT_EQ(c.place, LootPlaceOfItem(c.item)) << c.item;
    std::set<int32_t> places;
    for (int32_t i = 0; i < LootItemCount; ++i) {
        const int32_t place = LootPlaceOfItem(i);
        ASSERT_GE(place, 0) << i;
        ASSERT_LT(place, LootPlaceCount) << i;
        // insert().second is false when the place is already in the set, which is how two items on
        // one place are caught.
        EXPECT_TRUE(places.insert(place).second) << "item " << i << " shares place " << place;
    }
    EXPECT_EQ(-1, LootPlaceOfItem(-1));
    EXPECT_EQ(-1, LootPlaceOfItem(36));
    EXPECT_EQ(0, LootPlaceUseKind(29));
    EXPECT_EQ(11, LootPlaceUseKind(30));
    EXPECT_EQ(11, LootPlaceUseKind(24));
}

TEST(ContainerLayout, TheConditionPicksTheTint)
{
    // States 1 to 5 pick 21 + state whatever the fraction is. State 0 falls back to the fraction,
    // where 0 or less gives 0, and the states 9 and -1 give 22, the same index as state 1.
    const struct {
        int32_t state;
        float fraction;
        int32_t index;
    } cases[] = {{0, 0.0f, 0},  {0, -1.0f, 0}, {0, 1.0f, 25}, {0, 0.75f, 24}, {0, 0.5f, 23}, {0, 0.25f, 22},
                 {0, 0.1f, 21}, {1, 0.9f, 22}, {2, 0.0f, 23}, {3, 0.0f, 24},  {4, 0.0f, 25}, {5, 0.0f, 26},
                 {9, 0.0f, 22}, {-1, 0.0f, 22}};
    for (const auto& c : cases) {
        ItemRecord item;
        item.values3[0] = c.state;
        item.real4 = c.fraction;
        EXPECT_EQ(c.index, ConditionColourIndex(item)) << c.state << " " << c.fraction;
    }
}

TEST(ContainerLayout, EachCarriedWindowShowsItsLocation)
{
    // Entry n belongs to location 25 + n: 26 to 30 open windows 40 to 44, 34 opens 45, and -1
    // marks a location without a window.
    const int32_t windows[] = {-1, 40, 41, 42, 43, 44, -1, -1, -1, 45, -1};
    for (int32_t location = 25; location <= 35; ++location)
        EXPECT_EQ(windows[location - 25], CarriedWindowOfLocation(location)) << location;
    EXPECT_STREQ("Hand Cart", CarriedWindows[5].title);
    EXPECT_EQ(40, CarriedWindows[5].places);
    EXPECT_FALSE(CarriedWindows[5].stackButtons);
}
