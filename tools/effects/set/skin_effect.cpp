// "Skin.fx" and "SkinTween.fx": skinned character meshes. Each vertex is
// moved by up to BONE_NUMBER matrices of "WorldArray" (bone indices from
// its blend indices, weights from its blend weights, the last weight making
// up the rest to 1), then by the world, view and projection. The colour is
// "tex", tinted by "tint" where "mask" is set (tint.w 1 with a mask), lit
// up by the shared "brightness" and by up to four local lights (the shared
// "lightPositions" in the model's space and "lightColors", as Textured.fx
// does). The "Hidden" technique draws the same
// blended over the frame with the texture's alpha times the shared
// "hiddenParameter"; "Depth" writes the depth (z / w) as colour.
// SkinTween.fx first blends the base shape (stream 0) towards two more
// shapes (position usage 3 and 6) by "tweenFactor" x and y; with
// TEXTURE_BLEND it blends "tex0", "tex1" and "tex2" the same way.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

#include <string>

namespace {

// Matrices "WorldArray" holds: four registers each from c8.
constexpr uint32_t kPaletteMatrices = 50;
constexpr uint32_t kPaletteRegister = 8;
// The four light positions and colours after the palette, and the
// lights' constants.
constexpr uint32_t kLightPositionRegister = 208;
constexpr uint32_t kLightColourRegister = 212;
constexpr uint32_t kLightConstantRegister = 216;  // def'd in kDeclarations

int32_t BonesPerVertex(const DXMacroList& macros)
{
    const int32_t bones = IntFromMacro(macros, "BONE_NUMBER", 1);
    return bones < 1 ? 1 : bones > 4 ? 4 : bones;
}

// Skins the point in register `point` (w 1) into r2.xyz: r0 holds the bone
// indices times four, r3.x what is left of the weight. Matrices are held by
// rows, so a point is x * row 0 + y * row 1 + z * row 2 + row 3.
std::string SkinningCode(int32_t bones, const std::string& point)
{
    const char* components = "xyzw";
    auto row = [](int32_t k) { return "c[a0.x + " + std::to_string(kPaletteRegister + k) + "]"; };
    std::string code = "mul r0, v2, c4.x\nmov r3.x, c4.y\n";
    for (int32_t b = 0; b < bones; ++b) {
        const std::string c(1, components[b]);
        code += "mova a0.x, r0." + c + "\n";
        code += "mul r1.xyz, " + point + ".x, " + row(0) + "\n";
        code += "mad r1.xyz, " + point + ".y, " + row(1) + ", r1.xyz\n";
        code += "mad r1.xyz, " + point + ".z, " + row(2) + ", r1.xyz\n";
        code += "add r1.xyz, r1.xyz, " + row(3) + "\n";
        const bool last = b == bones - 1;
        const std::string weight = last ? "r3.x" : "v1." + c;
        if (b == 0)
            code += "mul r2.xyz, r1.xyz, " + weight + "\n";
        else
            code += "mad r2.xyz, r1.xyz, " + weight + ", r2.xyz\n";
        if (!last)
            code += "sub r3.x, r3.x, v1." + c + "\n";
    }
    code += "mul r4, r2.x, c0\n"
            "mad r4, r2.y, c1, r4\n"
            "mad r4, r2.z, c2, r4\n"
            "add r4, r4, c3\n"
            "mov oPos, r4\n"
            "mov oT0.xy, v3\n"
            "mov oT1.xy, r4.zw\n";
    // Each light adds its colour x (1 - distance^2 / radius^2) into oD0.
    code += LocalLightsCode(kLightPositionRegister, kLightColourRegister, kLightConstantRegister, "r2", "r7", "r8");
    return code;
}

const char* const kDeclarations = R"(
    def c4, 4, 1, 0, 0
    def c216, 1, 0, 0.00393700787, 0
    dcl_position v0
    dcl_blendweight v1
    dcl_blendindices v2
    dcl_texcoord v3
)";

// colour = tex x lerp(1, tint, mask.r x tint.w) x (1 + lights) +
// brightness (c3), its
// alpha the texture's, times "hiddenParameter" (c4) when hidden.
std::string TintShader(bool blended, bool hidden)
{
    std::string code = "ps_2_0\n"
                       "def c1, 1, 1, 1, 1\n"
                       "dcl t0.xy\n"
                       "dcl v0\n"
                       "dcl_2d s0\n"
                       "dcl_2d s1\n";
    if (blended) {
        // Three textures blended by tweenFactor (c2), the mask in s3.
        code += "dcl_2d s2\n"
                "dcl_2d s3\n"
                "texld r0, t0, s0\n"
                "texld r5, t0, s1\n"
                "texld r6, t0, s2\n"
                "texld r1, t0, s3\n"
                "sub r5, r5, r0\n"
                "sub r6, r6, r0\n"
                "mad r0, r5, c2.x, r0\n"
                "mad r0, r6, c2.y, r0\n";
    } else {
        code += "texld r0, t0, s0\n"
                "texld r1, t0, s1\n";
    }
    code += "mul r2.x, r1.x, c0.w\n"
            "lrp r3, r2.x, c0, c1\n"
            "mul r4, r0, r3\n"
            "mad r4.xyz, r4, v0, r4\n"
            "add r4.xyz, r4, c3.x\n";
    code += hidden ? "mul r4.w, r0.w, c4.x\n" : "mov r4.w, r0.w\n";
    code += "mov oC0, r4\n";
    return code;
}

FxParameter SharedFloat(const char* name)
{
    FxParameter p = FxFloat(name);
    p.shared = true;
    return p;
}

// The shared parameters of the character passes.
void AddPassParameters(FxEffect& fx)
{
    fx.parameters.push_back(SharedFloat("brightness"));
    FxParameter backBuffer = FxTextureParameter("hiddenBackBuffer");
    backBuffer.shared = true;
    fx.parameters.push_back(backBuffer);
    fx.parameters.push_back(SharedFloat("hiddenParameter"));
    fx.parameters.push_back(SharedFloat("hiddenUseRefraction"));
    fx.parameters.push_back(FxVector("fillColor", 4, {1, 1, 1, 1}));
    for (const char* name : {"lightPositions", "lightColors"}) {
        FxParameter lights = FxVectorArray(name, 4, 4);
        lights.shared = true;
        fx.parameters.push_back(lights);
    }
}

// The depth (z / w, from the vertex shader's second coordinates) as colour.
const char* const kDepthShader = R"(
    ps_2_0
    dcl t1.xy
    rcp r0.w, t1.y
    mul r0, t1.x, r0.w
    mov oC0, r0
)";

// "Textured" with the vertex shader and the pixel shader's bindings,
// "Hidden": the same blended over the frame, "Depth" for the depth
// pre-pass and "ColorFill", "fillColor" alone (the picking and
// glow passes; the part code in blue stays 0).
void AddTechniques(FxEffect& fx, const FxState& vertexShader, bool blended,
                   std::vector<std::pair<std::string, uint32_t>> bindings)
{
    bindings.push_back({"brightness", 3});
    FxPass textured;
    textured.states = {vertexShader, FxShader(false, TintShader(blended, false), bindings)};
    bindings.push_back({"hiddenParameter", 4});
    FxPass hidden;
    hidden.states = {vertexShader, FxShader(false, TintShader(blended, true), bindings),
                     FxSetInt(FxOp::AlphaBlendEnable, 1), FxSetInt(FxOp::SrcBlend, FxValue::BlendSrcAlpha),
                     FxSetInt(FxOp::DestBlend, FxValue::BlendInvSrcAlpha)};
    FxPass depth;
    depth.states = {vertexShader, FxShader(false, kDepthShader)};
    FxPass fill;
    fill.states = {vertexShader, FxShader(false, kFillPixelShader, {{"fillColor", 0}})};
    fx.techniques = {{"Textured", {}, {textured}},
                     {"Hidden", {}, {hidden}},
                     {"Depth", {}, {depth}},
                     {"ColorFill", {}, {fill}}};
}

FxParameter Palette()
{
    FxParameter p = FxMatrix("worldArray", "WorldArray");
    p.elements = kPaletteMatrices;
    p.floats.clear();
    return p;
}

FxParameter PartIndex()
{
    FxParameter p = FxFloat("partIndex");
    p.shared = true;
    return p;
}

} // namespace

FxEffect BuildSkinEffect(const DXMacroList& macros)
{
    const std::vector<FxState> wrap = FilteredSamplerStates(macros, FxValue::AddressWrap);
    FxEffect fx;
    fx.parameters = {
        FxMatrix("worldViewProjection", "WorldViewProjection"),
        Palette(),
        FxTextureParameter("tex"),
        FxTextureParameter("mask"),
        FxSampler2D("texSampler", "tex", wrap),
        FxSampler2D("maskSampler", "mask", wrap),
        FxVector("tint", 4, {1, 1, 1, 0}),
        PartIndex(),
    };
    AddPassParameters(fx);
    const std::string vertex = "vs_2_0\n" + std::string(kDeclarations) + SkinningCode(BonesPerVertex(macros), "v0");
    AddTechniques(fx,
                  FxShader(true, vertex,
                           {{"worldViewProjection", 0}, {"worldArray", kPaletteRegister},
                            {"lightPositions", kLightPositionRegister}, {"lightColors", kLightColourRegister}}),
                  false,
                  {{"tint", 0}, {"texSampler", 0}, {"maskSampler", 1}});
    return fx;
}

FxEffect BuildSkinTweenEffect(const DXMacroList& macros)
{
    const bool blendTextures = IntFromMacro(macros, "TEXTURE_BLEND", 0) != 0;
    const std::vector<FxState> wrap = FilteredSamplerStates(macros, FxValue::AddressWrap);
    FxEffect fx;
    fx.parameters = {
        FxMatrix("worldViewProjection", "WorldViewProjection"),
        Palette(),
        FxVector("tweenFactor", 4, {0, 0, 0, 0}),
        FxTextureParameter("mask"),
        FxSampler2D("maskSampler", "mask", wrap),
        FxVector("tint", 4, {1, 1, 1, 0}),
        PartIndex(),
    };
    if (blendTextures) {
        for (const char* name : {"tex0", "tex1", "tex2"}) {
            fx.parameters.push_back(FxTextureParameter(name));
            fx.parameters.push_back(FxSampler2D(std::string(name) + "Sampler", name, wrap));
        }
    } else {
        fx.parameters.push_back(FxTextureParameter("tex"));
        fx.parameters.push_back(FxSampler2D("texSampler", "tex", wrap));
    }
    // Position blended towards the shapes of streams 1 and 2 (c5), then
    // skinned.
    const std::string vertex = "vs_2_0\n" + std::string(kDeclarations) +
                               "dcl_position3 v4\n"
                               "dcl_position6 v5\n"
                               "sub r6, v4, v0\n"
                               "mad r5, r6, c5.x, v0\n"
                               "sub r6, v5, v0\n"
                               "mad r5, r6, c5.y, r5\n" +
                               SkinningCode(BonesPerVertex(macros), "r5");
    AddPassParameters(fx);
    const FxState vertexShader = FxShader(
        true, vertex,
        {{"worldViewProjection", 0}, {"tweenFactor", 5}, {"worldArray", kPaletteRegister},
         {"lightPositions", kLightPositionRegister}, {"lightColors", kLightColourRegister}});
    if (blendTextures)
        AddTechniques(fx, vertexShader, true,
                      {{"tint", 0}, {"tweenFactor", 2}, {"tex0Sampler", 0}, {"tex1Sampler", 1}, {"tex2Sampler", 2},
                       {"maskSampler", 3}});
    else
        AddTechniques(fx, vertexShader, false, {{"tint", 0}, {"texSampler", 0}, {"maskSampler", 1}});
    return fx;
}
