/*
 * Setting a skill's value resets everything else except ids, values and small.
 */
#include "data/records/skill_record.h"

void SkillRecord::SetValue(float newValue)
{
    value = newValue;
    capFlag = 0;
    for (int32_t& v : runValues) {
        v = 0;
    }
    lockState = 0;
    recentUses = 0;
    totalUses = 0;
    level = 0;
}
