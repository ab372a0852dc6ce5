// The shadow maps' own effects. "ClearTarget.fx" fills the texels of the
// generic map that no caster reached with "clearColor" (its quad lies at
// the far depth and passes only where the depth buffer is still clear).
// "RenderShadows.fx" turns the scene depth into the screen-space shadow
// mask: each pixel is taken from clip space into its slice of the map
// ("LightViewProjPP", picked by its view depth against "splits") and is 1
// where lit, 0 where a caster is nearer the light; beyond the last slice
// and where nothing was drawn it is lit. "ShadowBlur.fx" blurs a mask with
// nine taps ("TexelKernel" offsets, "BlurWeights" in x).
#include "effects/effect_set.h"
#include "effects/set/common_states.h"

#include <string>

namespace {

std::vector<FxState> ScreenPassStates()
{
    return {FxSetInt(FxOp::ZEnable, 0), FxSetInt(FxOp::ZWriteEnable, 0), FxSetInt(FxOp::CullMode, FxValue::CullNone),
            FxSetInt(FxOp::AlphaBlendEnable, 0), FxSetInt(FxOp::AlphaTestEnable, 0)};
}

// c0 depthparameter, c1-c16 the slices' clip-to-map matrices, c17 splits;
// s0 the scene depth, s1 the map.
std::string MaskShader(bool hardwareCompare)
{
    std::string code = R"(
    ps_2_0
    def c20, 2, -1, 1, 0
    def c21, 0.0006, 1, 0, 0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    sub r1.x, r0.x, c0.x
    rcp r1.x, r1.x
    mul r1.x, r1.x, c0.y
    mad r2.x, t0.x, c20.x, c20.y
    mad r2.y, t0.y, -c20.x, c20.z
    mov r2.z, r0.x
    mov r2.w, c20.z
)";
    const char* slices[4] = {"r3", "r4", "r5", "r6"};
    for (int i = 0; i < 4; ++i) {
        const std::string r = slices[i];
        const int b = 1 + 4 * i;
        code += "mul " + r + ", r2.x, c" + std::to_string(b) + "\n" + "mad " + r + ", r2.y, c" +
                std::to_string(b + 1) + ", " + r + "\n" + "mad " + r + ", r2.z, c" + std::to_string(b + 2) + ", " +
                r + "\n" + "mad " + r + ", r2.w, c" + std::to_string(b + 3) + ", " + r + "\n";
    }
    code += R"(
    sub r7, c17, r1.x
    cmp r3, r7.x, r3, r4
    cmp r3, r7.y, r3, r5
    cmp r3, r7.z, r3, r6
    rcp r8.w, r3.w
    mul r3, r3, r8.w
)";
    code += hardwareCompare ? R"(
    sub r3.z, r3.z, c21.x
    texldp r9, r3, s1
    mov r10.x, r9.x
)" : R"(
    texld r9, r3, s1
    add r10.x, r9.x, c21.x
    sub r10.x, r10.x, r3.z
    cmp r10.x, r10.x, c21.y, c21.z
)";
    code += R"(
    cmp r10.x, r7.w, r10.x, c21.y
    sub r11.x, r0.x, c21.y
    cmp r10.x, r11.x, c21.y, r10.x
    mov r10, r10.x
    mov oC0, r10
)";
    return code;
}

} // namespace

FxEffect BuildClearTargetEffect(const DXMacroList&)
{
    FxEffect fx;
    fx.parameters = {FxVector("clearColor", 4, {1, 1, 1, 1})};
    FxPass pass;
    pass.states = {FxSetInt(FxOp::ZEnable, 1), FxSetInt(FxOp::ZFunc, FxValue::CompareLessEqual),
                   FxSetInt(FxOp::ZWriteEnable, 0), FxSetInt(FxOp::CullMode, FxValue::CullNone),
                   FxSetInt(FxOp::AlphaBlendEnable, 0), FxSetInt(FxOp::AlphaTestEnable, 0),
                   FxSetInt(FxOp::ColorWriteEnable, 0x0F),
                   FxShader(false, R"(
        ps_2_0
        mov oC0, c0
    )", {{"clearColor", 0}})};
    fx.techniques = {{"Clear", {}, {pass}}};
    return fx;
}

FxEffect BuildRenderShadowsEffect(const DXMacroList& macros)
{
    const std::vector<FxState> pointClamp = FixedSamplerStates(FxValue::FilterPoint, 0, FxValue::AddressClamp);
    FxEffect fx;
    fx.parameters = {
        FxVector("depthparameter", 4),
        FxTextureParameter("depthTexture"),
        FxSampler2D("depthSampler", "depthTexture", pointClamp),
        SharedMatrices("LightViewProjPP", 4),
        SharedParameter(FxVector("splits", 4)),
        SharedParameter(FxTextureParameter("sm")),
        FxSampler2D("smSampler", "sm", pointClamp),
    };
    FxPass pass;
    pass.states = ScreenPassStates();
    pass.states.push_back(FxShader(false, MaskShader(MacroDefined(macros, "SHADOW_HARDWARE_NVIDIA")),
                                   {{"depthparameter", 0}, {"LightViewProjPP", 1}, {"splits", 17},
                                    {"depthSampler", 0}, {"smSampler", 1}}));
    fx.techniques = {{"RenderShadows", {}, {pass}}};
    return fx;
}

FxEffect BuildShadowBlurEffect(const DXMacroList&)
{
    FxEffect fx;
    fx.parameters = {
        FxTextureParameter("g_txArg0"),
        FxSampler2D("sourceSampler", "g_txArg0", FixedSamplerStates(FxValue::FilterLinear, 0, FxValue::AddressClamp)),
        FxVectorArray("TexelKernel", 4, 9),
        FxVectorArray("BlurWeights", 4, 9),
    };
    std::string code = R"(
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    add r0.xy, t0, c0
    texld r0, r0, s0
    mul r9, r0, c9.x
)";
    for (int i = 1; i < 9; ++i)
        code += "add r0.xy, t0, c" + std::to_string(i) + "\ntexld r0, r0, s0\nmad r9, r0, c" + std::to_string(9 + i) +
                ".x, r9\n";
    code += "mov oC0, r9\n";
    FxPass pass;
    pass.states = ScreenPassStates();
    pass.states.push_back(FxShader(false, code, {{"TexelKernel", 0}, {"BlurWeights", 9}, {"sourceSampler", 0}}));
    fx.techniques = {{"Blur", {}, {pass}}};
    return fx;
}
