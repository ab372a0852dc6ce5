/*
 * Checks what YorvuGameData answers about skills with ids 0 to 249: name, group, lock limit and
 * full definition. The fixture builds the skill table before each test, because definitions,
 * groups and lock limits exist only after BuildSkillTable, while names are given without it.
 * Rejected ids are tested beside good ones, since the lookups differ in what they leave behind: a
 * name lookup leaves the text alone, a group is -1, a lock limit is 0.
 */
#include "data/game_data.h"
#include "data/records/skill_definition.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SkillDefinitions : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test reads a table that failed
    // to build.
    void SetUp() override { ASSERT_TRUE(data->BuildSkillTable()); }

    std::unique_ptr<YorvuGameData> data = std::make_unique<YorvuGameData>();
};

TEST_F(SkillDefinitions, Names)
{
    // Numbered names count from one within their block: id 61 is the 12th id after 49, the last id
    // of the block before, hence "Resource 12". Numbers below ten are padded, as in "Lore 08".
    const struct {
        int32_t id;
        const char* name;  // null: no skill
    } rows[] = {
        {0, "Ranged"},        {31, "Whips"},          {32, "Combat33"},     {49, "Combat50"},
        {51, "Farming"},      {60, "Resources"},      {61, "Resource 12"},  {74, "Resource 25"},
        {94, "Action 20"},    {101, "Animal Taming"}, {112, "Trade 13"},    {124, "Trade 25"},
        {132, "Fire Building"}, {148, "Craft 24"},    {174, "Craft 50"},    {178, "Construct 04"},
        {199, "Construct 25"}, {207, "Lore 08"},      {227, "Magic 03"},    {249, "Magic 25"},
        {250, nullptr},       {-1, nullptr},          {INT32_MIN, nullptr},
    };
    for (const auto& row : rows) {
        YTextShort out("unchanged");
        EXPECT_EQ(data->GetSkillName(row.id, out), row.name != nullptr) << row.id;
        EXPECT_STREQ(out, row.name != nullptr ? row.name : "unchanged") << row.id;
    }
}

TEST_F(SkillDefinitions, NamesNeedNoBuiltTable)
{
    YorvuGameData fresh;
    YTextShort out;
    EXPECT_TRUE(fresh.GetSkillName(103, out));
    EXPECT_STREQ(out, "Cooking");
}

TEST_F(SkillDefinitions, GroupsAndLockLimits)
{
    // Groups 0 to 5 have limit 2 here, groups 6 and 7 have 0. An unknown id also gives 0, so only
    // the group -1 tells it apart.
    const struct {
        int32_t id;
        int32_t group;
        int32_t lockLimit;
    } rows[] = {
        {0, 0, 2},   {49, 0, 2},   {50, 1, 2},   {51, 3, 2},   {92, 1, 2},  {93, 2, 2},
        {103, 3, 2}, {147, 5, 2},  {174, 4, 2},  {199, 5, 2},  {200, 6, 0}, {204, 6, 0},
        {224, 6, 0}, {225, 7, 0},  {249, 7, 0},  {-1, -1, 0},  {250, -1, 0}, {-2, -1, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(data->GetSkillGroup(row.id), row.group) << row.id;
        EXPECT_EQ(data->GetSkillLockLimit(row.id), row.lockLimit) << row.id;
    }
}

TEST_F(SkillDefinitions, EveryIdHasItsDefinitionInItsBlock)
{
    // Block of each group; only 51, 92 and 147 carry another group.
    const int32_t blockEnds[] = {49, 74, 99, 124, 174, 199, 224, 249};
    int32_t block = 0;
    for (int32_t id = 0; id < SkillCount; ++id) {
        // One step is enough because ids rise by one: id 50 passes 49 and moves to block 1. The
        // last end is 249, so SkillCount may not grow past 250 without a new entry.
        if (id > blockEnds[block])
            ++block;
        SkillDefinition definition;
        ASSERT_TRUE(data->GetSkillInfo(definition, id)) << id;
        EXPECT_EQ(definition.id, id);
        EXPECT_EQ(definition.reserved, 0);
        // GroupsAndLockLimits checks these three: 51 has group 3, 92 group 1 and 147 group 5.
        if (id != 51 && id != 92 && id != 147) {
            EXPECT_EQ(definition.group, block) << id;
        }
    }
}

TEST_F(SkillDefinitions, DefinitionRows)
{
    const struct {
        int32_t id;
        int32_t group, statA, statB;
        float tuningA, tuningB, tuningC;
        uint8_t active, listed;
    } rows[] = {
        {0, 0, 4, 7, 0.01f, 5, 10, 0, 1},       // Ranged
        {2, 0, 2, 1, 0.01f, 5, 10, 0, 0},       // Blocking: neither listed nor active
        {53, 1, 5, 6, 0.025f, 5, 2.5f, 1, 1},   // Foraging
        {82, 2, 0, 0, 0.1f, 0, 0, 1, 1},        // Hiding: both
        {176, 5, 5, 6, 0.1f, 0, 1, 1, 1},       // Architecture
        {226, 7, 0, 0, 0.1f, 0, 0, 0, 0},       // Nature Magic
        {178, 5, 0, 0, 0.01f, 5, 0, 0, 0},      // a reserve skill
    };
    for (const auto& row : rows) {
        SkillDefinition d;
        ASSERT_TRUE(data->GetSkillInfo(d, row.id));
        EXPECT_EQ(d.group, row.group) << row.id;
        EXPECT_EQ(d.statA, row.statA) << row.id;
        EXPECT_EQ(d.statB, row.statB) << row.id;
        EXPECT_FLOAT_EQ(d.tuningA, row.tuningA) << row.id;
        EXPECT_FLOAT_EQ(d.tuningB, row.tuningB) << row.id;
        EXPECT_FLOAT_EQ(d.tuningC, row.tuningC) << row.id;
        EXPECT_EQ(d.active, row.active) << row.id;
        EXPECT_EQ(d.listed, row.listed) << row.id;
    }
}

TEST_F(SkillDefinitions, UnknownIdStoresTheIdAndGivesFalse)
{
    for (int32_t id : {250, -1, 1000}) {
        SkillDefinition d;
        // No skill has group 9, so an overwrite by the failed call would show.
        d.group = 9;
        EXPECT_FALSE(data->GetSkillInfo(d, id));
        EXPECT_EQ(d.id, id);
        EXPECT_EQ(d.group, 9);
    }
}

TEST_F(SkillDefinitions, BeforeTheTableIsBuiltNothingIsDefined)
{
    YorvuGameData fresh;
    SkillDefinition d;
    // Id 0 is a real skill, so it is the missing table that makes this fail.
    EXPECT_FALSE(fresh.GetSkillInfo(d, 0));
    EXPECT_EQ(fresh.GetSkillGroup(0), -1);
    EXPECT_EQ(fresh.GetSkillLockLimit(0), 0);
}

TEST(SkillDefinition, FreshDefinition)
{
    // Empty ids are -1 and not 0, because 0 is a skill of its own.
    const SkillDefinition d;
    EXPECT_EQ(d.id, -1);
    EXPECT_EQ(d.group, -1);
    EXPECT_EQ(d.statA, -1);
    EXPECT_EQ(d.statB, -1);
    EXPECT_EQ(d.tuningA, 0.0f);
    EXPECT_EQ(d.active, 0);
    EXPECT_EQ(d.listed, 0);
}

}  // namespace
