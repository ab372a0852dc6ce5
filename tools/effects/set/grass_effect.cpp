// "ArborGrass.fx": the grass blades. Corner i of a blade stands at its foot
// (x, ground height, z) plus the unit billboard's corner i (grass frame, z
// up) scaled by the blade's width and height; the blades shrink away over
// the fade length before the view distance, and their tops sway with the
// time by their sway weight. Textured by "g_tDiffuseMap", tinted by the
// vertex colour, alpha-tested.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

namespace {

// c0-c3 WorldViewProjection, c4-c7 the unit billboard, c8 time, c9 view
// distance, c10 fade length, c11 wind direction, c12 period.
const std::string kVertexShader = R"(
    vs_2_0
    def c13, 0.5, 0.05, 2, 1
    def c14, 0, 0, 0, 1
    dcl_position v0
    dcl_color v1
    dcl_texcoord v2
    dcl_texcoord1 v3
    dcl_normal v4
    mov r1, c14
    mov r1.x, v0.x
    mov r1.y, v4.w
    mov r1.z, v0.y
)" + TransformCode("r2", "r2", "r1", 0) + R"(
    sub r3.x, c9.x, r2.w
    rcp r3.y, c10.x
    mul r3.x, r3.x, r3.y
    max r3.x, r3.x, c14.x
    min r3.x, r3.x, c13.w
    mul r3.z, v3.z, r3.x
    mul r3.w, v3.w, r3.x
    mova a0.x, v3.x
    mov r4, c[a0.x + 4]
    mad r1.x, r4.x, r3.z, r1.x
    mad r1.z, r4.y, r3.z, r1.z
    mad r1.y, r4.z, r3.w, r1.y
    mul r5.x, v0.x, c13.y
    mul r5.y, c8.x, c12.x
    mad r5.x, r5.y, c13.x, r5.x
    frc r5.x, r5.x
    mad r5.x, r5.x, c13.z, -c13.w
    abs r5.x, r5.x
    mad r5.x, r5.x, c13.z, -c13.w
    mul r5.x, r5.x, v3.y
    mul r5.x, r5.x, r3.w
    mul r5.x, r5.x, r4.z
    mad r1.x, r5.x, c11.x, r1.x
    mad r1.z, r5.x, c11.y, r1.z
)" + TransformCode("oPos", "r0", "r1", 0) + "mov oT0.xy, v2\nmov oD0, v1\n";

const std::string kPixelShader = "ps_2_0\ndcl v0\n" + SampleAtT0Code(1) + R"(
    mul r1.xyz, r0, v0
    mov r1.w, r0.w
    mov oC0, r1
)";

} // namespace

FxEffect BuildGrassEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {
        FxMatrix("WorldViewProjection", "WorldViewProjection"),
        FxVectorArray("g_avUnitizedGrassBillboard", 4, 4),
        FxFloat("g_fTime", 0.0f),
        FxFloat("g_fGrassFarLod", 100.0f),
        FxFloat("g_fGrassShrinkTransitionLength", 37.5f),
        FxVector("g_vWindDirection", 4, {1, 0, 0, 0}),
        FxFloat("g_fGrassPeriod", 1.0f),
        FxTextureParameter("g_tDiffuseMap"),
        FxSampler2D("g_sDiffuseMap", "g_tDiffuseMap", FilteredSamplerStates(macros, FxValue::AddressClamp)),
    };
    FxPass pass;
    pass.states = {FxSetInt(FxOp::CullMode, FxValue::CullNone),
                   FxSetInt(FxOp::AlphaBlendEnable, 0),
                   FxSetInt(FxOp::AlphaTestEnable, 1),
                   FxSetInt(FxOp::AlphaRef, 96),
                   FxSetInt(FxOp::AlphaFunc, 5),
                   FxShader(true, kVertexShader,
                            {{"WorldViewProjection", 0},
                             {"g_avUnitizedGrassBillboard", 4},
                             {"g_fTime", 8},
                             {"g_fGrassFarLod", 9},
                             {"g_fGrassShrinkTransitionLength", 10},
                             {"g_vWindDirection", 11},
                             {"g_fGrassPeriod", 12}}),
                   FxShader(false, kPixelShader, {{"g_sDiffuseMap", 0}})};
    fx.techniques = {{"Grass", {}, {pass}}};
    return fx;
}
