// A creature's temporary conditions (buffs and debuffs): one slot per
// condition id. The server sends the whole table inside message 156, so the
// layout is the wire layout.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t ConditionCount = 128;

// Slot, 12 bytes little-endian:
//   +0 u8  active (0 or 1)
//   +1 3   padding
//   +4 i32 value (read by the users of each condition)
//   +8 f32 strength
struct ConditionSlot {
    uint8_t active = 0;
    uint8_t padding[3] = {};
    int32_t value = 0;
    float strength = 1.0f;

    float GetStrength() const { return strength; }
};

// Slot i belongs to condition id i. A new table has every slot inactive,
// value 0 and strength 1.0.
struct ConditionTable {
    ConditionSlot slots[ConditionCount];
};

static_assert(sizeof(ConditionSlot) == 12, "condition slot is 12 bytes on the wire");
static_assert(offsetof(ConditionSlot, value) == 4, "slot value at +4");
static_assert(offsetof(ConditionSlot, strength) == 8, "slot strength at +8");
static_assert(sizeof(ConditionTable) == 1536, "condition table is 1536 bytes on the wire");
