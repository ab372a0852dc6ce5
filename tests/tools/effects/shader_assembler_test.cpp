// Our assembler against token streams of the shader format.
#include "effects/shader_assembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Assembles short shader texts and compares the resulting tokens with values written out by hand.
// Each case holds one instruction; the test puts a version line in front, checks the version token
// on its own and compares what Body leaves of the rest. Further tests check that wrong texts are
// refused with an error, and that declarations and constant definitions move ahead of the code.
struct AssemblyCase {
    const char* text;
    std::vector<uint32_t> tokens; // after the version token, before the end token
};

// Needs the version and end tokens to be there, so callers assert that AssembleShader succeeded
// first; on an empty vector both iterators would lie outside it.
std::vector<uint32_t> Body(const AssembledShader& s)
{
    return std::vector<uint32_t>(s.tokens.begin() + 1, s.tokens.end() - 1);
}

TEST(ShaderAssembler, VertexShaderInstructions)
{
    // A register token holds the write mask in bits 16 to 19, so oT0.xy gives mask 3 in
    // 0xE0030000. A source has two bits for each component there: xyzw is E4, zyxw is C6. For
    // c[a0.x + 100] the 100 stays as 0x64, the 0x2000 bit marks it relative and one more token
    // names a0, so the length is 3 where a plain mov has 2.
    const AssemblyCase cases[] = {
        {"dcl_position v0", {0x0200001F, 0x80000000, 0x900F0000}},
        {"dcl_texcoord1 v2", {0x0200001F, 0x80010005, 0x900F0002}},
        {"m4x4 oPos, v0, c0", {0x03000014, 0xC00F0000, 0x90E40000, 0xA0E40000}},
        {"mov oT0.xy, v1", {0x02000001, 0xE0030000, 0x90E40001}},
        {"mov oD0, -c3.x", {0x02000001, 0xD00F0000, 0xA1000003}},
        {"mad r1.xyz, v0.zyxw, r0.w, c2", {0x04000004, 0x80070001, 0x90C60000, 0x80FF0000, 0xA0E40002}},
        {"mova a0.x, v0.z", {0x0200002E, 0xB0010000, 0x90AA0000}},
        {"mov r0, c[a0.x + 100]", {0x03000001, 0x800F0000, 0xA0E42064, 0xB0000000}},
        {"def c4, 1, 0, 0.5, -2", {0x05000051, 0xA00F0004, 0x3F800000, 0x00000000, 0x3F000000, 0xC0000000}},
    };
    for (const AssemblyCase& c : cases) {
        AssembledShader s;
        std::string error;
        ASSERT_TRUE(AssembleShader(std::string("vs_2_0\n") + c.text, s, error)) << c.text << ": " << error;
        EXPECT_EQ(s.tokens.front(), 0xFFFE0200u);
        EXPECT_EQ(s.tokens.back(), 0x0000FFFFu);
        EXPECT_EQ(Body(s), c.tokens) << c.text;
    }
}

TEST(ShaderAssembler, PixelShaderInstructions)
{
    // c0 and s0 both start with A; the 0x800 bit tells the sampler apart, as it tells oC0 from r0.
    // On a destination _sat adds 0x00100000 and _pp adds 0x00200000, which turns mask F into 1F
    // and mask 7 into 27.
    const AssemblyCase cases[] = {
        {"dcl t0.xy", {0x0200001F, 0x80000000, 0xB0030000}},
        {"dcl_2d s0", {0x0200001F, 0x90000000, 0xA00F0800}},
        {"texld r0, t0, s0", {0x03000042, 0x800F0000, 0xB0E40000, 0xA0E40800}},
        {"texldp r1, t2, s1", {0x03010042, 0x800F0001, 0xB0E40002, 0xA0E40801}},
        {"mul_sat oC0, r0, c0", {0x03000005, 0x801F0800, 0x80E40000, 0xA0E40000}},
        {"lrp_pp r3.xyz, r2.w, r1, r0", {0x04000012, 0x80270003, 0x80FF0002, 0x80E40001, 0x80E40000}},
    };
    for (const AssemblyCase& c : cases) {
        AssembledShader s;
        std::string error;
        // The comment on the version line has to be skipped without swallowing the instruction on
        // the next line.
        ASSERT_TRUE(AssembleShader(std::string("ps_2_0 // pixels\n") + c.text, s, error)) << c.text << ": " << error;
        EXPECT_EQ(s.tokens.front(), 0xFFFF0200u);
        EXPECT_EQ(Body(s), c.tokens) << c.text;
    }
}

TEST(ShaderAssembler, ShaderModel3Registers)
{
    AssembledShader s;
    std::string error;
    ASSERT_TRUE(AssembleShader("vs_3_0\ndcl_position o0\ndcl_texcoord0 v1\nmov o0, v1", s, error)) << error;
    EXPECT_EQ(s.tokens.front(), 0xFFFE0300u);
    EXPECT_EQ(Body(s), (std::vector<uint32_t>{0x0200001F, 0x80000000, 0xE00F0000, 0x0200001F, 0x80000005,
                                              0x900F0001, 0x02000001, 0xE00F0000, 0x90E40001}));
}

TEST(ShaderAssembler, RejectsWhatItDoesNotKnow)
{
    const char* const texts[] = {
        "mov r0, c0",                 // no version
        "vs_1_1\nmov r0, c0",         // unsupported model
        "vs_2_0\nfoo r0, c0",         // unknown instruction
        "vs_2_0\nmov r0",             // missing source
        "vs_2_0\nmov r0, q0",         // unknown register
        "vs_2_0\nmov oC0, r0",        // pixel output in a vertex shader
        "ps_2_0\nmov oPos, r0",       // vertex output in a pixel shader
        "vs_2_0\nmov r0.yx, c0",      // mask out of order
        "vs_2_0\nmov r0, c[r0.x]",    // relative to something other than a0
        "vs_2_0\ndef c0, 1, 2, 3",    // three numbers
        "vs_2_0\ndcl_bogus v0",       // unknown usage
        "ps_2_0\ndcl_2d t0",          // sampler declaration on a texture register
        "vs_2_0\nmov r0, c0 junk",    // trailing text
    };
    for (const char* text : texts) {
        AssembledShader s;
        std::string error;
        EXPECT_FALSE(AssembleShader(text, s, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace

namespace {
TEST(ShaderAssembler, DeclarationsAndDefinitionsComeFirst)
{
    AssembledShader s;
    std::string error;
    ASSERT_TRUE(AssembleShader("vs_2_0\ndef c1, 0, 0, 0, 0\nmov oPos, v0\ndcl_position v0", s, error)) << error;
    // One version token, 3 for dcl, 6 for def, 3 for mov and the end token make 14. The text has
    // the order def, mov, dcl, so dcl at 1, def at 4 and mov at 10 show the reordering.
    ASSERT_EQ(s.tokens.size(), 14u);
    EXPECT_EQ(s.tokens[1], 0x0200001Fu);
    EXPECT_EQ(s.tokens[4], 0x05000051u);
    EXPECT_EQ(s.tokens[10], 0x02000001u);
}
} // namespace
