/*
 * Orders the active conditions with an insertion sort over two parallel vectors, and turns a
 * remaining time into a short text.
 */
#include "panels/hud/world/buff_order.h"

#include "data/game_data.h"

#include <string>

std::vector<int32_t> OrderedBuffs(const ConditionTable& conditions, const YorvuGameData& data)
{
    std::vector<int32_t> ids;
    std::vector<int32_t> priorities;
    for (int32_t id = 0; id < ConditionCount; ++id) {
        if (conditions.slots[id].active == 0)
            continue;
        const int32_t priority = data.GetConditionPriority(id);
        size_t at = 0;
        // Stepping past equal priorities keeps ties in id order: ids 3, 5 and 8 with priorities 1,
        // 4 and 4 come out as 5, 8, 3.
        while (at < ids.size() && priorities[at] >= priority)
            ++at;
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), id);
        priorities.insert(priorities.begin() + static_cast<std::ptrdiff_t>(at), priority);
    }
    return ids;
}

YTextShort BuffTimeText(float seconds)
{
    // Not a number, 0 and below, and values past any int all show nothing.
    if (!(seconds > 0.0f) || seconds >= 2147483520.0f)
        return YTextShort();
    const int32_t whole = static_cast<int32_t>(seconds);
    if (whole <= 60)
        return YTextShort(std::to_string(whole).c_str());
    // Minutes are cut, not rounded: 119 seconds reads "1 m".
    return YTextShort((std::to_string(whole / 60) + " m").c_str());
}
