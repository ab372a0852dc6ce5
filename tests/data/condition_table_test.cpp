/*
 * Checks the condition slot table, whose memory layout equals its wire format, and the priorities
 * that put conditions in order. Table bytes are copied straight into a ConditionTable with no
 * decoding step, so the size and order of a slot's fields are part of the format. Priorities are
 * looked up by condition id in YorvuGameData, with 0 for unlisted ids.
 */
#include "data/condition_table.h"
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

TEST(ConditionTable, NewTableHasNoActiveSlot)
{
    const auto table = std::make_unique<ConditionTable>();
    for (const ConditionSlot& slot : table->slots) {
        EXPECT_EQ(slot.active, 0);
        EXPECT_EQ(slot.value, 0);
        EXPECT_EQ(slot.GetStrength(), 1.0f);
    }
}

TEST(ConditionTable, WireLayoutOfASlot)
{
    // Slot 2 from the wire: active 1, value -5, strength 2.5, little-endian.
    uint8_t wire[sizeof(ConditionTable)] = {};
    const uint8_t slot[12] = {1, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x20, 0x40};
    // A slot takes 12 bytes, so slot 2 starts at byte 24. FB FF FF FF reads as 0xFFFFFFFB, or -5,
    // and 00 00 20 40 as 0x40200000, or 2.5f.
    std::memcpy(wire + 2 * 12, slot, sizeof(slot));
    ConditionTable table;
    // Copies without swapping bytes, so the values come out right only on a little-endian host.
    std::memcpy(&table, wire, sizeof(wire));
    EXPECT_EQ(table.slots[2].active, 1);
    EXPECT_EQ(table.slots[2].value, -5);
    EXPECT_EQ(table.slots[2].GetStrength(), 2.5f);
    EXPECT_EQ(table.slots[1].active, 0);
    EXPECT_EQ(table.slots[3].active, 0);
}

TEST(ConditionPriority, Rows)
{
    const auto data = std::make_unique<YorvuGameData>();
    const struct {
        int32_t id, priority;
    } rows[] = {
        {1, 62},   {5, 66},   {6, 57},   {10, 61},  {11, 45},  {12, 47},  {13, 46},
        {14, 48},  {15, 44},  {20, 51},  {25, 56},  {26, 49},  {27, 50},  {30, 16},
        {35, 21},  {41, 28},  {48, 35},  {50, 67},  {56, 73},  {60, 22},  {65, 27},
        {70, 8},   {77, 15},  {90, 3},   {91, 5},   {92, 6},   {93, 4},   {94, 7},
        {95, 2},   {96, 1},   {101, 36}, {108, 43},
        // Unlisted.
        {0, 0},    {16, 0},   {19, 0},   {28, 0},   {29, 0},   {36, 0},   {40, 0},
        {49, 0},   {57, 0},   {59, 0},   {66, 0},   {69, 0},   {78, 0},   {89, 0},
        {97, 0},   {100, 0},  {109, 0},  {127, 0},  {128, 0},  {-1, 0},   {INT32_MIN, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(data->GetConditionPriority(row.id), row.priority) << row.id;
}

TEST(ConditionPriority, EveryListedPriorityOccursOnce)
{
    // Priorities 1 to 73 each belong to exactly one condition, so the buff
    // bar's order is total.
    const auto data = std::make_unique<YorvuGameData>();
    std::vector<int32_t> seen(74, 0);
    for (int32_t id = 0; id < ConditionCount; ++id) {
        const int32_t p = data->GetConditionPriority(id);
        // ASSERT ends the test here, before a value outside 0 to 73 could index past the end of
        // seen.
        ASSERT_GE(p, 0);
        ASSERT_LE(p, 73);
        ++seen[p];
    }
    // Starts at 1 because the unlisted ids share priority 0.
    for (int32_t p = 1; p <= 73; ++p)
        EXPECT_EQ(seen[p], 1) << p;
}

TEST(ConditionPriority, SortOrderOfActiveSlots)
{
    const auto data = std::make_unique<YorvuGameData>();
    std::vector<int32_t> ids = {0, 5, 56};
    // Higher priority comes first: 56 has 73, 5 has 66 and 0 has 0. std::sort keeps no order among
    // equals, so two unlisted ids could come out either way round.
    std::sort(ids.begin(), ids.end(), [&](int32_t a, int32_t b) {
        return data->GetConditionPriority(a) > data->GetConditionPriority(b);
    });
    EXPECT_EQ(ids, (std::vector<int32_t>{56, 5, 0}));
}

}  // namespace
