/*
 * Checks the starting state of a skill record, what setting its value wipes, and the helpers that
 * read an id, a number or a float out of differing record types. The records are plain local
 * objects, so no game data is needed.
 */
#include "data/records/skill_record.h"

#include "data/record_access.h"
#include "data/records/town_record.h"

#include <gtest/gtest.h>

TEST(SkillRecord, NewRecord)
{
    const SkillRecord skill;
    for (int32_t id : skill.ids) {
        EXPECT_EQ(-1, id);
    }
    for (int32_t v : skill.values) {
        EXPECT_EQ(0, v);
    }
    EXPECT_EQ(0, skill.small);
    EXPECT_EQ(0.0f, skill.GetEffectiveValue());
    EXPECT_EQ(0, skill.GetLockState());
    EXPECT_EQ(0, skill.GetLevel());
}

// Setting the value resets everything set after it, so the value goes first.
TEST(SkillRecord, SetValueClearsLockLevelAndUses)
{
    SkillRecord skill;
    // Each of these gets a value other than its starting one, so a field that SetValue forgets to
    // reset shows up below.
    skill.capFlag = 1;
    skill.runValues[2] = 5;
    skill.SetLockState(SkillRecord::Locked);
    skill.SetLevel(12);
    skill.SetRecentUses(3);
    skill.SetTotalUses(40);
    skill.SetValue(55.5f);
    EXPECT_EQ(55.5f, skill.GetEffectiveValue());
    EXPECT_EQ(0, skill.GetLockState());
    EXPECT_EQ(0, skill.GetLevel());
    EXPECT_EQ(0, skill.GetRecentUses());
    EXPECT_EQ(0, skill.GetTotalUses());
    EXPECT_EQ(0, skill.capFlag);
    EXPECT_EQ(0, skill.runValues[2]);
    EXPECT_EQ(-1, skill.ids[0]);

    // Set after the value, the same fields stay, and none of them disturbs the value in turn.
    skill.SetLockState(SkillRecord::IncreaseOnly);
    skill.SetLevel(3);
    skill.SetRecentUses(7);
    skill.SetTotalUses(70);
    EXPECT_EQ(3, skill.GetLockState());
    EXPECT_EQ(3, skill.GetLevel());
    EXPECT_EQ(7, skill.GetRecentUses());
    EXPECT_EQ(70, skill.GetTotalUses());
    EXPECT_EQ(55.5f, skill.GetEffectiveValue());
}

TEST(RecordAccess, IdPairAndRecordWords)
{
    IdPair pair{5, 6};
    InitEmptyIdPair(pair);
    EXPECT_EQ(-1, pair.id);
    EXPECT_EQ(0, pair.value);

    // A type known only to this test, so the helpers must work on the shape of a record and not on
    // a fixed list of types.
    struct Buff {
        int32_t id;
        float value;
    };
    const Buff buff{31, 2.5f};
    EXPECT_EQ(31, GetRecordId(buff));
    EXPECT_EQ(2.5f, GetRecordFloat(buff));

    TownDetails details;
    details.stocks[1].classId = 4400;
    // The id was not set above: new town details already carry 2155.
    EXPECT_EQ(2155, GetRecordId(details));
    EXPECT_EQ(4400, GetRecordInt5(details));
}

TEST(RecordAccess, PanelTarget)
{
    PanelTarget target;
    // Set takes no range, so a range given earlier has to outlive it.
    target.range = 4.0f;
    target.Set(77, 1, 2, 3);
    EXPECT_EQ(77, target.entityId);
    EXPECT_EQ(1, target.a);
    EXPECT_EQ(2, target.b);
    EXPECT_EQ(3, target.c);
    EXPECT_EQ(4.0f, target.GetRange());
}
