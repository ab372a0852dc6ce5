/*
 * Checks what the skill windows derive from the skill table and the player's records: the grouped
 * list with its headings, the limit on locked skills in a group, and the skills put on the crafts
 * bar. These are built from the game data and an array of records indexed by skill id. The last
 * test covers the watch that tells when the gathering slots are due for a refill, by a change in
 * the player's surroundings or by elapsed frame time.
 */
#include "panels/hud/skills/gather_slot_watch.h"
#include "panels/hud/skills/skill_rows.h"

#include "data/game_data.h"
#include "data/records/skill_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class SkillRows : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(data->BuildSkillTable()); }

    std::unique_ptr<YorvuGameData> data = std::make_unique<YorvuGameData>();
    SkillRecord skills[SkillCount];
};

// A key of -1 marks a heading; the other rows have their skill id as the key.
std::vector<std::string> Headings(const std::vector<SkillListRow>& rows)
{
    std::vector<std::string> headings;
    for (const SkillListRow& row : rows) {
        if (row.key == -1)
            headings.push_back(row.text.c_str());
    }
    return headings;
}

} // namespace

TEST_F(SkillRows, HeadingsOfTheSixListedGroupsThenTheirSkillsInIdOrder)
{
    const std::vector<std::string> six = {
        "Combat...................................",   "Resource................................",
        "Actions...................................", "Trade Skills.............................",
        "Craft.......................................", "Construction..........................",
    };
    // As a float 12.345 lies slightly above that number, so two decimals give 12.35 in the row's
    // text.
    skills[127].SetValue(12.345f);
    const std::vector<SkillListRow> rows = BuildSkillListRows(skills, SkillCount, *data);
    EXPECT_EQ(Headings(rows), six);
    int32_t group = -1;
    int32_t previous = -1;
    for (const SkillListRow& row : rows) {
        if (row.key == -1) {
            EXPECT_EQ(row.colour, 19);
            ++group;
            // Ids rise within a group but may start lower in the next one, so the comparison
            // starts afresh at each heading.
            previous = -1;
            continue;
        }
        SkillDefinition definition;
        ASSERT_TRUE(data->GetSkillInfo(definition, row.key));
        EXPECT_EQ(definition.listed, 1) << row.key;
        EXPECT_EQ(data->GetSkillGroup(row.key), group) << row.key;
        EXPECT_LT(data->GetSkillGroup(row.key), 6) << "Lore and Magic never";
        EXPECT_GT(row.key, previous);
        EXPECT_EQ(row.colour, 0);
        previous = row.key;
    }
    const auto basketry = std::find_if(rows.begin(), rows.end(), [](const SkillListRow& r) { return r.key == 127; });
    ASSERT_NE(basketry, rows.end());
    EXPECT_STREQ(basketry->text.c_str(), "    Basketry^12.35");
}

TEST_F(SkillRows, ALockBeyondTheGroupsLimitOfTwoIsRefused)
{
    // Combat skills 0, 1 and 3; a skill never counts itself.
    const struct {
        uint8_t states[3];  // of skills 0, 1, 3 before the change
        uint8_t asked;      // the new state of skill 3
        bool refused;
    } cases[] = {
        {{2, 3, 0}, 2, true},  {{2, 3, 0}, 3, true},   {{2, 3, 0}, 1, false}, {{2, 3, 0}, 0, false},
        {{2, 1, 0}, 3, false}, {{2, 0, 2}, 3, false},  {{2, 2, 2}, 3, true},  {{1, 1, 0}, 2, false},
    };
    for (const auto& c : cases) {
        SkillRecord records[SkillCount];
        records[0].SetLockState(c.states[0]);
        records[1].SetLockState(c.states[1]);
        records[3].SetLockState(c.states[2]);
        // Two locks in Craft would use up the limit if groups were mixed, and the allowed change
        // of {1, 1, 0} to 2 would then fail.
        records[130].SetLockState(2);  // Craft: another group
        records[131].SetLockState(2);
        const SkillLockCheck check = CheckSkillLock(records, SkillCount, 3, c.asked, *data);
        EXPECT_EQ(check.refused, c.refused) << int(c.states[0]) << int(c.states[1]) << int(c.states[2]) << "->"
                                            << int(c.asked);
        if (c.refused) {
            EXPECT_EQ(check.limit, 2);
        }
    }
    EXPECT_STREQ(SkillLockRefusal(2).c_str(), "You can't lock more than 2 skills in this group");
}

TEST_F(SkillRows, CraftsBarTakesListedUsableCraftSkillsWithAValueInIdOrder)
{
    for (int32_t id = 0; id < SkillCount; ++id)
        skills[id].SetValue(1.0f);
    // With all the values above zero eleven skills qualify, from Craft, group 4, and Construction,
    // group 5.
    std::vector<CraftsBarSkill> bar = CraftsBarSkills(skills, SkillCount, *data);
    ASSERT_EQ(bar.size(), 11u) << "eleven slots, F1 to F11";
    EXPECT_EQ(bar[0].skillId, 127);
    EXPECT_EQ(bar[0].group, 4);
    EXPECT_STREQ(bar[0].icon.c_str(), "icon_skill_basketry");
    EXPECT_EQ(bar[10].skillId, 176);
    EXPECT_EQ(bar[10].group, 5);
    // The icon name is the skill's name in lower case with the space left out.
    EXPECT_STREQ(SkillIconName("Fire Building").c_str(), "icon_skill_firebuilding");

    // A skill at 0 gets no slot; the next one takes its place.
    skills[127].SetValue(0.0f);
    bar = CraftsBarSkills(skills, SkillCount, *data);
    // One fewer than before, so no twelfth skill was waiting behind the eleven.
    ASSERT_EQ(bar.size(), 10u);
    EXPECT_EQ(bar[0].skillId, 129);
    for (const CraftsBarSkill& entry : bar) {
        SkillDefinition definition;
        ASSERT_TRUE(data->GetSkillInfo(definition, entry.skillId));
        EXPECT_EQ(definition.active, 1) << entry.skillId;
        EXPECT_EQ(definition.listed, 1) << entry.skillId;
    }
}

TEST(GatherSlotWatch, RefillsOnEachChangeOrRefreshAndEveryThirtySeconds)
{
    GatherSlotWatch watch;
    // The caller keeps the last ground value and Due updates it through this argument. It starts
    // at -1 so that the first spot, 5, counts as a change.
    int32_t kept = -1;
    // ground, water, refresh, tree, contact -> due
    const struct {
        int32_t ground;
        uint8_t water;
        uint8_t refresh;
        int32_t tree;
        bool contact;
        bool due;
    } steps[] = {
        {5, 0, 0, -1, false, true},   // the first spot
        {5, 0, 0, -1, false, false},  // standing still
        {5, 1, 0, -1, false, true},   // into water, same ground and tree
        {5, 1, 0, 42, false, true},   // a tree in reach
        {5, 1, 0, 42, true, true},    // touching it
        {5, 1, 1, 42, true, true},    // the refresh flag
        {5, 1, 0, 42, true, false},
        {150, 1, 0, -1, false, true},
    };
    for (const auto& s : steps) {
        // The refresh flag makes a refill due even when nothing else has changed, and its return
        // to 0 in the next step does not count as a change.
        EXPECT_EQ(watch.Due(s.ground, kept, s.water, s.refresh, s.tree, s.contact), s.due) << s.ground << s.tree;
        EXPECT_EQ(kept, s.ground);
    }
    // 5624 frames of 16 ms: 89984 ms.
    int32_t ticks = 0;
    // 30000 / 16 is exactly 1875 frames, so 5624 is one frame short of the third tick.
    for (int32_t frame = 0; frame < 5624; ++frame)
        ticks += watch.Tick(16) ? 1 : 0;
    EXPECT_EQ(ticks, 2) << "every 30000 ms of frame time, the count restarting at each";
    // The remainder is 29984 ms, 16 short of the next tick.
    EXPECT_EQ(watch.elapsedMs, 89984u - 60000u);
}
