// "glow.fx": the glow pass over screen quads (pre-transformed vertices).
// Downsample copies "glowTexture" at half size; Blur adds 13 taps of it at
// the offsets "TexelKernel" with Gaussian weights; Glow adds the blurred
// picture onto the frame.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const std::string kGlowShader = "ps_2_0\ndef c0, 1.5, 1.5, 1.5, 1.5\n" + SampleAtT0Code(1) + R"(
    mul r0, r0, c0
    mov oC0, r0
)";

// Taps k = -6 .. 6 at c0 .. c12, weights exp(-k^2 / 18) normalised.
std::string BlurShader()
{
    // The kernel is symmetric, so seven weights serve all 13 taps.
    float weights[7];
    float sum = 0.0f;
    for (int k = 0; k <= 6; ++k) {
        weights[k] = std::exp(-static_cast<float>(k * k) / 18.0f);
        // Every distance but 0 is used on both sides, hence counted twice. The sum is about 7.298,
        // giving the centre 0.137 and each end 0.019; the taps total 1, so blurring keeps the
        // brightness.
        sum += k == 0 ? weights[k] : 2.0f * weights[k];
    }
    char line[160];
    std::string code = "ps_2_0\n";
    std::snprintf(line, sizeof(line), "def c13, %.6f, %.6f, %.6f, %.6f\n", weights[0] / sum, weights[1] / sum,
                  weights[2] / sum, weights[3] / sum);
    code += line;
    std::snprintf(line, sizeof(line), "def c14, %.6f, %.6f, %.6f, 0\n", weights[4] / sum, weights[5] / sum,
                  weights[6] / sum);
    code += line;
    // r0 accumulates the taps and must be zeroed before the first mad reads it.
    code += "def c15, 0, 0, 0, 0\ndcl t0.xy\ndcl_2d s0\nmov r0, c15\n";
    static const char* const weightOf[7] = {"c13.x", "c13.y", "c13.z", "c13.w", "c14.x", "c14.y", "c14.z"};
    for (int i = 0; i < 13; ++i) {
        // Distance from the centre tap: i = 0 and i = 12 both give 6, i = 6 gives 0.
        const int k = i - 6 < 0 ? 6 - i : i - 6;
        std::snprintf(line, sizeof(line), "add r1.xy, t0, c%d\ntexld r1, r1, s0\nmad r0, r1, %s, r0\n", i, weightOf[k]);
        code += line;
    }
    code += "mov oC0, r0\n";
    return code;
}

FxPass ScreenPass(const std::string& shader, bool additive, bool kernel)
{
    FxPass pass;
    pass.states = JoinStates({ScreenQuadStates(), {FxSetInt(FxOp::AlphaBlendEnable, additive ? 1 : 0)}});
    if (additive) {
        pass.states.push_back(FxSetInt(FxOp::SrcBlend, FxValue::BlendOne));
        pass.states.push_back(FxSetInt(FxOp::DestBlend, FxValue::BlendOne));
    }
    std::vector<std::pair<std::string, uint32_t>> bindings = {{"glowSampler", 0}};
    // TexelKernel fills c0 to c12, which is why the blur's own constants start at c13. The glow
    // shader defines c0 itself, so its pass leaves the kernel unbound.
    if (kernel)
        bindings.push_back({"TexelKernel", 0});
    pass.states.push_back(FxShader(false, shader, bindings));
    return pass;
}

} // namespace

FxEffect BuildGlowEffect(const DXMacroList&)
{
    FxEffect fx;
    // Clamping keeps taps beyond the border from wrapping to the opposite edge. The 13 kernel
    // entries must match the blur loop's count.
    fx.parameters = {
        FxTextureParameter("glowTexture"),
        FxSampler2D("glowSampler", "glowTexture", FixedSamplerStates(FxValue::FilterLinear, 0, FxValue::AddressClamp)),
        FxVectorArray("TexelKernel", 4, 13),
    };
    fx.techniques = {{"Downsample", {}, {ScreenPass(kCopyPixelShader, false, false)}},
                     {"Blur", {}, {ScreenPass(BlurShader(), false, true)}},
                     {"Glow", {}, {ScreenPass(kGlowShader, true, false)}}};
    return fx;
}
