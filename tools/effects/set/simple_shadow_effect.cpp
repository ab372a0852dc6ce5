// "SimpleShadow.fx" (effect pool "geometry"): blob shadows laid on the
// ground as decals. The decal vertex carries (u, w, v, alpha); the atlas
// picture "tex" at (u, v) darkens the ground by its alpha times the
// vertex's.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

namespace {

const std::string kVertexShader = "vs_2_0\ndcl_position v0\ndcl_texcoord v1\n" +
                                  TransformCode("oPos", "r0", "v0", 0) + R"(
    mov oT0.x, v1.x
    mov oT0.y, v1.z
    mov oD0, v1.w
)";

const char* const kPixelShader = R"(
    ps_2_0
    def c0, 0, 0, 0, 0
    dcl v0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mov r1, c0
    mul r1.w, r0.w, v0.w
    mov oC0, r1
)";

} // namespace

FxEffect BuildSimpleShadowEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {
        FxMatrix("worldViewProjection", "WorldViewProjection"),
        FxTextureParameter("tex"),
        FxSampler2D("texSampler", "tex", FilteredSamplerStates(macros, FxValue::AddressClamp)),
    };
    FxPass pass;
    pass.states = JoinStates({{FxSetInt(FxOp::CullMode, FxValue::CullNone), FxSetInt(FxOp::ZWriteEnable, 0)},
                              AlphaBlendStates(),
                              {FxShader(true, kVertexShader, {{"worldViewProjection", 0}}),
                               FxShader(false, kPixelShader, {{"texSampler", 0}})}});
    fx.techniques = {{"Shadow", {}, {pass}}};
    return fx;
}
