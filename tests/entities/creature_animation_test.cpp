/*
 * Checks how a creature picks its animation speed, converts points between its own frame and the
 * world, turns gauges into percents, and acts on the events of an animation. The first tests call
 * the functions directly with tables of values. The later ones share a fixture that queues events,
 * hands them to a creature in a small world, and then looks at the creature's state, its last
 * played animation and the recorded sounds. Queued events and recorded sounds carry over from one
 * run to the next unless a test clears them.
 */
#include "entities/models/model_test_files.h"

#include "entities/animation_events.h"
#include "entities/models/animation_rules.h"
#include "entities/player.h"
#include "support/recorders/recording_character_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

TEST(CreatureAnimation, HumanSpeedTable)
{
    // v = speed / (scale x 0.5714286): speed 1.1428572 at scale 1 gives v 2.
    struct Case {
        int32_t id;
        float speed;
        float expected;
    };
    const Case cases[] = {
        {11, 1.1428572f, 0.875f}, {12, 1.1428572f, 0.4375f}, {14, 1.1428572f, 0.4375f},
        {15, 1.1428572f, 2.8125f}, {16, 1.1428572f, 1.40625f}, {18, 1.1428572f, 1.40625f},
        {19, 1.1428572f, 5.3125f}, {10, 1.1428572f, 1.0f}, {20, 1.1428572f, 1.0f},
        {1, 7.0f, 1.0f},
        // Standing still: no division by zero.
        {11, 0.0f, 1.0f}, {19, 0.0f, 1.0f}, {15, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const float speed = HumanAnimationSpeed(c.id, c.speed, 1.0f);
        EXPECT_TRUE(std::isfinite(speed));
        EXPECT_NEAR(speed, c.expected, 1e-4f) << c.id << " at " << c.speed;
    }
    // Doubling the scale halves v from 2 to 1, and the result for id 11 doubles from 0.875 to
    // 1.75: it falls as v grows.
    EXPECT_NEAR(HumanAnimationSpeed(11, 1.1428572f, 2.0f), 1.75f, 1e-4f);
    // A scale of 0 would make the divisor 0, so the plain speed 1 is expected instead.
    EXPECT_FLOAT_EQ(HumanAnimationSpeed(11, 1.0f, 0.0f), 1.0f);
}

TEST(CreatureAnimation, FrameConversionsAndGauges)
{
    YorvuCreature c;
    c.position.x = 10.0f;
    c.position.y = 2.0f;
    c.position.z = 20.0f;
    c.position.yaw = 1.5707964f;
    c.scale = 2.0f;
    // Scale comes first, then yaw, then position: (0, 1, 1) becomes (0, 2, 2), the quarter turn
    // carries +z onto +x, and adding (10, 2, 20) gives (12, 4, 20).
    const YVector3 w = c.LocalToWorld(YVector3(0.0f, 1.0f, 1.0f));
    EXPECT_NEAR(w.x, 12.0f, 1e-4f);
    EXPECT_NEAR(w.y, 4.0f, 1e-4f);
    EXPECT_NEAR(w.z, 20.0f, 1e-4f);
    const YVector3 back = c.WorldToLocal(w);
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, 1.0f, 1e-4f);
    EXPECT_NEAR(back.z, 1.0f, 1e-4f);

    c.gaugePercents[1] = 33;
    c.gauges[0][0] = 200.0f;
    c.gauges[0][1] = 99.0f;
    c.gauges[1][0] = 0.0f;   // keeps its percent
    c.gauges[2][0] = 10.0f;
    c.gauges[2][1] = 25.0f;  // above the maximum
    c.attitude = 140.0f;
    // 99 of 200 is 49.5 percent and is cut to 49, not rounded; 25 of 10 and the attitude of 140
    // are both capped at 100.
    c.UpdateGaugePercents();
    EXPECT_EQ(c.gaugePercents[0], 49);
    EXPECT_EQ(c.gaugePercents[1], 33);
    EXPECT_EQ(c.gaugePercents[2], 100);
    EXPECT_EQ(c.attitudePercent, 100);
}

TEST(AnimationEvents, SoundNames)
{
    YRandomGenerator random;
    random.Seed(7);
    struct Case {
        const char* text;
        int32_t gender;
        int32_t surface;
        int32_t targetClass;
        const char* expected;
    };
    // Gender 1 puts "f_" in place of $g, 0 puts "m_", and 2 just removes the token.
    const Case cases[] = {
        {"$gstep_$s", 1, 42, 0, "f_step_42"},
        {"$gstep_$s", 1, 100, 0, "f_step_100"},
        {"$gstep_$s", 0, 3, 0, "m_step_3"},
        {"$gstep_$s", 2, 3, 0, "step_3"},
        {"step_$s_$g", 1, 42, 0, "step_42_$g"},  // $g is not at the first "$" when it is looked for
        {"dig_$x", 0, 0, 0, "dig_branches"},
        {"dig_$x", 0, 0, 381, "dig_twigs"},
        {"dig_$x", 0, 0, 12345, "dig_$x"},         // no word: the token stays
        {"hit_$r0", 0, 0, 0, "hit_$r0"},          // an empty range draws nothing
        {"hit_$rx", 0, 0, 0, "hit_$rx"},
        {"plain", 1, 5, 0, "plain"},
        {"dig_$x$r3", 0, 0, 0, "dig_branches$r3"},  // $r is looked for while $x comes first
    };
    for (const Case& c : cases) {
        YEventSoundContext context;
        context.gender = c.gender;
        context.surfaceSound = c.surface;
        context.actionTargetClass = c.targetClass;
        EXPECT_STREQ(BuildEventSoundName(c.text, context, random).c_str(), c.expected) << c.text;
    }
    // "$r" with the digit 3: removed, and 0, 1 or 2 appended at the end;
    // each of them shows up in a few draws.
    std::set<std::string> seen;
    // Here $r is the first token, so it is handled and $x is still replaced after it; the drawn
    // digit lands behind the word, not where $r3 stood.
    for (int i = 0; i < 64; ++i)
        seen.insert(BuildEventSoundName("dig_$r3$x", YEventSoundContext{}, random).c_str());
    EXPECT_EQ(seen, (std::set<std::string>{"dig_branches0", "dig_branches1", "dig_branches2"}));
}

// Events run through the world: recorded character services (the sounds)
// and a seeded random source.
class EventRun : public ::testing::Test {
protected:
    EventRun() : local(77)
    {
        // The loader succeeds for every key, so an animation such as 5401 can play without a file.
        world.animationLibrary.loader = [](CharacterAnimation& animation, const YTextLong&, int32_t key) {
            animation = *TurningClip(key, 4, SmallSkeletonIds(), [](int32_t, int32_t) { return 0.0f; });
            return true;
        };
        world.characterServices = &services;
        world.eventRandom.Seed(11);
        world.player = &local;
        creature.id = 5;
        creature.setUp = 1;
        creature.SetModel(SmallModel().release());
        world.characters.push_back(&creature);
    }
    ~EventRun() override
    {
        // Members are destroyed in reverse order, so the creature and the player go before the
        // world; unhooking them here keeps the world from holding dangling pointers.
        world.characters.clear();
        world.player = nullptr;
    }
    void Queue(int32_t type, const char* text)
    {
        AnimationEvent event;
        event.type = type;
        event.text = text;
        events.push_back(event);
    }
    void Run()
    {
        creature.animationEvents.clear();
        // Pointers are taken only now because a push_back in Queue may move the stored events. The
        // loop needs a reference, since the address of a copy would not outlive its pass.
        for (AnimationEvent& e : events)
            creature.animationEvents.push_back(&e);
        ran = creature.ProcessAnimationEvents(world);
    }

    RecordingCharacterServices services;
    YorvuWorld world;
    YorvuPlayer local;
    YorvuCreature creature;
    std::vector<AnimationEvent> events;
    std::vector<RecordingCharacterServices::Sound>& sounds = services.sounds;
    bool ran = false;
};

TEST_F(EventRun, KindsStateAnimationAndSound)
{
    creature.appearance.values[AppearanceGender] = 1;
    creature.groundSurface = 42;
    // 30 and 40 along x and z put the creature exactly 50 units from the player at the origin, and
    // its sound still plays.
    creature.position.x = 30.0f;
    creature.position.z = 40.0f;
    creature.actionCount = 3;
    // Only the leading digits count, so the state becomes 17.
    Queue(1, "17abc");
    Queue(2, "5401|2");
    Queue(4, "$gstep_$s");
    Queue(3, "ignored");
    Run();
    EXPECT_TRUE(ran);
    EXPECT_EQ(creature.eventState, 17);
    EXPECT_EQ(creature.lastPlay.animation, 5401);
    EXPECT_EQ(creature.lastPlay.loops, 2);
    EXPECT_EQ(creature.actionCount, 3);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, "f_step_42");
    EXPECT_FLOAT_EQ(sounds[0].at.x, 30.0f);

    // Loop count 0 takes the action count less one and uses it up; wading
    // gives surface sound 100.
    events.clear();
    // The ground surface is still 42, so f_step_100 shows that wading takes precedence.
    creature.wading = 1;
    Queue(2, "5401|0");
    Queue(4, "$gstep_$s");
    Run();
    EXPECT_EQ(creature.lastPlay.loops, 2);
    EXPECT_EQ(creature.actionCount, 0);
    EXPECT_EQ(sounds.back().name, "f_step_100");
}

TEST_F(EventRun, SoundsOnlyWithinFiftyUnitsAndNothingWhileFallenOrHidden)
{
    Queue(1, "4");
    Queue(4, "near");
    creature.position.x = 50.5f;  // the player stands at 0
    Run();
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(creature.eventState, 4) << "state and animation events still run";
    creature.position.x = 49.5f;
    Run();
    EXPECT_EQ(sounds.size(), 1u);

    // In the next sector row the sound plays 512 units further along z.
    creature.position.x = 1.0f;
    creature.position.z = 2.0f;
    creature.position.sector = local.position.sector + 80;
    // The creature's z of 2 in the next row is 514 seen from the player's sector; standing at 500
    // leaves the player 14 away along z, within hearing.
    local.position.z = 500.0f;
    Run();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_FLOAT_EQ(sounds[1].at.z, 514.0f);

    for (uint8_t* flag : {&creature.fallen, &creature.hidden}) {
        *flag = 1;
        // The queued "4" would set the state again if events ran, so a state still at 0 proves
        // they were skipped.
        creature.eventState = 0;
        Run();
        EXPECT_FALSE(ran);
        EXPECT_EQ(creature.eventState, 0);
        *flag = 0;
    }
}

} // namespace
