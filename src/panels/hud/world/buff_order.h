// What the buffs window shows: the active conditions ordered by priority,
// highest first (equal priorities in ascending id order), and the text of a
// remaining time.
#pragma once

#include "core/text.h"
#include "data/condition_table.h"

#include <cstdint>
#include <vector>

class YorvuGameData;

constexpr int32_t BuffImageCount = 16;

// The active condition ids in the order the window shows them (all of them;
// the window shows the first sixteen).
std::vector<int32_t> OrderedBuffs(const ConditionTable& conditions, const YorvuGameData& data);
// Whole seconds up to 60, else whole minutes + " m"; empty for 0 (no
// running time) or a time that is not a positive number.
YTextShort BuffTimeText(float seconds);
