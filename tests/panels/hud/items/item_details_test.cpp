/*
 * Tests how an item record becomes rows of text for the tooltip and for other windows, and how a
 * server answer is merged into a slot. Tool() builds one fully described item; the tests change
 * single fields and compare the whole list of rows, so a missing, extra or misplaced row fails.
 * ItemToolTipRows joins the second text with the owner, colours the name and ends with the damage
 * row, while ItemDetailRows does none of these. CopyItemDetails works on records alone and leaves
 * identity and quantity with the slot.
 */
#include "panels/hud/items/item_details.h"

#include "core/math/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A tool of quality 50, durability 50 of 100 and base damage 10, held in a
// hand (slot type 32), owned and with a second text.
ItemRecord Tool()
{
    ItemRecord item;
    item.itemId = 801;
    std::strcpy(item.name, "Stone Axe");
    std::strcpy(item.text2, "Sharpened");
    // This flag, not the text itself, decides whether text2 is shown; clearing it drops
    // "Sharpened" although the string stays filled.
    item.values6[2] = 1;
    std::strcpy(item.ownerName, "Tamsin");
    item.value4 = 50;
    // Turns on both the durability row and the condition row; values3[1] and values3[2] below are
    // the current and maximum figures they use.
    item.flags[0] = 1;
    item.values3[1] = 50;
    item.values3[2] = 100;
    std::strcpy(item.description, "Cuts trees.\nHeavy.");
    item.link = 32;
    item.reals[0] = 10.0f;
    return item;
}

// Reduces the rows to their texts as std::string, so whole lists compare by content and a failure
// prints both of them.
std::vector<std::string> Texts(const std::vector<ItemDetailRow>& rows)
{
    std::vector<std::string> texts;
    for (const ItemDetailRow& row : rows)
        texts.emplace_back(row.text.c_str());
    return texts;
}

} // namespace

TEST(ItemDetails, TheTooltipRowsComeInTheirOrder)
{
    const std::vector<ItemDetailRow> rows = ItemToolTipRows(Tool());
    // Quality 50 raises the base of 10 to 11.25, and durability at half its maximum takes a
    // quarter off: 11.25 * 0.75 = 8.4375, printed as 8.44.
    const std::vector<std::string> expected = {
        "Stone Axe",
        "Sharpened / Property of Tamsin",
        "Moderate Quality (50)",
        "Infinite Durability",
        "Normal (50 / 100)",
        "Cuts trees.",
        "Heavy.",
        "Damage: Base: 10.00 Quality: 11.25 Durablity: 8.44",
    };
    EXPECT_EQ(Texts(rows), expected);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].colour, 22) << "no grade, no quality fraction";
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].colour, 0) << i;
}

// Each case changes the tool and names the rows that must follow the name.
TEST(ItemDetails, EachRowFollowsItsFields)
{
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; a lambda
        // with a capture would not convert to it.
        void (*change)(ItemRecord&);
        std::vector<std::string> rows;  // after the name, before the damage row
    } cases[] = {
        {"nothing but the name",
         [](ItemRecord& i) {
             i.values6[2] = 0;
             i.ownerName[0] = '\0';
             i.value4 = 0;
             i.flags[0] = 0;
             i.description[0] = '\0';
         },
         {}},
        {"second text flag off",
         [](ItemRecord& i) { i.values6[2] = 0; },
         {"Property of Tamsin", "Moderate Quality (50)", "Infinite Durability", "Normal (50 / 100)", "Cuts trees.",
          "Heavy."}},
        {"no owner, permissions unread",
         [](ItemRecord& i) {
             i.ownerName[0] = '\0';
             i.values6[5] = 1;
         },
         {"Sharpened", "Moderate Quality (50)", "Infinite Durability", "Normal (50 / 100)", "Cuts trees.", "Heavy."}},
        {"a description of one line, no durability",
         [](ItemRecord& i) {
             i.flags[0] = 0;
             std::strcpy(i.description, "Cuts trees.");
         },
         {"Sharpened / Property of Tamsin", "Moderate Quality (50)", "Cuts trees."}},
        {"a trailing line break gives an empty last row",
         [](ItemRecord& i) {
             i.flags[0] = 0;
             i.value4 = 0;
             // Each line break ends a row, so two in a row leave an empty one between A and B, and
             // the last leaves an empty row at the end.
             std::strcpy(i.description, "A\n\nB\n");
         },
         {"Sharpened / Property of Tamsin", "A", "", "B", ""}},
        {"a maximum of 0 has no condition word",
         [](ItemRecord& i) {
             // The condition row needs a maximum above 0 and disappears, while the durability row
             // stays and takes its word from the maximum.
             i.values3[2] = 0;
             i.description[0] = '\0';
         },
         {"Sharpened / Property of Tamsin", "Moderate Quality (50)", "Very Low Durability"}},
        {"an empty container",
         [](ItemRecord& i) {
             i.values6[2] = 0;
             i.ownerName[0] = '\0';
             i.value4 = 0;
             i.flags[0] = 0;
             i.description[0] = '\0';
             // A capacity above 0 adds the contents row. It reads "Empty" while values2[0] is 0;
             // the next case sets 7 there and shows text3 as the label instead.
             i.values2[2] = 20;
         },
         {"Empty: 0 / 20"}},
        {"a filled container",
         [](ItemRecord& i) {
             i.values6[2] = 0;
             i.ownerName[0] = '\0';
             i.value4 = 0;
             i.flags[0] = 0;
             i.description[0] = '\0';
             i.values2[0] = 7;
             i.values2[2] = 20;
             std::strcpy(i.text3, "Water");
         },
         {"Water: 7 / 20"}},
    };
    for (const auto& c : cases) {
        ItemRecord item = Tool();
        // Slot type 0 lies outside the hand types, so the expected lists can end with the
        // description or contents.
        item.link = 0;  // no damage row
        c.change(item);
        std::vector<std::string> expected = {"Stone Axe"};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(Texts(ItemToolTipRows(item)), expected) << c.what;
    }
}

TEST(ItemDetails, TheNameCarriesItsColourAndGenderRestriction)
{
    ItemRecord item = Tool();
    item.values3[0] = 3;
    item.real4 = 0.5f;
    EXPECT_EQ(ItemNameColour(item), GradeColourIndex(3)) << "the grade first";
    item.values3[0] = 0;
    EXPECT_EQ(ItemNameColour(item), QualityColourIndex(0.5f));
    item.values2[4] = 1;
    const std::vector<ItemDetailRow> rows = ItemToolTipRows(item);
    ASSERT_FALSE(rows.empty());
    EXPECT_STREQ(rows[0].text.c_str(), "Stone Axe (Female Only) ");
    EXPECT_EQ(rows[0].colour, QualityColourIndex(0.5f));

    // A name of 63 characters fills the row's limit, so the restriction added after it is cut off
    // entirely and the length stays 63.
    std::memset(item.name, 'n', 63);
    item.name[63] = '\0';
    EXPECT_EQ(ItemToolTipRows(item)[0].text.Length(), 63) << "cut at 63 with the restriction";
}

TEST(ItemDetails, TheDamageRowOnlyForHandSlotTypesAndWithoutADivisionByZero)
{
    const struct {
        int32_t type;
        // The row appears from slot type 20 up to 33, so 19 and 34 test the values just outside
        // both ends.
        bool shown;
    } types[] = {{19, false}, {20, true}, {33, true}, {34, false}, {-1, false}};
    for (const auto& t : types) {
        ItemRecord item = Tool();
        item.link = t.type;
        const std::string last = Texts(ItemToolTipRows(item)).back();
        // rfind with position 0 can match only at the start, so this asks whether the last row
        // begins with the damage label.
        EXPECT_EQ(last.rfind("Damage: Base: ", 0) == 0, t.shown) << t.type;
    }

    ItemRecord worn = Tool();
    // The wear factor divides by the maximum. With 0 there the durability figure must equal the
    // quality figure, 11.25, and a negative maximum below must also give a finite number.
    worn.values3[2] = 0;
    const ItemDamage damage = ItemDamageFigures(worn);
    EXPECT_TRUE(std::isfinite(damage.durability));
    EXPECT_FLOAT_EQ(damage.durability, damage.quality) << "no maximum: no wear";
    EXPECT_EQ(Texts(ItemToolTipRows(worn)).back(), "Damage: Base: 10.00 Quality: 11.25 Durablity: 11.25");
    worn.values3[2] = -4;
    EXPECT_TRUE(std::isfinite(ItemDamageFigures(worn).durability));
}

TEST(ItemDetails, OtherWindowsGetSeparateRowsWithoutDamageOrColour)
{
    const std::vector<ItemDetailRow> rows = ItemDetailRows(Tool());
    const std::vector<std::string> expected = {"Stone Axe",     "Sharpened",         "Property of Tamsin",
                                               "Moderate Quality (50)", "Infinite Durability", "Normal (50 / 100)",
                                               "Cuts trees.",   "Heavy."};
    EXPECT_EQ(Texts(rows), expected);
    for (const ItemDetailRow& row : rows)
        EXPECT_EQ(row.colour, 0) << row.text.c_str();
}

TEST(ItemDetails, AnAnswerRefreshesOnlyTheDetailFields)
{
    ItemRecord answer = Tool();
    answer.values3[0] = 4;
    answer.values2[0] = 3;
    answer.values2[1] = 9;
    answer.values2[2] = 12;
    // The answer's quantity and class differ from the slot's on purpose: had the copy taken over
    // the whole record, the slot would end up with 99 and 1234 instead of 5 and 1005. The link
    // likewise stays -1 although the answer carries 32.
    answer.values[6] = 99;
    answer.classId = 1234;
    ItemRecord slot;
    slot.itemId = 801;
    slot.classId = 1005;
    slot.values[6] = 5;
    CopyItemDetails(answer, slot);
    EXPECT_STREQ(slot.name, "Stone Axe");
    EXPECT_STREQ(slot.text2, "Sharpened");
    EXPECT_STREQ(slot.ownerName, "Tamsin");
    EXPECT_STREQ(slot.description, answer.description);
    EXPECT_EQ(slot.values6[2], 1);
    EXPECT_EQ(slot.value4, 50);
    EXPECT_EQ(slot.values3[1], 50);
    EXPECT_EQ(slot.values3[2], 100);
    EXPECT_EQ(slot.flags[0], 1);
    EXPECT_EQ(slot.values3[0], 4);
    EXPECT_EQ(slot.values2[0], 3);
    EXPECT_EQ(slot.values2[1], 9);
    EXPECT_EQ(slot.GetCapacity(), 12);
    EXPECT_EQ(slot.GetQuantity(), 5) << "the quantity is the slot's";
    EXPECT_EQ(slot.classId, 1005);
    EXPECT_EQ(slot.link, -1);
}
