// The shared assembly fragments assemble to the same tokens as the
// instructions they stand for, written out by hand.
#include "effects/set/shader_fragments.h"
#include "effects/shader_assembler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Assembles shader text built by the fragment helpers and the same shader written out, and
// compares the tokens, so spacing and line breaks make no difference. Where a helper yields only
// instructions, the case supplies the version line and the declarations it lacks.
struct FragmentCase {
    std::string built;
    const char* written;
};

std::vector<uint32_t> Tokens(const std::string& text)
{
    AssembledShader s;
    std::string error;
    // EXPECT, because ASSERT cannot be used in a function that returns a value; a text that fails
    // is still reported when both sides come out equal.
    EXPECT_TRUE(AssembleShader(text, s, error)) << text << ": " << error;
    return s.tokens;
}

} // namespace

TEST(ShaderFragments, AssembleAsTheirInstructions)
{
    // The number given to TransformCode is the first of four constants: 24 uses c24 to c27.
    const FragmentCase cases[] = {
        {"vs_2_0\ndcl_position v0\n" + TransformCode("oPos", "r0", "v0", 0),
         "vs_2_0\ndcl_position v0\nmul r0, v0.x, c0\nmad r0, v0.y, c1, r0\nmad r0, v0.z, c2, r0\n"
         "mad oPos, v0.w, c3, r0\n"},
        {"vs_2_0\n" + TransformCode("oT3", "r4", "r3", 24),
         "vs_2_0\nmul r4, r3.x, c24\nmad r4, r3.y, c25, r4\nmad r4, r3.z, c26, r4\nmad oT3, r3.w, c27, r4\n"},
        {"ps_2_0\n" + SampleAtT0Code(3),
         "ps_2_0\ndcl t0.xy\ndcl_2d s0\ndcl_2d s1\ndcl_2d s2\ntexld r0, t0, s0\ntexld r1, t0, s1\n"
         "texld r2, t0, s2\n"},
        {"ps_2_0\ndcl t0.xy\ndcl_2d s0\n" + OffsetTapCode(12),
         "ps_2_0\ndcl t0.xy\ndcl_2d s0\nadd r0.xy, t0, c12\ntexld r1, r0, s0\n"},
        {DepthColourShader(3), "ps_2_0\ndcl t3.xy\nrcp r0.w, t3.y\nmul r0, t3.x, r0.w\nmov oC0, r0\n"},
    };
    for (const FragmentCase& c : cases)
        EXPECT_EQ(Tokens(c.built), Tokens(c.written)) << c.written;
}
