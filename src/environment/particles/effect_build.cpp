// The builders that turn an effect script's tokens and texts into an effect
// with its emitters. Tokens and texts are read with cursors of their own: a
// statement that takes a text takes the next unread one.
#include "environment/particles/effect.h"
#include "environment/particles/effect_script.h"
#include "environment/particles/emitter.h"

#include <memory>

namespace {

// Takes one token whatever its type, so a mismatch still moves the cursor. There is no way to step
// back, and the callers here answer a false by giving up the build.
bool Expect(YScript& script, int32_t type)
{
    const ScriptToken* token = script.NextToken();
    return token != nullptr && token->type == type;
}

// "=" then a number or a range.
bool ReadValue(YScript& script, FloatRange& out) { return Expect(script, ScriptTokenType::Equals) && ReadNumberOrRange(script, out); }

// "=" then a value drawn once, now.
bool ReadDrawnValue(YScript& script, float& out)
{
    FloatRange range;
    if (!ReadValue(script, range))
        return false;
    // The draw happens while the script is built, so the emitter holds one fixed number from then
    // on. ReadValue keeps the range instead, for fields that are drawn anew during updates.
    out = range.Random();
    return true;
}

// "=" then a text; false when the script holds none.
bool ReadText(YScript& script, YTextShort& out)
{
    if (!Expect(script, ScriptTokenType::Equals))
        return false;
    // A quoted text leaves no token behind, so after "=" the token cursor already stands on the
    // next statement. Text and statement are matched only by reading both lists in script order.
    const char* text = script.NextText();
    if (text == nullptr)
        return false;
    out = text;
    return true;
}

// Accepts only the words TRUE and FALSE; a number such as 1 is refused. On failure out keeps its
// old value.
bool ReadFlag(YScript& script, uint8_t& out)
{
    if (!Expect(script, ScriptTokenType::Equals))
        return false;
    const ScriptToken* token = script.NextToken();
    if (token == nullptr || (token->type != ScriptTokenType::True && token->type != ScriptTokenType::False))
        return false;
    out = token->type == ScriptTokenType::True ? 1 : 0;
    return true;
}

bool ReadBlend(YScript& script, int32_t& out)
{
    if (!Expect(script, ScriptTokenType::Equals))
        return false;
    const ScriptToken* token = script.NextToken();
    if (token == nullptr || token->type != ScriptTokenType::BlendName)
        return false;
    // The token carries the blend code as a float; the codes 1 to 10 convert back to integers
    // exactly.
    out = static_cast<int32_t>(token->value);
    return true;
}

// The statements both kinds of emitter take.
enum class Read { Done, Failed, NotCommon };

// Separates a broken statement from one that belongs elsewhere. Failed means the keyword was known
// but its value was not readable, which ends the build; NotCommon lets the caller try the generic
// statements.
Read ReadCommonStatement(YScript& script, int32_t type, YBaseEmitter& e)
{
    bool ok = false;
    switch (type) {
    case ScriptTokenType::Life: ok = ReadDrawnValue(script, e.emissionLife); break;
    case ScriptTokenType::Sort: ok = ReadDrawnValue(script, e.sortValue); break;
    case ScriptTokenType::Shader: ok = ReadText(script, e.shaderName); break;
    case ScriptTokenType::Geometry: {
        YTextShort geometry;
        ok = ReadText(script, geometry);
        // Any text other than "billboards", compared without regard to case, selects point
        // sprites.
        if (ok)
            e.billboards = TextEqualsNoCase(geometry.c_str(), "billboards") ? 1 : 0;
        break;
    }
    case ScriptTokenType::OriginHeight: ok = ReadValue(script, e.originHeight); break;
    case ScriptTokenType::OriginRadius: ok = ReadValue(script, e.originRadius); break;
    case ScriptTokenType::OriginYaw: ok = ReadValue(script, e.originYaw); break;
    case ScriptTokenType::OriginPitch: ok = ReadValue(script, e.originPitch); break;
    case ScriptTokenType::EmitRate: ok = ReadValue(script, e.emitRate); break;
    case ScriptTokenType::EmitSize: ok = ReadValue(script, e.emitSize); break;
    // Returned before a token is read, so the cursor still stands right after the keyword and
    // ReadGenericStatement can read the value itself.
    default: return Read::NotCommon;
    }
    return ok ? Read::Done : Read::Failed;
}

// Reached only for keywords ReadCommonStatement did not take. Plain ranges are stored for a draw
// per update or per particle, while WIND and LOOPPAUSE are drawn here once. An unknown keyword
// gives false and ends the build.
bool ReadGenericStatement(YScript& script, int32_t type, YEmitter& e, YEffect& effect)
{
    switch (type) {
    case ScriptTokenType::EmitSpeed: return ReadValue(script, e.emitSpeed);
    case ScriptTokenType::EmitYaw: return ReadValue(script, e.emitYaw);
    case ScriptTokenType::EmitPitch: return ReadValue(script, e.emitPitch);
    case ScriptTokenType::EmitLife: return ReadValue(script, e.emitLife);
    case ScriptTokenType::EmitColorR: return ReadValue(script, e.emitColorR);
    case ScriptTokenType::EmitColorG: return ReadValue(script, e.emitColorG);
    case ScriptTokenType::EmitColorB: return ReadValue(script, e.emitColorB);
    case ScriptTokenType::EmitAlpha: return ReadValue(script, e.emitAlpha);
    case ScriptTokenType::Gravity: return ReadValue(script, e.gravity);
    case ScriptTokenType::Wind: return ReadDrawnValue(script, e.windFactor);
    case ScriptTokenType::LoopPause: return ReadDrawnValue(script, e.loopPause);
    case ScriptTokenType::Loops: return ReadFlag(script, e.loops);
    case ScriptTokenType::Inherit: return ReadFlag(script, e.inherit);
    case ScriptTokenType::SourceBlend: return ReadBlend(script, e.sourceBlend);
    case ScriptTokenType::DestBlend: return ReadBlend(script, e.destBlend);
    case ScriptTokenType::Texture:
        // A missing text fails the build like a missing token.
        if (!Expect(script, ScriptTokenType::Equals) || !script.HasNextText())
            return false;
        // The index is stored without a test, which is why the presence of a text is checked
        // before the call.
        e.textureIndex = effect.LoadScriptTexture(script);
        return true;
    case ScriptTokenType::Model:
        if (!Expect(script, ScriptTokenType::Equals))
            return false;
        e.modelIndex = 0;
        return true;
    case ScriptTokenType::Set: return BuildModifier(script, e, ParticleModifier::SetKind);
    case ScriptTokenType::Fade: return BuildModifier(script, e, ParticleModifier::FadeKind);
    default: return false;
    }
}

// Maps a keyword to its property code, with 0 for a keyword that is no property. That works
// because the ParticleProperty codes start at 1; a new property must not use 0.
int32_t PropertyOfToken(int32_t type)
{
    switch (type) {
    case ScriptTokenType::Size: return ParticleProperty::Size;
    case ScriptTokenType::ColorR: return ParticleProperty::ColorR;
    case ScriptTokenType::ColorG: return ParticleProperty::ColorG;
    case ScriptTokenType::ColorB: return ParticleProperty::ColorB;
    case ScriptTokenType::Alpha: return ParticleProperty::Alpha;
    case ScriptTokenType::Speed: return ParticleProperty::Speed;
    case ScriptTokenType::Yaw: return ParticleProperty::Yaw;
    case ScriptTokenType::Pitch: return ParticleProperty::Pitch;
    case ScriptTokenType::Gravity: return ParticleProperty::Gravity;
    case ScriptTokenType::Wind: return ParticleProperty::Wind;
    default: return 0;
    }
}

// The keyword, then a time drawn once now.
bool ReadTime(YScript& script, int32_t keyword, float& out)
{
    FloatRange range;
    if (!Expect(script, keyword) || !ReadNumberOrRange(script, range))
        return false;
    // Every particle of the emitter shares this time: with AT RANGE(1, 3) a draw of 2 makes the
    // change happen at age 2 for all of them.
    out = range.Random();
    return true;
}

} // namespace

// Reads what follows SET or FADE: property, operator, value, then the times. "SET SIZE = 4 AT 2"
// gives property Size, op 0, value (4, 4) and time 2; "FADE ALPHA = 0 START 1 END 3" gives time 1
// and endTime 3. The keyword itself was already taken by the caller.
bool BuildModifier(YScript& script, YEmitter& emitter, int32_t kind)
{
    ParticleModifier m;
    m.kind = kind;
    const ScriptToken* property = script.NextToken();
    if (property == nullptr || (m.property = PropertyOfToken(property->type)) == 0)
        return false;
    const ScriptToken* op = script.NextToken();
    if (op == nullptr)
        return false;
    if (op->type == ScriptTokenType::Equals)
        m.op = 0;
    else if (op->type == ScriptTokenType::Plus)
        m.op = 1;
    else if (op->type == ScriptTokenType::Minus)
        m.op = 2;
    else
        return false;
    // The value stays a range, unlike the times, so each particle draws its own when the modifier
    // takes effect.
    if (!ReadNumberOrRange(script, m.value))
        return false;
    if (kind == ParticleModifier::SetKind) {
        if (!ReadTime(script, ScriptTokenType::At, m.time))
            return false;
    } else if (!ReadTime(script, ScriptTokenType::Start, m.time) ||
               !ReadTime(script, ScriptTokenType::End, m.endTime)) {
        return false;
    }
    m.active = 1;
    // Added only after the whole statement was read, so a failed one leaves no half-filled
    // template. The list keeps script order, and particles run their modifiers in that order.
    emitter.modifierTemplates.push_back(m);
    return true;
}

// Called with the EMITTER keyword already taken. "EMITTER {" makes a generic emitter and "EMITTER
// = "flame" {" a flame emitter; then statements are read up to the closing brace. Until that brace
// the emitter belongs to the local pointer, so an early return destroys it and the effect's list
// is untouched.
bool YEffect::BuildEmitter(YScript& script)
{
    const ScriptToken* token = script.NextToken();
    if (token == nullptr)
        return false;
    std::unique_ptr<YBaseEmitter> emitter;
    // A second, non-owning view of the same object, set only for generic emitters. It stays null
    // for flames.
    YEmitter* generic = nullptr;
    if (token->type == ScriptTokenType::OpenBrace) {
        auto made = std::make_unique<YEmitter>(this);
        generic = made.get();
        emitter = std::move(made);
    } else if (token->type == ScriptTokenType::Equals) {
        const char* kind = script.NextText();
        // "flame" is the only kind accepted after "="; generic emitters have no name to write
        // here.
        if (kind == nullptr || !TextEqualsNoCase(kind, "flame") || !Expect(script, ScriptTokenType::OpenBrace))
            return false;
        emitter = std::make_unique<YFlameEmitter>(this);
    } else {
        return false;
    }
    for (;;) {
        const ScriptToken* statement = script.NextToken();
        if (statement == nullptr)
            return false;
        if (statement->type == ScriptTokenType::CloseBrace)
            break;
        // The common statements are tried first because they write to the base class and so suit
        // both kinds.
        const Read common = ReadCommonStatement(script, statement->type, *emitter);
        if (common == Read::Failed)
            return false;
        if (common == Read::Done)
            continue;
        // A flame emitter refuses a statement such as GRAVITY or SET here, and the null test must
        // come first because generic is dereferenced in the call.
        if (generic == nullptr || !ReadGenericStatement(script, statement->type, *generic, *this))
            return false;
    }
    // Fetched before the move, which leaves emitter null. The object itself stays where it is on
    // the heap, so the pointer still holds afterwards.
    YBaseEmitter* added = emitter.get();
    emitters.push_back(std::move(emitter));
    // Start must wait until every statement is read, since it may depend on them: the flame
    // emitter draws its flame count from EMITRATE.
    added->Start();
    return true;
}

// Reads "EFFECT {", then NAME, LIFE and EMITTER statements in any order and number, and succeeds
// at the matching closing brace. A repeated NAME or LIFE overwrites the earlier one, while each
// EMITTER adds another emitter.
bool YEffect::BuildFromScript(YScript& script)
{
    // Every failure leaves through here so that emitters finished before the error do not stay in
    // the effect. The name and life read so far are not reset.
    auto fail = [this] {
        emitters.clear();
        return false;
    };
    if (!Expect(script, ScriptTokenType::Effect) || !Expect(script, ScriptTokenType::OpenBrace))
        return fail();
    for (;;) {
        const ScriptToken* token = script.NextToken();
        if (token == nullptr)
            return fail();
        switch (token->type) {
        case ScriptTokenType::Name: {
            if (!Expect(script, ScriptTokenType::Equals))
                return fail();
            const char* text = script.NextText();
            if (text == nullptr)
                return fail();
            name = text;
            break;
        }
        case ScriptTokenType::Life: {
            const ScriptToken* value = nullptr;
            // The effect's LIFE must be a plain number; a RANGE is refused, though an emitter's
            // own LIFE accepts one. The order of the tests matters: "=" is taken first, and value
            // is checked for null before its type is read.
            if (!Expect(script, ScriptTokenType::Equals) || (value = script.NextToken()) == nullptr ||
                value->type != ScriptTokenType::Number)
                return fail();
            life = value->value;
            loopsForever = life >= EndlessLife ? 1 : 0;
            break;
        }
        case ScriptTokenType::Emitter:
            if (!BuildEmitter(script))
                return fail();
            break;
        // BuildEmitter takes the closing brace of its own block, so one seen here ends the effect.
        // Tokens after it are not looked at.
        case ScriptTokenType::CloseBrace:
            return true;
        default:
            return fail();
        }
    }
}
