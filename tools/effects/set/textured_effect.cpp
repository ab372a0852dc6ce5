// "Textured.fx": object meshes and particles with a model. Textured draws
// "tex" lit by up to four local lights ("lightPositions" in the object's
// space, "lightColors" with 254 / radius^2 in w: each adds its colour times
// 1 - distance^2 / radius^2 to the texture's own light) and raised by
// "brightness"; ColorFill draws "fillColor" (picking and glow passes);
// Depth writes the depth (z / w) as colour for the depth pre-pass, and
// ShadowGenerate the same into the shadow and weather maps.
// With USE_PSSM_SHADOWS a pixel the sun's map finds behind a caster is
// drawn at half its light: the slice is picked by the view depth against
// "splits", the point taken into it by "LightViewProj"; with
// USE_SOFT_SHADOWS the blurred screen mask "softShadow" says how lit it is
// instead.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

#include <string>

namespace {

const char* const kInputs = "dcl_position v0\ndcl_texcoord v1\n";
const char* const kLightConstants = "def c12, 1, 0, 0.00393700787, 0\n";

const std::string kVertexShader =
    std::string("vs_2_0\n") + kInputs + TransformCode("oPos", "r0", "v0", 0) + "mov oT0.xy, v1\n";

// The texture coordinates, and the local lights' sum in oD0.
const std::string kLitVertexShader = std::string("vs_2_0\n") + kLightConstants + kInputs +
                                     TransformCode("oPos", "r0", "v0", 0) + "mov oT0.xy, v1\n" +
                                     LocalLightsCode(4, 8, 12, "v0", "r1", "r2");

// The position's z and w for the depth pass.
const std::string kDepthVertexShader = "vs_2_0\ndcl_position v0\n" + TransformCode("r0", "r0", "v0", 0) +
                                       "mov oPos, r0\nmov oT0.xy, r0.zw\n";

// The texel lit by the lights (v0) and raised by the brightness (c0) in r1.
const char* const kLitTexel = R"(
    texld r0, t0, s0
    mad r1.xyz, r0, v0, r0
    add r1.xyz, r1, c0.x
    mov r1.w, r0.w
)";

// c0-c3 world x view x projection, c4-c11 the local lights, c12 their
// constants, c13-c16 world, c20-c35 the four slices' matrices, c36-c39
// world x view, c40-c43 the soft mask's transform.
std::string ShadowedVertexShader(bool soft)
{
    std::string code = std::string("vs_2_0\n") + kLightConstants + kInputs + TransformCode("r0", "r0", "v0", 0) +
                       "mov oPos, r0\nmov oT0.xy, v1\n" + LocalLightsCode(4, 8, 12, "v0", "r1", "r2");
    if (soft)
        return code + TransformCode("oT2", "r7", "r0", 40);
    code += TransformCode("r3", "r3", "v0", 13);
    for (uint32_t i = 0; i < 4; ++i)
        code += TransformCode("oT" + std::to_string(2 + i), "r4", "r3", 20 + 4 * i);
    return code + TransformCode("r5", "r5", "v0", 36) + "mov oT6, r5.z\n";
}

// c0 brightness, c1 splits; s0 the texture, s1 the map or the mask. A
// depth-compare map (SHADOW_HARDWARE_NVIDIA) answers the test itself.
std::string ShadowedPixelShader(bool soft, bool hardwareCompare)
{
    std::string code = R"(
    ps_2_0
    def c5, 1, 0.5, 0.0006, 0
    dcl t0.xy
    dcl v0
    dcl_2d s0
    dcl_2d s1
)";
    if (soft) {
        code += "dcl t2\n";
        code += kLitTexel;
        code += R"(
    texldp r4, t2, s1
    lrp r5.x, r4.x, c5.x, c5.y
)";
    } else {
        code += R"(
    dcl t2
    dcl t3
    dcl t4
    dcl t5
    dcl t6
)";
        code += kLitTexel;
        code += R"(
    sub r2, c1, t6.x
    mov r3, t2
    cmp r3, r2.x, r3, t3
    cmp r3, r2.y, r3, t4
    cmp r3, r2.z, r3, t5
)";
        code += hardwareCompare ? R"(
    sub r3.z, r3.z, c5.z
    texldp r4, r3, s1
    lrp r5.x, r4.x, c5.x, c5.y
)" : R"(
    texld r4, r3, s1
    add r5.x, r4.x, c5.z
    sub r5.x, r5.x, r3.z
    cmp r5.x, r5.x, c5.x, c5.y
)";
        code += R"(
    cmp r5.x, r2.w, r5.x, c5.x
)";
    }
    code += R"(
    mul r1.xyz, r1, r5.x
    mov oC0, r1
)";
    return code;
}

} // namespace

FxEffect BuildTexturedEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {
        FxMatrix("worldViewProjection", "WorldViewProjection"),
        FxTextureParameter("tex"),
        FxSampler2D("texSampler", "tex", FilteredSamplerStates(macros, FxValue::AddressWrap)),
        FxVector("fillColor", 4, {1, 1, 1, 1}),
        SharedParameter(FxVectorArray("lightPositions", 4, 4)),
        SharedParameter(FxVectorArray("lightColors", 4, 4)),
        SharedParameter(FxFloat("brightness")),
    };
    const bool pssm = MacroDefined(macros, "USE_PSSM_SHADOWS");
    const bool soft = pssm && MacroDefined(macros, "USE_SOFT_SHADOWS");
    if (pssm) {
        const std::vector<FxState> pointClamp =
            FixedSamplerStates(FxValue::FilterPoint, 0, FxValue::AddressClamp);
        fx.parameters.push_back(FxMatrix("world", "World"));
        fx.parameters.push_back(FxMatrix("worldView", "WorldView"));
        fx.parameters.push_back(SharedMatrices("LightViewProj", 4));
        // Not read here; declared so that this effect, when it holds the
        // pool, passes the mask's matrices on to "RenderShadows.fx".
        fx.parameters.push_back(SharedMatrices("LightViewProjPP", 4));
        fx.parameters.push_back(SharedParameter(FxVector("splits", 4)));
        fx.parameters.push_back(SharedParameter(FxTextureParameter("sm")));
        fx.parameters.push_back(FxSampler2D("smSampler", "sm", pointClamp));
        fx.parameters.push_back(SharedMatrices("softShadowTransform", 0));
        fx.parameters.push_back(SharedParameter(FxTextureParameter("softShadow")));
        fx.parameters.push_back(FxSampler2D("softShadowSampler", "softShadow", pointClamp));
    }
    FxState vs = FxShader(true, kVertexShader, {{"worldViewProjection", 0}});

    FxPass textured;
    if (pssm) {
        const bool compare = MacroDefined(macros, "SHADOW_HARDWARE_NVIDIA");
        std::vector<std::pair<std::string, uint32_t>> vertexBindings = {
            {"worldViewProjection", 0}, {"lightPositions", 4}, {"lightColors", 8}};
        if (soft) {
            vertexBindings.push_back({"softShadowTransform", 40});
        } else {
            vertexBindings.insert(vertexBindings.end(),
                                  {{"world", 13}, {"LightViewProj", 20}, {"worldView", 36}});
        }
        textured.states = {
            FxShader(true, ShadowedVertexShader(soft), vertexBindings),
            FxShader(false, ShadowedPixelShader(soft, compare),
                     {{"texSampler", 0}, {"brightness", 0}, {"splits", 1},
                      {soft ? "softShadowSampler" : "smSampler", 1}})};
    } else {
        textured.states = {FxShader(true, kLitVertexShader, {{"worldViewProjection", 0}, {"lightPositions", 4},
                                                             {"lightColors", 8}}),
                           FxShader(false, std::string("ps_2_0\ndcl t0.xy\ndcl v0\ndcl_2d s0\n") + kLitTexel + "mov oC0, r1\n",
                                    {{"texSampler", 0}, {"brightness", 0}})};
    }

    FxPass fill;
    fill.states = {vs, FxShader(false, kFillPixelShader, {{"fillColor", 0}})};

    FxPass depth;
    depth.states = {FxShader(true, kDepthVertexShader, {{"worldViewProjection", 0}}), FxShader(false, DepthColourShader(0))};

    fx.techniques = {{"Textured", {}, {textured}}, {"ColorFill", {}, {fill}}, {"Depth", {}, {depth}},
                     {"ShadowGenerate", {}, {depth}}};
    return fx;
}
