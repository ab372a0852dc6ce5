/*
 * Holds the fixed tables and the arithmetic from which the container windows are built, fitted and
 * filled. The functions keep no state; unknown locations and loot indices give -1, and capacities
 * without art give an empty name. Place corners are relative to the window, so the builders add
 * its corner themselves.
 */
#include "panels/hud/items/container_layout.h"

#include "core/math/numeric.h"

const CarriedWindow CarriedWindows[6] = {
    {40, "Container_0", "Backpack", "panel_container_25", 512.0f, "button_pack", true, 50},
    {41, "Container_1", "Pouch", "panel_container_25", 512.0f, "button_shake", true, 50},
    {42, "Container_2", "Pouch", "panel_container_25", 512.0f, "button_shake", true, 50},
    {43, "Container_3", "Pouch", "panel_container_25", 512.0f, "button_shake", true, 50},
    {44, "Container_4", "Pouch", "panel_container_25", 512.0f, "button_shake", true, 50},
    {45, "Container_8", "Hand Cart", "panel_container_10", 256.0f, "button_shake", false, 40},
};

int32_t CarriedWindowOfLocation(int32_t location)
{
    if (location >= 26 && location <= 30)
        return FirstCarriedWindowId + (location - 26);
    return location == 34 ? LastCarriedWindowId : -1;
}

ContainerBackground ContainerBackgroundOf(int32_t capacity)
{
    static const ContainerBackground backgrounds[10] = {
        {"panel_container_05", 128.0f, 90.0f},  {"panel_container_10", 256.0f, 140.0f},
        {"panel_container_15", 256.0f, 190.0f}, {"panel_container_20", 256.0f, 240.0f},
        {"panel_container_25", 512.0f, 290.0f}, {"panel_container_30", 512.0f, 340.0f},
        {"panel_container_35", 512.0f, 390.0f}, {"panel_container_40", 512.0f, 440.0f},
        {"panel_container_45", 512.0f, 490.0f}, {"panel_container_50", 1024.0f, 540.0f},
    };
    // The art comes in steps of five places: capacity 25 reads entry 4, while 12 or 55 gets the
    // empty entry.
    if (capacity < 5 || capacity > 50 || capacity % 5 != 0)
        return {"", 0.0f, 0.0f};
    return backgrounds[capacity / 5 - 1];
}

void ContainerPlaceCorner(int32_t index, float& x, float& y)
{
    x = 6.0f + 49.0f * static_cast<float>(index % 5);
    y = 37.0f + 50.0f * static_cast<float>(index / 5);
}

void LootPlaceCorner(int32_t index, float& x, float& y)
{
    const int32_t row = index / 5;
    x = 6.0f + 49.0f * static_cast<float>(index % 5);
    // The integer division adds the gap once per two rows: row 1 starts at 75, row 2 at 127, row 7
    // at 375.
    y = 27.0f + 48.0f * static_cast<float>(row) + 4.0f * static_cast<float>(row / 2);
}

int32_t LootPlaceOfItem(int32_t itemIndex)
{
    // Each of the places 20 to 35 occurs once, so no two items share one. Item 21 goes to place
    // 25, item 26 to 30, item 34 to 24.
    static const int32_t places[LootItemCount - 20] = {20, 25, 21, 26, 22, 27, 30, 31, 32, 33, 34, 23, 28, 29, 24, 35};
    if (itemIndex < 0 || itemIndex >= LootItemCount)
        return -1;
    return itemIndex < 20 ? itemIndex : places[itemIndex - 20];
}

int32_t LootPlaceUseKind(int32_t place) { return place == 24 || place >= 30 ? 11 : 0; }

int32_t ConditionColourIndex(const ItemRecord& item)
{
    // A grade takes precedence; quality tints only an ungraded item.
    if (item.GetGradeCode() != 0)
        return GradeColourIndex(item.GetGradeCode());
    return item.GetQualityFraction() > 0.0f ? QualityColourIndex(item.GetQualityFraction()) : 0;
}
