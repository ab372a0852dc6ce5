// "Textured.fx": object meshes and particles with a model. Textured draws
// "tex" lit by up to four local lights ("lightPositions" in the object's
// space, "lightColors" with 254 / radius^2 in w: each adds its colour times
// 1 - distance^2 / radius^2 to the texture's own light) and raised by
// "brightness"; ColorFill draws "fillColor" (picking and glow passes);
// Depth writes the depth (z / w) as colour for the depth pre-pass.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"

#include <string>

namespace {

const char* const kVertexShader = R"(
    vs_2_0
    dcl_position v0
    dcl_texcoord v1
    mul r0, v0.x, c0
    mad r0, v0.y, c1, r0
    mad r0, v0.z, c2, r0
    mad oPos, v0.w, c3, r0
    mov oT0.xy, v1
)";

// The texture coordinates, and the local lights' sum in oD0.
const std::string kLitVertexShader = std::string(R"(
    vs_2_0
    def c12, 1, 0, 0.00393700787, 0
    dcl_position v0
    dcl_texcoord v1
    mul r0, v0.x, c0
    mad r0, v0.y, c1, r0
    mad r0, v0.z, c2, r0
    mad oPos, v0.w, c3, r0
    mov oT0.xy, v1
)") + LocalLightsCode(4, 8, 12, "v0", "r1", "r2");

// The position's z and w for the depth pass.
const char* const kDepthVertexShader = R"(
    vs_2_0
    dcl_position v0
    mul r0, v0.x, c0
    mad r0, v0.y, c1, r0
    mad r0, v0.z, c2, r0
    mad r0, v0.w, c3, r0
    mov oPos, r0
    mov oT0.xy, r0.zw
)";

const char* const kDepthShader = R"(
    ps_2_0
    dcl t0.xy
    rcp r0.w, t0.y
    mul r0, t0.x, r0.w
    mov oC0, r0
)";

FxParameter Shared(FxParameter parameter)
{
    parameter.shared = true;
    return parameter;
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
        Shared(FxVectorArray("lightPositions", 4, 4)),
        Shared(FxVectorArray("lightColors", 4, 4)),
        Shared(FxFloat("brightness")),
    };
    FxState vs = FxShader(true, kVertexShader, {{"worldViewProjection", 0}});

    FxPass textured;
    textured.states = {FxShader(true, kLitVertexShader, {{"worldViewProjection", 0}, {"lightPositions", 4},
                                                         {"lightColors", 8}}),
                       FxShader(false, R"(
        ps_2_0
        dcl t0.xy
        dcl v0
        dcl_2d s0
        texld r0, t0, s0
        mad r1.xyz, r0, v0, r0
        add r1.xyz, r1, c0.x
        mov r1.w, r0.w
        mov oC0, r1
    )", {{"texSampler", 0}, {"brightness", 0}})};

    FxPass fill;
    fill.states = {vs, FxShader(false, R"(
        ps_2_0
        mov oC0, c0
    )", {{"fillColor", 0}})};

    FxPass depth;
    depth.states = {FxShader(true, kDepthVertexShader, {{"worldViewProjection", 0}}), FxShader(false, kDepthShader)};

    fx.techniques = {{"Textured", {}, {textured}}, {"ColorFill", {}, {fill}}, {"Depth", {}, {depth}}};
    return fx;
}
