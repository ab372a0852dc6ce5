// "Transitions.fx": the captured picture "screen" drawn over the whole
// screen while "time" runs from 0 to just over 2 seconds. Teleport fades it
// into a pale blue light, Death into dark red.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"
#include "effects/set/shader_fragments.h"

#include <cstdio>
#include <string>

namespace {

// Picture x (1 - f) + tint x f, f = saturate(time / 2).
std::string FadeShader(float r, float g, float b)
{
    char tint[96];
    std::snprintf(tint, sizeof(tint), "def c2, %.4f, %.4f, %.4f, 1\n", r, g, b);
    return std::string("ps_2_0\ndef c1, 0.5, 0, 0, 0\n") + tint + SampleAtT0Code(1) + R"(
        mul_sat r1.x, c0.x, c1.x
        lrp r2, r1.x, c2, r0
        mov r2.w, c2.w
        mov oC0, r2
    )";
}

FxPass FadePass(const std::string& shader)
{
    FxPass pass;
    pass.states = JoinStates({ScreenQuadStates(),
                              {FxSetInt(FxOp::AlphaBlendEnable, 0),
                               FxShader(false, shader, {{"time", 0}, {"screenSampler", 0}})}});
    return pass;
}

} // namespace

FxEffect BuildTransitionsEffect(const DXMacroList&)
{
    FxEffect fx;
    fx.parameters = {
        FxTextureParameter("screen"),
        FxSampler2D("screenSampler", "screen", FixedSamplerStates(FxValue::FilterPoint, 0, FxValue::AddressClamp)),
        FxFloat("time"),
    };
    fx.techniques = {{"Teleport", {}, {FadePass(FadeShader(0.6f, 0.8f, 1.0f))}},
                     {"Death", {}, {FadePass(FadeShader(0.3f, 0.0f, 0.0f))}}};
    return fx;
}
