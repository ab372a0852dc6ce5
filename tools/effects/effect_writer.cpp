/*
 * Turns an FxEffect into the bytes of an effect file by filling two buffers side by side. Names,
 * type descriptions and values are appended to the data area, while the body receives counts and
 * records that refer to them by offset. Annotation texts, parameter references and shader bytes
 * are queued during that walk and written behind the techniques, tied to their owners by object
 * ids or by technique, pass and state indices. Shader states pass through the assembler and gain a
 * constant table before they are queued. The output is assigned only at the very end, so a failure
 * leaves the caller's vector as it was.
 */
#include "effects/effect_writer.h"

#include "effects/shader_assembler.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t NoIndex = 0xFFFFFFFFu;
constexpr uint32_t UsageShader = 0;
constexpr uint32_t UsageParameter = 1;
constexpr uint32_t ParameterShared = 1;

// Register sets of a constant table.
constexpr uint16_t RegisterSetBool = 0;
constexpr uint16_t RegisterSetInt4 = 1;
constexpr uint16_t RegisterSetFloat4 = 2;
constexpr uint16_t RegisterSetSampler = 3;

// A growing byte buffer that shifts values out low byte first, so the result does not depend on
// the byte order of the host.
class ByteOut {
public:
    // The size doubles as the offset of the next write; callers read it just before appending to
    // learn where a record starts.
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
    void U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void U16(uint16_t value)
    {
        m_bytes.push_back(static_cast<uint8_t>(value));
        m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    void Float(float value)
    {
        // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, stored
        // as 00 00 80 3F.
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void Bytes(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    // Padding counts from the start of this buffer: 5 bytes gain 3 zeros, 8 bytes gain none.
    void Pad4()
    {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
    }
    // Overwrites a word in place without growing the buffer, so the four bytes from the given
    // offset must have been written before.
    void PatchU32(uint32_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + static_cast<uint32_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
    const std::vector<uint8_t>& Data() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// A range test: it relies on the sampler types being declared next to each other in FxType, from
// Sampler to SamplerCube.
bool IsSampler(FxType type) { return type >= FxType::Sampler && type <= FxType::SamplerCube; }

// Types whose value is an object id instead of numbers. ParameterValue asks IsSampler first, so
// samplers are handled before this test.
bool IsObject(FxType type)
{
    return type == FxType::String || (type >= FxType::Texture && type <= FxType::VertexShader);
}

// Linear search by exact name; with duplicate names the first one wins. The index is optional and
// stays untouched when nothing matches. The returned pointer refers into the effect's own vector
// and lasts only while that is unchanged.
const FxParameter* FindParameter(const FxEffect& effect, const std::string& name, uint32_t* index)
{
    for (size_t i = 0; i < effect.parameters.size(); ++i) {
        if (effect.parameters[i].name == name) {
            if (index != nullptr)
                *index = static_cast<uint32_t>(i);
            return &effect.parameters[i];
        }
    }
    return nullptr;
}

// A block queued by State until the techniques are written. The first four fields say which state
// it belongs to; when the technique is NoIndex, the index counts parameters instead of passes.
struct Resource {
    uint32_t technique;
    uint32_t index;
    uint32_t element;
    uint32_t state;
    uint32_t usage;
    std::vector<uint8_t> data;
};

// Keeps a reference to the effect, which must outlive it. The data area, object counter and queues
// are not reset, so an instance serves for a single Write.
class EffectWriter {
public:
    explicit EffectWriter(const FxEffect& effect) : m_effect(effect) {}

    bool Write(std::vector<uint8_t>& out, std::string& error)
    {
        ByteOut body;
        body.U32(static_cast<uint32_t>(m_effect.parameters.size()));
        body.U32(static_cast<uint32_t>(m_effect.techniques.size()));
        body.U32(0);
        // The object count is known only after every id has been handed out, so its place is
        // remembered and a zero holds it until the patch below.
        uint32_t objectCountAt = body.Size();
        body.U32(0);

        for (uint32_t p = 0; p < m_effect.parameters.size(); ++p) {
            const FxParameter& param = m_effect.parameters[p];
            // Type and value go into the data area first; the body then stores just their two
            // offsets. This lets both grow without disturbing the fixed order of the body's
            // records.
            uint32_t type = Typedef(param.type, param.cls, param.name, param.semantic, param.elements,
                                    param.rows, param.columns);
            uint32_t value = 0;
            if (!ParameterValue(param, p, value))
                return Fail(error);
            body.U32(type);
            body.U32(value);
            body.U32(param.shared ? ParameterShared : 0u);
            body.U32(static_cast<uint32_t>(param.annotations.size()));
            // Annotation records carry no count of their own, so they must come right after the
            // words that announce them.
            Annotations(body, param.annotations);
        }
        for (uint32_t t = 0; t < m_effect.techniques.size(); ++t) {
            const FxTechnique& technique = m_effect.techniques[t];
            body.U32(Name(technique.name));
            body.U32(static_cast<uint32_t>(technique.annotations.size()));
            body.U32(static_cast<uint32_t>(technique.passes.size()));
            Annotations(body, technique.annotations);
            for (uint32_t p = 0; p < technique.passes.size(); ++p) {
                const FxPass& pass = technique.passes[p];
                body.U32(Name(pass.name));
                body.U32(static_cast<uint32_t>(pass.annotations.size()));
                body.U32(static_cast<uint32_t>(pass.states.size()));
                Annotations(body, pass.annotations);
                for (uint32_t s = 0; s < pass.states.size(); ++s) {
                    if (!State(body, pass.states[s], t, p, NoIndex, s))
                        return Fail(error);
                }
            }
        }

        // Both queues are complete only now, since parameters, annotations and states all had a
        // chance to add to them.
        body.U32(static_cast<uint32_t>(m_strings.size()));
        body.U32(static_cast<uint32_t>(m_resources.size()));
        for (const auto& s : m_strings) {
            body.U32(s.first);
            // The size counts the terminator but not the padding: "abc" is written as 4 with no
            // padding, "abcd" as 5 followed by 3 zero bytes.
            body.U32(static_cast<uint32_t>(s.second.size() + 1));
            body.Bytes(s.second.c_str(), s.second.size() + 1);
            body.Pad4();
        }
        for (const Resource& r : m_resources) {
            body.U32(r.technique);
            body.U32(r.index);
            body.U32(r.element);
            body.U32(r.state);
            body.U32(r.usage);
            body.U32(static_cast<uint32_t>(r.data.size()));
            body.Bytes(r.data.data(), r.data.size());
            body.Pad4();
        }
        // The counter stands one above the last id, so it also counts the reserved object 0: with
        // ids 1 to 3 in use it writes 4.
        body.PatchU32(objectCountAt, m_nextObject);

        ByteOut file;
        // Tag and size take 8 bytes, which puts offset 0 of the data area at +8. Everything added
        // to that area is whole words or padded to them, so the body starts aligned as well.
        file.U32(FxFileTag);
        file.U32(m_data.Size());
        file.Bytes(m_data.Data().data(), m_data.Size());
        file.Bytes(body.Data().data(), body.Size());
        out = file.Data();
        return true;
    }

private:
    // Hands out the message that ParameterValue or State stored before returning false.
    bool Fail(std::string& error)
    {
        error = m_error;
        return false;
    }

    // Appends a length-prefixed name and returns its offset. An empty name is a lone zero word;
    // "Sky" is the length 4 and four bytes. Equal names are not merged, each call writes a new
    // copy.
    uint32_t Name(const std::string& name)
    {
        uint32_t at = m_data.Size();
        if (name.empty()) {
            m_data.U32(0);
            return at;
        }
        m_data.U32(static_cast<uint32_t>(name.size() + 1));
        m_data.Bytes(name.c_str(), name.size() + 1);
        m_data.Pad4();
        return at;
    }

    uint32_t Typedef(FxType type, FxClass cls, const std::string& name, const std::string& semantic,
                     uint32_t elements, uint32_t rows, uint32_t columns)
    {
        // Both names are written before the description's offset is taken, because the description
        // has to be one unbroken run of words.
        uint32_t nameAt = Name(name);
        uint32_t semanticAt = Name(semantic);
        uint32_t at = m_data.Size();
        m_data.U32(static_cast<uint32_t>(type));
        m_data.U32(static_cast<uint32_t>(cls));
        m_data.U32(nameAt);
        m_data.U32(semanticAt);
        m_data.U32(elements);
        // Vectors swap the order of the two sizes: 1 row by 4 columns is written 4, 1, where a
        // matrix writes its rows first. Objects end after the element count.
        if (cls == FxClass::Vector) {
            m_data.U32(columns);
            m_data.U32(rows);
        } else if (cls != FxClass::Object) {
            m_data.U32(rows);
            m_data.U32(columns);
        }
        return at;
    }

    // Ids rise from 1 in the order of the calls, which makes the order of writing part of the
    // file's content.
    uint32_t NewObject() { return m_nextObject++; }

    // Appends the parameter's initial value to the data area and returns its offset in "at".
    // Samplers become a state list, objects become ids and the rest becomes one word per
    // component. On failure m_error is set and "at" is not.
    bool ParameterValue(const FxParameter& param, uint32_t index, uint32_t& at)
    {
        if (param.cls == FxClass::Struct) {
            m_error = "parameter " + param.name + ": structures are not written";
            return false;
        }
        if (IsSampler(param.type)) {
            if (param.elements != 0) {
                m_error = "parameter " + param.name + ": sampler arrays are not written";
                return false;
            }
            // The sampler's states first: their descriptions live in the data area.
            std::vector<uint32_t> stateWords;
            for (uint32_t s = 0; s < param.samplerStates.size(); ++s) {
                ByteOut words;
                // NoIndex as the technique marks the state as a sampler's, so "index" is this
                // parameter's position. The record lands in a temporary buffer because State
                // itself appends to the data area, which would otherwise leave gaps between the
                // records.
                if (!State(words, param.samplerStates[s], NoIndex, index, NoIndex, s))
                    return false;
                const std::vector<uint8_t>& b = words.Data();
                // A successful State adds exactly four words, so reading four bytes at a time
                // stays within the buffer.
                for (size_t i = 0; i < b.size(); i += 4)
                    stateWords.push_back(static_cast<uint32_t>(b[i]) | (static_cast<uint32_t>(b[i + 1]) << 8) |
                                         (static_cast<uint32_t>(b[i + 2]) << 16) |
                                         (static_cast<uint32_t>(b[i + 3]) << 24));
            }
            // Taken only after all states are described, so the offset points at the count and the
            // records follow without a break.
            at = m_data.Size();
            m_data.U32(static_cast<uint32_t>(param.samplerStates.size()));
            for (uint32_t w : stateWords)
                m_data.U32(w);
            return true;
        }
        // Zero elements means "not an array", which still holds one value.
        uint32_t count = param.elements == 0 ? 1u : param.elements;
        if (IsObject(param.type)) {
            at = m_data.Size();
            for (uint32_t i = 0; i < count; ++i)
                m_data.U32(NewObject());
            return true;
        }
        // Two 4x4 matrices give 4 * 4 * 2 = 32 words. Components beyond the given defaults are
        // filled with zero, so an empty list is valid.
        uint32_t components = param.rows * param.columns * count;
        at = m_data.Size();
        for (uint32_t i = 0; i < components; ++i) {
            float v = i < param.floats.size() ? param.floats[i] : 0.0f;
            if (param.type == FxType::Float) {
                m_data.Float(v);
            } else {
                // Drops the fraction and goes through a signed integer, since converting a
                // negative float straight to unsigned is undefined: -2.0 becomes 0xFFFFFFFE.
                m_data.U32(static_cast<uint32_t>(static_cast<int32_t>(v)));
            }
        }
        return true;
    }

    // Adds one pair of offsets per annotation to the body. A text is stored indirectly: the data
    // area holds an object id, and the text waits in m_strings under the same id.
    void Annotations(ByteOut& body, const std::vector<FxAnnotation>& annotations)
    {
        for (const FxAnnotation& a : annotations) {
            bool text = a.type == FxType::String;
            uint32_t type = Typedef(a.type, text ? FxClass::Object : FxClass::Scalar, a.name,
                                    std::string(), 0, 1, 1);
            // Read after Typedef, which has just moved the end of the data area.
            uint32_t value = m_data.Size();
            if (text) {
                uint32_t id = NewObject();
                m_data.U32(id);
                m_strings.emplace_back(id, a.text);
            } else if (a.type == FxType::Float) {
                m_data.Float(a.floatValue);
            } else {
                m_data.U32(static_cast<uint32_t>(a.intValue));
            }
            body.U32(type);
            body.U32(value);
        }
    }

    // Writes one state as four words to "body", with its type and value in the data area.
    // Parameter and shader states also queue a resource under the given indices. The body is
    // touched only after everything has succeeded.
    bool State(ByteOut& body, const FxState& state, uint32_t technique, uint32_t index,
               uint32_t element, uint32_t stateIndex)
    {
        uint32_t type = 0;
        uint32_t value = 0;
        switch (state.kind) {
        case FxState::Kind::Int:
            type = Typedef(FxType::Int, FxClass::Scalar, std::string(), std::string(), 0, 1, 1);
            value = m_data.Size();
            m_data.U32(static_cast<uint32_t>(state.intValue));
            break;
        case FxState::Kind::Float:
            type = Typedef(FxType::Float, FxClass::Scalar, std::string(), std::string(), 0, 1, 1);
            value = m_data.Size();
            m_data.Float(state.floatValue);
            break;
        case FxState::Kind::Parameter: {
            // The name is checked here so that a misspelt reference stops the writing instead of
            // ending up in the file.
            const FxParameter* target = FindParameter(m_effect, state.parameter, nullptr);
            if (target == nullptr) {
                m_error = "state refers to no parameter \"" + state.parameter + "\"";
                return false;
            }
            // A texture reference gets an object id of its own, unlike the plain values below.
            if (state.operation == FxOp::Texture) {
                type = Typedef(FxType::Texture, FxClass::Object, std::string(), std::string(), 0, 1, 1);
                value = m_data.Size();
                m_data.U32(NewObject());
            } else {
                // Plain values resolve through object 0, which is kept for it.
                type = Typedef(target->type, FxClass::Scalar, std::string(), std::string(), 0, 1, 1);
                value = m_data.Size();
                m_data.U32(0);
            }
            // The reference itself travels as a resource holding the parameter's name and
            // terminator: "noiseTex" makes 9 bytes, which Write pads to 12.
            Resource r{technique, index, element, stateIndex, UsageParameter, {}};
            r.data.assign(state.parameter.begin(), state.parameter.end());
            r.data.push_back(0);
            m_resources.push_back(std::move(r));
            break;
        }
        case FxState::Kind::Shader: {
            bool vertex = state.operation == FxOp::VertexShader;
            // The operation decides which kind of shader is expected, so any other operation is
            // refused before assembling.
            if (!vertex && state.operation != FxOp::PixelShader) {
                m_error = "a shader can only be the VertexShader or PixelShader state";
                return false;
            }
            std::vector<uint32_t> tokens;
            // The builder writes its message straight into m_error, where Fail picks it up.
            if (!BuildShaderWithConstants(m_effect, state, tokens, m_error))
                return false;
            type = Typedef(vertex ? FxType::VertexShader : FxType::PixelShader, FxClass::Object,
                           std::string(), std::string(), 0, 1, 1);
            value = m_data.Size();
            m_data.U32(NewObject());
            Resource r{technique, index, element, stateIndex, UsageShader, {}};
            r.data.resize(tokens.size() * 4);
            // Splits each token low byte first, the order ByteOut uses for words.
            for (size_t i = 0; i < tokens.size(); ++i) {
                for (int b = 0; b < 4; ++b)
                    r.data[i * 4 + static_cast<size_t>(b)] = static_cast<uint8_t>(tokens[i] >> (8 * b));
            }
            m_resources.push_back(std::move(r));
            break;
        }
        }
        body.U32(state.operation);
        body.U32(state.index);
        body.U32(type);
        body.U32(value);
        return true;
    }

    const FxEffect& m_effect;
    // The data area; offsets in the body and in type descriptions count from its first byte.
    ByteOut m_data;
    uint32_t m_nextObject = 1; // object 0 is kept for plain parameter references
    std::vector<std::pair<uint32_t, std::string>> m_strings;
    std::vector<Resource> m_resources;
    std::string m_error;
};

// Constant table entry sizes.
constexpr uint32_t TableHeaderSize = 28;
// These sizes must equal what the loop in BuildShaderWithConstants writes: 4 + 4 * 2 + 2 * 4 = 20
// bytes per info record, and 6 * 2 + 4 = 16 per type record. The offsets are computed from them
// before anything is written.
constexpr uint32_t ConstantInfoSize = 20;
constexpr uint32_t TypeInfoSize = 16;

} // namespace

// Assembles the shader, describes each binding in a constant table and wraps that table in a
// comment token behind the version token. The tokens are replaced only once every binding has been
// accepted.
bool BuildShaderWithConstants(const FxEffect& effect, const FxState& shader,
                              std::vector<uint32_t>& tokens, std::string& error)
{
    AssembledShader assembled;
    if (!AssembleShader(shader.assembly, assembled, error))
        return false;
    bool vertex = shader.operation == FxOp::VertexShader;
    // The assembly's own version line must agree with the state that holds it.
    if (assembled.vertex != vertex) {
        error = vertex ? "a pixel shader in the VertexShader state" : "a vertex shader in the PixelShader state";
        return false;
    }

    // Constant table: header, one info record and one type record per
    // binding, then the texts.
    // Header: size 28, creator offset, version, constant count, info offset,
    // flags, target offset. Info: name offset, register set (u16), register
    // index (u16), register count (u16), reserved (u16), type offset,
    // default value offset. Type: class, type, rows, columns, elements,
    // member count (u16 each), member info offset.
    const auto& bindings = shader.bindings;
    uint32_t count = static_cast<uint32_t>(bindings.size());
    // Offsets count from the word after the "CTAB" tag. With two bindings the infos start at 28,
    // the types at 68 and the texts at 100.
    uint32_t infoAt = TableHeaderSize;
    uint32_t typesAt = infoAt + count * ConstantInfoSize;
    uint32_t textAt = typesAt + count * TypeInfoSize;
    ByteOut texts;
    // Returns the text's offset within the table. It can be final already because the sizes of the
    // parts before the texts are fixed.
    auto addText = [&](const std::string& text) {
        uint32_t at = textAt + texts.Size();
        texts.Bytes(text.c_str(), text.size() + 1);
        return at;
    };
    ByteOut infos;
    ByteOut types;
    for (uint32_t i = 0; i < count; ++i) {
        const FxParameter* param = FindParameter(effect, bindings[i].first, nullptr);
        if (param == nullptr) {
            error = "shader binds no parameter \"" + bindings[i].first + "\"";
            return false;
        }
        uint32_t elements = param->elements == 0 ? 1u : param->elements;
        // Scalars and vectors keep these defaults: the float set, with one register per element.
        uint16_t set = RegisterSetFloat4;
        uint32_t registers = elements;
        if (IsSampler(param->type)) {
            set = RegisterSetSampler;
        } else if (param->type == FxType::Bool) {
            set = RegisterSetBool;
        } else if (param->type == FxType::Int) {
            set = RegisterSetInt4;
        } else if (param->cls == FxClass::MatrixColumns) {
            // A column matrix takes one register per column and element: 4 columns and 3 elements
            // need 12. Row matrices count their rows in the same way.
            registers = param->columns * elements;
        } else if (param->cls == FxClass::MatrixRows) {
            registers = param->rows * elements;
        } else if (param->cls != FxClass::Scalar && param->cls != FxClass::Vector) {
            error = "parameter \"" + param->name + "\" cannot be a shader constant";
            return false;
        }
        infos.U32(addText(param->name));
        infos.U16(set);
        // The register number comes from the caller's binding list; it is not derived from the
        // shader code.
        infos.U16(static_cast<uint16_t>(bindings[i].second));
        infos.U16(static_cast<uint16_t>(registers));
        infos.U16(0);
        // Info and type records run in step: with two bindings, the second info points to 68 + 16
        // = 84.
        infos.U32(typesAt + i * TypeInfoSize);
        infos.U32(0);
        types.U16(static_cast<uint16_t>(param->cls));
        types.U16(static_cast<uint16_t>(param->type));
        types.U16(static_cast<uint16_t>(param->rows));
        types.U16(static_cast<uint16_t>(param->columns));
        types.U16(static_cast<uint16_t>(elements));
        types.U16(0);
        types.U32(0);
    }
    uint32_t creatorAt = addText("Yorvu effect tools");
    char target[8];
    // A name such as "vs_2_0" needs 7 bytes with its terminator and fits; snprintf cuts anything
    // longer.
    std::snprintf(target, sizeof target, "%s_%u_%u", vertex ? "vs" : "ps", assembled.major, assembled.minor);
    uint32_t targetAt = addText(target);

    ByteOut table;
    table.U32(0x42415443u); // "CTAB"
    table.U32(TableHeaderSize);
    table.U32(creatorAt);
    table.U32(assembled.tokens[0]);
    table.U32(count);
    table.U32(infoAt);
    table.U32(0);
    table.U32(targetAt);
    // The three parts must follow in this order, since the offsets above assume infos, then types,
    // then texts.
    table.Bytes(infos.Data().data(), infos.Size());
    table.Bytes(types.Data().data(), types.Size());
    table.Bytes(texts.Data().data(), texts.Size());
    // The texts can end at any byte; padding gives the comment a whole number of words and keeps
    // the reads below in range.
    table.Pad4();

    uint32_t words = table.Size() / 4;
    tokens.clear();
    tokens.push_back(assembled.tokens[0]);
    // A comment token has 0xFFFE in its low half and the length in words above it, not counting
    // itself. A table of 132 bytes, tag included, has 33 words and gives 0x0021FFFE.
    tokens.push_back(0xFFFEu | (words << 16));
    const std::vector<uint8_t>& b = table.Data();
    for (size_t i = 0; i < b.size(); i += 4)
        tokens.push_back(static_cast<uint32_t>(b[i]) | (static_cast<uint32_t>(b[i + 1]) << 8) |
                         (static_cast<uint32_t>(b[i + 2]) << 16) | (static_cast<uint32_t>(b[i + 3]) << 24));
    // The version token is already in place, so the copy starts at the second one.
    tokens.insert(tokens.end(), assembled.tokens.begin() + 1, assembled.tokens.end());
    return true;
}

bool WriteEffectFile(const FxEffect& effect, std::vector<uint8_t>& out, std::string& error)
{
    // A fresh writer for each call, so ids and offsets start over.
    EffectWriter writer(effect);
    return writer.Write(out, error);
}
