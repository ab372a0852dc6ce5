// "lowResTerrain.fx" and "lowResWater.fx": the distant terrain. A patch
// vertex (j / 64, i / 64) lands at "patchSize".xy + (u, v) x "patchSize".zw
// at its height; "blendSize" (column, row, 1 / 20, 1 / 20) places it on the
// blend map, whose alpha x "blendPrecision" is the right tile's share in
// sixteenths (0 to 15) of the mix of the two tiles of the surface "atlas"
// (its left and right halves, 16 times a patch); light falls by the vertex normal. "terraindepth" fills
// depth only; "Snow" lays the noise-thinned snow colours over the land. The
// water is a plane at each vertex's water level in its deep colour, rippled
// by the "bump" texture ("reflection" and "eye" are accepted, not used).
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

namespace {

// The patch vertex at its place ("patchSize" in c4) and height (v1.x) in
// r1, taken through c0-c3 to oPos; c8.xy (1, 0).
const std::string kPatchPosition = R"(
    mov r1, c8.yyyx
    mad r1.x, v0.x, c4.z, c4.x
    mad r1.z, v0.y, c4.w, c4.y
    mov r1.y, v1.x
)" + TransformCode("oPos", "r0", "r1", 0);

// c0-c3 WorldViewProjection, c4 patchSize, c5 blendSize.
const std::string kTerrainVertexShader = R"(
    vs_2_0
    def c8, 1, 0, 16, 0.5
    dcl_position v0
    dcl_position1 v1
    dcl_normal v2
)" + kPatchPosition + R"(
    add r2.xy, v0.xy, c5.xy
    mul oT0.xy, r2.xy, c5.zw
    mul oT1.xy, v0.xy, c8.z
    mad r3.x, v1.y, c8.w, c8.w
    mov oD0, r3.x
)";

// c0 blendPrecision; s0 the blend map, s1 the atlas.
const char* const kTerrainPixelShader = R"(
    ps_2_0
    def c1, 0.5, 0, 0.0666666667, 1
    dcl v0
    dcl t0.xy
    dcl t1.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    mul r0.w, r0.w, c0.x
    mul r0.w, r0.w, c1.z
    min r0.w, r0.w, c1.w
    frc r4.xy, t1
    mul r4.x, r4.x, c1.x
    add r5.xy, r4, c1.xy
    texld r1, r4, s1
    texld r2, r5, s1
    lrp r3, r0.w, r2, r1
    mul r3.xyz, r3, v0
    mov r3.w, c1.w
    mov oC0, r3
)";

const char* const kFillShader = R"(
    ps_2_0
    def c1, 0, 0, 0, 1
    mov oC0, c1
)";

// c0 density, c1 darkColor, c2 lightColor; s2 noiseBase. The snow's
// opacity is three times noise x density, at most 1: thin snow lets the
// land show through, and without noise there is none.
const char* const kSnowPixelShader = R"(
    ps_2_0
    def c3, 3, 0, 0, 0
    dcl v0
    dcl t1.xy
    dcl_2d s2
    texld r0, t1, s2
    mul r1.x, r0.x, c0.x
    mul_sat r1.x, r1.x, c3.x
    lrp r2, v0.x, c2, c1
    mov r2.w, r1.x
    mov oC0, r2
)";

// c0-c3 WorldViewProjection, c4 patchSize.
const std::string kWaterVertexShader = R"(
    vs_2_0
    def c8, 1, 0, 8, 0
    dcl_position v0
    dcl_position1 v1
)" + kPatchPosition + R"(
    sub r2.xyz, r1, c5
    mov oT0.xyz, r2
    mul oT1.xy, v0.xy, c8.z
)";

const char* const kWaterPixelShader = R"(
    ps_2_0
    def c1, 0.25, 0.75, 0, 1
    dcl t1.xy
    dcl_2d s1
    texld r1, t1, s1
    mul r2, c0, c1.y
    mad r2, r1, c1.x, r2
    mov r2.w, c1.w
    mov oC0, r2
)";

// Both faces, no blending.
std::vector<FxState> OpaqueStates()
{
    return {FxSetInt(FxOp::CullMode, FxValue::CullNone), FxSetInt(FxOp::AlphaBlendEnable, 0)};
}

} // namespace

FxEffect BuildLowResTerrainEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {
        FxMatrix("WorldViewProjection", "WorldViewProjection"),
        FxVector("patchSize", 4),
        FxVector("blendSize", 4),
        FxFloat("blendPrecision", 255.0f),
        FxFloat("density", 0.0f),
        FxVector("darkColor", 4, {0.86f, 0.86f, 1, 1}),
        FxVector("lightColor", 4, {1, 1, 1, 1}),
        FxTextureParameter("blend"),
        FxTextureParameter("atlas"),
        FxTextureParameter("noiseBase"),
        FxSampler2D("blendSampler", "blend", FilteredSamplerStates(macros, FxValue::AddressClamp)),
        FxSampler2D("atlasSampler", "atlas", FilteredSamplerStates(macros, FxValue::AddressWrap)),
        FxSampler2D("noiseSampler", "noiseBase", FilteredSamplerStates(macros, FxValue::AddressWrap)),
    };
    const FxState vs =
        FxShader(true, kTerrainVertexShader, {{"WorldViewProjection", 0}, {"patchSize", 4}, {"blendSize", 5}});
    FxPass terrain;
    terrain.states = JoinStates(
        {OpaqueStates(), {vs, FxShader(false, kTerrainPixelShader,
                                                 {{"blendPrecision", 0}, {"blendSampler", 0}, {"atlasSampler", 1}})}});
    FxPass depth;
    depth.states =
        JoinStates({OpaqueStates(), {FxSetInt(FxOp::ColorWriteEnable, 0), vs, FxShader(false, kFillShader)}});
    FxPass snow;
    snow.states = JoinStates({{FxSetInt(FxOp::CullMode, FxValue::CullNone)},
                              AlphaBlendStates(),
                              {FxSetInt(FxOp::ZWriteEnable, 0), vs,
                               FxShader(false, kSnowPixelShader,
                                        {{"density", 0}, {"darkColor", 1}, {"lightColor", 2}, {"noiseSampler", 2}})}});
    fx.techniques = {{"terrain", {}, {terrain}}, {"terraindepth", {}, {depth}}, {"Snow", {}, {snow}}};
    return fx;
}

FxEffect BuildLowResWaterEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {
        FxMatrix("WorldViewProjection", "WorldViewProjection"),
        FxVector("patchSize", 4),
        FxVector("blendSize", 4),
        FxVector("eye", 4),
        FxVector("deepWaterColor", 4),
        FxTextureParameter("reflection"),
        FxTextureParameter("bump"),
        FxSampler2D("bumpSampler", "bump", FilteredSamplerStates(macros, FxValue::AddressWrap)),
    };
    FxPass pass;
    pass.states = JoinStates(
        {OpaqueStates(),
         {FxShader(true, kWaterVertexShader, {{"WorldViewProjection", 0}, {"patchSize", 4}, {"eye", 5}}),
          FxShader(false, kWaterPixelShader, {{"deepWaterColor", 0}, {"bumpSampler", 1}})}});
    fx.techniques = {{"water", {}, {pass}}};
    return fx;
}
