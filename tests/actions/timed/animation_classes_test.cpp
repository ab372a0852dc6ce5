// The animation classes, the play flags and the movement time factor, each
// as a table of ids at the edges of their ranges.
#include "actions/timed/animation_classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The tables pin down lookups keyed by animation id: class membership, whether an emote blocks,
// the two play flags and the time factor of movement animations. Ids just inside and just outside
// a range are paired, so a limit moved by one fails a row. Lookups with a fallback are also tested
// where the fallback applies, and output arguments are preset so that an untouched value can be
// told from a written one.
struct ClassCase {
    bool (*test)(int32_t);
    const char* name;
    // All six places need an id: one left out would become 0 and be tested as animation 0. Short
    // ranges therefore repeat an id, as death does with 2621.
    int32_t inside[6];
    int32_t outside[6];
};

TEST(AnimationClasses, RangesMatchExactIds)
{
    // An offset of 10000 counts for swimming, where 51 and 10051 both match, but not for death or
    // emotes, where 12621 and 14001 fail.
    const ClassCase cases[] = {
        {IsDeathAnimation, "death", {2621, 2626, 2623, 2621, 2621, 2621}, {2620, 2627, 12621, 0, 2601, 2606}},
        {IsEmoteAnimation, "emote", {4001, 4048, 4023, 4001, 4001, 4001}, {4000, 4049, 14001, 0, 3001, 5001}},
        {IsSwimAnimation, "swim", {51, 61, 66, 10051, 10061, 10066}, {50, 52, 60, 67, 10052, 10067}},
        {IsIdleAnimation, "idle", {1, 5, 1001, 1055, 1201, 1255}, {0, 6, 1000, 1006, 1256, 10001}},
        {IsLoopingAnimation, "looping", {1, 6, 19, 3032, 3083, 3102}, {2, 8, 20, 3031, 3084, 3100}},
        {IsWholeBodyAnimation, "whole body", {20, 49, 2601, 3001, 4048, 3079}, {19, 50, 3002, 3010, 4017, 4027}},
    };
    for (const ClassCase& c : cases) {
        for (int32_t id : c.inside)
            EXPECT_TRUE(c.test(id)) << c.name << " " << id;
        for (int32_t id : c.outside)
            EXPECT_FALSE(c.test(id)) << c.name << " " << id;
    }
}

TEST(AnimationClasses, EmoteBlockingFollowsItsTablesElseTheFlag)
{
    struct Case {
        int32_t id;
        int32_t flag;
        bool blocking;
    };
    // Ids 4001 and 4012 give the same answer under either flag, as a table decides them. Ids 100
    // and 3037 are in no table and block exactly when the flag is 0. The other ids are tried with
    // the flag that would give the opposite answer, so only a table entry can pass them.
    const Case cases[] = {
        {4001, 0, true},  {4001, 1, true},  {4012, 0, false}, {4012, 1, false}, {100, 0, true},
        {100, 1, false},  {3031, 0, false}, {3036, 0, false}, {3062, 1, true},  {4045, 1, true},
        {4048, 0, false}, {3101, 1, true},  {3037, 0, true},  {3037, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.blocking, IsEmoteAnimationBlocking(c.id, c.flag)) << c.id << "/" << c.flag;
}

TEST(AnimationClasses, PlayFlagsByGroupAndUntouchedElsewhere)
{
    enum Flags { Both, FirstOnly, SecondOnly, ClearedTrue, ClearedFalse, Untouched };
    struct Case {
        int32_t id;
        Flags flags;
    };
    const Case cases[] = {
        {3006, Both},       {3016, Both},         {3562, Both},        {4048, Both},         {3017, FirstOnly},
        {4010, FirstOnly},  {4045, FirstOnly},    {4001, SecondOnly},  {4023, SecondOnly},   {4032, ClearedTrue},
        {4022, ClearedFalse}, {4034, ClearedFalse}, {4035, ClearedFalse}, {3007, Untouched}, {1, Untouched},
    };
    for (const Case& c : cases) {
        // The start values true and false differ from the cleared state, so Untouched can be told
        // from ClearedFalse. FirstOnly leaves the same two values as Untouched and differs from it
        // by the result alone.
        bool first = true;
        bool second = false;
        const bool result = GetAnimationPlayFlags(c.id, first, second);
        switch (c.flags) {
        case Both: EXPECT_TRUE(result && first && second) << c.id; break;
        case FirstOnly: EXPECT_TRUE(result && first && !second) << c.id; break;
        case SecondOnly: EXPECT_TRUE(result && !first && second) << c.id; break;
        case ClearedTrue: EXPECT_TRUE(result && !first && !second) << c.id; break;
        case ClearedFalse: EXPECT_TRUE(!result && !first && !second) << c.id; break;
        case Untouched: EXPECT_TRUE(!result && first && !second) << c.id; break;
        }
    }
}

TEST(AnimationClasses, MovementTimeFactorByModelKind)
{
    struct Case {
        int32_t kind;
        int32_t id;
        float scale;
        float speed;
        float factor;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Ids 12, 20 and 10, and kind 10 with id 11, give 1.0 although their speeds are valid. The NaN
    // rows matter because NaN fails every ordered comparison, so a plain test for speed <= 0 would
    // let it through.
    const Case cases[] = {
        {5, 11, 1.0f, 2.0f, 0.875f},   {4, 13, 3.0f, 2.0f, 0.4375f}, {7, 15, 1.0f, 2.0f, 2.8125f},
        {6, 17, 1.0f, 2.0f, 1.40625f}, {5, 19, 1.0f, 2.0f, 5.3125f}, {16, 11, 2.0f, 4.0f, 0.625f},
        {20, 15, 1.0f, 2.0f, 1.28f},   {24, 19, 2.0f, 3.0f, 2.0f},   {44, 15, 1.0f, 0.5f, 0.6f},
        {64, 11, 2.0f, 4.0f, 0.5f},    {86, 19, 1.0f, 5.0f, 1.0f},   {16, 12, 2.0f, 4.0f, 1.0f},
        {48, 20, 2.0f, 4.0f, 1.0f},    {10, 11, 2.0f, 4.0f, 1.0f},   {5, 10, 1.0f, 2.0f, 1.0f},
        // A standing creature or a broken speed plays at 1.0.
        {5, 11, 1.0f, 0.0f, 1.0f},     {16, 15, 1.0f, 0.0f, 1.0f},   {5, 11, 1.0f, -1.0f, 1.0f},
        {16, 11, 1.0f, nan, 1.0f},     {16, 11, nan, 2.0f, 1.0f},    {5, 19, 1.0f, inf, 1.0f},
    };
    for (const Case& c : cases) {
        const float f = GetMovementAnimationTimeFactor(c.kind, c.id, c.scale, c.speed);
        EXPECT_TRUE(std::isfinite(f)) << c.kind << "/" << c.id;
        EXPECT_FLOAT_EQ(c.factor, f) << c.kind << "/" << c.id << " speed " << c.speed;
    }
}

TEST(AnimationClasses, OneLineLookups)
{
    char name[64] = "unchanged";
    // The refused call comes first, while the buffer still holds its preset text, to show that a
    // refusal writes nothing.
    EXPECT_FALSE(GetFelledTreeResourceName(2, name));
    EXPECT_EQ(std::string("unchanged"), name);
    EXPECT_TRUE(GetFelledTreeResourceName(1, name));
    EXPECT_EQ(std::string("resource_tree_felled"), name);

    struct Case {
        int32_t creatureClass;
        int32_t bone;
    };
    // Classes 50024 and 50025 use bone 4; their neighbours on both sides fall back to 3.
    for (const Case& c : {Case{50024, 4}, Case{50025, 4}, Case{50023, 3}, Case{50026, 3}, Case{0, 3}})
        EXPECT_EQ(c.bone, GetEffectBoneIndex(c.creatureClass)) << c.creatureClass;
}

} // namespace
