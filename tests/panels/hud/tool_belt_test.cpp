/*
 * Checks the tool belt's lookups against one table: a place number gives a hint and a prefix, a
 * skill number gives its place, and values outside the belt give an empty text or -1.
 */
#include "panels/hud/tool_belt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(ToolBelt, EachPlaceHasItsSkillHintAndPrefixAndNothingLiesOutside)
{
    const struct {
        int32_t place;
        int32_t skill;
        const char* hint;
        const char* prefix;
    } places[] = {
        {0, 55, "Drag an Axe here for Logging", "Logging - "},
        {1, 92, "Drag a Shovel here for Terraforming", "Terraforming - "},
        {2, 51, "Drag a Shovel here for Farming", "Farming - "},
        {3, 52, "Drag a Fishing Pole here for Fishing", "Fishing - "},
        {4, 54, "Drag a Blade here for Skinning", "Hunting - "},
    };
    for (const auto& p : places) {
        EXPECT_TRUE(IsToolBeltPlace(p.place));
        EXPECT_EQ(ToolBeltPlaceOfSkill(p.skill), p.place);
        // Wrapped in std::string so that the characters are compared and not the pointers.
        EXPECT_EQ(std::string(ToolBeltHint(p.place)), p.hint);
        EXPECT_EQ(std::string(ToolBeltPrefix(p.place)), p.prefix);
    }
    // -1 and 5 lie just outside the belt; the int32_t limits catch a range check that overflows.
    for (int32_t outside : {-1, 5, 99, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(IsToolBeltPlace(outside)) << outside;
        EXPECT_EQ(std::string(ToolBeltHint(outside)), "") << outside;
        EXPECT_EQ(std::string(ToolBeltPrefix(outside)), "") << outside;
    }
    // 53 lies between two skills that have places, so the lookup cannot treat 51 to 55 as one
    // range.
    for (int32_t skill : {0, 53, 57, 82, 147})
        EXPECT_EQ(ToolBeltPlaceOfSkill(skill), -1) << "skill " << skill << " has no tool";
}
