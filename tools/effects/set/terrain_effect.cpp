// "Terrain.fx": the graphics object's terrain blend. Two layers "tex0" and
// "tex1" blended by the alpha of "mask"; Wireframe draws "fillColor" as
// lines, Depth fills the depth buffer only, ShadowGenerate writes depth as
// colour, Snow whitens the blend.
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
    mad r0, v0.w, c3, r0
    mov oPos, r0
    mov oT0.xy, v1
    mov oT1.xy, r0.zw
)";

const char* const kBlendShader = R"(
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    dcl_2d s2
    texld r0, t0, s0
    texld r1, t0, s1
    texld r2, t0, s2
    lrp r3, r2.w, r1, r0
    mov oC0, r3
)";

const char* const kSnowShader = R"(
    ps_2_0
    def c1, 0.95, 0.95, 1, 1
    def c2, 0.7, 0, 0, 0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    dcl_2d s2
    texld r0, t0, s0
    texld r1, t0, s1
    texld r2, t0, s2
    lrp r3, r2.w, r1, r0
    lrp r4, c2.x, c1, r3
    mov oC0, r4
)";

const char* const kFillShader = R"(
    ps_2_0
    mov oC0, c0
)";

const char* const kDepthColourShader = R"(
    ps_2_0
    dcl t1.xy
    rcp r0.w, t1.y
    mul r0, t1.x, r0.w
    mov oC0, r0
)";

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
    FxState vs = FxShader(true, kVertexShader, {{"worldViewProjection", 0}});
    std::vector<std::pair<std::string, uint32_t>> layers = {
        {"tex0Sampler", 0}, {"tex1Sampler", 1}, {"maskSampler", 2}};

    FxPass textured;
    textured.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), vs, FxShader(false, kBlendShader, layers)};
    FxPass wireframe;
    wireframe.states = {FxSetInt(FxOp::FillMode, FxValue::FillWireframe), vs,
                        FxShader(false, kFillShader, {{"fillColor", 0}})};
    FxPass depth;
    depth.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), FxSetInt(FxOp::ColorWriteEnable, 0), vs,
                    FxShader(false, kFillShader, {{"fillColor", 0}})};
    FxPass shadow;
    shadow.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), vs, FxShader(false, kDepthColourShader)};
    FxPass snow;
    snow.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), vs, FxShader(false, kSnowShader, layers)};

    fx.techniques = {{"Wireframe", {}, {wireframe}},
                     {"Textured", {}, {textured}},
                     {"Depth", {}, {depth}},
                     {"ShadowGenerate", {}, {shadow}},
                     {"Snow", {}, {snow}}};
    return fx;
}
