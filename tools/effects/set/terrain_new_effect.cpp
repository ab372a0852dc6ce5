// "TerrainNew.fx": the terrain patches. Stream 0 carries the grid point and
// its morph start and range, stream 1 the height, morph height and normal;
// the vertex folds toward the morph height with the horizontal distance from
// "cameraPos". Built for TERRAIN_SURFACE_COUNT surfaces (1 to 9): surface i
// is weighted by channel i of "blendTexture0" (0 to 3) or "blendTexture1"
// (4 to 7); the fifth of five and the ninth of nine take what the others
// leave. Snow ("noiseBase" below "density") blends "darkColor" to
// "lightColor" over the ground; "snow.fx" is the noise's own effect. Both
// add up to four local lights ("lightPositions" in the player's sector frame,
// "lightColors", shared as Textured.fx has them) to the ground's own light.
// With USE_PSSM_SHADOWS the ground the sun's map finds behind a caster is
// drawn at half its light (the slice by the view depth against "splits",
// the point taken into it by "LightViewProj"); with USE_SOFT_SHADOWS the
// blurred mask "softShadow" says how lit it is instead.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

#include <algorithm>
#include <string>

namespace {

// c0-c3 world x view x projection, c4 absolutePatchPosition, c5 cameraPos,
// c6 and c7 blendTextureCoords0 and 1, c44-c51 the local lights and c52
// their constants; the lights' sum goes out in oD1.
const std::string kNewTerrainVertexShader = R"(
    vs_2_0
    def c8, 1, 0, 0.125, 0.00048828125
    def c9, 0.4, 0.8, 0.3, 0.55
    def c10, 0.45, 0.015625, 0, 0
    def c52, 1, 0, 0.00393700787, 0
    dcl_position0 v0
    dcl_position1 v1
    dcl_position2 v2
    dcl_normal v3
    add r1.x, v0.x, c4.x
    add r1.z, v0.y, c4.z
    sub r2.x, r1.x, c5.x
    sub r2.y, r1.z, c5.z
    mul r2.z, r2.x, r2.x
    mad r2.z, r2.y, r2.y, r2.z
    max r2.z, r2.z, c10.y
    rsq r2.w, r2.z
    rcp r2.w, r2.w
    sub r3.x, r2.w, v1.x
    rcp r3.y, v1.y
    mul r3.x, r3.x, r3.y
    max r3.x, r3.x, c8.y
    min r3.x, r3.x, c8.x
    lrp r1.y, r3.x, v2.y, v2.x
    mov r1.w, c8.x
)" + TransformCode("r0", "r0", "r1", 0) + R"(
    mov oPos, r0
    mul oT0.xy, r1.xzzz, c8.z
    mad oT1.xy, v0.xyyy, c8.w, c6
    mad oT2.xy, v0.xyyy, c8.w, c7
    mov oT3.xy, r0.zw
    mul oT4.xy, r1.xzzz, c10.y
    mul r4.x, v3.x, v3.x
    mad r4.x, v3.y, v3.y, r4.x
    sub r4.x, c8.x, r4.x
    max r4.x, r4.x, c10.y
    rsq r4.y, r4.x
    rcp r4.y, r4.y
    mov r5.x, v3.x
    mov r5.y, r4.y
    mov r5.z, v3.y
    dp3 r6.x, r5, c9
    max r6.x, r6.x, c8.y
    mad oD0, r6.x, c10.x, c9.w
)" + LocalLightsCode(44, 48, 52, "r1", "r9", "r10", "oD1");

// The main pass's vertex shader with the sun's shadows: without the depth
// and snow coordinates, the four slices' map coordinates in oT3 to oT6 and
// the view depth in oT7 (c11-c14 world, c20-c35 the slices' matrices,
// c36-c39 world x view); soft, the mask's coordinates in oT3 (c40-c43).
std::string ShadowedVertexShader(bool soft)
{
    std::string code = kNewTerrainVertexShader;
    for (const char* line : {"mov oT3.xy, r0.zw\n", "mul oT4.xy, r1.xzzz, c10.y\n"})
        code.erase(code.find(line), std::string(line).size());
    const auto product = [](const std::string& out, const std::string& in, int32_t first) {
        const auto c = [&](int32_t i) { return "c" + std::to_string(first + i); };
        return "mul r7, " + in + ".x, " + c(0) + "\nmad r7, " + in + ".y, " + c(1) + ", r7\nmad r7, " + in +
               ".z, " + c(2) + ", r7\nmad " + out + ", " + in + ".w, " + c(3) + ", r7\n";
    };
    if (soft)
        return code + product("oT3", "r0", 40);
    code += product("r8", "r1", 11);
    for (int32_t i = 0; i < 4; ++i)
        code += product("oT" + std::to_string(3 + i), "r8", 20 + 4 * i);
    code += product("r8", "r1", 36) + "mov oT7, r8.z\n";
    return code;
}

FxParameter SharedOf(FxParameter parameter, uint32_t elements = 0)
{
    parameter.shared = true;
    parameter.elements = elements;
    return parameter;
}

// The blend of n surfaces: s0.. the surfaces, s9 and s10 the blend
// textures; c0 (1, 1, 1, 1). Lit by the ground's light (v0) and the local
// lights (v1).
// With the sun's shadows (shadow not null): c1 splits, c2 the shadow
// constants, s11 the map or the mask, from texcoord 3 on.
std::string BlendShader(int32_t n, const std::pair<std::string, std::string>* shadow = nullptr)
{
    const char* channel = "xyzw";
    std::string s = "ps_2_0\ndef c0, 1, 1, 1, 1\ndcl v0\ndcl v1\ndcl t0.xy\ndcl t1.xy\n";
    if (shadow != nullptr)
        s += "def c2, 1, 0.5, 0.0006, 0\n";
    if (n >= 6)
        s += "dcl t2.xy\n";
    for (int32_t i = 0; i < n; ++i)
        s += "dcl_2d s" + std::to_string(i) + "\n";
    s += "dcl_2d s9\n";
    if (n >= 6)
        s += "dcl_2d s10\n";
    if (shadow != nullptr)
        s += shadow->first;
    s += "texld r0, t1, s9\n";
    if (n >= 6)
        s += "texld r1, t2, s10\n";
    const int32_t marked = std::min(n, 8);
    const bool remainder = n == 5 || n == 9;
    for (int32_t i = 0; i < marked; ++i) {
        if (remainder && i == n - 1)
            break;
        const std::string weight = std::string(i < 4 ? "r0." : "r1.") + channel[i % 4];
        s += "texld r2, t0, s" + std::to_string(i) + "\n";
        s += i == 0 ? "mul r3, r2, " + weight + "\n" : "mad r3, r2, " + weight + ", r3\n";
    }
    if (remainder) {
        s += "dp4 r4.x, r0, c0\n";
        if (n == 9)
            s += "dp4 r4.y, r1, c0\nadd r4.x, r4.x, r4.y\n";
        s += "sub r4.x, c0.x, r4.x\n";
        s += "texld r2, t0, s" + std::to_string(n - 1) + "\n";
        s += n == 1 ? "mul r3, r2, r4.x\n" : "mad r3, r2, r4.x, r3\n";
    }
    s += "add r4, v0, v1\nmul r3.xyz, r3, r4\n";
    if (shadow != nullptr)
        s += shadow->second + "mul r3.xyz, r3, r9.x\n";
    s += "mov r3.w, c0.x\nmov oC0, r3\n";
    return s;
}

// c0 darkColor, c1 lightColor, c2 density; s0 noiseBase. Ground whose
// noise lies above the density is left as it is; the snow is lit as the
// ground is.
const char* const kNewSnowShader = R"(
    ps_2_0
    dcl v0
    dcl v1
    dcl t4.xy
    dcl_2d s0
    texld r0, t4, s0
    sub r1, c2.x, r0.x
    texkill r1
    lrp r2, r0.x, c1, c0
    add r3, v0, v1
    mul r2.xyz, r2, r3
    mov oC0, r2
)";

const char* const kFillShader = R"(
    ps_2_0
    def c0, 1, 1, 1, 1
    mov oC0, c0
)";

const char* const kGeometryShader = R"(
    ps_2_0
    dcl v0
    mov oC0, v0
)";

} // namespace

FxEffect BuildTerrainNewEffect(const DXMacroList& macros)
{
    const int32_t n = std::clamp(IntFromMacro(macros, "TERRAIN_SURFACE_COUNT", 1), 1, 9);
    FxEffect fx;
    const std::vector<FxState> wrap = FilteredSamplerStates(macros, FxValue::AddressWrap);
    std::vector<FxState> blend = {FxSetInt(FxOp::AddressU, FxValue::AddressClamp),
                                  FxSetInt(FxOp::AddressV, FxValue::AddressClamp),
                                  FxSetInt(FxOp::MinFilter, FxValue::FilterLinear),
                                  FxSetInt(FxOp::MagFilter, FxValue::FilterLinear),
                                  FxSetInt(FxOp::MipFilter, 0)};
    fx.parameters = {
        FxMatrix("worldViewProjection", "WorldViewProjection"),
        FxVector("cameraPos", 4),
        FxVector("absolutePatchPosition", 4),
        FxVector("waterSurface0", 4),
        FxVector("waterSurface1", 4),
        FxVector("waterSurfaceMask1", 4),
        FxVector("blendTextureCoords0", 4),
        FxVector("blendTextureCoords1", 4),
        FxTextureParameter("blendTexture0"),
        FxTextureParameter("blendTexture1"),
        FxSampler2D("blendSampler0", "blendTexture0", blend),
        FxSampler2D("blendSampler1", "blendTexture1", blend),
        FxTextureParameter("noiseBase"),
        FxSampler2D("noiseSampler", "noiseBase", wrap),
        FxFloat("density"),
        FxVector("darkColor", 4, {0.86f, 0.86f, 1.0f, 1.0f}),
        FxVector("lightColor", 4, {1, 1, 1, 1}),
        SharedParameter(FxVectorArray("lightPositions", 4, 4)),
        SharedParameter(FxVectorArray("lightColors", 4, 4)),
    };
    std::vector<std::pair<std::string, uint32_t>> samplers = {{"blendSampler0", 9}};
    if (n >= 6)
        samplers.push_back({"blendSampler1", 10});
    for (int32_t i = 0; i < 9; ++i) {
        const std::string texture = "texture" + std::to_string(i);
        const std::string sampler = "surfaceSampler" + std::to_string(i);
        fx.parameters.push_back(FxTextureParameter(texture));
        fx.parameters.push_back(FxSampler2D(sampler, texture, wrap));
        if (i < n)
            samplers.push_back({sampler, static_cast<uint32_t>(i)});
    }
    const FxState vs = FxShader(true, kNewTerrainVertexShader,
                                {{"worldViewProjection", 0}, {"absolutePatchPosition", 4}, {"cameraPos", 5},
                                 {"blendTextureCoords0", 6}, {"blendTextureCoords1", 7}, {"lightPositions", 44},
                                 {"lightColors", 48}});
    const FxState solid = FxSetInt(FxOp::FillMode, FxValue::FillSolid);

    FxPass textured;
    textured.states = {solid, vs, FxShader(false, BlendShader(n), samplers)};
    if (IntFromMacro(macros, "USE_PSSM_SHADOWS", 0) != 0) {
        const bool soft = IntFromMacro(macros, "USE_SOFT_SHADOWS", 0) != 0;
        const std::vector<FxState> point = {
            FxSetInt(FxOp::MinFilter, FxValue::FilterPoint), FxSetInt(FxOp::MagFilter, FxValue::FilterPoint),
            FxSetInt(FxOp::MipFilter, 0), FxSetInt(FxOp::AddressU, FxValue::AddressClamp),
            FxSetInt(FxOp::AddressV, FxValue::AddressClamp)};
        // The pool's shared shadow parameters, as "Textured.fx" has them.
        fx.parameters.insert(
            fx.parameters.end(),
            {FxMatrix("world", "World"), FxMatrix("worldView", "WorldView"),
             SharedOf(FxMatrix("LightViewProj"), 4), SharedOf(FxMatrix("LightViewProjPP"), 4),
             SharedOf(FxVector("splits", 4)), SharedOf(FxTextureParameter("sm")), FxSampler2D("smSampler", "sm", point),
             SharedOf(FxMatrix("softShadowTransform")), SharedOf(FxTextureParameter("softShadow")),
             FxSampler2D("softShadowSampler", "softShadow", point)});
        std::vector<std::pair<std::string, uint32_t>> vertexBindings = {
            {"worldViewProjection", 0}, {"absolutePatchPosition", 4}, {"cameraPos", 5},
            {"blendTextureCoords0", 6}, {"blendTextureCoords1", 7}, {"lightPositions", 44},
            {"lightColors", 48}};
        if (soft)
            vertexBindings.push_back({"softShadowTransform", 40});
        else
            vertexBindings.insert(vertexBindings.end(), {{"world", 11}, {"LightViewProj", 20}, {"worldView", 36}});
        std::vector<std::pair<std::string, uint32_t>> pixelBindings = samplers;
        pixelBindings.push_back({soft ? "softShadowSampler" : "smSampler", 11});
        pixelBindings.push_back({"splits", 1});
        const auto shadow = SunShadowPixelCode(soft, IntFromMacro(macros, "SHADOW_HARDWARE_NVIDIA", 0) != 0, 3, 11,
                                               1, 2, 5, "r9");
        textured.states = {solid, FxShader(true, ShadowedVertexShader(soft), vertexBindings),
                           FxShader(false, BlendShader(n, &shadow), pixelBindings)};
    }
    FxPass wireframe;
    wireframe.states = {FxSetInt(FxOp::FillMode, FxValue::FillWireframe), vs, FxShader(false, kFillShader)};
    FxPass geometry;
    geometry.states = {solid, vs, FxShader(false, kGeometryShader)};
    FxPass depth;
    // The scene depth (z / w) for the soft shadows' mask, as the shadow map's.
    depth.states = {solid, vs, FxShader(false, DepthColourShader(3))};
    FxPass shadow;
    shadow.states = {solid, vs, FxShader(false, DepthColourShader(3))};
    FxPass snow;
    snow.states = {solid, FxSetInt(FxOp::ZWriteEnable, 0), FxSetInt(FxOp::ZFunc, FxValue::CompareLessEqual), vs,
                   FxShader(false, kNewSnowShader, {{"darkColor", 0}, {"lightColor", 1}, {"density", 2},
                                                 {"noiseSampler", 0}})};

    fx.techniques = {{"Wireframe", {}, {wireframe}}, {"Textured", {}, {textured}},
                     {"Geometry", {}, {geometry}},   {"Depth", {}, {depth}},
                     {"ShadowGenerate", {}, {shadow}}, {"Snow", {}, {snow}}};
    return fx;
}

// "snow.fx": the snow cover's own effect, the noise shown as grey.
FxEffect BuildSnowEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = {FxMatrix("worldViewProjection", "WorldViewProjection"), FxTextureParameter("noiseBase"),
                     FxSampler2D("noiseSampler", "noiseBase", FilteredSamplerStates(macros, FxValue::AddressWrap))};
    FxPass pass;
    pass.states = {FxShader(true,
                            "vs_2_0\ndcl_position v0\ndcl_texcoord v1\n" + TransformCode("r0", "r0", "v0", 0) +
                                "mov oPos, r0\nmov oT0.xy, v1\n",
                            {{"worldViewProjection", 0}}),
                   FxShader(false, kCopyPixelShader, {{"noiseSampler", 0}})};
    fx.techniques = {{"Snow", {}, {pass}}};
    return fx;
}
