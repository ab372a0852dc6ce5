// "hdr.fx": the HDR stage's passes and the sun rays. Screen-quad passes have
// no vertex shader and read the stage's inputs on samplers 0 and 1 (set by
// the stage, with its filters), taps at t0 + "g_avSampleOffsets"[i]:
// DownScale4x4 and ResampleAvgLum(Exp) average 16 taps, SampleAvgLum
// averages the luminance ("LUMINANCE_VECTOR") of nine, CalculateAdaptedLum
// moves the previous adaptation (s0) toward the measured average (s1) by
// 3 % a 60th of a second ("g_fElapsedTime" counts those), and
// CalculateAdaptedLum2 copies it. BrightPassFilter keeps the colour where
// its luminance lies above "BRIGHT_PASS_THRESHOLD", fully from a quarter
// above it ("BRIGHT_PASS_OFFSET" divides the fade). GaussBlur5x5 and Bloom
// sum their taps by "g_avSampleWeights". FinalScenePass maps the frame
// ("tex_orig", stage 0) with the adapted luminance ("tex_luminace", stage
// 1): k = c x
// "exposure".x / (adapted + 0.001), shown as 2k / (1 + k), and adds the
// bloom ("tex_bloom", stage 2) times "exposure".y; the stage binds the
// three to their stages as well. SunRaysGen lights the sky (scene
// depth of the far plane, s1) not covered in the mask (its alpha, s0)
// near the sun's place on screen; SunRaysBlur smears that image toward
// the sun over "SunRayLen" of the screen.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

#include <string>

namespace {

using Bindings = std::vector<std::pair<std::string, uint32_t>>;

std::string Average(int taps, const char* weight)
{
    std::string code = std::string("ps_2_0\ndef c16, ") + weight + ", 0, 0, 1\ndcl t0.xy\ndcl_2d s0\n";
    for (int i = 0; i < taps; ++i) {
        code += OffsetTapCode(i);
        code += i == 0 ? "mov r2, r1\n" : "add r2, r2, r1\n";
    }
    code += "mul r2, r2, c16.x\nmov oC0, r2\n";
    return code;
}

std::string Weighted(int taps)
{
    std::string code = "ps_2_0\ndcl t0.xy\ndcl_2d s0\n";
    for (int i = 0; i < taps; ++i) {
        code += OffsetTapCode(i);
        code += i == 0 ? "mul r2, r1, c16\n" : "mad r2, r1, c" + std::to_string(16 + i) + ", r2\n";
    }
    code += "mov oC0, r2\n";
    return code;
}

const char* const kSampleAvgLum = R"(
    ps_2_0
    def c17, 0.11111111, 0, 0, 1
    dcl t0.xy
    dcl_2d s0
)";

std::string SampleAvgLum()
{
    std::string code = kSampleAvgLum;
    for (int i = 0; i < 9; ++i) {
        code += OffsetTapCode(i);
        code += i == 0 ? "dp3 r2.x, r1, c16\n" : "dp3 r3.x, r1, c16\nadd r2.x, r2.x, r3.x\n";
    }
    code += "mul r2, r2.x, c17.x\nmov oC0, r2\n";
    return code;
}

const std::string kAdapt = "ps_2_0\ndef c1, 0.03, 0, 0, 1\n" + SampleAtT0Code(2) + R"(
    mul_sat r2.x, c0.x, c1.x
    add r3.x, r1.x, -r0.x
    mad r4, r3.x, r2.x, r0.x
    mov oC0, r4
)";

const std::string kBrightPass =
    "ps_2_0\ndef c16, 0.299, 0.587, 0.114, 0\ndef c17, 4.0, 1.0, 0, 0\n" + SampleAtT0Code(1) + R"(
    dp3 r1.x, r0, c16
    add r1.x, r1.x, -c0.x
    rcp r2.x, c1.x
    mul r1.x, r1.x, r2.x
    mul_sat r1.x, r1.x, c17.x
    mul r3, r0, r1.x
    mov r3.w, c17.y
    mov oC0, r3
)";

const std::string kFinal = "ps_2_0\ndef c1, 0.001, 1.0, 2.0, 0\n" + SampleAtT0Code(3) + R"(
    add r3.x, r1.x, c1.x
    rcp r3.x, r3.x
    mul r3.x, r3.x, c0.x
    mul r4, r0, r3.x
    add r5, r4, c1.y
    rcp r6.x, r5.x
    rcp r6.y, r5.y
    rcp r6.z, r5.z
    mul r4, r4, c1.z
    mul r4.xyz, r4, r6
    mad r4, r2, c0.y, r4
    mov r4.w, c1.y
    mov oC0, r4
)";

// The sun-ray quad: positions already in clip space; the sun's place on
// screen in oT1 from "SunPos" through "SunViewProj" (set transposed: its
// registers hold the columns).
const char* const kSunVertices = R"(
    vs_2_0
    def c8, 0.5, -0.5, 1.0, 0
    dcl_position v0
    dcl_texcoord v1
    mov r0, v0
    mov r0.w, c8.z
    mov oPos, r0
    mov oT0.xy, v1
    mov r1, c4
    mov r1.w, c8.z
    dp4 r2.x, r1, c0
    dp4 r2.y, r1, c1
    dp4 r2.w, r1, c3
    rcp r3.x, r2.w
    mul r2.xy, r2, r3.x
    mad oT1.x, r2.x, c8.x, c8.x
    mad oT1.y, r2.y, c8.y, c8.x
)";

const char* const kSunGen = R"(
    ps_2_0
    def c4, 0.999, 1.0, 2.0, 0
    dcl t0.xy
    dcl t1.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    texld r1, t0, s1
    add r2.x, r1.x, -c4.x
    cmp r2.x, r2.x, c4.y, c4.w
    add r3.x, c4.y, -r0.w
    mul r2.x, r2.x, r3.x
    add r4.xy, t0, -t1
    mov r4.z, c4.w
    dp3 r4.x, r4, r4
    rsq r4.x, r4.x
    rcp r4.x, r4.x
    mad_sat r4.x, r4.x, -c4.z, c4.y
    mul r2.x, r2.x, r4.x
    mul r2.x, r2.x, c0.w
    mul r5, c1, r2.x
    mov r5.w, c4.y
    mov oC0, r5
)";

std::string SunBlur()
{
    std::string code = R"(
    ps_2_0
    def c4, 0.125, 1.0, 0, 0
    dcl t0.xy
    dcl t1.xy
    dcl_2d s0
    add r0.xy, t1, -t0
    mul r0.xy, r0, c2.x
    mul r0.xy, r0, c4.x
    mov r1.xy, t0
)";
    for (int i = 0; i < 8; ++i) {
        code += "texld r2, r1, s0\n";
        code += i == 0 ? "mov r3, r2\n" : "add r3, r3, r2\n";
        code += "add r1.xy, r1, r0\n";
    }
    code += "mul r3, r3, c4.x\nmul r3, r3, c3.x\nmov r3.w, c4.y\nmov oC0, r3\n";
    return code;
}

FxPass QuadPass(const std::string& shader, const Bindings& bindings)
{
    FxPass pass;
    pass.states.push_back(FxShader(false, shader, bindings));
    return pass;
}

} // namespace

FxEffect BuildHdrEffect(const DXMacroList&)
{
    FxEffect fx;
    fx.parameters = {
        FxFloat("g_fMiddleGray", 0.375f),
        FxVectorArray("g_avSampleOffsets", 4, 16),
        FxVectorArray("g_avSampleWeights", 4, 16),
        FxFloat("g_fElapsedTime"),
        FxFloat("BRIGHT_PASS_THRESHOLD", 0.75f),
        FxFloat("BRIGHT_PASS_OFFSET", 1.0f),
        FxVector("LUMINANCE_VECTOR", 4, {0.299f, 0.587f, 0.114f, 0}),
        FxVector("exposure", 4, {0.375f, 0.8f, 0, 0}),
        FxTextureParameter("tex_orig"),
        FxTextureParameter("tex_luminace"),
        FxTextureParameter("tex_bloom"),
        FxMatrix("SunViewProj"),
        FxVector("SunPos", 4),
        FxFloat("SunRayLen", 0.15f),
        FxVector("SunColor", 4, {1, 1, 1, 1}),
        FxFloat("SunMask", 1.0f),
    };
    const Bindings offsets = {{"g_avSampleOffsets", 0}};
    const Bindings weighted = {{"g_avSampleOffsets", 0}, {"g_avSampleWeights", 16}};

    const FxState sunVertices = FxShader(true, kSunVertices, {{"SunViewProj", 0}, {"SunPos", 4}});
    FxPass gen = QuadPass(kSunGen, {{"SunPos", 0}, {"SunColor", 1}});
    gen.states.insert(gen.states.begin(), sunVertices);
    FxPass blur = QuadPass(SunBlur(), {{"SunRayLen", 2}, {"SunMask", 3}});
    blur.states.insert(blur.states.begin(), sunVertices);

    fx.techniques = {
        {"DownScale4x4", {}, {QuadPass(Average(16, "0.0625"), offsets)}},
        {"SampleAvgLum", {}, {QuadPass(SampleAvgLum(), {{"g_avSampleOffsets", 0}, {"LUMINANCE_VECTOR", 16}})}},
        {"ResampleAvgLum", {}, {QuadPass(Average(16, "0.0625"), offsets)}},
        {"ResampleAvgLumExp", {}, {QuadPass(Average(16, "0.0625"), offsets)}},
        {"CalculateAdaptedLum", {}, {QuadPass(kAdapt, {{"g_fElapsedTime", 0}})}},
        {"CalculateAdaptedLum2", {}, {QuadPass(kCopyPixelShader, {})}},
        {"BrightPassFilter", {}, {QuadPass(kBrightPass, {{"BRIGHT_PASS_THRESHOLD", 0}, {"BRIGHT_PASS_OFFSET", 1}})}},
        {"GaussBlur5x5", {}, {QuadPass(Weighted(13), weighted)}},
        {"DownScale2x2", {}, {QuadPass(Average(4, "0.25"), offsets)}},
        {"Bloom", {}, {QuadPass(Weighted(15), weighted)}},
        {"FinalScenePass", {}, {QuadPass(kFinal, {{"exposure", 0}})}},
        {"SunRaysGen", {}, {gen}},
        {"SunRaysBlur", {}, {blur}},
    };
    return fx;
}
