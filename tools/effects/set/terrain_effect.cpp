// "Terrain.fx": the graphics object's terrain blend. Two layers "tex0" and
// "tex1" blended by the alpha of "mask"; Wireframe draws "fillColor" as
// lines, Depth fills the depth buffer only, ShadowGenerate writes depth as
// colour, Snow whitens the blend.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

namespace {

// Clip-space z and w also go out in texcoord 1, which only the ShadowGenerate pass needs; all five
// passes share this one vertex shader.
const std::string kTerrainVertexShader = "vs_2_0\ndcl_position v0\ndcl_texcoord v1\n" +
                                  TransformCode("r0", "r0", "v0", 0) +
                                  "mov oPos, r0\nmov oT0.xy, v1\nmov oT1.xy, r0.zw\n";

// The two layers blended by the mask's alpha, in r3.
const std::string kBlend = SampleAtT0Code(3) + "lrp r3, r2.w, r1, r0\n";

// These strings are joined at start-up in the order they are defined, so kBlend has to stay above
// both shaders that use it.
const std::string kBlendShader = "ps_2_0\n" + kBlend + "mov oC0, r3\n";

// The result is 0.7 of the snow colour plus 0.3 of the blend: black ground comes out as 0.665,
// 0.665, 0.7, so the ground still shows faintly.
const std::string kSnowShader = "ps_2_0\ndef c1, 0.95, 0.95, 1, 1\ndef c2, 0.7, 0, 0, 0\n" + kBlend +
                                "lrp r4, c2.x, c1, r3\nmov oC0, r4\n";

} // namespace

FxEffect BuildTerrainEffect(const DXMacroList& macros)
{
    FxEffect fx;
    std::vector<FxState> wrap = FilteredSamplerStates(macros, FxValue::AddressWrap);
    fx.parameters = {
        FxMatrix("worldViewProjection", "WorldViewProjection"),
        FxTextureParameter("tex0"),
        FxTextureParameter("tex1"),
        FxTextureParameter("mask"),
        FxSampler2D("tex0Sampler", "tex0", wrap),
        FxSampler2D("tex1Sampler", "tex1", wrap),
        FxSampler2D("maskSampler", "mask", FilteredSamplerStates(macros, FxValue::AddressClamp)),
        FxVector("fillColor", 4, {1, 1, 1, 1}),
    };
    FxState vs = FxShader(true, kTerrainVertexShader, {{"worldViewProjection", 0}});
    // The numbers are sampler registers and must fit kBlend, which weights r1 by the mask's alpha
    // and r0 by the rest: alpha 0.25 gives a quarter of "tex1" and three quarters of "tex0".
    std::vector<std::pair<std::string, uint32_t>> layers = {
        {"tex0Sampler", 0}, {"tex1Sampler", 1}, {"maskSampler", 2}};

    FxPass textured;
    // Each pass sets its own fill mode, so lines left on by Wireframe can't carry over.
    textured.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), vs, FxShader(false, kBlendShader, layers)};
    FxPass wireframe;
    wireframe.states = {FxSetInt(FxOp::FillMode, FxValue::FillWireframe), vs,
                        FxShader(false, kFillPixelShader, {{"fillColor", 0}})};
    FxPass depth;
    // With no colour channel written, the bound "fillColor" never reaches the target.
    depth.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), FxSetInt(FxOp::ColorWriteEnable, 0), vs,
                    FxShader(false, kFillPixelShader, {{"fillColor", 0}})};
    FxPass shadow;
    // The 1 names the texcoord holding z and w, and must change together with oT1 in the vertex
    // shader.
    shadow.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), vs, FxShader(false, DepthColourShader(1))};
    FxPass snow;
    snow.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), vs, FxShader(false, kSnowShader, layers)};

    fx.techniques = {{"Wireframe", {}, {wireframe}},
                     {"Textured", {}, {textured}},
                     {"Depth", {}, {depth}},
                     {"ShadowGenerate", {}, {shadow}},
                     {"Snow", {}, {snow}}};
    return fx;
}
