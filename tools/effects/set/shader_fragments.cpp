/*
 * Builds ps_2_0 and vs_2_0 assembly as newline-ended text that callers splice into larger shaders,
 * so the registers each piece overwrites matter to the code around it.
 */
#include "effects/set/shader_fragments.h"

std::string TransformCode(const std::string& destination, const std::string& temp, const std::string& point,
                          uint32_t first)
{
    auto row = [&](uint32_t i) { return "c" + std::to_string(first + i); };
    // `temp` must not be `point`: the first mul would overwrite the y, z and w still to be read.
    // `destination` is written last, so it may be either.
    return "mul " + temp + ", " + point + ".x, " + row(0) + "\n" +
           "mad " + temp + ", " + point + ".y, " + row(1) + ", " + temp + "\n" +
           "mad " + temp + ", " + point + ".z, " + row(2) + ", " + temp + "\n" +
           "mad " + destination + ", " + point + ".w, " + row(3) + ", " + temp + "\n";
}

std::string SampleAtT0Code(uint32_t count)
{
    std::string code = "dcl t0.xy\n";
    for (uint32_t i = 0; i < count; ++i)
        code += "dcl_2d s" + std::to_string(i) + "\n";
    // A second loop, because ps_2_0 wants every dcl ahead of the first texld.
    for (uint32_t i = 0; i < count; ++i)
        code += "texld r" + std::to_string(i) + ", t0, s" + std::to_string(i) + "\n";
    return code;
}

std::string OffsetTapCode(uint32_t offset)
{
    // Overwrites r0.xy and r1 on each tap, so a running sum has to live elsewhere, as KernelSum's
    // does in r2.
    return "add r0.xy, t0, c" + std::to_string(offset) + "\ntexld r1, r0, s0\n";
}

std::string DepthColourShader(uint32_t texcoord)
{
    const std::string t = "t" + std::to_string(texcoord);
    // The scalar product fills all four channels, alpha included: z 3 and w 4 give 0.75 in each.
    return "ps_2_0\ndcl " + t + ".xy\nrcp r0.w, " + t + ".y\nmul r0, " + t + ".x, r0.w\nmov oC0, r0\n";
}
