// "precipitation.fx": rain, snow and rain splashes. Each particle quad is
// spread from its point by its (u, v) corner: across by "RainParam" (x, y:
// the ground-plane right vector), along "RainDir" (rain: v x RainParam.z
// down the fall; snow: centred on the point). Rain points are relative to
// the eye ("EyeVector" brings them to the world for the weather map). The
// weather map on stage 0 holds the depth of the nearby objects seen from
// above ("SMmat"); a particle under a roof is not drawn. Splash s draws its
// three quads at positions[s] scaled by "size", fading with its age.
// With NVHACK the map is a depth-compare texture that answers the test
// itself; with FETCH4 or none it holds plain depths.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

#include <string>

namespace {

// c0-c3 viewProj, c4 RainParam, c5 RainDir, c6 EyeVector, c7-c10 SMmat.
std::string ParticleVertexShader(bool rain)
{
    std::string code = R"(
    vs_2_0
    def c11, 0.5, 1, 0, 0
    dcl_position v0
    dcl_texcoord v1
    sub r1.x, v1.x, c11.x
    mov r0, v0
    mad r0.x, r1.x, c4.x, r0.x
    mad r0.z, r1.x, c4.y, r0.z
)";
    code += rain ? R"(
    mul r2.x, v1.y, c4.z
    mad r0.xyz, r2.x, c5, r0
)" : R"(
    sub r2.x, v1.y, c11.x
    mad r0.xyz, r2.x, c5, r0
)";
    code += "mov r0.w, c11.y\n" + TransformCode("oPos", "r3", "r0", 0) + "mov oT0.xy, v1\nmov r4, r0\n";
    if (rain)
        code += "add r4.xyz, r0, c6\n";
    return code + TransformCode("oT1", "r5", "r4", 7);
}

// c0 density; s0 the weather map, s1 the particle texture. r2.x: 1 in the
// open, 0 under a roof.
std::string ParticlePixelShader(bool compare, bool rain)
{
    std::string code = R"(
    ps_2_0
    def c2, 0.002, 1, 0, 0
    dcl t0.xy
    dcl t1
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s1
)";
    code += compare ? R"(
    texldp r1, t1, s0
    mov r2.x, r1.x
)" : R"(
    texld r1, t1, s0
    add r2.x, r1.x, c2.x
    sub r2.x, r2.x, t1.z
    cmp r2.x, r2.x, c2.y, c2.z
)";
    code += rain ? R"(
    mul r0.w, r0.w, c0.x
    mul r0.w, r0.w, r2.x
    mov oC0, r0
)" : R"(
    mul r0, r0, r2.x
    mov oC0, r0
)";
    return code;
}

// c0-c3 view, c4-c7 proj, c8 size, c11-c60 positions.
const std::string kSplashVertexShader = R"(
    vs_2_0
    def c10, 1, 0, 0, 0
    dcl_position v0
    dcl_normal v1
    dcl_texcoord v2
    mova a0.x, v2.z
    mov r0, c[a0.x + 11]
    mad r1.xyz, v0, c8.x, r0
    mov r1.w, c10.x
)" + TransformCode("r2", "r2", "r1", 0) + TransformCode("oPos", "r3", "r2", 4) +
                                         "mov oT0.xy, v2\nsub oT1, c10.x, r0.w\n";

const char* const kSplashPixelShader = R"(
    ps_2_0
    dcl t0.xy
    dcl t1
    dcl_2d s1
    texld r0, t0, s1
    mul r0.w, r0.w, t1.x
    mov oC0, r0
)";

} // namespace

FxEffect BuildPrecipitationEffect(const DXMacroList& macros)
{
    const bool compare = MacroDefined(macros, "NVHACK");
    const std::vector<FxState> clampedLinear =
        FixedSamplerStates(FxValue::FilterLinear, FxValue::FilterLinear, FxValue::AddressClamp);
    FxEffect fx;
    fx.parameters = {
        FxTextureParameter("colorTex"),
        FxSampler2D("colorSampler", "colorTex", clampedLinear),
        FxTextureParameter("backBuffer"),
        FxFloat("offset"),
        FxFloat("strength"),
        FxVector("lightDir", 4),
        FxFloat("density", 1.0f),
        FxMatrix("view"),
        FxMatrix("proj"),
        FxMatrix("viewProj"),
        FxMatrix("SMmat"),
        FxVector("EyeVector", 4),
        FxMatrix("InvView"),
        FxVector("Ambient", 4, {1, 1, 1, 1}),
        FxVector("RainParam", 4),
        FxVector("RainDir", 4),
        FxFloat("size", 0.2f),
        FxVectorArray("positions", 4, 50),
        FxTextureParameter("splash"),
        FxSampler2D("splashSampler", "splash", clampedLinear),
    };
    auto particles = [&](bool rain) {
        FxPass pass;
        pass.states = {FxShader(true, ParticleVertexShader(rain),
                                {{"viewProj", 0}, {"RainParam", 4}, {"RainDir", 5}, {"EyeVector", 6}, {"SMmat", 7}}),
                       FxShader(false, ParticlePixelShader(compare, rain), {{"density", 0}, {"colorSampler", 1}})};
        return pass;
    };
    FxPass splashes;
    splashes.states = JoinStates(
        {{FxSetInt(FxOp::ZWriteEnable, 0)},
         AlphaBlendStates(),
         {FxSetInt(FxOp::CullMode, FxValue::CullNone),
          FxShader(true, kSplashVertexShader, {{"view", 0}, {"proj", 4}, {"size", 8}, {"positions", 11}}),
          FxShader(false, kSplashPixelShader, {{"splashSampler", 1}})}});
    fx.techniques = {{"RainNew", {}, {particles(true)}},   {"RainNewRef", {}, {particles(true)}},
                     {"SnowNew", {}, {particles(false)}},  {"Splashes", {}, {splashes}},
                     {"SplashesRef", {}, {splashes}}};
    return fx;
}
