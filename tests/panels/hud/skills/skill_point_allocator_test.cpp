/*
 * Checks how a player's points are spent on skills and moved between stats. A skill allocator is
 * reset with a number of points, its rows are given skills, and raising or lowering a row takes
 * points from the shared total or puts them back; choosing another skill for a row or emptying it
 * returns what that row had spent. The stat allocator starts with no free points, so a stat has to
 * be lowered before another can rise.
 */
#include "panels/hud/skills/skill_point_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

TEST(SkillPointAllocator, RaiseCostFollowsTheValueBands)
{
    // Up to 84.9 the rows fit one plus the whole tens of the value: 39.9 gives 3 + 1 = 4 and 50
    // gives 6. From 85 the cost is 10, where the tens would give 9, and it stays at 10 for 120.
    const struct {
        float v;
        int32_t cost;
    } rows[] = {
        {0.0f, 1},  {9.99f, 1}, {10.0f, 2}, {19.5f, 2}, {20.0f, 3}, {39.9f, 4}, {50.0f, 6},
        {69.9f, 7}, {70.0f, 8}, {79.9f, 8}, {80.0f, 9}, {84.9f, 9}, {85.0f, 10}, {120.0f, 10},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SkillRaiseCost(row.v), row.cost) << row.v;
}

TEST(SkillPointAllocator, RaisingAndLoweringSpendAndReturnTheBandCosts)
{
    // Each case: a row chosen at base with points, then steps; the points
    // left and the new value after the last step, and whether it acted.
    const struct {
        float base;
        int32_t points;
        int32_t steps[3];  // +1 raise, -1 lower, 0 none
        bool lastActed;
        int32_t left;
        float value;
    } cases[] = {
        {9.5f, 10, {1, 0, 0}, true, 9, 10.5f},      // 9.5 costs 1
        {9.5f, 10, {1, 1, 0}, true, 7, 11.5f},      // then 10.5 costs 2
        {89.5f, 20, {1, 0, 0}, true, 10, 90.5f},    // tested before the step
        {90.0f, 20, {1, 0, 0}, false, 20, 90.0f},   // 90 or more: no raise
        {19.5f, 10, {1, -1, 0}, true, 10, 19.5f},   // 20.5 down returns 2
        {9.2f, 10, {1, -1, 0}, true, 10, 9.2f},     // 10.2 down returns 1
        {20.0f, 10, {1, -1, -1}, false, 10, 20.0f}, // never below the choice
        {5.0f, 10, {1, -1, 0}, true, 10, 5.0f},     // 6.0 down to 5.0
        {4.0f, 10, {1, 1, -1}, true, 9, 5.0f},      // 6.0 down to 5.0 ...
        {4.0f, 10, {1, -1, -1}, false, 9, 5.0f},    // ... and 5.0 no further
        {30.0f, 3, {1, 0, 0}, false, 3, 30.0f},     // 4 points needed
    };
    for (const auto& c : cases) {
        SkillPointAllocator allocator;
        allocator.Reset(c.points);
        allocator.SelectRow(2, 0, 10, "Skill", c.base);
        bool acted = false;
        for (int32_t step : c.steps) {
            // Zeros only fill up the table, so acted keeps the answer of the last real step.
            if (step != 0)
                acted = allocator.AdjustRow(2, step);
        }
        EXPECT_EQ(acted, c.lastActed) << c.base;
        EXPECT_EQ(allocator.PointsLeft(), c.left) << c.base;
        EXPECT_FLOAT_EQ(allocator.Row(2).newValue, c.value) << c.base;
        // Row 2 is the one row in use, so what it has spent must equal what is gone from the
        // total.
        EXPECT_EQ(allocator.Row(2).pointsSpent, c.points - c.left) << c.base;
    }
}

TEST(SkillPointAllocator, AnEmptyRowNeitherRisesNorFallsAndRowsOutsideAreRefused)
{
    SkillPointAllocator allocator;
    // A skill id of -1 marks a row from before the first reset; after it an empty row has 0.
    EXPECT_EQ(allocator.Row(0).skillId, -1) << "before the first reset";
    allocator.Reset(10);
    EXPECT_EQ(allocator.Row(0).skillId, 0);
    EXPECT_FALSE(allocator.AdjustRow(0, 1));
    EXPECT_FALSE(allocator.AdjustRow(0, -1));
    EXPECT_EQ(allocator.PointsLeft(), 10);
    // There are ten rows, 0 to 9, so -1 and 10 are the nearest indexes outside.
    for (int32_t row : {-1, 10, INT32_MAX}) {
        EXPECT_FALSE(allocator.SelectRow(row, 0, 1, "A", 20.0f)) << row;
        EXPECT_FALSE(allocator.AdjustRow(row, 1)) << row;
        EXPECT_FALSE(allocator.ClearRow(row)) << row;
    }
}

TEST(SkillPointAllocator, ChoosingSkipsTakenSkillsAndEmptiesBeforeTheFirst)
{
    const std::map<int32_t, std::string> names = {{3, "Alpha"}, {5, "Beta"}, {9, "Gamma"}};
    const auto nameOf = [&names](int32_t id) { return YTextShort(names.at(id).c_str()); };
    SkillPointAllocator allocator;
    allocator.Reset(20);
    SkillRecord record;
    // The map runs in id order, so Alpha, Beta and Gamma become candidates 0, 1 and 2 with the
    // values 13, 15 and 19.
    for (const auto& [id, name] : names) {
        record.SetValue(10.0f + static_cast<float>(id));
        allocator.AddCandidate(id, record);
    }
    using Choice = SkillPointAllocator::Choice;
    // Row 0 holds B; row 1 from empty: A, then C past the taken B, then
    // nothing.
    ASSERT_EQ(allocator.ChooseSkill(0, 2, nameOf), Choice::Chosen);
    // An empty row stands before the first candidate, at -1, so a step of 2 lands on index 1,
    // Beta.
    EXPECT_EQ(allocator.Row(0).skillId, 5);
    EXPECT_EQ(allocator.ChooseSkill(1, 1, nameOf), Choice::Chosen);
    EXPECT_EQ(allocator.Row(1).skillId, 3);
    EXPECT_EQ(allocator.ChooseSkill(1, 1, nameOf), Choice::Chosen);
    EXPECT_EQ(allocator.Row(1).skillId, 9);
    EXPECT_FLOAT_EQ(allocator.Row(1).baseValue, 19.0f);
    // Nothing free follows Gamma, so the row keeps its skill. Stepping back past the first
    // candidate empties the row instead.
    EXPECT_EQ(allocator.ChooseSkill(1, 1, nameOf), Choice::Unchanged);
    EXPECT_EQ(allocator.Row(1).skillId, 9);
    // Spent points come back with a new choice and with the emptying.
    ASSERT_TRUE(allocator.AdjustRow(1, 1));
    // Raising Gamma from 19.0 costs 2, and 20 - 2 = 18.
    EXPECT_EQ(allocator.PointsLeft(), 18);
    EXPECT_EQ(allocator.ChooseSkill(1, -1, nameOf), Choice::Chosen) << "back past B to A";
    EXPECT_EQ(allocator.Row(1).skillId, 3);
    EXPECT_EQ(allocator.PointsLeft(), 20);
    ASSERT_TRUE(allocator.AdjustRow(1, 1));
    EXPECT_EQ(allocator.ChooseSkill(1, -1, nameOf), Choice::Emptied);
    EXPECT_EQ(allocator.Row(1).skillId, 0);
    // At -1 the row is where it began, and a step of 1 would start again from the first candidate.
    EXPECT_EQ(allocator.Row(1).candidate, -1);
    EXPECT_STREQ(allocator.Row(1).name.c_str(), "");
    EXPECT_EQ(allocator.PointsLeft(), 20);
}

TEST(StatPointAllocator, PointsMoveBetweenStatsWithinTenAndNinety)
{
    StatPointAllocator stats;
    // Stat 1 starts at the lower limit, stat 2 at the upper one and stat 7 one step below it.
    const float start[8] = {50.0f, 10.0f, 90.0f, 50.0f, 50.0f, 50.0f, 50.0f, 89.0f};
    for (int32_t i = 0; i < 8; ++i)
        ASSERT_TRUE(stats.SetStat(i, start[i]));
    EXPECT_FALSE(stats.Adjust(0, 1.0f)) << "no free point";
    EXPECT_FALSE(stats.Adjust(1, -1.0f)) << "10.0 cannot be lowered";
    ASSERT_TRUE(stats.Adjust(0, -1.0f));
    EXPECT_EQ(stats.FreePoints(), 1);
    EXPECT_FLOAT_EQ(stats.Value(0), 49.0f);
    // A point is free by now, so the refusal comes from the limit of 90 and not from an empty
    // pool.
    EXPECT_FALSE(stats.Adjust(2, 1.0f)) << "90.0 cannot be raised";
    ASSERT_TRUE(stats.Adjust(7, 1.0f)) << "89 rises to 90";
    EXPECT_EQ(stats.FreePoints(), 0);
    EXPECT_FLOAT_EQ(stats.Value(7), 90.0f);
    for (int32_t index : {-1, 8, 100}) {
        EXPECT_FALSE(stats.SetStat(index, 1.0f)) << index;
        // Lowering is tried because raising would be refused anyway with no free point, whatever
        // the index.
        EXPECT_FALSE(stats.Adjust(index, -1.0f)) << index;
    }
    stats.Reset();
    EXPECT_EQ(stats.FreePoints(), 0);
    EXPECT_FLOAT_EQ(stats.Value(0), 0.0f);
}
