// "selection.fx": the selection circle laid on the ground. The decal vertex
// carries (u, w, v, alpha); (u, v, 1, 0) x "rotation" turns the picture
// "selection" about its centre, and the vertex's alpha fades it.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

namespace {

const std::string kSelectionVertexShader = "vs_2_0\ndcl_position v0\ndcl_texcoord v1\n" +
                                  TransformCode("oPos", "r0", "v0", 0) + R"(
    mul r1, v1.x, c4
    mad r1, v1.z, c5, r1
    add r1, r1, c6
    mov oT0.xy, r1
    mov oD0, v1.w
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
    pass.states = JoinStates({{FxSetInt(FxOp::CullMode, FxValue::CullNone), FxSetInt(FxOp::ZWriteEnable, 0),
                               FxSetInt(FxOp::ZFunc, FxValue::CompareLessEqual), FxSetInt(FxOp::AlphaTestEnable, 0)},
                              AlphaBlendStates(),
                              {FxShader(true, kSelectionVertexShader, {{"worldViewProjection", 0}, {"rotation", 4}}),
                               FxShader(false, kFadedTexturePixelShader, {{"selectionSampler", 0}})}});
    fx.techniques = {{"Selection", {}, {pass}}};
    return fx;
}
