/*
 * Lookups over two text tables and the header's skill table. All three are indexed by place
 * number, so their entries must keep the same order.
 */
#include "panels/hud/tool_belt.h"

namespace {

const char* const Hints[ToolBeltPlaceCount] = {
    "Drag an Axe here for Logging",         "Drag a Shovel here for Terraforming", "Drag a Shovel here for Farming",
    "Drag a Fishing Pole here for Fishing", "Drag a Blade here for Skinning",
};

const char* const Prefixes[ToolBeltPlaceCount] = {"Logging - ", "Terraforming - ", "Farming - ", "Fishing - ",
                                                   "Hunting - "};

} // namespace

int32_t ToolBeltPlaceOfSkill(int32_t skill)
{
    for (int32_t place = 0; place < ToolBeltPlaceCount; ++place) {
        if (ToolBeltSkills[place] == skill)
            return place;
    }
    return -1;
}

// The range check comes before the table is read, so a -1 from ToolBeltPlaceOfSkill gives the
// empty text.
const char* ToolBeltHint(int32_t place) { return IsToolBeltPlace(place) ? Hints[place] : ""; }

const char* ToolBeltPrefix(int32_t place) { return IsToolBeltPlace(place) ? Prefixes[place] : ""; }
