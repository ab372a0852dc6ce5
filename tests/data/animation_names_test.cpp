/*
 * Checks the lookups that lead from an animation id to its name, to the next step of a jump, to
 * its mounted form and to its attack group. The rules work on id ranges and offsets, so the rows
 * sit mainly at the edges of ranges. A failed name lookup leaves the output alone, but a false
 * result from GetMountedAnimation does not promise that.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

class AnimationNames : public ::testing::Test {
protected:
    std::unique_ptr<YorvuGameData> data = std::make_unique<YorvuGameData>();
};

TEST_F(AnimationNames, Names)
{
    // Some riding ids give the mount's idle name and not one of their own: 6005 and 6061 give the
    // name of 6001, and 7066 that of 7001. Gaps such as 6010 and 6052 have no name at all.
    const struct {
        int32_t id;
        const char* name;  // null: no name
    } rows[] = {
        {0, "0000_missing"},
        {1, "0001_idle_1"},
        {10, nullptr},
        {49, "0049_jump_sprint_land"},
        {50, nullptr},
        {114, "0114_sneak_right"},
        {115, nullptr},
        {1001, "1001_combat_idle_1"},
        {1006, nullptr},
        {1009, "1009_combat_throw_right"},
        {1019, "1019_combat_sprint"},
        {1020, "1020_combat_jump"},
        {1049, "1049_combat_jump_sprint_land"},
        {1058, "1058_combat_axes_throw_left"},
        {1208, nullptr},
        {1258, nullptr},
        {1269, "1269_combat_bows_sprint"},
        {1270, nullptr},
        {2626, "2626_combat_death3_right"},
        {3001, "3001_action_pickup"},
        {3010, nullptr},
        {3102, "3102_action_sit_drink"},
        {3593, "3593_action_mob_animal_feed"},
        {4010, "4010_emote_fuck_you"},
        {4048, "4048_emote_impatient"},
        {4049, nullptr},
        {5001, "5001_combat_unarmed1_larm_up"},
        {5015, "5015_combat_unarmed1_rarm_mid"},
        {5034, "5034_combat_stand_unarmed1_rarm_right"},
        {5036, nullptr},
        {5045, "5045_combat_axes1_larm_mid"},
        {5195, "5195_combat_stand_poles1_rarm_mid"},
        {5201, "5201_combat_water_unarmed1_larm_up"},
        {5215, "5215_combat_water_unarmed1_rarm_mid"},
        {5301, "5301_combat_bows_attack"},
        {5401, "5401_combat_hit1_up"},
        {5425, "5425_combat_dodge1_mid"},
        {5481, "5481_combat_parry_1hand1_larm_up"},
        {5513, "5513_combat_parry_hit_1hand1_rarm_left"},
        {5535, "5535_combat_parry_block_1hand1_rarm_mid"},
        {5536, nullptr},
        {5605, "5605_combat_water_hit1_mid"},
        {6001, "6001_ride_bear_idle1"},
        {6005, "6001_ride_bear_idle1"},
        {6010, nullptr},
        {6051, "6001_ride_bear_idle1"},
        {6052, nullptr},
        {6060, nullptr},
        {6061, "6001_ride_bear_idle1"},
        {6066, "6001_ride_bear_idle1"},
        {6067, nullptr},
        {7001, "7001_ride_deer_idle1"},
        {7066, "7001_ride_deer_idle1"},
        {7067, nullptr},
        {-1, nullptr},
        {INT32_MIN, nullptr},
        {INT32_MAX, nullptr},
    };
    for (const auto& row : rows) {
        // Filled beforehand to show that a failed lookup does not touch the text.
        YTextShort name("unchanged");
        EXPECT_EQ(data->GetAnimationName(row.id, name), row.name != nullptr) << row.id;
        EXPECT_STREQ(name, row.name != nullptr ? row.name : "unchanged") << row.id;
    }
}

TEST_F(AnimationNames, HowManyIdsAreNamed)
{
    // 531 named ids and 110 ids that fall back to a riding idle.
    int32_t named = 0;
    YTextShort name;
    // A name gained or lost anywhere in this span changes the sum, but one gain and one loss
    // together would cancel out.
    for (int32_t id = -100; id <= 10000; ++id)
        named += data->GetAnimationName(id, name) ? 1 : 0;
    EXPECT_EQ(named, 531 + 110);
}

TEST_F(AnimationNames, EveryNameStartsWithItsIdOrItsFallback)
{
    // Stops before 6000 because riding names can start with another id: 6005 gives a name that
    // begins with 6001_.
    for (int32_t id = 0; id <= 5999; ++id) {
        YTextShort name;
        if (!data->GetAnimationName(id, name))
            continue;
        char digits[16];
        std::snprintf(digits, sizeof(digits), "%04d_", static_cast<int>(id));
        // A backward search from position 0 can match only at the start, so 0 means the name has
        // this prefix.
        EXPECT_EQ(std::string(name).rfind(digits, 0), 0u) << name.c_str();
    }
}

TEST_F(AnimationNames, JumpSequences)
{
    const struct {
        int32_t start, inAir, land;
    } jumps[] = {
        {23, 24, 25}, {35, 36, 37}, {47, 48, 49}, {1023, 1024, 1025}, {1047, 1048, 1049},
    };
    // The in-air id is in turn the key for the landing: 23 gives 24, and 24 gives 25.
    for (const auto& j : jumps) {
        EXPECT_EQ(data->GetJumpInAirAnimation(j.start), j.inAir) << j.start;
        EXPECT_EQ(data->GetJumpLandAnimation(j.inAir), j.land) << j.inAir;
    }
    // Ids outside these sequences fall back to 21 in the air and 22 on landing, so the jump 20,
    // 21, 22 needs no row above. There is no separate combat fallback: 1020 gives 21, not 1021.
    for (int32_t other : {20, 1020, 22, 24, 25, 50, 1050, 2023, -1, 0})
        EXPECT_EQ(data->GetJumpInAirAnimation(other), 21) << other;
    for (int32_t other : {21, 23, 25, 1021, 1023, 49, 51, 1051, 2024, -1})
        EXPECT_EQ(data->GetJumpLandAnimation(other), 22) << other;
}

TEST_F(AnimationNames, MountedAnimations)
{
    // Ids 3000 to 3100 move up by 500, with or without a listed mount, and return false although
    // out is written. Other ids gain 6000 on mounts 50016 and 50017, and 7000 on 50024 and 50025:
    // 11 on 50025 gives 7011. With mount 50018 or 0 they leave out alone.
    const struct {
        int32_t id, mountType;
        bool result;
        int32_t out;  // -5: unchanged
    } rows[] = {
        {3062, 0, false, 3562},    {3000, 50016, false, 3500}, {3100, 50024, false, 3600},
        {2999, 50016, true, 8999}, {1, 50017, true, 6001},     {3101, 50024, true, 10101},
        {11, 50025, true, 7011},   {1, 50018, false, -5},      {1, 0, false, -5},
    };
    for (const auto& row : rows) {
        int32_t out = -5;
        EXPECT_EQ(data->GetMountedAnimation(row.id, row.mountType, out), row.result) << row.id;
        EXPECT_EQ(out, row.out) << row.id << " " << row.mountType;
    }
}

TEST_F(AnimationNames, ExpressAndUnarmedAttacks)
{
    // Three ranges, tried at both ends and just outside them: 3052 to 3056, 5001 to 5005 and 5011
    // to 5015.
    for (int32_t id : {3052, 3056, 5001, 5005, 5011, 5015})
        EXPECT_TRUE(data->IsExpressOrUnarmedAttackAnimation(id)) << id;
    for (int32_t id : {3051, 3057, 5000, 5006, 5010, 5016, 5021, -1})
        EXPECT_FALSE(data->IsExpressOrUnarmedAttackAnimation(id)) << id;
}

}  // namespace
