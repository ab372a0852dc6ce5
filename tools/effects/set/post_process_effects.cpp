// The post-process passes, one ".fx" file each ("PP_ColorBloomH.fx", ...):
// technique "PostProcess" over a screen quad (no vertex shader), its
// inputs as textures "g_txArg0", "g_txArg1", ... sampled linearly and
// clamped, the scale annotations "fScaleX"/"fScaleY" on the passes that
// shrink or enlarge, and pixel kernels that the graph turns into texel
// kernels through "ConvertPixelsToTexels".
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

#include <string>
#include <vector>

namespace {

using Bindings = std::vector<std::pair<std::string, uint32_t>>;

FxAnnotation FloatAnnotation(const char* name, float value)
{
    FxAnnotation a;
    a.name = name;
    a.type = FxType::Float;
    a.floatValue = value;
    return a;
}

// A pass effect over `inputs` textures; sampler i is bound to s<i>.
struct PassEffect {
    int inputs = 1;
    float scale = 1.0f;
    bool unique = false;
    std::vector<FxParameter> parameters;
    std::string shader;
    Bindings bindings;
    std::vector<FxState> states;

    FxEffect Build() const
    {
        FxEffect fx;
        fx.parameters = parameters;
        Bindings all = bindings;
        for (int i = 0; i < inputs; ++i) {
            const std::string texture = "g_txArg" + std::to_string(i);
            const std::string sampler = "g_sArg" + std::to_string(i);
            fx.parameters.push_back(FxTextureParameter(texture));
            fx.parameters.push_back(
                FxSampler2D(sampler, texture, FixedSamplerStates(FxValue::FilterLinear, 0, FxValue::AddressClamp)));
            all.emplace_back(sampler, static_cast<uint32_t>(i));
        }
        FxPass pass;
        pass.states = {FxSetInt(FxOp::ZEnable, 0), FxSetInt(FxOp::ZWriteEnable, 0)};
        pass.states.insert(pass.states.end(), states.begin(), states.end());
        pass.states.push_back(FxShader(false, shader, all));
        FxTechnique technique;
        technique.name = "PostProcess";
        if (scale != 1.0f)
            technique.annotations = {FloatAnnotation("fScaleX", scale), FloatAnnotation("fScaleY", scale)};
        if (unique) {
            FxAnnotation a;
            a.name = "UniqueResult";
            a.type = FxType::Bool;
            a.intValue = 1;
            technique.annotations.push_back(a);
        }
        technique.passes = {pass};
        fx.techniques = {technique};
        return fx;
    }
};

// A kernel of offsets in output pixels and the texel kernel made from it.
void AddKernel(PassEffect& e, const std::vector<float>& pixels, uint32_t firstRegister)
{
    const uint32_t taps = static_cast<uint32_t>(pixels.size() / 2);
    FxParameter pixel = FxVectorArray("PixelKernel", 2, taps);
    pixel.floats = pixels;
    FxParameter texel = FxVectorArray("TexelKernel", 2, taps);
    FxAnnotation convert;
    convert.name = "ConvertPixelsToTexels";
    convert.type = FxType::String;
    convert.text = "PixelKernel";
    texel.annotations.push_back(convert);
    e.parameters.push_back(pixel);
    e.parameters.push_back(texel);
    e.bindings.emplace_back("TexelKernel", firstRegister);
}

// Weighted taps of s0 at t0 + c<first + i>.
std::string KernelSum(const std::vector<float>& weights, uint32_t first, const std::string& weightRegister)
{
    std::string code = "ps_2_0\n";
    for (size_t i = 0; i < weights.size(); ++i)
        code += "def c" + std::to_string(20 + i) + ", " + std::to_string(weights[i]) + ", 0, 0, 0\n";
    code += "dcl t0.xy\ndcl_2d s0\n";
    for (size_t i = 0; i < weights.size(); ++i) {
        code += OffsetTapCode(first + static_cast<uint32_t>(i));
        code += i == 0 ? "mul r2, r1, c20.x\n"
                       : "mad r2, r1, c" + std::to_string(20 + i) + ".x, r2\n";
    }
    if (!weightRegister.empty())
        code += "mul r2, r2, " + weightRegister + ".x\n";
    code += "mov oC0, r2\n";
    return code;
}

std::vector<float> Line(const std::vector<float>& steps, bool horizontal)
{
    std::vector<float> pixels;
    for (float s : steps) {
        pixels.push_back(horizontal ? s : 0.0f);
        pixels.push_back(horizontal ? 0.0f : s);
    }
    return pixels;
}

const char* const kLuminanceWeights = "def c19, 0.299, 0.587, 0.114, 0\n";

} // namespace

FxEffect BuildNightVisionEffect(const DXMacroList&)
{
    PassEffect e;
    e.inputs = 2;
    e.parameters = {FxVector("FocalPlane", 4), FxFloat("MaxDepth", 300.0f)};
    e.shader = std::string("ps_2_0\n") + kLuminanceWeights + "def c18, 0.25, 1.0, 0.3, 1.0\n" + SampleAtT0Code(1) + R"(
        dp3 r1.x, r0, c19
        mul r1, r1.x, c18
        mov r1.w, c18.w
        mov oC0, r1
    )";
    return e.Build();
}

// Each output pixel averages the 4 x 4 block under it: four bilinear taps
// a quarter of an output pixel from its centre.
FxEffect BuildDownFilterEffect(const DXMacroList&)
{
    PassEffect e;
    e.scale = 0.25f;
    AddKernel(e, {-0.25f, -0.25f, 0.25f, -0.25f, -0.25f, 0.25f, 0.25f, 0.25f}, 0);
    e.shader = KernelSum({0.25f, 0.25f, 0.25f, 0.25f}, 0, "");
    return e.Build();
}

FxEffect BuildUpFilterEffect(const DXMacroList&)
{
    PassEffect e;
    e.scale = 4.0f;
    e.shader = kCopyPixelShader;
    return e.Build();
}

// Colour kept where its luminance reaches 0.75 less "Luminance", fully a
// quarter above that, faded out below.
FxEffect BuildBrightPassEffect(const DXMacroList&)
{
    PassEffect e;
    e.parameters = {FxFloat("Luminance", 0.07f)};
    e.bindings = {{"Luminance", 0}};
    e.shader = std::string("ps_2_0\n") + kLuminanceWeights + "def c18, 4.0, 1.0, -0.75, 0\n" + SampleAtT0Code(1) + R"(
        dp3 r1.x, r0, c19
        add r1.x, r1.x, c0.x
        add r1.x, r1.x, c18.z
        mul_sat r1.x, r1.x, c18.x
        mul r2, r0, r1.x
        mov r2.w, c18.y
        mov oC0, r2
    )";
    return e.Build();
}

// Seven taps a pixel apart along one axis, times "BloomScale".
FxEffect BuildBloomEffect(bool horizontal)
{
    PassEffect e;
    e.parameters = {FxFloat("BloomScale", 1.5f)};
    e.bindings = {{"BloomScale", 0}};
    AddKernel(e, Line({-3, -2, -1, 0, 1, 2, 3}, horizontal), 1);
    e.shader = KernelSum({0.06f, 0.13f, 0.2f, 0.22f, 0.2f, 0.13f, 0.06f}, 1, "c0");
    return e.Build();
}

FxEffect BuildBloomHEffect(const DXMacroList&) { return BuildBloomEffect(true); }
FxEffect BuildBloomVEffect(const DXMacroList&) { return BuildBloomEffect(false); }

FxEffect BuildGaussBlurEffect(bool horizontal)
{
    PassEffect e;
    AddKernel(e, Line({-2, -1, 0, 1, 2}, horizontal), 0);
    e.shader = KernelSum({0.1f, 0.2f, 0.4f, 0.2f, 0.1f}, 0, "");
    return e.Build();
}

FxEffect BuildGaussBlurHEffect(const DXMacroList&) { return BuildGaussBlurEffect(true); }
FxEffect BuildGaussBlurVEffect(const DXMacroList&) { return BuildGaussBlurEffect(false); }

// The sharp image plus the bloom, back at the sharp image's size.
FxEffect BuildCombineEffect(const DXMacroList&)
{
    PassEffect e;
    e.inputs = 2;
    e.scale = 4.0f;
    e.shader = "ps_2_0\ndef c18, 1.0, 0, 0, 0\n" + SampleAtT0Code(2) + R"(
        add r2, r0, r1
        mov r2.w, c18.x
        mov oC0, r2
    )";
    return e.Build();
}

// The blurred and the sharp image mixed by the distance: the scene depth z
// gives the view distance "FocalPlane".y / (z - "FocalPlane".x), and the
// blur grows with it times "FocalPlane".z.
FxEffect BuildDofCombineEffect(const DXMacroList&)
{
    PassEffect e;
    e.inputs = 3;
    e.scale = 4.0f;
    e.parameters = {FxVector("FocalPlane", 4, {0, 0, 0.001f, 0})};
    e.bindings = {{"FocalPlane", 0}};
    e.shader = "ps_2_0\n" + SampleAtT0Code(3) + R"(
        add r3.x, r2.x, -c0.x
        rcp r3.x, r3.x
        mul r3.x, r3.x, c0.y
        mul_sat r3.x, r3.x, c0.z
        lrp r4, r3.x, r0, r1
        mov oC0, r4
    )";
    return e.Build();
}

// Blended over what the target kept from the frame before by
// "g_fLerpFactor" (1: the new frame alone). Its target is its own.
FxEffect BuildAccumulateEffect(const DXMacroList&)
{
    PassEffect e;
    e.unique = true;
    e.parameters = {FxFloat("g_fLerpFactor", 1.0f)};
    e.bindings = {{"g_fLerpFactor", 0}};
    e.states = AlphaBlendStates();
    e.shader = "ps_2_0\n" + SampleAtT0Code(1) + R"(
        mov r0.w, c0.x
        mov oC0, r0
    )";
    return e.Build();
}

// Each output channel the dot product of the colour with its row.
FxEffect BuildColorTransformEffect(const DXMacroList&)
{
    PassEffect e;
    e.parameters = {FxVector("RTransform", 4, {1, 0, 0, 0}), FxVector("GTransform", 4, {0, 1, 0, 0}),
                    FxVector("BTransform", 4, {0, 0, 1, 0})};
    e.bindings = {{"RTransform", 0}, {"GTransform", 1}, {"BTransform", 2}};
    e.shader = "ps_2_0\ndef c18, 1.0, 0, 0, 0\n" + SampleAtT0Code(1) + R"(
        dp3 r1.x, r0, c0
        dp3 r1.y, r0, c1
        dp3 r1.z, r0, c2
        mov r1.w, c18.x
        mov oC0, r1
    )";
    return e.Build();
}
