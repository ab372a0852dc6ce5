// Effect scripts: the text reader that turns a script into a list of tokens
// and a list of quoted texts, and the value records the effect builders
// read from them (effect_build.cpp).
//
// A script is plain 8-bit text. Between words, white space is skipped, "//"
// starts a comment to the end of the line, a double quote starts a text that
// runs to the next double quote, and each of ( ) , { } = is a word of its
// own. Any other character starts a word; "+" and "-" join words. An open
// word or text at the end of the input is dropped.
#pragma once

#include "core/text.h"

#include <cstdint>
#include <vector>

// Token codes of effect scripts.
namespace ScriptTokenType {
constexpr int32_t Number = 1;
constexpr int32_t Range = 2;
constexpr int32_t Equals = 3;
constexpr int32_t Plus = 4;
constexpr int32_t Minus = 5;
constexpr int32_t OpenBrace = 9;
constexpr int32_t CloseBrace = 10;
constexpr int32_t Name = 11;
constexpr int32_t True = 12;
constexpr int32_t False = 13;
constexpr int32_t Effect = 14;
constexpr int32_t Emitter = 15;
constexpr int32_t Sort = 16;
constexpr int32_t Shader = 17;
constexpr int32_t Geometry = 18;
constexpr int32_t Set = 19;
constexpr int32_t Fade = 20;
constexpr int32_t Burst = 21;
constexpr int32_t Spawn = 22;
constexpr int32_t At = 23;
constexpr int32_t Start = 24;
constexpr int32_t End = 25;
constexpr int32_t Life = 26;
constexpr int32_t Gravity = 27;
constexpr int32_t Loops = 28;
constexpr int32_t LoopPause = 29;
constexpr int32_t Wind = 30;
constexpr int32_t Inherit = 31;
constexpr int32_t SourceBlend = 32;
constexpr int32_t DestBlend = 33;
constexpr int32_t BlendName = 34;
constexpr int32_t Model = 35;
constexpr int32_t Texture = 36;
constexpr int32_t OriginHeight = 37;
constexpr int32_t OriginRadius = 38;
constexpr int32_t OriginYaw = 39;
constexpr int32_t OriginPitch = 40;
constexpr int32_t EmitRate = 41;
constexpr int32_t EmitSpeed = 42;
constexpr int32_t EmitYaw = 43;
constexpr int32_t EmitPitch = 44;
constexpr int32_t EmitSize = 45;
constexpr int32_t EmitLife = 46;
constexpr int32_t EmitColorR = 47;
constexpr int32_t EmitColorG = 48;
constexpr int32_t EmitColorB = 49;
constexpr int32_t EmitAlpha = 50;
constexpr int32_t ColorR = 51;
constexpr int32_t ColorG = 52;
constexpr int32_t ColorB = 53;
constexpr int32_t Alpha = 54;
constexpr int32_t Size = 55;
constexpr int32_t Speed = 56;
constexpr int32_t Yaw = 57;
constexpr int32_t Pitch = 58;
} // namespace ScriptTokenType

// value: the number of a number token, the blend value of a blend name (the
// device's blend codes, 1 zero to 10 inverse destination colour); else 0.
struct ScriptToken {
    int32_t type;
    float value;
};

// The script reader. The base accepts every word and text and keeps
// nothing; readers of a script kind classify the words into tokens.
class YScript {
public:
    // Longest word or text kept; further characters are dropped.
    static constexpr size_t WordCapacity = 1023;

    YScript() = default;
    virtual ~YScript() = default;
    YScript(const YScript&) = delete;
    YScript& operator=(const YScript&) = delete;

    virtual bool ProcessWord(const char* word);
    virtual bool ProcessText(const char* text);

    // Reads a zero-terminated text; false as soon as a word or a text is
    // refused. A null text reads as empty.
    bool Parse(const char* text);

    void AddToken(int32_t type, float value);
    // Cut at 1023 characters.
    void AddText(const char* text);
    // The next unread token or text, each with a cursor of its own; null
    // once the list is used up.
    const ScriptToken* NextToken();
    const char* NextText();
    bool HasNextText() const { return m_nextText < m_texts.size(); }

    const std::vector<ScriptToken>& Tokens() const { return m_tokens; }
    const std::vector<YTextLong>& Texts() const { return m_texts; }

private:
    std::vector<ScriptToken> m_tokens;
    std::vector<YTextLong> m_texts;
    size_t m_nextToken = 0;
    size_t m_nextText = 0;
};

// The reader of particle effect scripts: every word becomes one token (or
// none for "(", ")" and ","); a word that is neither a number
// (IsNumberText) nor a keyword or blend name fails the parse.
class YEffectScript : public YScript {
public:
    bool ProcessWord(const char* word) override;
    bool ProcessText(const char* text) override;
};

// A value or a range of values: a single number reads as (n, n).
struct FloatRange {
    float minimum = 0.0f;
    float maximum = 0.0f;

    // RandomFloat(minimum, maximum): the minimum when both are equal, else
    // minimum + |maximum - minimum| x a draw of 0..1, so a range whose first
    // bound is the larger gives values from the first bound upwards.
    float Random() const;
};

// A number token as (n, n), or RANGE and two number tokens; false for
// anything else.
bool ReadNumberOrRange(YScript& script, FloatRange& out);

// Properties a SET or FADE statement changes.
namespace ParticleProperty {
constexpr int32_t Size = 1;
constexpr int32_t ColorR = 2;
constexpr int32_t ColorG = 3;
constexpr int32_t ColorB = 4;
constexpr int32_t Alpha = 5;
constexpr int32_t Speed = 6;
constexpr int32_t Yaw = 7;
constexpr int32_t Pitch = 8;
constexpr int32_t Gravity = 9;
constexpr int32_t Wind = 10;
} // namespace ParticleProperty

// One SET or FADE statement: the emitter keeps it as a template and every
// particle it spawns runs a copy (emitter.cpp).
struct ParticleModifier {
    static constexpr int32_t SetKind = 0;
    static constexpr int32_t FadeKind = 1;

    uint8_t active = 0;
    uint8_t fadeStarted = 0;
    float elapsed = 0.0f;
    // The AT time of a SET, the START time of a FADE.
    float time = 0.0f;
    float endTime = 0.0f;
    // A fade's values once it has started.
    float duration = 0.0f;
    float startValue = 0.0f;
    float targetValue = 0.0f;
    float difference = 0.0f;
    int32_t kind = SetKind;
    // 0 "=", 1 "+", 2 "-": kept, but the value always replaces the property
    // (SET) or is the fade's target (FADE).
    int32_t op = 0;
    int32_t property = 0;
    FloatRange value;
};
