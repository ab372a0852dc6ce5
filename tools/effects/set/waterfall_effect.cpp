// "Waterfall.fx": the falling water of the zone files' waterfall chunks,
// "color" scrolled down by "offset" and multiplied by "detail"; "shift"
// moves a sector's chunks into the player's sector frame.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

namespace {

// After shift is added, w is set back to 1 from c6.x, so whatever shift holds in w cannot disturb
// the transform. Only oT0 gets offset added to its y; oT1 passes the mesh's own coordinates on, so
// one layer moves over a still one.
const std::string kWaterfallVertexShader = R"(
    vs_2_0
    def c6, 1, 0, 0, 0
    dcl_position v0
    dcl_texcoord v1
    add r1, v0, c4
    mov r1.w, c6.x
)" + TransformCode("oPos", "r0", "r1", 0) + R"(
    mov r2, v1
    add r2.y, v1.y, c5.x
    mov oT0.xy, r2
    mov oT1.xy, v1
)";

// s0 is read with the scrolled coordinates and s1 with the still ones; the product covers alpha as
// well as colour.
const char* const kPixelShader = R"(
    ps_2_0
    dcl t0.xy
    dcl t1.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    texld r1, t1, s1
    mul r0, r0, r1
    mov oC0, r0
)";

} // namespace

FxEffect BuildWaterfallEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {
        FxMatrix("worldViewProjection", "WorldViewProjection"),
        FxVector("shift", 4),
        FxFloat("offset", 0.0f),
        FxVector("direction", 4),
        FxVector("Eye", 4),
        FxTextureParameter("reflection"),
        FxTextureParameter("color"),
        FxTextureParameter("detail"),
        FxSampler2D("colorSampler", "color", FilteredSamplerStates(macros, FxValue::AddressWrap)),
        FxSampler2D("detailSampler", "detail", FilteredSamplerStates(macros, FxValue::AddressWrap)),
    };
    FxPass pass;
    // The numbers are registers and must agree with the shader texts: shift in c4, offset in c5,
    // samplers s0 and s1. The vertex shader's own def takes c6.
    pass.states = {FxSetInt(FxOp::CullMode, FxValue::CullNone),
                   FxShader(true, kWaterfallVertexShader, {{"worldViewProjection", 0}, {"shift", 4}, {"offset", 5}}),
                   FxShader(false, kPixelShader, {{"colorSampler", 0}, {"detailSampler", 1}})};
    fx.techniques = {{"Waterfall", {}, {pass}}};
    return fx;
}
