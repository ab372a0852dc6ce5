/*
 * Turns shader assembly text into Direct3D 9 tokens in one pass over the lines. Each line goes
 * through a small cursor class to a handler for the version, a declaration, a constant definition
 * or an instruction, and the handlers append to three separate lists that are joined behind the
 * version token at the end. The version has to come first, because it decides which register names
 * are valid. The first handler to fail stores a message and returns false up the chain, where the
 * line number is put in front of it.
 */
#include "effects/shader_assembler.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Register types of the token format.
enum RegisterType : uint32_t {
    RegTemp = 0,
    RegInput = 1,
    RegConst = 2,
    RegAddress = 3, // a0 in vertex shaders, t# in ps_2_0
    RegRasterOut = 4,
    RegAttributeOut = 5,
    // The same value serves oT# in 2_0 vertex shaders; ParseRegister picks the spelling by shader
    // model.
    RegTexCoordOut = 6, // o# in 3_0 vertex shaders
    RegConstInt = 7,
    RegColorOut = 8,
    RegDepthOut = 9,
    RegSampler = 10,
    RegConstBool = 14,
    RegLoop = 15,
    RegMisc = 17,
};

// Top bit of register and declaration tokens; instruction tokens have it clear.
constexpr uint32_t ParamBit = 0x80000000u;
// Set in a source token that is followed by a second token naming the address register.
constexpr uint32_t RelativeBit = 0x00002000u;
constexpr uint32_t EndToken = 0x0000FFFFu;
constexpr uint32_t OpDcl = 0x1F;
constexpr uint32_t OpDef = 0x51;

struct Opcode {
    const char* name;
    uint32_t code;
    int sources;   // source operands after the destination
    bool hasDest;
    // Tells apart instructions that share an opcode: texld and texldp are both 0x42, and texldp
    // adds 0x00010000.
    uint32_t control = 0; // bits 16-23 of the instruction token
};

// The operand counts here drive the parsing in Instruction, so a wrong count rejects valid lines.
// texkill reads its register, yet the format encodes it as a destination, hence no sources and
// hasDest true. Matrix instructions such as m4x4 are written as one instruction with only the
// first matrix register named.
const Opcode kOpcodes[] = {
    {"nop", 0x00, 0, false},   {"mov", 0x01, 1, true},    {"add", 0x02, 2, true},
    {"sub", 0x03, 2, true},    {"mad", 0x04, 3, true},    {"mul", 0x05, 2, true},
    {"rcp", 0x06, 1, true},    {"rsq", 0x07, 1, true},    {"dp3", 0x08, 2, true},
    {"dp4", 0x09, 2, true},    {"min", 0x0A, 2, true},    {"max", 0x0B, 2, true},
    {"slt", 0x0C, 2, true},    {"sge", 0x0D, 2, true},    {"exp", 0x0E, 1, true},
    {"log", 0x0F, 1, true},    {"lit", 0x10, 1, true},    {"dst", 0x11, 2, true},
    {"lrp", 0x12, 3, true},    {"frc", 0x13, 1, true},    {"m4x4", 0x14, 2, true},
    {"m4x3", 0x15, 2, true},   {"m3x4", 0x16, 2, true},   {"m3x3", 0x17, 2, true},
    {"m3x2", 0x18, 2, true},   {"pow", 0x20, 2, true},    {"crs", 0x21, 2, true},
    {"abs", 0x23, 1, true},    {"nrm", 0x24, 1, true},    {"mova", 0x2E, 1, true},
    {"texkill", 0x41, 0, true}, {"texld", 0x42, 2, true},  {"expp", 0x4E, 1, true},
    {"texldp", 0x42, 2, true, 0x00010000u},
    {"logp", 0x4F, 1, true},   {"cmp", 0x58, 3, true},    {"dp2add", 0x5A, 3, true},
};

struct Usage {
    const char* name;
    uint32_t code;
};

const Usage kUsages[] = {
    {"position", 0}, {"blendweight", 1}, {"blendindices", 2}, {"normal", 3},
    {"psize", 4},    {"texcoord", 5},    {"tangent", 6},      {"binormal", 7},
    {"tessfactor", 8}, {"positiont", 9}, {"color", 10},       {"fog", 11},
    {"depth", 12},   {"sample", 13},
};

// For a relative constant, number holds the offset n, and the component of a0 is kept in
// Assembler::m_relativeComponent.
struct Register {
    uint32_t type = 0;
    uint32_t number = 0;
    bool relative = false; // c[a0.x + n]
};

// A cursor over one line. Most readers skip blanks first and then move past what they took, so the
// order of calls is the grammar.
class LineParser {
public:
    // Keeps a reference, so the string must outlive the parser.
    explicit LineParser(const std::string& text) : m_text(text) {}

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return m_pos >= m_text.size();
    }
    // When c is not next, only blanks are consumed, so a caller can go on to try something else.
    bool Accept(char c)
    {
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Letters, digits and underscores.
    std::string Word()
    {
        // Empty when the next character is not a word character. A word stops at "." and "[", so
        // "r0.xy" gives "r0" and leaves ".xy" for Components.
        SkipBlanks();
        size_t start = m_pos;
        while (m_pos < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }
    bool Number(float& value)
    {
        SkipBlanks();
        const char* start = m_text.c_str() + m_pos;
        char* end = nullptr;
        value = std::strtof(start, &end);
        // strtof leaves end at start when it could convert nothing.
        if (end == start)
            return false;
        m_pos += static_cast<size_t>(end - start);
        return true;
    }
    bool Unsigned(uint32_t& value)
    {
        SkipBlanks();
        size_t start = m_pos;
        uint64_t v = 0;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            v = v * 10 + static_cast<uint64_t>(m_text[m_pos] - '0');
            // Tested after each digit: v is at most 0xFFFFFFFF before the next multiplication, so
            // the 64-bit value cannot wrap.
            if (v > 0xFFFFFFFFu)
                return false;
            ++m_pos;
        }
        value = static_cast<uint32_t>(v);
        return m_pos > start;
    }
    // The letters after a ".", for masks and swizzles.
    std::string Components()
    {
        // Blanks are not skipped here: the dot must touch the register. In "r0 .x" no components
        // are found and the caller then stops at the stray dot.
        if (m_pos >= m_text.size() || m_text[m_pos] != '.')
            return std::string();
        ++m_pos;
        size_t start = m_pos;
        // strchr also finds the terminating zero of its string, so a zero character in the text
        // needs its own test.
        while (m_pos < m_text.size() && std::strchr("xyzwrgba", m_text[m_pos]) != nullptr &&
               m_text[m_pos] != '\0')
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

private:
    const std::string& m_text;
    size_t m_pos = 0;
};

// Both letter sets map to the same four indices. Components lets only these letters through, so
// its callers do not meet -1.
int ComponentIndex(char c)
{
    switch (c) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
    }
}

// Holds the state of one shader. Run does not clear it, so each text needs a fresh object.
class Assembler {
public:
    bool Run(const std::string& text, AssembledShader& out, std::string& error)
    {
        size_t start = 0;
        int lineNumber = 0;
        // "<=" gives the text after the last newline its turn, even if empty. For "a\n" the starts
        // are 0 and 2, and the next one, 3, ends the loop.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            ++lineNumber;
            // npos is the largest size_t, so min gives the earlier of the two marks, or the only
            // one present.
            size_t comment = std::min(line.find("//"), line.find(';'));
            if (comment != std::string::npos)
                line.erase(comment);
            if (!Line(line)) {
                error = "line " + std::to_string(lineNumber) + ": " + m_error;
                return false;
            }
            start = end + 1;
        }
        // Reached by a text of nothing but blanks and comments.
        if (!m_haveVersion) {
            error = "no version";
            return false;
        }
        // Declarations first, then constant definitions, then the code: the
        // order the library's assembler writes whatever the text's order.
        m_out.tokens.insert(m_out.tokens.end(), m_declarations.begin(), m_declarations.end());
        m_out.tokens.insert(m_out.tokens.end(), m_definitions.begin(), m_definitions.end());
        m_out.tokens.insert(m_out.tokens.end(), m_code.begin(), m_code.end());
        m_out.tokens.push_back(EndToken);
        // Assigned only on success; after an error the caller's out is unchanged.
        out = m_out;
        return true;
    }

private:
    // Returns false so that a handler can report and leave in one statement.
    bool Fail(const std::string& text)
    {
        m_error = text;
        return false;
    }

    // Handles one line with its comment already removed. Blank lines succeed, also ahead of the
    // version; a carriage return counts as a blank.
    bool Line(const std::string& line)
    {
        LineParser p(line);
        if (p.AtEnd())
            return true;
        std::string word = p.Word();
        if (word.empty())
            return Fail("expected an instruction");
        if (!m_haveVersion)
            return Version(word, p);
        std::string base = word;
        uint32_t resultModifier = 0;
        // Suffixes come off the end in either order: "mul_sat_pp" loses "_pp" (2), then "_sat"
        // (1), leaving "mul" and a modifier of 3. Destination puts these bits at 20 and up.
        for (;;) {
            if (EndsWith(base, "_sat")) {
                resultModifier |= 1;
                base.resize(base.size() - 4);
            } else if (EndsWith(base, "_pp")) {
                resultModifier |= 2;
                base.resize(base.size() - 3);
            } else {
                break;
            }
        }
        // The kind is part of the word, as in "dcl_texcoord1", so this has to match a prefix and
        // cannot go through the opcode table.
        if (base == "dcl" || base.compare(0, 4, "dcl_") == 0)
            return Declaration(base, p);
        if (base == "def")
            return Define(p);
        for (const Opcode& op : kOpcodes) {
            if (base == op.name)
                return Instruction(op, resultModifier, p);
        }
        return Fail("unknown instruction \"" + word + "\"");
    }

    static bool EndsWith(const std::string& text, const char* tail)
    {
        size_t n = std::strlen(tail);
        // The strict ">" keeps a word that is only a suffix intact, so base never becomes empty.
        return text.size() > n && text.compare(text.size() - n, n, tail) == 0;
    }

    bool Version(const std::string& word, LineParser& p)
    {
        // The length is tested first, which keeps the fixed indices below in range.
        if (word.size() != 6 || (word.compare(0, 3, "vs_") != 0 && word.compare(0, 3, "ps_") != 0) ||
            word[4] != '_' || !std::isdigit(static_cast<unsigned char>(word[3])) ||
            !std::isdigit(static_cast<unsigned char>(word[5])))
            return Fail("expected a version such as vs_2_0");
        m_out.vertex = word[0] == 'v';
        m_out.major = static_cast<uint32_t>(word[3] - '0');
        m_out.minor = static_cast<uint32_t>(word[5] - '0');
        if ((m_out.major != 2 && m_out.major != 3) || m_out.minor != 0)
            return Fail("only shader models 2_0 and 3_0");
        if (!p.AtEnd())
            return Fail("unexpected text after the version");
        m_haveVersion = true;
        // vs_2_0 gives 0xFFFE0200 and ps_3_0 gives 0xFFFF0300. This is the only token placed in
        // m_out before Run joins the lists.
        m_out.tokens.push_back((m_out.vertex ? 0xFFFE0000u : 0xFFFF0000u) | (m_out.major << 8) |
                               m_out.minor);
        return true;
    }

    // Reads a register name and checks it against the stage and model set by Version. A mask or
    // swizzle after it is left for the caller. Use reg only when this returns true: a name that
    // matches but belongs to the other stage may already have been stored in it.
    bool ParseRegister(LineParser& p, Register& reg)
    {
        std::string name = p.Word();
        if (name.empty())
            return Fail("expected a register");
        // Matches a prefix followed by digits alone, so "oC0" does not pass for the prefix "o".
        auto numbered = [&](const char* prefix, uint32_t type) {
            size_t n = std::strlen(prefix);
            if (name.compare(0, n, prefix) != 0 || name.size() == n)
                return false;
            for (size_t i = n; i < name.size(); ++i) {
                if (!std::isdigit(static_cast<unsigned char>(name[i])))
                    return false;
            }
            reg.type = type;
            reg.number = static_cast<uint32_t>(std::strtoul(name.c_str() + n, nullptr, 10));
            return true;
        };
        bool vs = m_out.vertex;
        bool sm3 = m_out.major >= 3;
        if (name == "oPos" && vs && !sm3) {
            reg = {RegRasterOut, 0, false};
        } else if (name == "oFog" && vs && !sm3) {
            reg = {RegRasterOut, 1, false};
        } else if (name == "oPts" && vs && !sm3) {
            reg = {RegRasterOut, 2, false};
        } else if (name == "oDepth" && !vs) {
            reg = {RegDepthOut, 0, false};
        } else if (name == "aL") {
            reg = {RegLoop, 0, false};
        } else if (name == "vPos" && !vs && sm3) {
            reg = {RegMisc, 0, false};
        } else if (name == "vFace" && !vs && sm3) {
            reg = {RegMisc, 1, false};
        } else if (name == "c" && vs && p.Accept('[')) {
            // c[a0.x + n]
            Register address;
            // The recursive call reads the register inside the brackets; the type test then turns
            // away names such as r0 or aL.
            if (!ParseRegister(p, address) || address.type != RegAddress || !vs)
                return Fail("expected a0 in a relative address");
            std::string comp = p.Components();
            if (comp.size() != 1)
                return Fail("a relative address takes one component of a0");
            // Source must use this before another relative address is parsed, since the next one
            // overwrites it.
            m_relativeComponent = static_cast<uint32_t>(ComponentIndex(comp[0]));
            uint32_t offset = 0;
            if (p.Accept('+') && !p.Unsigned(offset))
                return Fail("expected an offset");
            if (!p.Accept(']'))
                return Fail("expected ]");
            // The offset becomes the register number: "c[a0.x + 8]" is c8 with the relative flag,
            // and without "+" the offset is 0.
            reg = {RegConst, offset, true};
        } else if (!(numbered("oD", RegAttributeOut) && vs && !sm3) &&
                   !(numbered("oT", RegTexCoordOut) && vs && !sm3) &&
                   !(numbered("oC", RegColorOut) && !vs) &&
                   !(numbered("o", RegTexCoordOut) && vs && sm3) &&
                   !numbered("r", RegTemp) && !numbered("v", RegInput) &&
                   !numbered("c", RegConst) && !numbered("i", RegConstInt) &&
                   !numbered("b", RegConstBool) && !(numbered("s", RegSampler) && (!vs || sm3)) &&
                   !(numbered("a", RegAddress) && vs) && !(numbered("t", RegAddress) && !vs && !sm3)) {
            return Fail("unknown register \"" + name + "\"");
        }
        // The number has the 11 bits 0 to 10 of the token; a larger one would run into the type
        // bits at 11. Relative offsets pass the same test.
        if (reg.number > 2047)
            return Fail("register number out of range");
        return true;
    }

    // The format splits the five-bit type: the low three bits go to 28-30, the high two to 11-12.
    // RegSampler, 10, is binary 01010, giving 0x20000000 | 0x800.
    static uint32_t TypeBits(uint32_t type)
    {
        return ((type & 7u) << 28) | (((type >> 3) & 3u) << 11);
    }

    // Builds a destination token from a register and its optional write mask. Declaration and
    // Define use it as well, with no modifier.
    bool Destination(LineParser& p, uint32_t resultModifier, uint32_t& token)
    {
        Register reg;
        if (!ParseRegister(p, reg))
            return false;
        if (reg.relative)
            return Fail("a destination cannot be relative");
        std::string comp = p.Components();
        uint32_t mask = 0;
        if (comp.empty()) {
            mask = 0xF;
        } else {
            int last = -1;
            for (char c : comp) {
                // Indices must rise, so ".yx" and ".xx" both fail, while ".xz" gives the mask 1 |
                // 4 = 5.
                int i = ComponentIndex(c);
                if (i <= last)
                    return Fail("write mask components out of order");
                mask |= 1u << i;
                last = i;
            }
        }
        // "mov_sat r1.xy" gives 0x80130001: register 1, mask 3 at bit 16, saturate at bit 20.
        token = ParamBit | TypeBits(reg.type) | reg.number | (mask << 16) | (resultModifier << 20);
        return true;
    }

    // Appends one token, or two for a relative constant.
    bool Source(LineParser& p, std::vector<uint32_t>& tokens)
    {
        uint32_t modifier = p.Accept('-') ? 1u : 0u;
        Register reg;
        if (!ParseRegister(p, reg))
            return false;
        std::string comp = p.Components();
        // Two bits for each component, x lowest: 0, 1, 2, 3 packed together make 0xE4.
        uint32_t swizzle = 0xE4; // .xyzw
        if (!comp.empty()) {
            if (comp.size() > 4)
                return Fail("swizzle too long");
            swizzle = 0;
            for (size_t i = 0; i < 4; ++i) {
                // The last letter given fills the remaining places: ".x" reads as .xxxx (0x00) and
                // ".xy" as .xyyy (0x54).
                char c = comp[i < comp.size() ? i : comp.size() - 1];
                swizzle |= static_cast<uint32_t>(ComponentIndex(c)) << (2 * i);
            }
        }
        uint32_t token = ParamBit | TypeBits(reg.type) | reg.number | (swizzle << 16) |
                         (modifier << 24) | (reg.relative ? RelativeBit : 0u);
        tokens.push_back(token);
        if (reg.relative) {
            // Multiplying by 0x55 copies the two-bit component into all four swizzle places; y, 1,
            // becomes 0x55.
            uint32_t replicate = m_relativeComponent * 0x55u;
            tokens.push_back(ParamBit | TypeBits(RegAddress) | (replicate << 16));
        }
        return true;
    }

    // Sorts by opcode into the three lists that Run joins. The length at bit 24 counts operand
    // tokens without the instruction token itself, so "add r1, v0, c4" starts with 0x03000002 and
    // a relative source counts twice.
    void Emit(uint32_t opcode, const std::vector<uint32_t>& operands)
    {
        std::vector<uint32_t>& to = opcode == OpDcl ? m_declarations : opcode == OpDef ? m_definitions : m_code;
        to.push_back(opcode | (static_cast<uint32_t>(operands.size()) << 24));
        to.insert(to.end(), operands.begin(), operands.end());
    }

    bool Instruction(const Opcode& op, uint32_t resultModifier, LineParser& p)
    {
        std::vector<uint32_t> operands;
        if (op.hasDest) {
            uint32_t dest = 0;
            if (!Destination(p, resultModifier, dest))
                return false;
            operands.push_back(dest);
        } else if (resultModifier != 0) {
            // The modifier bits live in the destination token, so without one there is nowhere to
            // put them.
            return Fail("modifier on an instruction without a destination");
        }
        for (int i = 0; i < op.sources; ++i) {
            if (!p.Accept(','))
                return Fail(std::string("expected , in ") + op.name);
            if (!Source(p, operands))
                return false;
        }
        if (!p.AtEnd())
            return Fail(std::string("unexpected text after ") + op.name);
        // The control bits stay below the length field that Emit adds.
        Emit(op.code | op.control, operands);
        return true;
    }

    bool Declaration(const std::string& word, LineParser& p)
    {
        // A bare "dcl", as in "dcl t0.xy", leaves kind empty, and the first token then carries
        // neither usage nor texture type.
        std::string kind = word.size() > 4 ? word.substr(4) : std::string();
        uint32_t first = ParamBit;
        bool sampler = false;
        if (kind == "2d" || kind == "cube" || kind == "volume") {
            sampler = true;
            // The texture type sits at bit 27, so "dcl_2d" starts with 0x90000000.
            uint32_t textureType = kind == "2d" ? 2u : kind == "cube" ? 3u : 4u;
            first |= textureType << 27;
        } else if (!kind.empty()) {
            // Splits trailing digits off as the usage index: "texcoord1" becomes "texcoord" and 1,
            // "position" has index 0.
            size_t digits = kind.size();
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(kind[digits - 1])))
                --digits;
            std::string usageName = kind.substr(0, digits);
            uint32_t usageIndex =
                digits < kind.size() ? static_cast<uint32_t>(std::strtoul(kind.c_str() + digits, nullptr, 10)) : 0;
            const Usage* usage = nullptr;
            for (const Usage& u : kUsages) {
                if (usageName == u.name)
                    usage = &u;
            }
            // The index field is four bits wide.
            if (usage == nullptr || usageIndex > 15)
                return Fail("unknown declaration \"" + word + "\"");
            // "dcl_texcoord1" gives 0x80010005.
            first |= usage->code | (usageIndex << 16);
        }
        uint32_t dest = 0;
        if (!Destination(p, 0, dest))
            return false;
        // Undoes TypeBits to get the register type back out of the finished token.
        uint32_t type = ((dest >> 28) & 7u) | (((dest >> 11) & 3u) << 3);
        // Works both ways: a sampler kind needs an s register, and an s register needs a sampler
        // kind.
        if (sampler != (type == RegSampler))
            return Fail("sampler declarations take s registers");
        if (!p.AtEnd())
            return Fail("unexpected text after dcl");
        Emit(OpDcl, {first, dest});
        return true;
    }

    bool Define(LineParser& p)
    {
        uint32_t dest = 0;
        if (!Destination(p, 0, dest))
            return false;
        // Five operands in all: the register and four raw floats.
        std::vector<uint32_t> operands{dest};
        for (int i = 0; i < 4; ++i) {
            float value = 0.0f;
            if (!p.Accept(',') || !p.Number(value))
                return Fail("def takes four numbers");
            uint32_t bits;
            // The token is the float's bit pattern, not a converted integer: 1 becomes 0x3F800000.
            std::memcpy(&bits, &value, sizeof bits);
            operands.push_back(bits);
        }
        if (!p.AtEnd())
            return Fail("unexpected text after def");
        Emit(OpDef, operands);
        return true;
    }

    AssembledShader m_out;
    std::vector<uint32_t> m_declarations;
    std::vector<uint32_t> m_definitions;
    std::vector<uint32_t> m_code;
    bool m_haveVersion = false;
    uint32_t m_relativeComponent = 0;
    std::string m_error;
};

} // namespace

// A new Assembler for each call, since its lists and version flag carry over from line to line.
bool AssembleShader(const std::string& text, AssembledShader& out, std::string& error)
{
    Assembler assembler;
    return assembler.Run(text, out, error);
}
