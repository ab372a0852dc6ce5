/*
 * Turns skill records and game data into grouped list rows, a lock check with its refusal text,
 * and the crafts bar entries. A skill's id is also its index in the records array, so count must
 * not exceed that array's length. Nothing is kept between calls.
 */
#include "panels/hud/skills/skill_rows.h"

#include "data/game_data.h"
#include "data/records/skill_definition.h"

#include <cctype>
#include <cstdio>

namespace {

// Indexed by group number. BuildSkillListRows reads the first ListedSkillGroupCount entries, so
// that constant must not exceed 8.
const char* const SkillRowHeadings[8] = {
    "Combat...................................",
    "Resource................................",
    "Actions...................................",
    "Trade Skills.............................",
    "Craft.......................................",
    "Construction..........................",
    "Lore.........................................",
    "Magic.......................................",
};

// Also fills definition, which CraftsBarSkills goes on to read after a true result.
bool SkillRowListed(const YorvuGameData& data, int32_t id, SkillDefinition& definition)
{
    return data.GetSkillInfo(definition, id) && definition.listed != 0;
}

} // namespace

const char* SkillGroupHeading(int32_t group) { return group >= 0 && group < 8 ? SkillRowHeadings[group] : ""; }

YTextLong SkillRowText(const char* name, float value)
{
    YTextLong text("    ");
    text.Append(name);
    text.Append("^");
    text.AppendFloat2(value);
    return text;
}

std::vector<SkillListRow> BuildSkillListRows(const SkillRecord* skills, int32_t count, const YorvuGameData& data)
{
    // One pass sorts the ids into groups, which keeps them ascending within each group. Skills of
    // a group outside the listed range are left out.
    std::vector<int32_t> buckets[ListedSkillGroupCount];
    for (int32_t id = 0; id < count; ++id) {
        SkillDefinition definition;
        if (!SkillRowListed(data, id, definition))
            continue;
        const int32_t group = data.GetSkillGroup(id);
        if (group >= 0 && group < ListedSkillGroupCount)
            buckets[group].push_back(id);
    }
    std::vector<SkillListRow> rows;
    for (int32_t group = 0; group < ListedSkillGroupCount; ++group) {
        SkillListRow heading;
        heading.text = SkillRowHeadings[group];
        heading.colour = SkillHeadingColour;
        // Pushed even when the group has no skills, so every listed group shows its heading.
        rows.push_back(heading);
        for (int32_t id : buckets[group]) {
            YTextShort name;
            data.GetSkillName(id, name);
            SkillListRow row;
            row.text = SkillRowText(name.c_str(), skills[id].GetEffectiveValue());
            row.key = id;
            rows.push_back(row);
        }
    }
    return rows;
}

SkillLockCheck CheckSkillLock(const SkillRecord* skills, int32_t count, int32_t skillId, uint8_t state,
                              const YorvuGameData& data)
{
    SkillLockCheck check;
    // Only a change to Locked or above is counted against the limit; lower states return the check
    // with its defaults.
    if (state < SkillRecord::Locked)
        return check;
    check.limit = data.GetSkillLockLimit(skillId);
    const int32_t group = data.GetSkillGroup(skillId);
    int32_t locked = 0;
    for (int32_t id = 0; id < count; ++id) {
        // The skill itself is left out, so one that is already locked does not use up its own
        // place.
        if (id != skillId && data.GetSkillGroup(id) == group && skills[id].GetLockState() >= SkillRecord::Locked)
            ++locked;
    }
    // With a limit of 3, two other locked skills let this one through and three refuse it. A limit
    // of 0 refuses every lock.
    check.refused = locked >= check.limit;
    return check;
}

YTextLong SkillLockRefusal(int32_t limit)
{
    YTextLong text("You can't lock more than ");
    text.AppendInt(limit);
    text.Append(" skills in this group");
    return text;
}

std::vector<CraftsBarSkill> CraftsBarSkills(const SkillRecord* skills, int32_t count, const YorvuGameData& data)
{
    std::vector<CraftsBarSkill> bar;
    // Stops once the bar is full, so the lowest qualifying ids win the slots.
    for (int32_t id = 0; id < count && static_cast<int32_t>(bar.size()) < CraftsBarSlotCount; ++id) {
        SkillDefinition definition;
        if (!SkillRowListed(data, id, definition) || definition.active == 0)
            continue;
        const int32_t group = data.GetSkillGroup(id);
        if (group != SkillGroupCraft && group != SkillGroupConstruction)
            continue;
        if (skills[id].GetEffectiveValue() == 0.0f)
            continue;
        CraftsBarSkill entry;
        entry.group = group;
        entry.skillId = id;
        data.GetSkillName(id, entry.name);
        // The icon name is derived from the skill name, so GetSkillName has to come first.
        entry.icon = SkillIconName(entry.name.c_str());
        bar.push_back(entry);
    }
    return bar;
}

// Lowercases the name and drops its spaces: "Fine Work" gives "icon_skill_finework". Other
// characters stay, so texture names must match them.
YTextShort SkillIconName(const char* skillName)
{
    YTextShort icon("icon_skill_");
    char one[2] = {0, 0};
    for (const char* c = skillName; *c != '\0'; ++c) {
        if (*c == ' ')
            continue;
        // The cast is needed because tolower is undefined for negative char values other than EOF.
        one[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        icon.Append(one);
    }
    return icon;
}
