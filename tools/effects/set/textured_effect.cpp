// "Textured.fx": object meshes and particles with a model. Textured draws
// "tex"; ColorFill draws "fillColor" (picking and glow passes).
#include "effects/effect_set.h"
#include "effects/set/common_states.h"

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

} // namespace

FxEffect BuildTexturedEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {
        FxMatrix("worldViewProjection", "WorldViewProjection"),
        FxTextureParameter("tex"),
        FxSampler2D("texSampler", "tex", FilteredSamplerStates(macros, FxValue::AddressWrap)),
        FxVector("fillColor", 4, {1, 1, 1, 1}),
    };
    FxState vs = FxShader(true, kVertexShader, {{"worldViewProjection", 0}});

    FxPass textured;
    textured.states = {vs, FxShader(false, R"(
        ps_2_0
        dcl t0.xy
        dcl_2d s0
        texld r0, t0, s0
        mov oC0, r0
    )", {{"texSampler", 0}})};

    FxPass fill;
    fill.states = {vs, FxShader(false, R"(
        ps_2_0
        mov oC0, c0
    )", {{"fillColor", 0}})};

    fx.techniques = {{"Textured", {}, {textured}}, {"ColorFill", {}, {fill}}};
    return fx;
}
