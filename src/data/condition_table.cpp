// Display priorities of the conditions; the buff bar shows the highest first.

#include "data/condition_table.h"
#include "data/game_data.h"

#include <type_traits>

static_assert(std::is_trivially_copyable<ConditionTable>::value, "copied bytewise from messages");
static_assert(std::is_standard_layout<ConditionTable>::value, "wire layout");

namespace {

// Ids first to last take the priorities firstPriority, firstPriority + 1 ...
struct PriorityRange {
    int32_t first;
    int32_t last;
    int32_t firstPriority;
};

const PriorityRange kPriorities[] = {
    {1, 5, 62},     {6, 10, 57},   {11, 11, 45}, {12, 12, 47}, {13, 13, 46}, {14, 14, 48},
    {15, 15, 44},   {20, 25, 51},  {26, 27, 49}, {30, 35, 16}, {41, 48, 28}, {50, 56, 67},
    {60, 65, 22},   {70, 77, 8},   {90, 90, 3},  {91, 91, 5},  {92, 92, 6},  {93, 93, 4},
    {94, 94, 7},    {95, 95, 2},   {96, 96, 1},  {101, 108, 36},
};

}  // namespace

int32_t YorvuGameData::GetConditionPriority(int32_t id) const
{
    for (const PriorityRange& range : kPriorities) {
        if (id >= range.first && id <= range.last)
            return range.firstPriority + (id - range.first);
    }
    return 0;
}
