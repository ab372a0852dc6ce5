/*
 * Builds effects from script text and checks which statements are accepted and which settings they
 * leave behind. Build parses the text and passes the script to the effect, and Generic then
 * reaches the fields of the emitter that came out. RecordingEffect replaces texture loading with a
 * list of requested names, so texture indices can be checked without any files. Tables of short
 * scripts cover accepted and refused forms, and each case starts with a fresh effect so that
 * nothing carries over.
 */
#include "environment/particles/effect.h"
#include "environment/particles/effect_script.h"
#include "environment/particles/emitter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An effect that records the texture names it was asked for and answers
// their position.
class RecordingEffect : public YEffect {
public:
    int32_t LoadScriptTexture(YScript& script) override
    {
        // Takes the next unread text of the script, whichever statement it was written for.
        const char* text = script.NextText();
        return LoadTexture(text != nullptr ? text : "(none)");
    }
    int32_t LoadTexture(const char* name) override
    {
        names.push_back(name);
        // The first name answers 0, which stays distinct from the -1 of an emitter that has no
        // texture.
        return static_cast<int32_t>(names.size()) - 1;
    }
    std::vector<std::string> names;
};

bool Build(YEffect& effect, const std::string& text)
{
    // The added blank ends the last word, which the reader would otherwise lose. A text that fails
    // to parse never reaches the effect.
    YEffectScript script;
    return script.Parse((text + " ").c_str()) && effect.BuildFromScript(script);
}

YEmitter* Generic(YEffect& effect, size_t i = 0)
{
    // Null covers both an index past the end and an emitter of another class, so callers assert on
    // it before using the result.
    return i < effect.emitters.size() ? dynamic_cast<YEmitter*>(effect.emitters[i].get()) : nullptr;
}

} // namespace

TEST(EffectBuild, EffectLevelStatements)
{
    struct Case {
        const char* script;
        bool built;
        // Life and loops are compared after failed builds as well. A script without its closing
        // brace fails, yet keeps the LIFE of 5 read before the end.
        float life;
        bool loops;
    };
    // A LIFE of 1800 makes the effect loop forever, while 1799.9 does not. At effect level LIFE
    // takes a plain number, so a RANGE fails the build, though an emitter accepts one for many of
    // its settings.
    const Case cases[] = {
        {"EFFECT { }", true, 0.0f, false},
        {"EFFECT { LIFE = 1800 }", true, 1800.0f, true},
        {"EFFECT { LIFE = 1799.9 }", true, 1799.9f, false},
        {"EFFECT { LIFE = RANGE 1 2 }", false, 0.0f, false},
        {"EFFECT { LIFE 5 }", false, 0.0f, false},
        {"EFFECT LIFE = 5 }", false, 0.0f, false},
        {"EMITTER { }", false, 0.0f, false},
        {"EFFECT { LIFE = 5", false, 5.0f, false},
        {"EFFECT { BURST }", false, 0.0f, false},
        // Tokens after the closing brace are ignored.
        {"EFFECT { } EMITTER = 7", true, 0.0f, false},
    };
    for (const Case& c : cases) {
        YEffect effect;
        EXPECT_EQ(Build(effect, c.script), c.built) << c.script;
        EXPECT_FLOAT_EQ(effect.life, c.life) << c.script;
        EXPECT_EQ(effect.loopsForever != 0, c.loops) << c.script;
    }
    YEffect named;
    ASSERT_TRUE(Build(named, "EFFECT { NAME = \"A Fire Of Many Colours\" }"));
    EXPECT_STREQ(named.name.c_str(), "A Fire Of Many Colours");
}

TEST(EffectBuild, EmitterKindsAndTheirStatements)
{
    struct Case {
        const char* emitter;
        bool built;
        bool flame;
    };
    // Kind names ignore case, so "Flame" and "FLAME" both build. An emitter with no name is the
    // generic kind, but an equals sign with no text after it is refused.
    const Case cases[] = {
        {"EMITTER { }", true, false},
        {"EMITTER = \"Flame\" { }", true, true},
        {"EMITTER = \"FLAME\" { LIFE = 2 SORT = 1 SHADER = \"s\" GEOMETRY = \"points\" ORIGINHEIGHT = 1 "
         "ORIGINRADIUS = 1 ORIGINYAW = 1 ORIGINPITCH = 1 EMITRATE = 3 EMITSIZE = 1 }",
         true, true},
        {"EMITTER = \"fire\" { }", false, false},
        {"EMITTER = { }", false, false},
        // A flame takes only the statements of its own.
        {"EMITTER = \"flame\" { LOOPS = TRUE }", false, false},
        {"EMITTER = \"flame\" { EMITSPEED = 1 }", false, false},
        {"EMITTER { BURST = 1 }", false, false},
        {"EMITTER { EFFECT }", false, false},
        {"EMITTER { 5 }", false, false},
        {"EMITTER { LOOPS = 1 }", false, false},
        {"EMITTER { SOURCEBLEND = 5 }", false, false},
        // Statements that take a text fail without one.
        {"EMITTER { SHADER = }", false, false},
        {"EMITTER { TEXTURE = }", false, false},
        {"EMITTER { EMITRATE = RANGE 1 }", false, false},
    };
    for (const Case& c : cases) {
        YEffect effect;
        const std::string script = std::string("EFFECT { ") + c.emitter + " }";
        EXPECT_EQ(Build(effect, script), c.built) << c.emitter;
        // A refused emitter must not remain in the list half built. The assertion also keeps the
        // index below within bounds.
        ASSERT_EQ(effect.emitters.size(), c.built ? 1u : 0u) << c.emitter;
        if (c.built) {
            EXPECT_EQ(effect.emitters[0]->IsFlame(), c.flame) << c.emitter;
        }
    }

    // A failing second emitter leaves the effect with none at all.
    YEffect failed;
    // The first emitter is valid by itself, so an empty list shows that the failure also removed
    // what had already been built.
    EXPECT_FALSE(Build(failed, "EFFECT { EMITTER { } EMITTER { BURST } }"));
    EXPECT_TRUE(failed.emitters.empty());
}

TEST(EffectBuild, GenericEmitterSettings)
{
    // A fixed seed makes the draws repeatable. The values checked below do not depend on it, since
    // they are bounds or draws with no spread.
    std::srand(7);
    RecordingEffect effect;
    ASSERT_TRUE(Build(effect, R"(
        EFFECT { NAME = "sparks" LIFE = 10
          EMITTER {
            // drawn once at build
            LIFE = 4 SORT = -1 WIND = 0.5 LOOPPAUSE = RANGE 2 2
            SHADER = "Glow" GEOMETRY = "BillBoards" TEXTURE = "spark"
            ORIGINHEIGHT = 1.5 ORIGINRADIUS = RANGE(0, 2) ORIGINYAW = 90 ORIGINPITCH = 10
            EMITRATE = RANGE 20 40 EMITSIZE = 0.25 EMITSPEED = 3 EMITYAW = 45 EMITPITCH = -80
            EMITLIFE = 2 EMITCOLORR = 10 EMITCOLORG = 20 EMITCOLORB = 30 EMITALPHA = 128
            GRAVITY = -9.8 LOOPS = TRUE INHERIT = TRUE
            SOURCEBLEND = D3DBLEND_SRCALPHA DESTBLEND = D3DBLEND_ONE
            SET SIZE + RANGE 1 2 AT 0.5
            FADE ALPHA = 0 START 1 END 3
          }
        })"));
    YEmitter* e = Generic(effect);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->emissionLife, 4.0f);
    EXPECT_FLOAT_EQ(e->sortValue, -1.0f);
    EXPECT_FLOAT_EQ(e->windFactor, 0.5f);
    // The pause is drawn at build, and a range from 2 to 2 can only give 2.
    EXPECT_FLOAT_EQ(e->loopPause, 2.0f);
    EXPECT_STREQ(e->shaderName.c_str(), "Glow");
    EXPECT_EQ(e->billboards, 1);
    EXPECT_EQ(e->textureIndex, 0);
    EXPECT_EQ(effect.names, std::vector<std::string>{"spark"});
    // The form with brackets and a comma reads the same as plain RANGE, because the reader drops
    // those characters.
    EXPECT_EQ(e->originRadius.minimum, 0.0f);
    EXPECT_EQ(e->originRadius.maximum, 2.0f);
    EXPECT_EQ(e->emitRate.minimum, 20.0f);
    EXPECT_EQ(e->emitRate.maximum, 40.0f);
    // A single number fills both bounds of a range, so checking either one is enough here and in
    // the lines that follow.
    EXPECT_EQ(e->emitPitch.minimum, -80.0f);
    EXPECT_EQ(e->emitAlpha.maximum, 128.0f);
    EXPECT_EQ(e->gravity.minimum, -9.8f);
    EXPECT_EQ(e->loops, 1);
    EXPECT_EQ(e->inherit, 1);
    // Direct3D 9 numbers D3DBLEND_SRCALPHA as 5 and D3DBLEND_ONE as 2.
    EXPECT_EQ(e->sourceBlend, 5);
    EXPECT_EQ(e->destBlend, 2);
    EXPECT_EQ(e->modelIndex, -1);
    // The templates keep the order of the statements: SET first, then FADE.
    ASSERT_EQ(e->modifierTemplates.size(), 2u);
    const ParticleModifier& set = e->modifierTemplates[0];
    EXPECT_EQ(set.kind, ParticleModifier::SetKind);
    EXPECT_EQ(set.property, ParticleProperty::Size);
    EXPECT_EQ(set.op, 1);
    EXPECT_EQ(set.value.minimum, 1.0f);
    EXPECT_EQ(set.value.maximum, 2.0f);
    EXPECT_FLOAT_EQ(set.time, 0.5f);
    // Templates start active because particles run copies of them, and a finished modifier is
    // switched off in the particle's copy.
    EXPECT_EQ(set.active, 1);
    const ParticleModifier& fade = e->modifierTemplates[1];
    EXPECT_EQ(fade.kind, ParticleModifier::FadeKind);
    EXPECT_EQ(fade.property, ParticleProperty::Alpha);
    // FADE stores its START in the field that SET uses for AT, and its END in endTime.
    EXPECT_FLOAT_EQ(fade.time, 1.0f);
    EXPECT_FLOAT_EQ(fade.endTime, 3.0f);

    // Defaults of a bare emitter.
    YEffect bare;
    ASSERT_TRUE(Build(bare, "EFFECT { EMITTER { } }"));
    YEmitter* d = Generic(bare);
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->emissionLife, 5.0f);
    EXPECT_EQ(d->billboards, 0);
    // 6 is D3DBLEND_INVSRCALPHA, used for both source and destination when the script names no
    // blend.
    EXPECT_EQ(d->sourceBlend, 6);
    EXPECT_EQ(d->destBlend, 6);
    EXPECT_EQ(d->emitColorR.minimum, 255.0f);
    EXPECT_EQ(d->emitAlpha.maximum, 255.0f);
    EXPECT_EQ(d->textureIndex, -1);
    EXPECT_EQ(d->loops, 0);
}

TEST(EffectBuild, ModelTakesNoTextSoTheNextStatementDoes)
{
    RecordingEffect effect;
    ASSERT_TRUE(Build(effect, R"(EFFECT { EMITTER { MODEL = "tree" TEXTURE = "bark" } })"));
    YEmitter* e = Generic(effect);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->modelIndex, 0);
    // MODEL leaves "tree" unread, so TEXTURE takes it and "bark" is never asked for. Texts are
    // handed out in order and are not tied to the statement they follow.
    EXPECT_EQ(effect.names, std::vector<std::string>{"tree"});
}

TEST(EffectBuild, ModifierForms)
{
    struct Case {
        const char* statement;
        bool built;
    };
    // SET needs a property, an operator, a value and AT. FADE needs START and END in place of AT.
    // EMITSIZE is an emitter setting and not a particle property, so SET refuses it.
    const Case cases[] = {
        {"SET SIZE = 1 AT 0", true},
        {"SET COLORR - RANGE 1 2 AT RANGE 0 1", true},
        {"FADE WIND + 1 START 0 END 1", true},
        {"SET SIZE 1 AT 0", false},     // no operator
        {"SET EMITSIZE = 1 AT 0", false},
        {"SET SIZE = 1 START 0", false},
        {"FADE SIZE = 1 START 0", false},
        {"FADE SIZE = 1 AT 0 END 1", false},
    };
    for (const Case& c : cases) {
        YEffect effect;
        EXPECT_EQ(Build(effect, std::string("EFFECT { EMITTER { ") + c.statement + " } }"), c.built) << c.statement;
    }
}
