// The use-action starters and the ground rules as tables: each use code's
// animation, countdown, tool, posture and completion against the sample
// world's animation table; the repeat formulas; the brush origin; the
// terraform completion by mode.
#include "actions/timed/use/ground_rules.h"
#include "actions/timed/use/use_starter_rules.h"

#include "data/animation/animation_entry.h"
#include "sample_world/sample_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace use_starter_rules_test {

// The sample world's action animations: seconds by id (0 for the ids it
// does not hold, as the game data answers).
class SampleAnimations {
public:
    // Turns frame counts into seconds with AnimationSeconds, as the world tests do when they fill
    // the game data, so both work from the same lengths.
    SampleAnimations()
    {
        for (const SampleActionAnimation& a : SampleActionAnimations())
            m_seconds[a.id] = AnimationSeconds(a.frames);
    }
    // Being callable lets the table itself be passed to PlanUseStarter as its source of lengths,
    // so these tests need no game data.
    float operator()(int32_t id) const
    {
        // Looks the id up without adding it; operator[] would insert missing ids and is not
        // available in a const method.
        const auto found = m_seconds.find(id);
        return found == m_seconds.end() ? 0.0f : found->second;
    }

private:
    std::map<int32_t, float> m_seconds;
};

// Gives completions a readable name, so a failed row prints words instead of numbers. A new
// completion needs its own case here, because two unnamed ones would both read as a question mark
// and compare equal.
const char* Name(UseCompletion c)
{
    switch (c) {
    case UseCompletion::None: return "none";
    case UseCompletion::ActionDone: return "147";
    case UseCompletion::Eat: return "eat";
    case UseCompletion::Butchering: return "butchering";
    case UseCompletion::ToolWork: return "tool work";
    case UseCompletion::Dissect: return "dissect";
    case UseCompletion::Agriculture: return "agriculture";
    }
    return "?";
}

// Plans each code for a player who is on land, not settled and empty-handed, the defaults of the
// situation, and compares the whole plan with its row.
TEST(UseStarterRules, EachStarterAgainstTheSampleAnimationTable)
{
    const SampleAnimations L;
    // Every animation a row names is in the sample table, so a wrong id
    // shows as a wrong length.
    for (int32_t id : {3001, 3002, 3006, 3011, 3012, 3017, 3018, 3019, 3020, 3025, 3026, 3030, 3062, 3063, 3064,
                       3065, 3066, 3069, 3070, 3071, 3080, 3081, 3082, 3092, 3093, 3101, 3102})
        ASSERT_GT(L(id), 0.0f) << id;

    // The countdown shared by the carcass codes: 3018 plays twice, and 3017 and 3030 once each.
    const float carcass = 2 * L(3018) + L(3017) + L(3030);
    // Logging 35: chopping (100 - 35) / 20 + 1 = 4 swings, 1 s after them.
    UseSituation s;
    // The fraction is there on purpose: (100 - 35.9) / 20 is 3.2, cut to 3, plus 1 makes 4 swings,
    // the same as for 35 exactly.
    s.logging = 35.9f;
    struct Row {
        int32_t code;
        UsePlay play;
        int32_t animation;
        int32_t count;
        float duration;
        int32_t tool;
        int32_t posture;
        // The code the record keeps, which can differ from the one requested: 43 and 50 are both
        // recorded as 42.
        int32_t recordCode;
        // Zero except for the agriculture rows, where the code is repeated as the value.
        int32_t recordValue;
        UseCompletion completion;
    };
    const UsePlay Once = UsePlay::Once, Stance = UsePlay::Stance, None = UsePlay::None;
    const UseCompletion Done = UseCompletion::ActionDone;
    // A stance row with a count lasts count times its repeated animation plus the lengths before
    // and after: code 15 gives 2 * L(3020) + L(3019) + L(3030). Count 0 does not mean no time: 112
    // lasts one length of 3002, and 48 as long as the other carcass codes. Code 190 plays nothing
    // and takes a fixed 0.1 s.
    const Row rows[] = {
        {1, Once, 3001, 0, L(3001), -1, 30, 1, 0, Done},
        {2, Once, 3001, 0, L(3001), -1, 30, 2, 0, Done},
        {3, Once, 3082, 0, L(3082), -1, 32, 3, 0, Done},
        {86, Once, 3082, 0, L(3082), -1, 32, 86, 0, Done},
        {84, Once, 3082, 0, L(3082), -1, 33, 84, 0, Done},
        {4, Once, 3006, 0, L(3006), -1, 31, 4, 0, Done},
        {117, Once, 3006, 0, L(3006), -1, 31, 117, 0, Done},
        {12, Once, 3063, 0, L(3063), -1, 31, 12, 0, Done},
        {15, Stance, 3019, 2, 2 * L(3020) + L(3019) + L(3030), -1, 31, 15, 0, Done},
        {16, Once, 3002, 0, L(3002), -1, 31, 16, 0, Done},
        {90, Once, 3002, 0, L(3002), -1, 31, 90, 0, Done},
        {17, Stance, 3025, 1, L(3026) + L(3025) + L(3030), -1, 31, 17, 0, Done},
        {40, Stance, 3017, 2, carcass, 4, 32, 40, 0, UseCompletion::Butchering},
        {43, Stance, 3017, 2, carcass, 4, 32, 42, 0, UseCompletion::Butchering},
        {50, Stance, 3017, 2, carcass, 4, 32, 42, 0, UseCompletion::Butchering},
        {48, Once, 3017, 0, carcass, 4, 32, 48, 0, UseCompletion::Butchering},
        {51, Once, 3006, 0, L(3006), 4, 31, 51, 0, UseCompletion::Dissect},
        {55, Once, 3092, 0, L(3092), -1, 31, 55, 0, Done},
        {57, Once, 3093, 0, L(3093), -1, 31, 57, 0, Done},
        {80, Once, 3071, 4, 4 * L(3071) + 1.0f, 0, 32, 80, 0, UseCompletion::ToolWork},
        {85, Once, 3071, 4, 4 * L(3071) + 1.0f, 0, 32, 85, 0, UseCompletion::ToolWork},
        {82, Once, 3071, 2, 2 * L(3071) + 1.0f, 0, 32, 82, 0, UseCompletion::ToolWork},
        {91, Once, 3069, 0, L(3069), 4, 31, 91, 0, UseCompletion::ToolWork},
        {92, Once, 3070, 0, L(3070), -1, 32, 92, 0, Done},
        {110, Stance, 3011, 2, 2 * L(3012) + L(3011) + L(3030), -1, 31, 110, 0, Done},
        {111, Stance, 3011, 1, L(3012) + L(3011) + L(3030), -1, 31, 111, 111, UseCompletion::Agriculture},
        {116, Stance, 3011, 1, L(3012) + L(3011) + L(3030), -1, 31, 116, 116, UseCompletion::Agriculture},
        {112, Stance, 3002, 0, L(3002), -1, 31, 112, 112, UseCompletion::Agriculture},
        {190, None, 0, 0, 0.1f, -1, 31, 190, 0, Done},
        {200, Stance, 3064, 2, 2 * L(3065) + L(3064) + L(3066), -1, 31, 200, 0, Done},
    };
    for (const Row& r : rows) {
        const UseStarterPlan p = PlanUseStarter(r.code, s, L);
        const std::string what = "use code " + std::to_string(r.code);
        // An unknown code has no plan to compare, so the test stops here rather than reporting
        // each field as wrong.
        ASSERT_TRUE(p.known) << what;
        EXPECT_EQ(r.play, p.play) << what;
        EXPECT_EQ(r.animation, p.animation) << what;
        EXPECT_EQ(r.count, p.count) << what;
        EXPECT_NEAR(r.duration, p.duration, 1e-5f) << what;
        EXPECT_EQ(r.tool, p.toolEntry) << what;
        EXPECT_EQ(r.posture, p.posture) << what;
        EXPECT_EQ(r.recordCode, p.recordCode) << what;
        EXPECT_EQ(r.recordValue, p.recordValue) << what;
        EXPECT_STREQ(Name(r.completion), Name(p.completion)) << what;
    }
    // Codes the world handles itself, and codes without a starter.
    for (int32_t code : {6, 7, 8, 9, 56, 58, 64, 121, 127, 0, -1, 300})
        EXPECT_FALSE(PlanUseStarter(code, s, L).known) << code;
}

// The same code can play different animations depending on whether the player swims, is settled or
// holds something; the rows change one circumstance at a time or set two to show which wins.
TEST(UseStarterRules, TheSituationPicksTheAnimation)
{
    const SampleAnimations L;
    struct Case {
        const char* what;
        int32_t code;
        bool swimming, settled, right, left;
        int32_t animation;
    };
    // The swimming rows expect the land id plus 500, such as 3001 becoming 3501. For destroying,
    // the right hand wins over the left: with both full the answer is 3081, with the left alone
    // 3080, with neither 3082.
    const Case cases[] = {
        {"pick up while swimming", 1, true, false, false, false, 3501},
        {"drop while swimming", 16, true, false, false, false, 3502},
        {"skin while swimming", 41, true, false, false, false, 3517},
        {"gut while swimming", 49, true, false, false, false, 3517},
        {"tame while swimming", 55, true, false, false, false, 3592},
        {"feed while swimming", 57, true, false, false, false, 3593},
        {"destroy, right hand holds", 3, false, false, true, true, 3081},
        {"destroy, left hand only", 86, false, false, false, true, 3080},
        {"destroy rock, hands empty", 84, false, false, false, false, 3082},
        {"eat settled", 11, false, true, false, false, 3101},
        {"eat standing", 11, false, false, false, false, 3062},
        {"drink settled", 12, false, true, false, false, 3102},
    };
    for (const Case& c : cases) {
        // A new situation for each case, so a flag set by one row can't reach the next.
        UseSituation s;
        s.swimming = c.swimming;
        s.settled = c.settled;
        s.rightHandHolds = c.right;
        s.leftHandHolds = c.left;
        EXPECT_EQ(c.animation, PlanUseStarter(c.code, s, L).animation) << c.what;
    }
    // Swimming changes the animation, not the countdown's parts.
    UseSituation swimming;
    // Skinning while swimming plays 3517, yet its time is still built from 3018, 3017 and 3030, so
    // the countdown is the same as on land.
    swimming.swimming = true;
    EXPECT_NEAR(2 * L(3018) + L(3017) + L(3030), PlanUseStarter(40, swimming, L).duration, 1e-5f);
}

// Eating plays the animation ceil(T / L) times in 1..100 and stays busy for
// exactly T; a missing animation (length 0) plays it once instead of
// dividing by zero.
TEST(UseStarterRules, EatingRepeatsForItsTimeAndSurvivesAMissingAnimation)
{
    struct Case {
        float seconds, length;
        int32_t repeats;
    };
    // 10 / 3 is 3.3 and rounds up to 4, 9 / 3 stays 3, and 1000 / 3 is held at 100. Zero or
    // negative times and lengths give 1. Infinity also gives 1 and not the upper bound, so values
    // that aren't finite have to be caught before the range is applied.
    const Case cases[] = {
        {10.0f, 3.0f, 4}, {9.0f, 3.0f, 3}, {0.0f, 3.0f, 1}, {-2.0f, 3.0f, 1},   {1000.0f, 3.0f, 100},
        {10.0f, 0.0f, 1}, {0.0f, 0.0f, 1}, {NAN, 3.0f, 1},   {INFINITY, 3.0f, 1}, {10.0f, -1.0f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.repeats, EatRepeatCount(c.seconds, c.length)) << c.seconds << " / " << c.length;

    const SampleAnimations sample;
    // The 4 repeats below rest on this length, so a change in the sample data stops the test here,
    // at its cause.
    ASSERT_NEAR(3.0f, sample(3062), 1e-4f);
    UseSituation s;
    s.value = 10.0f;
    const UseStarterPlan eat = PlanUseStarter(11, s, sample);
    EXPECT_EQ(4, eat.count);
    EXPECT_FLOAT_EQ(10.0f, eat.duration);
    EXPECT_EQ(40, eat.posture);
    // Answers 0 for every id, as if the animation table were empty. The count falls back to 1
    // while the duration stays at the 10 s asked for.
    const UseStarterPlan missing = PlanUseStarter(11, s, [](int32_t) { return 0.0f; });
    EXPECT_EQ(1, missing.count);
    EXPECT_FLOAT_EQ(10.0f, missing.duration);
}

// Chopping loses a swing for every 20 points of logging and felling for every 10, and at least one
// swing remains.
TEST(UseStarterRules, ChoppingAndFellingRepeatsByLoggingSkill)
{
    struct Case {
        float logging;
        int32_t chop, fell;
    };
    // For logging 80 chopping gives 20 / 20 + 1 = 2 and felling 20 / 10 + 1 = 3. At 99 the
    // quotients are cut to 0, leaving one swing each, and at 0 they give 5 + 1 and 10 + 1.
    const Case cases[] = {{35.0f, 4, 7}, {35.99f, 4, 7}, {0.0f, 6, 11}, {100.0f, 1, 1}, {99.0f, 1, 1}, {80.0f, 2, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.chop, ChopRepeatCount(c.logging)) << c.logging;
        EXPECT_EQ(c.fell, FellRepeatCount(c.logging)) << c.logging;
    }
}

// Odd sizes centre on the nearest cell edge, even sizes on the cell that holds the point. Size 3
// at 10.7 rounds to 11 and steps back 1 to 10; size 4 at 10.0 takes cell 10 and steps back 1 to 9.
TEST(GroundRules, BrushOriginOddAndEven)
{
    struct Case {
        float x, z;
        int32_t size;
        int32_t firstX, firstZ;
    };
    const Case cases[] = {
        {10.7f, 10.2f, 2, 10, 10}, // covers 10 and 11
        {10.7f, 10.2f, 3, 10, 9},  // covers 10-12 and 9-11
        {10.5f, 10.49f, 1, 11, 10}, {10.0f, 10.0f, 4, 9, 9}, {10.7f, 3.5f, 5, 9, 2}, {0.3f, 511.9f, 2, 0, 511},
    };
    for (const Case& c : cases) {
        // Both start at -1, which no row expects, so an output that is left unset fails.
        int32_t x = -1, z = -1;
        GetBrushOrigin(c.x, c.z, c.size, x, z);
        EXPECT_EQ(c.firstX, x) << c.x << " size " << c.size;
        EXPECT_EQ(c.firstZ, z) << c.z << " size " << c.size;
    }
}

// Modes 1 and 2 only change the surface, while 3 to 7 also reshape the ground and report only when
// something changed. Modes 0 and 8, on either side of that range, must plan nothing.
TEST(GroundRules, TerraformCompletionByMode)
{
    TerraformSettings settings;
    struct Case {
        int32_t mode;
        bool wading;
        int32_t surfaceSize, surface;
        bool reshape;
        float amount;
        int32_t kind, value;
        bool onlyWhenChanged;
    };
    // Raising and lowering differ by the sign of the amount, 0.5 and -0.5. Wading removes the
    // surface change from mode 3 but not from mode 2. The request value repeats the mode for 4 to
    // 7 and is 0 for 3.
    const Case cases[] = {
        {1, false, 2, 2, false, 0.0f, 0, 0, false},  {2, false, 2, 3, false, 0.0f, 0, 0, false},
        {3, false, 4, 2, true, 0.0f, 0, 0, true},    {4, false, 4, 2, true, 0.0f, 2, 4, true},
        {5, false, 4, 2, true, 0.0f, 1, 5, true},    {6, false, 4, 2, true, 0.5f, 0, 6, true},
        {7, false, 4, 2, true, -0.5f, 0, 7, true},   {3, true, 0, 0, true, 0.0f, 0, 0, true},
        {2, true, 2, 3, false, 0.0f, 0, 0, false},   {0, false, 0, 0, false, 0.0f, 0, 0, false},
        {8, false, 0, 0, false, 0.0f, 0, 0, false},
    };
    for (const Case& c : cases) {
        const TerraformCompletion p = PlanTerraformCompletion(c.mode, c.wading, settings);
        const std::string what = "mode " + std::to_string(c.mode) + (c.wading ? " wading" : "");
        EXPECT_EQ(c.surfaceSize, p.surfaceSize) << what;
        EXPECT_EQ(c.surface, p.surface) << what;
        EXPECT_EQ(c.reshape, p.reshape) << what;
        EXPECT_FLOAT_EQ(c.amount, p.amount) << what;
        EXPECT_EQ(c.kind, p.targetKind) << what;
        EXPECT_EQ(c.value, p.requestValue) << what;
        EXPECT_EQ(c.onlyWhenChanged, p.onlyWhenChanged) << what;
    }
    struct Animation {
        int32_t mode, animation;
    };
    for (const Animation& a : {Animation{1, 3060}, Animation{2, 3061}, Animation{3, 3060}, Animation{6, 3060},
                               Animation{7, 3004}})
        EXPECT_EQ(a.animation, TerraformAnimation(a.mode)) << a.mode;
}

// Compares the mean height under the brush with the ring around it, against a limit of 4.0.
TEST(GroundRules, RaiseAndLowerStopAtTheHeightLimit)
{
    struct Case {
        int32_t mode;
        float mean, ring;
        bool atLimit;
    };
    // The test is for being near the limit, not past it: differences of 3.95 and 4.05 count, 3.85
    // does not, and neither does 10. Lowering mirrors this, with 6.05 being 3.95 below the ring.
    // Levelling at exactly 4.0 is not held back.
    const Case cases[] = {
        {6, 13.95f, 10.0f, true}, {6, 14.05f, 10.0f, true}, {6, 13.85f, 10.0f, false}, {6, 20.0f, 10.0f, false},
        {7, 6.05f, 10.0f, true},  {7, 6.2f, 10.0f, false},  {3, 14.0f, 10.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.atLimit, TerraformAtItsLimit(c.mode, c.mean, c.ring, 4.0f)) << c.mode << " " << c.mean;
}

// Covers the surfaces on which trees may be planted, which form three separate groups: 0 to 2, 20
// and 21, and 40 to 43.
TEST(GroundRules, PlantableSurfaces)
{
    for (int32_t s : {0, 1, 2, 20, 21, 40, 41, 42, 43})
        EXPECT_TRUE(IsPlantableSurface(s)) << s;
    // Holds the numbers just outside each group, such as 3, 19, 22, 39 and 44, so a bound that is
    // off by one shows. Plowed land, 4, takes crops but not trees.
    for (int32_t s : {-1, 3, 4, 19, 22, 39, 44, 60, 100, 150})
        EXPECT_FALSE(IsPlantableSurface(s)) << s;
}

} // namespace use_starter_rules_test
