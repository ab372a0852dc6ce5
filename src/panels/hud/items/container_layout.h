// The container and loot windows' tables: the six carried-container
// windows, the background of a container by its capacity, the loot
// window's places and which loot item each place shows, and the tint of an
// item's icon in an external window.
#pragma once

#include "data/records/item_record.h"

#include <cstdint>

// Window ids: carried containers 40-45, loot 46, external containers 47-50.
constexpr int32_t FirstCarriedWindowId = 40;
constexpr int32_t LastCarriedWindowId = 45;
constexpr int32_t LootWindowId = 46;
constexpr int32_t FirstExternalWindowId = 47;
constexpr int32_t ExternalWindowCount = 4;
constexpr int32_t LootPlaceCount = 36;  // seven rows of five and one more
constexpr int32_t ExternalPlaceCount = 50;

struct CarriedWindow {
    int32_t id;
    const char* name;
    const char* title;
    const char* background;  // at build
    float height;            // of the first rectangle at build
    const char* openSound;
    bool stackButtons;       // Stack and permits buttons
    int32_t places;
};
extern const CarriedWindow CarriedWindows[6];

// The carried-container window of an inventory location (26-30: 40-44,
// 34: 45); -1 for a location without one.
int32_t CarriedWindowOfLocation(int32_t location);

// The background of a container window by its capacity, with the heights
// of its background and its mouse area in reference pixels; an empty name
// and heights 0 for a capacity without art.
struct ContainerBackground {
    const char* texture;
    float height;
    float mouseHeight;
};
ContainerBackground ContainerBackgroundOf(int32_t capacity);

// The corner of a container place (index from 0, rows of five, 49 apart
// across and 50 down, the first at (6, 37)), in reference pixels from the
// window's corner.
void ContainerPlaceCorner(int32_t index, float& x, float& y);
// The loot window's place: rows of five, 49 apart across, 48 down and 4
// more after rows 1, 3 and 5, the first at (6, 27); not scaled.
void LootPlaceCorner(int32_t index, float& x, float& y);

// The loot window's place for each looted location 0-35: clothing 0-19 in
// its own place, the belt and the hands in 20-29 (place 24 takes the hand
// cart, 34), the carried containers in 30-34, and location 35 in the one
// place after them, so that every looted item can be seen and dragged.
int32_t LootPlaceOfItem(int32_t itemIndex);
constexpr int32_t LootItemCount = 36;
// The kind of a loot place's use command: 11 for the places of carried
// containers, hands and the last places, else 0.
int32_t LootPlaceUseKind(int32_t place);

// The colour index that tints an item's icon in an external window by its
// condition; 0 leaves it untinted.
int32_t ConditionColourIndex(const ItemRecord& item);
