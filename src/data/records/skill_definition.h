// The built-in definition of one of the character's 250 skills.
#pragma once

#include <cstdint>

// Skills are numbered 0 to 249 in messages, skill records and windows.
constexpr int32_t SkillCount = 250;

// Skill groups, in the order of the skills window's headings.
enum SkillGroup : int32_t {
    SkillGroupCombat = 0,
    SkillGroupResource = 1,
    SkillGroupActions = 2,
    SkillGroupTrade = 3,
    SkillGroupCraft = 4,
    SkillGroupConstruction = 5,
    SkillGroupLore = 6,
    SkillGroupMagic = 7,
};

// Stats are numbered 1 (strength) to 8 (charm); 0 is none. A fresh definition
// has id, group and both stats -1; the skill table sets every field.
struct SkillDefinition {
    int32_t id = -1;
    int32_t group = -1;
    int32_t statA = -1;
    int32_t statB = -1;
    float tuningA = 0.0f;
    int32_t reserved = 0;  // always 0
    float tuningB = 0.0f;
    float tuningC = 0.0f;
    uint8_t active = 0;    // can be used from an action bar
    uint8_t listed = 0;    // shown in the skills window
};
