/*
 * Checks which items a place accepts and when two items may trade places. SlotAcceptsItem compares
 * an item's wear location with the slot and, for clothing, its restriction with the wearer's
 * gender; it writes a text only when gender is the reason for the refusal. CanSwapItems needs the
 * dragged item to fit the target and, when the target holds something, the occupant to fit the
 * place the drag came from. In both, slot -1 stands for a container place, which takes any item.
 */
#include "panels/hud/items/equipment_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t Male = 0;
constexpr int32_t Female = 1;

} // namespace

TEST(EquipmentRules, EachLocationAcceptsItsWearLocations)
{
    // The table lists the slot first, while SlotAcceptsItem takes the wear location first;
    // swapping the two would turn the belt cases around, since slot 22 refuses wear 21 but slot 21
    // accepts wear 22.
    struct Case {
        int32_t slot;
        int32_t wear;
        bool accepted;
    };
    const Case cases[] = {
        // A container place takes anything.
        {-1, -1, true}, {-1, 5, true}, {-1, 40, true},
        // Clothing: exactly its own place.
        {0, 0, true}, {5, 5, true}, {6, 5, false}, {19, 19, true}, {19, 18, false}, {0, -1, false},
        // Belt pairs: 20 and 21 take 20-25, 22 and 23 take 22-25, 24 and 25 only 24 and 25.
        {20, 20, true}, {21, 25, true}, {20, 19, false}, {20, 26, false},
        {22, 21, false}, {22, 22, true}, {23, 25, true},
        {24, 23, false}, {24, 24, true}, {25, 25, true}, {25, 26, false},
        // Containers: 26 only the backpack, 27-30 the pouches.
        {26, 26, true}, {26, 27, false}, {27, 26, false}, {27, 30, true}, {30, 27, true}, {30, 31, false},
        {31, 31, true}, {31, 30, false},
        // The hands take the belt items.
        {32, 20, true}, {33, 25, true}, {32, 24, true}, {33, 19, false}, {32, 26, false},
        // 34, 35 and the bars' 99 take nothing.
        {34, 34, false}, {35, 35, false}, {99, 99, false}, {99, 20, false},
    };
    for (const Case& c : cases) {
        // With restriction 0 the gender check has nothing to say, so the text has to stay empty
        // even where the item is refused.
        YTextLong text;
        EXPECT_EQ(c.accepted, SlotAcceptsItem(c.wear, c.slot, 0, Male, text)) << c.slot << " " << c.wear;
        EXPECT_TRUE(text.IsEmpty());
    }
}

TEST(EquipmentRules, ClothingRunsTheGenderCheckAndWritesItsText)
{
    struct Case {
        int32_t slot;
        int32_t wear;
        int32_t restriction;
        int32_t gender;
        bool accepted;
        const char* text;
    };
    // Restriction 1 admits females and 2 admits males, while 3 limits neither here. The last two
    // rows would be refused on a clothing place and pass only because belt places and hands skip
    // the check.
    const Case cases[] = {
        {3, 3, 1, Female, true, ""},
        {3, 3, 1, Male, false, "Only females can wear this."},
        {3, 3, 2, Male, true, ""},
        {3, 3, 2, Female, false, "Only males can wear this."},
        {3, 3, 3, Female, true, ""},
        // Belt places and hands make no gender check.
        {20, 20, 1, Male, true, ""},
        {32, 22, 2, Female, true, ""},
    };
    for (const Case& c : cases) {
        YTextLong text;
        EXPECT_EQ(c.accepted, SlotAcceptsItem(c.wear, c.slot, c.restriction, c.gender, text)) << c.slot;
        EXPECT_STREQ(c.text, text.c_str()) << c.slot;
    }
}

TEST(EquipmentRules, ASwapNeedsBothItemsToFitWhereTheyLand)
{
    struct Case {
        const char* what;
        bool targetHolds;
        int32_t draggedWear, targetWear, draggedFrom, targetSlot;
        int32_t draggedRestriction, targetRestriction, gender;
        bool accepted;
        const char* text;
    };
    // Take the clothing swap: wear 22 fits slot 21, but the occupant's wear 5 would have to go to
    // slot 20, which takes 20 to 25 only, so the swap fails without a text. With draggedFrom -1
    // the same occupant goes to a place that takes anything. Where targetHolds is false,
    // targetWear is ignored.
    const Case cases[] = {
        {"into an empty container place", false, 99, 0, 5, -1, 0, 0, Male, true, ""},
        {"into a container place whose item fits back", true, 20, 22, 20, -1, 0, 0, Male, true, ""},
        {"into a container place whose item does not fit back", true, 20, 5, 20, -1, 0, 0, Male, false, ""},
        {"a belt item onto an empty clothing place", false, 20, 0, 21, 5, 0, 0, Male, false, ""},
        {"a belt item swapped with a fitting belt item", true, 22, 20, 20, 21, 0, 0, Male, true, ""},
        {"a belt item swapped with a clothing item", true, 22, 5, 20, 21, 0, 0, Male, false, ""},
        {"from outside the inventory the occupant is not checked", true, 22, 5, -1, 21, 0, 0, Male, true, ""},
        {"the occupant's gender check", true, 4, 4, 4, 4, 0, 1, Male, false, "Only females can wear this."},
        {"the dragged item's gender check", true, 4, 4, 4, 4, 2, 0, Female, false, "Only males can wear this."},
    };
    for (const Case& c : cases) {
        YTextLong text;
        EXPECT_EQ(c.accepted, CanSwapItems(c.targetHolds, c.draggedWear, c.targetWear, c.draggedFrom, c.targetSlot,
                                           c.draggedRestriction, c.targetRestriction, c.gender, text))
            << c.what;
        EXPECT_STREQ(c.text, text.c_str()) << c.what;
    }
}
