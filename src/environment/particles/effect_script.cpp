/*
 * Cuts script text into words and quoted texts, turns the words into tokens and hands both lists
 * out in order. Parse walks the characters and passes each finished piece to the virtual
 * ProcessWord or ProcessText; the effect reader's versions classify it and store it through
 * AddToken and AddText. NextToken and NextText then return pointers into those lists, so parsing
 * has to be finished before reading begins. ReadNumberOrRange sits on top and reads the value form
 * that the statements share.
 */
#include "environment/particles/effect_script.h"

#include "core/math/numeric.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// These characters end a word without any blank, so "SIZE=5" splits into SIZE, = and 5. Plus and
// minus are left out so that a sign can stay attached to its number; as operators they need blanks
// around them.
bool IsSeparator(char c)
{
    return c == '(' || c == ')' || c == ',' || c == '{' || c == '}' || c == '=';
}

// The cast is needed because isspace is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Pairs a spelling with its token code; used for the word table below and for the symbols in
// ProcessWord.
struct Keyword {
    const char* word;
    int32_t type;
};

// Whole words are compared, ignoring case, so the order of rows has no effect and SIZE is not
// found inside EMITSIZE. A new keyword needs a row here, a code in ScriptTokenType and a case in
// the builders.
const Keyword kKeywords[] = {
    {"RANGE", ScriptTokenType::Range},
    {"NAME", ScriptTokenType::Name},
    {"TRUE", ScriptTokenType::True},
    {"FALSE", ScriptTokenType::False},
    {"EFFECT", ScriptTokenType::Effect},
    {"EMITTER", ScriptTokenType::Emitter},
    {"SORT", ScriptTokenType::Sort},
    {"SHADER", ScriptTokenType::Shader},
    {"GEOMETRY", ScriptTokenType::Geometry},
    {"SET", ScriptTokenType::Set},
    {"FADE", ScriptTokenType::Fade},
    {"BURST", ScriptTokenType::Burst},
    {"SPAWN", ScriptTokenType::Spawn},
    {"AT", ScriptTokenType::At},
    {"START", ScriptTokenType::Start},
    {"END", ScriptTokenType::End},
    {"LIFE", ScriptTokenType::Life},
    {"GRAVITY", ScriptTokenType::Gravity},
    {"LOOPS", ScriptTokenType::Loops},
    {"LOOPPAUSE", ScriptTokenType::LoopPause},
    {"WIND", ScriptTokenType::Wind},
    {"INHERIT", ScriptTokenType::Inherit},
    {"SOURCEBLEND", ScriptTokenType::SourceBlend},
    {"DESTBLEND", ScriptTokenType::DestBlend},
    {"MODEL", ScriptTokenType::Model},
    {"TEXTURE", ScriptTokenType::Texture},
    {"ORIGINHEIGHT", ScriptTokenType::OriginHeight},
    {"ORIGINRADIUS", ScriptTokenType::OriginRadius},
    {"ORIGINYAW", ScriptTokenType::OriginYaw},
    {"ORIGINPITCH", ScriptTokenType::OriginPitch},
    {"EMITRATE", ScriptTokenType::EmitRate},
    {"EMITSPEED", ScriptTokenType::EmitSpeed},
    {"EMITYAW", ScriptTokenType::EmitYaw},
    {"EMITPITCH", ScriptTokenType::EmitPitch},
    {"EMITSIZE", ScriptTokenType::EmitSize},
    {"EMITLIFE", ScriptTokenType::EmitLife},
    {"EMITCOLORR", ScriptTokenType::EmitColorR},
    {"EMITCOLORG", ScriptTokenType::EmitColorG},
    {"EMITCOLORB", ScriptTokenType::EmitColorB},
    {"EMITALPHA", ScriptTokenType::EmitAlpha},
    {"COLORR", ScriptTokenType::ColorR},
    {"COLORG", ScriptTokenType::ColorG},
    {"COLORB", ScriptTokenType::ColorB},
    {"ALPHA", ScriptTokenType::Alpha},
    {"SIZE", ScriptTokenType::Size},
    {"SPEED", ScriptTokenType::Speed},
    {"YAW", ScriptTokenType::Yaw},
    {"PITCH", ScriptTokenType::Pitch},
};

// The device's blend codes.
const char* const kBlendNames[] = {
    "D3DBLEND_ZERO",      "D3DBLEND_ONE",          "D3DBLEND_SRCCOLOR",  "D3DBLEND_INVSRCCOLOR",
    "D3DBLEND_SRCALPHA",  "D3DBLEND_INVSRCALPHA",  "D3DBLEND_DESTALPHA", "D3DBLEND_INVDESTALPHA",
    "D3DBLEND_DESTCOLOR", "D3DBLEND_INVDESTCOLOR",
};

} // namespace

bool YScript::ProcessWord(const char*) { return true; }

bool YScript::ProcessText(const char*) { return true; }

// Reads one character per step and remembers in state what it is inside of. "SIZE=5 // big" hands
// over SIZE, = and 5, then skips the rest of the line. On a refusal it stops at once, and tokens
// added before that stay in the list.
bool YScript::Parse(const char* text)
{
    enum class State { Between, Word, Quoted, Comment };
    State state = State::Between;
    std::string word;
    // An overlong word is cut rather than refused: the characters past the limit are read and
    // dropped until the word ends.
    auto keep = [&word](char c) {
        if (word.size() < WordCapacity)
            word.push_back(c);
    };
    // The buffer is shared by words and quoted texts, so it must be emptied before the next piece
    // starts.
    auto handWord = [this, &word]() {
        const bool ok = ProcessWord(word.c_str());
        word.clear();
        return ok;
    };
    const char* p = text != nullptr ? text : "";
    for (; *p != '\0'; ++p) {
        const char c = *p;
        // Looking one character ahead stays inside the text, because c is not the terminator and
        // p[1] is at worst the terminator. A single slash counts as an ordinary word character.
        const bool comment = c == '/' && p[1] == '/';
        switch (state) {
        case State::Between:
            if (IsBlank(c))
                break;
            if (comment) {
                state = State::Comment;
            } else if (c == '"') {
                state = State::Quoted;
            } else if (IsSeparator(c)) {
                // A separator is handed over as soon as it is seen, so a "}" that is the last
                // character of the script still counts.
                const char separator[2] = {c, '\0'};
                if (!ProcessWord(separator))
                    return false;
            } else {
                keep(c);
                state = State::Word;
            }
            break;
        case State::Word:
            // The character that ends a word also has a meaning of its own. The loop will not
            // visit it again, so the same step must open the comment or text or hand over the
            // separator, after the word to keep script order.
            if (IsBlank(c) || comment || c == '"' || IsSeparator(c)) {
                if (!handWord())
                    return false;
                state = comment ? State::Comment : c == '"' ? State::Quoted : State::Between;
                if (IsSeparator(c)) {
                    const char separator[2] = {c, '\0'};
                    if (!ProcessWord(separator))
                        return false;
                }
            } else {
                keep(c);
            }
            break;
        // Only the closing quote has a meaning here: blanks, line breaks, separators and "//"
        // become part of the text, and there is no escape for a quote. Two quotes in a row hand
        // over an empty text.
        case State::Quoted:
            if (c == '"') {
                const bool ok = ProcessText(word.c_str());
                word.clear();
                if (!ok)
                    return false;
                state = State::Between;
            } else {
                keep(c);
            }
            break;
        case State::Comment:
            if (c == '\n')
                state = State::Between;
            break;
        }
    }
    return true;
}

void YScript::AddToken(int32_t type, float value) { m_tokens.push_back(ScriptToken{type, value}); }

void YScript::AddText(const char* text) { m_texts.emplace_back(text); }

// The pointer leads into the vector, so a later AddToken may invalidate it. Further NextToken
// calls only move the cursor and leave it usable.
const ScriptToken* YScript::NextToken()
{
    if (m_nextToken >= m_tokens.size())
        return nullptr;
    return &m_tokens[m_nextToken++];
}

const char* YScript::NextText()
{
    if (m_nextText >= m_texts.size())
        return nullptr;
    return m_texts[m_nextText++].c_str();
}

// Classifies a word by trying symbols, ignored punctuation, numbers, keywords and blend names in
// that order. A lone "-" is thus a Minus token before the number test sees it.
bool YEffectScript::ProcessWord(const char* word)
{
    static const Keyword symbols[] = {{"{", ScriptTokenType::OpenBrace},
                                      {"}", ScriptTokenType::CloseBrace},
                                      {"=", ScriptTokenType::Equals},
                                      {"+", ScriptTokenType::Plus},
                                      {"-", ScriptTokenType::Minus}};
    for (const Keyword& symbol : symbols) {
        if (std::strcmp(symbol.word, word) == 0) {
            AddToken(symbol.type, 0.0f);
            return true;
        }
    }
    // Brackets and commas are accepted but leave no token: "RANGE(1, 5)" and "RANGE 1 5" give the
    // same three tokens.
    if (std::strcmp(word, "(") == 0 || std::strcmp(word, ")") == 0 || std::strcmp(word, ",") == 0)
        return true;
    if (IsNumberText(word)) {
        AddToken(ScriptTokenType::Number, static_cast<float>(std::atof(word)));
        return true;
    }
    for (const Keyword& keyword : kKeywords) {
        if (TextEqualsNoCase(keyword.word, word)) {
            AddToken(keyword.type, 0.0f);
            return true;
        }
    }
    // The position in the table gives the code: D3DBLEND_SRCALPHA is at index 4 and becomes 5. The
    // order of the names must therefore not change, and the bound must match the table's length.
    for (int32_t i = 0; i < 10; ++i) {
        if (TextEqualsNoCase(kBlendNames[i], word)) {
            AddToken(ScriptTokenType::BlendName, static_cast<float>(i + 1));
            return true;
        }
    }
    return false;
}

bool YEffectScript::ProcessText(const char* text)
{
    AddText(text);
    return true;
}

float FloatRange::Random() const { return RandomFloat(minimum, maximum); }

// RANGE(2, 6) gives minimum 2 and maximum 6, a plain 4 gives 4 for both. On failure out is left
// unchanged, but the tokens read so far are used up.
bool ReadNumberOrRange(YScript& script, FloatRange& out)
{
    const ScriptToken* token = script.NextToken();
    if (token == nullptr)
        return false;
    if (token->type == ScriptTokenType::Number) {
        out.minimum = out.maximum = token->value;
        return true;
    }
    if (token->type != ScriptTokenType::Range)
        return false;
    const ScriptToken* first = script.NextToken();
    if (first == nullptr || first->type != ScriptTokenType::Number)
        return false;
    const ScriptToken* second = script.NextToken();
    if (second == nullptr || second->type != ScriptTokenType::Number)
        return false;
    // The bounds are stored as written, not sorted; Random relies on the first one as its starting
    // point.
    out.minimum = first->value;
    out.maximum = second->value;
    return true;
}
