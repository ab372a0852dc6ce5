// The inventory window's 36 slots: the location each shows, its corner in
// reference pixels from the window's corner and the kind of its use command.
// Four blocks: A and B the clothing columns (0-9, 10-19), C the belt places
// and the hands (20-25, 32, 33), D the carried containers and the last
// places (26-31, 34, 35).
#pragma once

#include <cstdint>

constexpr int32_t InventorySlotCount = 36;

struct InventorySlotPlace {
    int32_t location;
    float x;
    float y;
    int32_t useKind;  // 0 none, 10 a carried container, 11 an item slot
};

// The slots in building order (block A, B, C, D, each row by row).
extern const InventorySlotPlace InventorySlots[InventorySlotCount];
