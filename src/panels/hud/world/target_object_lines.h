// The object view of the target frame: the lines shown for a selected
// world object, in order, each with its row colour.
#pragma once

#include "core/text.h"

#include <cstdint>
#include <vector>

class YObject;
class YorvuGameData;

struct TargetObjectLine {
    YTextLong text;
    int32_t colour = 0;  // the text list's row colour index
};

// The name (with its facility), the owner with the permissions (and the
// quality of a building), the facility's line, the position of the player's
// own building or site (with the site's placement), the use status of a
// kind-16 building, the fuel of a fire, or the contents of a container.
// playerId: the local player's id.
std::vector<TargetObjectLine> TargetObjectLines(const YObject& object, int32_t playerId, const YorvuGameData& data);
