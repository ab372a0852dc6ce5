// "waterfallMyst.fx": the mist of the waterfalls. Quad i of the mist buffer
// takes particle i of "particles" {x, y, z, age}: it rises and falls with
// its age and fades out as it ages, textured by "tex".
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

namespace {

// Drawn height y + 4 (1 - (1 - t)^4) - (8 t^2 + 1) / 2; the corner is added
// in view space (4 units a side), facing the camera.
const std::string kMistVertexShader = R"(
    vs_2_0
    def c70, 1, 0.5, 4, 0
    def c71, 4, 8, 0, 0
    dcl_position v0
    mova a0.x, v0.z
    mov r0, c[a0.x + 4]
    sub r1.x, c70.x, r0.w
    mul r1.y, r1.x, r1.x
    mul r1.y, r1.y, r1.y
    sub r1.y, c70.x, r1.y
    mad r2.x, r1.y, c71.x, r0.y
    mul r1.z, r0.w, r0.w
    mad r1.z, r1.z, c71.y, c70.x
    mul r1.z, r1.z, c70.y
    sub r2.x, r2.x, r1.z
    mov r3, r0
    mov r3.y, r2.x
    mov r3.w, c70.x
)" + TransformCode("r4", "r4", "r3", 0) + "mad r4.xy, v0, c70.z, r4\n" + TransformCode("r6", "r6", "r4", 74) + R"(
    mov oPos, r6
    mov r5, c70.w
    add r5.x, v0.x, c70.y
    sub r5.y, c70.w, v0.y
    mov oT0.xy, r5
    sub oD0, c70.x, r0.w
)";

} // namespace

FxEffect BuildMistEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {
        FxMatrix("view", "View"),
        FxMatrix("projection", "Projection"),
        FxVectorArray("particles", 4, 64),
        FxVector("Eye", 4),
        FxTextureParameter("tex"),
        FxSampler2D("texSampler", "tex", FilteredSamplerStates(macros, FxValue::AddressClamp)),
    };
    FxPass pass;
    pass.states = JoinStates({{FxSetInt(FxOp::CullMode, FxValue::CullNone), FxSetInt(FxOp::ZWriteEnable, 0),
                                FxSetInt(FxOp::AlphaTestEnable, 0)},
                              AlphaBlendStates(),
                              {FxShader(true, kMistVertexShader, {{"view", 0}, {"particles", 4}, {"projection", 74}}),
                               FxShader(false, kFadedTexturePixelShader, {{"texSampler", 0}})}});
    fx.techniques = {{"Mist", {}, {pass}}};
    return fx;
}
