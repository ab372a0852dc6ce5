// "Clouds.fx": the cloud layer. CreateDensity and CreateHeight turn four
// octaves of "noiseTex" (sampled at the target's place minus
// "densityOffset", so that the maps keep moving with the scroll) into a
// density for the cover "density": saturate(3 (noise + cover - 1)).
// RayTraceDensity sums, along the 20 "rayOffsets" of a group toward the
// sun, how far the height map's cloud rises above the ray; the draw adds
// the groups into the light map. The sheet (the first technique, the one an
// opened effect starts with) shows the cloud map at the texture coordinate
// plus "Offset" as its opacity, lit by "ambientLight" plus "diffuseLight" x
// (1 - occlusion)^"shadePower", faded toward "fog"; Mask draws the same
// sheet in black into the sun's occlusion mask. The offscreen passes take
// screen-space quads (no vertex shader); the sheet lands at the far end of
// the depth range.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"

#include <string>

namespace {

constexpr int32_t RaySteps = 20;

const char* const kDensityShader = R"(
    ps_2_0
    def c5, 0.03125, 0.0625, 0.125, 0.25
    def c6, 0.5, 0.25, 0.125, 0.0625
    def c7, 3, -1, 0, 1
    dcl t0.xy
    dcl_2d s0
    add r0.xy, t0, -c1
    mul r1.xy, r0, c5.x
    mul r2.xy, r0, c5.y
    mul r3.xy, r0, c5.z
    mul r4.xy, r0, c5.w
    texld r1, r1, s0
    texld r2, r2, s0
    texld r3, r3, s0
    texld r4, r4, s0
    mul r5.x, r1.w, c6.x
    mad r5.x, r2.w, c6.y, r5.x
    mad r5.x, r3.w, c6.z, r5.x
    mad r5.x, r4.w, c6.w, r5.x
    add r5.x, r5.x, c0.x
    add r5.x, r5.x, c7.y
    mul_sat r5, r5.x, c7.x
    mov oC0, r5
)";

// Occlusion of one group: the sum of max(height - ray height, 0) over its
// offsets (c0 to c19), scaled by 0.02 + 0.02 "rt_dy".
std::string RayShader()
{
    std::string code = R"(
    ps_2_0
    def c21, 0.02, 0.02, 0, 0
    dcl t0.xy
    dcl_2d s0
    add r1.xy, t0, c0.xzzz
    texld r2, r1, s0
    add_sat r4.x, r2.x, -c0.y
)";
    for (int32_t i = 1; i < RaySteps; ++i) {
        const std::string c = "c" + std::to_string(i);
        code += "add r1.xy, t0, " + c + ".xzzz\n" + "texld r2, r1, s0\n" + "add_sat r3.x, r2.x, -" + c + ".y\n" +
                "add r4.x, r4.x, r3.x\n";
    }
    code += R"(
    mad r5.x, c20.x, c21.y, c21.x
    mul r4, r4.x, r5.x
    mov oC0, r4
)";
    return code;
}

const char* const kSheetVertexShader = R"(
    vs_2_0
    def c8, 0.99999, 0, 0, 0
    dcl_position v0
    dcl_texcoord v1
    mul r0, v0.x, c0
    mad r0, v0.y, c1, r0
    mad r0, v0.z, c2, r0
    add r0, r0, c3
    mul r0.z, r0.w, c8.x
    mov oPos, r0
    mov oT0.xy, v1
)";

const char* const kSheetShader = R"(
    ps_2_0
    def c7, 1, 0, 0, 0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    add r0.xy, t0, c0
    add r1.xy, t0, c1
    texld r2, r0, s0
    texld r3, r1, s1
    add r4.x, c7.x, -r3.x
    pow r4.x, r4.x, c4.x
    mad r5.xyz, c3, r4.x, c2
    lrp r5.xyz, c5.w, c5, r5
    mov r5.w, r2.x
    mov oC0, r5
)";

const char* const kSheetMaskShader = R"(
    ps_2_0
    def c7, 0, 0, 0, 0
    dcl t0.xy
    dcl_2d s0
    add r0.xy, t0, c0
    texld r2, r0, s0
    mov r5, c7
    mov r5.w, r2.x
    mov oC0, r5
)";

std::vector<FxState> TargetStates()
{
    return {FxSetInt(FxOp::ZEnable, 0), FxSetInt(FxOp::ZWriteEnable, 0), FxSetInt(FxOp::CullMode, FxValue::CullNone),
            FxSetInt(FxOp::AlphaBlendEnable, 0), FxSetInt(FxOp::AlphaTestEnable, 0)};
}

std::vector<FxState> SheetStates()
{
    return {FxSetInt(FxOp::ZWriteEnable, 0),
            FxSetInt(FxOp::ZFunc, FxValue::CompareLessEqual),
            FxSetInt(FxOp::CullMode, FxValue::CullNone),
            FxSetInt(FxOp::AlphaTestEnable, 0),
            FxSetInt(FxOp::AlphaBlendEnable, 1),
            FxSetInt(FxOp::SrcBlend, FxValue::BlendSrcAlpha),
            FxSetInt(FxOp::DestBlend, FxValue::BlendInvSrcAlpha)};
}

} // namespace

FxEffect BuildCloudsEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {
        FxMatrix("Transform"),
        FxFloat("density", 0.4f),
        FxVector("densityOffset", 4),
        FxFloat("rt_dy"),
        FxVectorArray("rayOffsets", 4, RaySteps),
        FxVector("Offset", 4),
        FxVector("LmOffset", 4),
        FxVector("ambientLight", 4),
        FxVector("diffuseLight", 4),
        FxFloat("shadePower", 1.0f),
        FxVector("fog", 4),
        FxTextureParameter("noiseTex"),
        FxTextureParameter("heightTex"),
        FxTextureParameter("Clouds"),
        FxTextureParameter("LightMap1"),
        FxSampler2D("noiseSampler", "noiseTex", FilteredSamplerStates(macros, FxValue::AddressWrap)),
        FxSampler2D("heightSampler", "heightTex", FilteredSamplerStates(macros, FxValue::AddressWrap)),
        FxSampler2D("cloudsSampler", "Clouds", FilteredSamplerStates(macros, FxValue::AddressWrap)),
        FxSampler2D("lightSampler", "LightMap1", FilteredSamplerStates(macros, FxValue::AddressWrap)),
    };
    const FxState sheetVertices = FxShader(true, kSheetVertexShader, {{"Transform", 0}});

    FxPass sheet;
    sheet.states = SheetStates();
    sheet.states.push_back(sheetVertices);
    sheet.states.push_back(FxShader(false, kSheetShader,
                                    {{"Offset", 0},
                                     {"LmOffset", 1},
                                     {"ambientLight", 2},
                                     {"diffuseLight", 3},
                                     {"shadePower", 4},
                                     {"fog", 5},
                                     {"cloudsSampler", 0},
                                     {"lightSampler", 1}}));
    FxPass mask;
    mask.states = SheetStates();
    mask.states.push_back(sheetVertices);
    mask.states.push_back(FxShader(false, kSheetMaskShader, {{"Offset", 0}, {"cloudsSampler", 0}}));

    const std::vector<std::pair<std::string, uint32_t>> density = {
        {"density", 0}, {"densityOffset", 1}, {"noiseSampler", 0}};
    FxPass makeDensity;
    makeDensity.states = TargetStates();
    makeDensity.states.push_back(FxShader(false, kDensityShader, density));
    FxPass makeHeight = makeDensity;
    FxPass ray;
    ray.states = TargetStates();
    ray.states.push_back(
        FxShader(false, RayShader(), {{"rayOffsets", 0}, {"rt_dy", 20}, {"heightSampler", 0}}));

    fx.techniques = {{"DrawClouds", {}, {sheet}},
                     {"CreateDensity", {}, {makeDensity}},
                     {"CreateHeight", {}, {makeHeight}},
                     {"RayTraceDensity", {}, {ray}},
                     {"Mask", {}, {mask}}};
    return fx;
}
