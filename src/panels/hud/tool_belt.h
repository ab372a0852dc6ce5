// The tool belt: five places on the skills bar, each holding the tool of one
// skill (logging, terraforming, farming, fishing, skinning). The texts and
// skills of each place, and the check of a place number that comes from the
// server or a drag.
#pragma once

#include <cstdint>

constexpr int32_t ToolBeltPlaceCount = 5;

// The skill whose tool sits in each place: 55 Logging, 92 Terraforming,
// 51 Farming, 52 Fishing, 54 Hunting (skinning).
constexpr int32_t ToolBeltSkills[ToolBeltPlaceCount] = {55, 92, 51, 52, 54};

// Whether place names a tool-belt place (0-4). Every place number from
// outside is checked with it before use.
inline bool IsToolBeltPlace(int32_t place) { return place >= 0 && place < ToolBeltPlaceCount; }

// The place of a skill's tool; -1 for a skill without one.
int32_t ToolBeltPlaceOfSkill(int32_t skill);

// The hover text of an empty place ("Drag an Axe here for Logging" ...);
// the empty text outside the belt.
const char* ToolBeltHint(int32_t place);

// The hover text's prefix before a tool's display name ("Logging - " ...);
// the empty text outside the belt.
const char* ToolBeltPrefix(int32_t place);
