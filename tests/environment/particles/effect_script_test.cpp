#include "environment/particles/effect_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using T = ScriptToken;
namespace K = ScriptTokenType;

std::vector<ScriptToken> TokensOf(const YScript& script) { return script.Tokens(); }

std::string Describe(const std::vector<ScriptToken>& tokens)
{
    std::string out;
    for (const ScriptToken& t : tokens)
        out += std::to_string(t.type) + (t.value != 0.0f ? "(" + std::to_string(t.value) + ")" : "") + " ";
    return out;
}

} // namespace

TEST(EffectScriptReader, WordsBecomeTokensAndQuotedTexts)
{
    struct Case {
        const char* text;
        std::vector<ScriptToken> tokens;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"EFFECT { LIFE = 2 }", {{K::Effect, 0}, {K::OpenBrace, 0}, {K::Life, 0}, {K::Equals, 0}, {K::Number, 2}, {K::CloseBrace, 0}}, {}},
        // Separators end words and stand alone; no blanks needed.
        {"EFFECT{LIFE=2}", {{K::Effect, 0}, {K::OpenBrace, 0}, {K::Life, 0}, {K::Equals, 0}, {K::Number, 2}, {K::CloseBrace, 0}}, {}},
        // Brackets and commas are read and dropped.
        {"RANGE(0.5, 2) ", {{K::Range, 0}, {K::Number, 0.5f}, {K::Number, 2}}, {}},
        // A lone minus is the operator; joined to digits it is a sign.
        {"SET SIZE - 5 AT 1 ", {{K::Set, 0}, {K::Size, 0}, {K::Minus, 0}, {K::Number, 5}, {K::At, 0}, {K::Number, 1}}, {}},
        {"SET SIZE = -5 AT 1 ", {{K::Set, 0}, {K::Size, 0}, {K::Equals, 0}, {K::Number, -5}, {K::At, 0}, {K::Number, 1}}, {}},
        // A comment may follow a word directly; the last word with nothing
        // after it is lost.
        {"LIFE=2// two seconds\nEND 2", {{K::Life, 0}, {K::Equals, 0}, {K::Number, 2}, {K::End, 0}}, {}},
        // Keywords and blend names ignore case; texts keep theirs, blanks
        // and line breaks included.
        {"EmitRate = 3 DestBlend = d3dblend_one NAME = \"Big Fire\n x\" ",
         {{K::EmitRate, 0}, {K::Equals, 0}, {K::Number, 3}, {K::DestBlend, 0}, {K::Equals, 0}, {K::BlendName, 2}, {K::Name, 0}, {K::Equals, 0}},
         {"Big Fire\n x"}},
        {"SOURCEBLEND = D3DBLEND_INVDESTCOLOR ", {{K::SourceBlend, 0}, {K::Equals, 0}, {K::BlendName, 10}}, {}},
        // A text open at the end is dropped.
        {"SHADER = \"glow", {{K::Shader, 0}, {K::Equals, 0}}, {}},
    };
    for (const Case& c : cases) {
        YEffectScript script;
        EXPECT_TRUE(script.Parse(c.text)) << c.text;
        EXPECT_EQ(Describe(TokensOf(script)), Describe(c.tokens)) << c.text;
        std::vector<std::string> texts;
        for (const YTextLong& t : script.Texts())
            texts.push_back(t.c_str());
        EXPECT_EQ(texts, c.texts) << c.text;
    }
}

TEST(EffectScriptReader, RefusedWordsFailTheParse)
{
    // A single "/" is an ordinary character of its word.
    for (const char* text : {"LIFE = +5 ", "LIFE = .5 ", "LIFE = 1e3 ", "EMITTER = fire ", "1.2.3 ", "2/3 "}) {
        YEffectScript script;
        EXPECT_FALSE(script.Parse(text)) << text;
    }
    // The base reader accepts anything and keeps nothing.
    YScript plain;
    EXPECT_TRUE(plain.Parse("+5 \"text\" "));
    EXPECT_TRUE(plain.Tokens().empty());
    EXPECT_TRUE(plain.Texts().empty());
}

TEST(EffectScriptReader, LongWordsAndTextsAreCut)
{
    const std::string longText(1500, 'q');
    YEffectScript script;
    ASSERT_TRUE(script.Parse(("NAME = \"" + longText + "\" ").c_str()));
    ASSERT_EQ(script.Texts().size(), 1u);
    EXPECT_EQ(std::string(script.Texts()[0].c_str()), std::string(1023, 'q'));
    // A number longer than the word buffer keeps its first 1023 digits.
    YEffectScript digits;
    ASSERT_TRUE(digits.Parse((std::string(1100, '1') + " ").c_str()));
    ASSERT_EQ(digits.Tokens().size(), 1u);
    EXPECT_EQ(digits.Tokens()[0].type, K::Number);
}

TEST(EffectScriptReader, TokensAndTextsHaveCursorsOfTheirOwn)
{
    YEffectScript script;
    ASSERT_TRUE(script.Parse("\"a\" RANGE 1 2 \"b\" 7 "));
    FloatRange range;
    ASSERT_TRUE(ReadNumberOrRange(script, range));
    EXPECT_EQ(range.minimum, 1.0f);
    EXPECT_EQ(range.maximum, 2.0f);
    EXPECT_STREQ(script.NextText(), "a");
    ASSERT_TRUE(ReadNumberOrRange(script, range));
    EXPECT_EQ(range.minimum, 7.0f);
    EXPECT_EQ(range.maximum, 7.0f);
    EXPECT_STREQ(script.NextText(), "b");
    EXPECT_EQ(script.NextText(), nullptr);
    EXPECT_EQ(script.NextToken(), nullptr);
    EXPECT_FALSE(ReadNumberOrRange(script, range)) << "no token left";
}
