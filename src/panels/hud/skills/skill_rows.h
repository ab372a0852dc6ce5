// What the skills window and the crafts bars show, from the player's 250
// skill records and the skill definitions: the list rows by group, the
// lock-limit check of a selector, and the skills that take the crafts-bar
// slots.
#pragma once

#include "core/text.h"
#include "data/records/skill_record.h"

#include <cstdint>
#include <vector>

class YorvuGameData;

// Groups 0 (Combat) to 5 (Construction) are listed; Lore and Magic never.
constexpr int32_t ListedSkillGroupCount = 6;
constexpr int32_t SkillHeadingColour = 19;
// The heading of a group 0-7; "" for any other.
const char* SkillGroupHeading(int32_t group);

struct SkillListRow {
    YTextLong text;
    int32_t colour = 0;
    int32_t key = -1;  // the skill id; -1 for a heading
};

// Four blanks, the name, "^" (the column break) and the value with two
// decimals.
YTextLong SkillRowText(const char* name, float value);

// A heading per listed group, then that group's listed skills in id order.
std::vector<SkillListRow> BuildSkillListRows(const SkillRecord* skills, int32_t count, const YorvuGameData& data);

// The state a selector's change may send: states 2 and 3 count as locks, and
// a group holds at most its limit of them besides the skill itself. A
// refusal names the limit.
struct SkillLockCheck {
    bool refused = false;
    int32_t limit = 0;
};
SkillLockCheck CheckSkillLock(const SkillRecord* skills, int32_t count, int32_t skillId, uint8_t state,
                              const YorvuGameData& data);
// "You can't lock more than " + limit + " skills in this group".
YTextLong SkillLockRefusal(int32_t limit);

// A crafts-bar slot's skill: its group (4 or 5), id, name and icon.
struct CraftsBarSkill {
    int32_t group = 0;
    int32_t skillId = 0;
    YTextShort name;
    YTextShort icon;
};
constexpr int32_t CraftsBarSlotCount = 11;
// The listed, usable Craft and Construction skills whose value is not 0,
// in id order, at most one per slot.
std::vector<CraftsBarSkill> CraftsBarSkills(const SkillRecord* skills, int32_t count, const YorvuGameData& data);
// "icon_skill_" + the name without blanks, lower-cased.
YTextShort SkillIconName(const char* skillName);
