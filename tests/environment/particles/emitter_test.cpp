/*
 * Steps effects and single particles through fixed time steps and compares counts, positions, ages
 * and bounds with values worked out by hand. Start parses and builds a script, then sets the
 * position source and the started flag, without which an update leaves the effect waiting.
 * GenericOf and Flame reach the first emitter of such an effect. Particle instead copies an
 * emitter's modifier templates into a lone record, so that UpdateParticle can be driven without
 * any spawning. Tests that depend on random draws check ranges or counts, often after seeding
 * rand.
 */
#include "environment/particles/effect.h"
#include "environment/particles/effect_script.h"
#include "environment/particles/emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class TextureNames : public YEffect {
public:
    int32_t LoadTexture(const char* name) override
    {
        names.push_back(name);
        // The first name answers 1 + 9 = 10, so an index in a test cannot be mistaken for a plain
        // list position.
        return static_cast<int32_t>(names.size()) + 9;
    }
    std::vector<std::string> names;
};

// A built and started effect following `at`.
void Start(YEffect& effect, const std::string& text, const float* at)
{
    // A failed assertion here leaves only this function, and the calling test runs on.
    YEffectScript script;
    ASSERT_TRUE(script.Parse((text + " ").c_str())) << text;
    ASSERT_TRUE(effect.BuildFromScript(script)) << text;
    // Only the pointer is stored, so the array must live as long as the effect is updated.
    effect.positionSource = at;
    effect.started = 1;
}

// The cast is unchecked, so the script must have built a generic emitter first. With no emitter at
// all, at(0) throws.
YEmitter& GenericOf(YEffect& effect) { return static_cast<YEmitter&>(*effect.emitters.at(0)); }
YFlameEmitter& Flame(YEffect& effect) { return static_cast<YFlameEmitter&>(*effect.emitters.at(0)); }

// A live particle running a copy of the templates.
EffectParticle Particle(const std::string& statements, float life = 10.0f)
{
    // The effect ends with this function. The particle can outlive it because the templates are
    // copied into it.
    YEffect effect;
    YEffectScript script;
    EXPECT_TRUE(script.Parse(("EFFECT { EMITTER { " + statements + " } } ").c_str()));
    EXPECT_TRUE(effect.BuildFromScript(script));
    EffectParticle p;
    p.modifiers = static_cast<YEmitter&>(*effect.emitters.at(0)).modifierTemplates;
    p.alive = 1;
    // The default of 10 lies beyond the ages reached in the modifier tests, so a particle dies
    // only where a test passes a shorter life.
    p.life = life;
    return p;
}

const float kOrigin[3] = {0.0f, 0.0f, 0.0f};

} // namespace

TEST(ParticleEffect, LifeEndsTheEffect)
{
    const YVector3 still;
    YEffect never;
    EXPECT_TRUE(never.Update(1.0f, &still)) << "a never-started effect waits";

    YEffect instant;
    Start(instant, "EFFECT { }", kOrigin);
    EXPECT_FALSE(instant.Update(0.01f, &still)) << "no LIFE: over in the first update";
    EXPECT_FALSE(instant.Update(0.01f, &still));

    YEffect twoSeconds;
    Start(twoSeconds, "EFFECT { LIFE = 2 }", kOrigin);
    EXPECT_TRUE(twoSeconds.Update(1.5f, &still));
    // 1.5 + 0.5 reaches the life of 2 exactly, and reaching it is enough to end the effect.
    EXPECT_FALSE(twoSeconds.Update(0.5f, &still));

    YEffect endless;
    // 1800 is the value that loops forever: ten updates of 500 make 5000 seconds, and the effect
    // still runs.
    Start(endless, "EFFECT { LIFE = 1800 }", kOrigin);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(endless.Update(500.0f, &still));
}

TEST(ParticleEffect, SpawnCountsCarryTheirFractions)
{
    std::srand(11);
    YEffect effect;
    // Emission and particles both last 100 seconds against the 10 simulated, so nothing stops or
    // dies and the live count equals the number spawned.
    Start(effect, "EFFECT { LIFE = 1800 EMITTER { LIFE = 100 EMITRATE = 30 EMITLIFE = 100 } }", kOrigin);
    // 0.3 a frame (a hair short of it in single precision: the third comes
    // in the 11th frame) gives 3 in 10 frames, not none.
    for (int i = 0; i < 11; ++i)
        effect.Update(0.01f, nullptr);
    EXPECT_EQ(GenericOf(effect).liveCount, 3);
    for (int i = 11; i < 1000; ++i)
        effect.Update(0.01f, nullptr);
    // 1000 updates of 0.3 would make 300, but the sum falls just short in single precision, so the
    // last particle is still a fraction.
    EXPECT_EQ(GenericOf(effect).liveCount, 299);
}

TEST(ParticleEffect, EmissionCyclesLoopsAndPauses)
{
    struct Case {
        const char* loops;
        // One emitting update gives 100 x 0.25 = 25 particles, and none die within the two
        // seconds. Four emitting updates make 100, all eight make 200, and five of them make the
        // 125 of the paused case.
        int32_t afterEightUpdates;
    };
    // LIFE 1 at 100 a second in updates of 0.25 s: the fifth update passes
    // the life.
    const Case cases[] = {
        {"LOOPS = FALSE", 100},                 // four updates of emission, then none
        {"LOOPS = TRUE", 200},                  // restarts in the same update
        {"LOOPS = TRUE LOOPPAUSE = 0.6", 125},  // pauses for the 6th and 7th
    };
    for (const Case& c : cases) {
        std::srand(3);
        YEffect effect;
        Start(effect,
              std::string("EFFECT { LIFE = 1800 EMITTER { LIFE = 1 EMITRATE = 100 EMITLIFE = 100 ") + c.loops + " } }",
              kOrigin);
        for (int i = 0; i < 8; ++i)
            effect.Update(0.25f, nullptr);
        EXPECT_EQ(GenericOf(effect).liveCount, c.afterEightUpdates) << c.loops;
    }
}

TEST(ParticleEffect, SpawnedParticlesTakeTheirDrawsAndBounds)
{
    std::srand(5);
    YEffect effect;
    const float at[3] = {10.0f, 2.0f, 30.0f};
    Start(effect,
          "EFFECT { LIFE = 1800 EMITTER { EMITRATE = 100 EMITLIFE = 5 EMITSIZE = 0.5 ORIGINHEIGHT = 1 "
          "ORIGINRADIUS = 3 ORIGINPITCH = 90 EMITCOLORR = 10 EMITCOLORG = 20 EMITCOLORB = 30 EMITALPHA = 40 } }",
          at);
    // The scale doubles the origin height but not the radius: 2 + 1 x 2 - 3 = 1. A scaled radius
    // would put the particles at -2.
    effect.scale = 2.0f;
    effect.Update(0.1f, nullptr);
    YEmitter& e = GenericOf(effect);
    // 100 a second for 0.1 seconds gives 10. The assertion also keeps the loop below from passing
    // over an empty list.
    ASSERT_EQ(e.liveCount, 10);
    for (const EffectParticle& p : e.particles) {
        // Origin (10, 2 + 1 x 2, 30), then 3 units straight down (pitch 90).
        EXPECT_NEAR(p.position.x, 10.0f, 1e-4f);
        EXPECT_NEAR(p.position.y, 1.0f, 1e-4f);
        EXPECT_NEAR(p.position.z, 30.0f, 1e-4f);
        EXPECT_EQ(p.red, 10.0f);
        EXPECT_EQ(p.alpha, 40.0f);
        // Ages are spread over the step, as if the particles had appeared during it. The small
        // slack below zero allows for rounding.
        EXPECT_GT(p.age, 0.0f - 1e-6f);
        EXPECT_LE(p.age, 0.1f);
    }
    // The bounds reach past the positions by the unscaled size: 1 - 0.5 = 0.5 here and 10 + 0.5 =
    // 10.5 along x.
    EXPECT_NEAR(e.bounds.minimum.y, 0.5f, 1e-4f);
    EXPECT_NEAR(e.bounds.maximum.x, 10.5f, 1e-4f);

    // A particle of no life dies in the update that spawns it.
    YEffect brief;
    Start(brief, "EFFECT { LIFE = 1800 EMITTER { EMITRATE = 100 EMITLIFE = 0 } }", kOrigin);
    brief.Update(0.1f, nullptr);
    EXPECT_EQ(GenericOf(brief).liveCount, 0);
    EXPECT_EQ(GenericOf(brief).particles.size(), 1u) << "each dead record is reused by the next spawn";
}

TEST(ParticleEffect, RecordsAreReusedUpTo5000)
{
    // No owning effect is needed to hand out records. The test marks each one live itself, because
    // a record that is not alive is free to be given out again.
    YEmitter emitter(nullptr);
    for (int i = 0; i < YEmitter::MaxParticles; ++i) {
        const int32_t index = emitter.AllocParticle();
        ASSERT_EQ(index, i);
        emitter.particles[static_cast<size_t>(index)].alive = 1;
    }
    // With all 5000 records live there is no index to give, and -1 says so.
    EXPECT_EQ(emitter.AllocParticle(), -1);
    emitter.particles[1234].alive = 0;
    EXPECT_EQ(emitter.AllocParticle(), 1234);

    // A rate beyond any count (infinite in single precision) fills the
    // array and no more.
    YEffect flood;
    // A 1 with 45 zeros is 1e45, beyond the largest float of about 3.4e38. It is written out in
    // digits because the reader refuses exponents.
    Start(flood, "EFFECT { LIFE = 1800 EMITTER { EMITLIFE = 10 EMITRATE = 1" + std::string(45, '0') + " } }", kOrigin);
    flood.Update(0.1f, nullptr);
    EXPECT_EQ(GenericOf(flood).liveCount, YEmitter::MaxParticles);
}

TEST(ParticleEffect, SetAndFadeModifiers)
{
    EffectParticle fading = Particle("FADE ALPHA = 0 START 1 END 3");
    fading.alpha = 255.0f;
    // The particle has ages 1, 2, 3 and 4 after the four steps. The fade starts at 1 with 255, is
    // halfway at 2 with 127.5, and stays at 0 from 3 on.
    const float expected[] = {255.0f, 127.5f, 0.0f, 0.0f};
    for (float alpha : expected) {
        UpdateParticle(fading, 1.0f, nullptr);
        EXPECT_FLOAT_EQ(fading.alpha, alpha) << "at age " << fading.age;
    }
    // A finished fade switches itself off, so it no longer writes the property.
    EXPECT_EQ(fading.modifiers[0].active, 0);

    // The operator is kept but the value replaces the property.
    EffectParticle minus = Particle("SET SIZE - 5 AT 1");
    minus.size = 2.0f;
    UpdateParticle(minus, 0.5f, nullptr);
    EXPECT_EQ(minus.size, 2.0f);
    // The age reaches 1.0 here, which is enough for AT 1. A real subtraction would have left 2 - 5
    // = -3.
    UpdateParticle(minus, 0.5f, nullptr);
    EXPECT_EQ(minus.size, 5.0f);

    EffectParticle still = Particle("SET SPEED = 5 AT 0");
    UpdateParticle(still, 0.1f, nullptr);
    EXPECT_EQ(still.velocity.Length(), 0.0f) << "no direction to keep";

    // The modifiers run in order: the yaw of 90 turns (0, 0, 2) to point along x, then the speed
    // stretches it to length 4. A step of zero seconds still triggers AT 0 but moves nothing.
    EffectParticle turned = Particle("SET YAW = 90 AT 0 SET SPEED = 4 AT 0");
    turned.velocity = YVector3(0.0f, 0.0f, 2.0f);
    UpdateParticle(turned, 0.0f, nullptr);
    EXPECT_NEAR(turned.velocity.x, 4.0f, 1e-4f);
    EXPECT_NEAR(turned.velocity.z, 0.0f, 1e-4f);

    // Gravity and wind move it after the modifiers.
    EffectParticle blown = Particle("SET GRAVITY = -10 AT 0 SET WIND = 2 AT 0");
    const YVector3 wind(1.0f, 0.0f, 0.0f);
    UpdateParticle(blown, 0.5f, &wind);
    // Gravity adds -10 x 0.5 = -5 to the velocity, and that new velocity moves the particle by -5
    // x 0.5 = -2.5. Wind moves the position directly by 1 x 2 x 0.5 = 1.
    EXPECT_FLOAT_EQ(blown.velocity.y, -5.0f);
    EXPECT_FLOAT_EQ(blown.position.y, -2.5f);
    EXPECT_FLOAT_EQ(blown.position.x, 1.0f);

    // Reaching its life empties the particle for the next occupant.
    EffectParticle old = Particle("FADE SIZE = 1 START 0 END 5", 1.0f);
    EXPECT_FALSE(UpdateParticle(old, 1.0f, nullptr));
    EXPECT_EQ(old.alive, 0);
    EXPECT_EQ(old.age, 0.0f);
    EXPECT_TRUE(old.modifiers.empty());
}

TEST(ParticleEffect, RangesDrawFromTheirFirstBoundUpward)
{
    std::srand(1);
    // The spread is the distance between the bounds, added to the first one. Bounds of 10 and 5
    // therefore give 10 to 15 and not 5 to 10.
    const FloatRange backwards{10.0f, 5.0f};
    // Both start outside the possible values, so the first draw replaces them.
    float low = 100.0f, high = -100.0f;
    for (int i = 0; i < 2000; ++i) {
        const float v = backwards.Random();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 10.0f);
    EXPECT_LE(high, 15.0f);
    // Shows that the draws really spread upward; a constant 10 would pass the two checks above.
    EXPECT_GT(high, 14.0f);
    EXPECT_EQ((FloatRange{3.0f, 3.0f}.Random()), 3.0f);
}

TEST(ParticleEffect, FlameRing)
{
    struct Case {
        const char* rate;
        uint32_t low, high;
    };
    // The rate becomes a fixed number of flames. A draw above 5000 is cut to 5000, a negative rate
    // gives the full 5000, and 12.9 loses its fraction.
    const Case cases[] = {{"RANGE 4000 6000", 4000, 5000}, {"-3", 5000, 5000}, {"12.9", 12, 12}};
    for (const Case& c : cases) {
        std::srand(9);
        TextureNames effect;
        Start(effect,
              std::string("EFFECT { LIFE = 1800 EMITTER = \"flame\" { ORIGINRADIUS = 2 ORIGINHEIGHT = 1 EMITSIZE = "
                          "0.5 EMITRATE = ") +
                  c.rate + " } }",
              kOrigin);
        // No update has run yet, so the count, the texture indices and the billboard flag all come
        // from the build.
        const YFlameEmitter& f = Flame(effect);
        EXPECT_GE(f.count, c.low) << c.rate;
        EXPECT_LE(f.count, c.high) << c.rate;
        EXPECT_EQ(effect.names, (std::vector<std::string>{"flame", "flameBase", "flameNoise"}));
        EXPECT_EQ(f.flameTexture, 10);
        EXPECT_EQ(f.noiseTexture, 12);
        EXPECT_EQ(f.billboards, 1);
    }

    std::srand(2);
    TextureNames effect;
    const float at[3] = {5.0f, 6.0f, 7.0f};
    Start(effect, "EFFECT { LIFE = 1800 EMITTER = \"flame\" { ORIGINRADIUS = 2 ORIGINHEIGHT = 1 EMITSIZE = 0.5 "
                  "EMITRATE = 50 } }",
          at);
    effect.scale = 3.0f;
    YFlameEmitter& f = Flame(effect);
    const float firstAge = f.flames[0].age;
    // Flames are built with ages of up to 1000 seconds below zero, not all starting at 0.
    EXPECT_GE(firstAge, -1000.0f);
    EXPECT_LE(firstAge, 0.0f);
    effect.Update(0.5f, nullptr);
    for (uint32_t i = 0; i < f.count; ++i) {
        const FlameParticle& flame = f.flames[i];
        // The ring keeps its radius of 2 although the scale is 3; only the height is scaled, to 1
        // x 3.
        EXPECT_NEAR(std::hypot(flame.offset.x, flame.offset.z), 2.0f, 1e-4f);
        EXPECT_EQ(flame.offset.y, 0.0f);
        // The height lifts the flames along z.
        EXPECT_NEAR(flame.position.z - flame.offset.z, 7.0f + 3.0f, 1e-4f);
        EXPECT_NEAR(flame.position.y, 6.0f, 1e-4f);
    }
    // Comparing slot 0 with its earlier age is valid only because Sort is not called in between.
    EXPECT_FLOAT_EQ(f.flames[0].age, firstAge + 0.5f);
    // The source's y of 6 plus the unscaled size of 0.5.
    EXPECT_NEAR(f.bounds.maximum.y, 6.5f, 1e-4f);
}

TEST(ParticleEffect, FlamesSortByDistanceWhenAsked)
{
    auto sorted = [](float sortValue) {
        YFlameEmitter f(nullptr);
        // Only the first three records are in use, so the sort must leave the rest of the array
        // out of it.
        f.count = 3;
        f.sortValue = sortValue;
        f.flames[0].position = YVector3(2.0f, 0.0f, 0.0f);
        f.flames[1].position = YVector3(9.0f, 0.0f, 0.0f);
        f.flames[2].position = YVector3(5.0f, 0.0f, 0.0f);
        // The viewpoint is the origin and the flames lie on the x axis, so each x is also the
        // distance.
        f.Sort(YVector3(0.0f, 0.0f, 0.0f));
        return std::vector<float>{f.flames[0].position.x, f.flames[1].position.x, f.flames[2].position.x};
    };
    // A positive sort value puts the farthest first, as blending from back to front needs. A
    // negative one puts the nearest first, and zero leaves the order alone.
    EXPECT_EQ(sorted(1.0f), (std::vector<float>{9.0f, 5.0f, 2.0f}));
    EXPECT_EQ(sorted(-1.0f), (std::vector<float>{2.0f, 5.0f, 9.0f}));
    EXPECT_EQ(sorted(0.0f), (std::vector<float>{2.0f, 9.0f, 5.0f}));
}
