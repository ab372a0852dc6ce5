// "selection.fx": the selection circle laid on the ground. The decal vertex
// carries (u, w, v, alpha); (u, v, 1, 0) x "rotation" turns the picture
// "selection" about its centre, and the vertex's alpha fades it.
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
    mul r1, v1.x, c4
    mad r1, v1.z, c5, r1
    add r1, r1, c6
    mov oT0.xy, r1
    mov oD0, v1.w
)";

const char* const kPixelShader = R"(
    ps_2_0
    dcl v0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mul r0.w, r0.w, v0.w
    mov oC0, r0
)";

} // namespace

FxEffect BuildSelectionEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {
        FxMatrix("worldViewProjection", "WorldViewProjection"),
        FxMatrix("rotation"),
        FxTextureParameter("selection"),
        FxSampler2D("selectionSampler", "selection", FilteredSamplerStates(macros, FxValue::AddressClamp)),
    };
    FxPass pass;
    pass.states = {FxSetInt(FxOp::CullMode, FxValue::CullNone),
                   FxSetInt(FxOp::ZWriteEnable, 0),
                   FxSetInt(FxOp::ZFunc, FxValue::CompareLessEqual),
                   FxSetInt(FxOp::AlphaTestEnable, 0),
                   FxSetInt(FxOp::AlphaBlendEnable, 1),
                   FxSetInt(FxOp::SrcBlend, FxValue::BlendSrcAlpha),
                   FxSetInt(FxOp::DestBlend, FxValue::BlendInvSrcAlpha),
                   FxShader(true, kVertexShader, {{"worldViewProjection", 0}, {"rotation", 4}}),
                   FxShader(false, kPixelShader, {{"selectionSampler", 0}})};
    fx.techniques = {{"Selection", {}, {pass}}};
    return fx;
}
