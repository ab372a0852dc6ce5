// "Sun.fx": the sun's and the moon's discs and the sun's glare. The quad is
// placed on the screen by "Transform" at the far end of the depth range.
// RenderSun tints the disc "Sun" by "SunColor" (red 0..510, green and blue
// 0..1); RenderMoon lights the part of the disc that "MoonPhase".x gives
// (0 new, +-1 full, positive waxing from the right) and fades it by its w.
// Mask first clears the disc's square and then writes the disc's alpha
// where nothing nearer hides it; CalcVisibility adds 1/256 of each of 256
// samples of that mask into one texel; Halo draws the glare "Sun" as
// strongly as "Visibility" says the disc is seen.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"

#include <string>

namespace {

// At the far end of the depth range, just inside it.
const char* const kQuadVertexShader = R"(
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

const char* const kSunShader = R"(
    ps_2_0
    def c5, 0.00196078431, 0, 0, 0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mul r1.x, c0.x, c5.x
    mov r1.yz, c0
    mul r0.xyz, r0, r1
    mov oC0, r0
)";

const char* const kMoonShader = R"(
    ps_2_0
    def c5, 2, -1, 4, 0.5
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mad r1.x, t0.x, c5.x, c5.y
    cmp r1.x, c0.x, r1.x, -r1.x
    abs r1.y, c0.x
    mad r1.y, r1.y, c5.x, c5.y
    add r1.x, r1.x, r1.y
    mad_sat r1.x, r1.x, c5.z, c5.w
    mul r0.xyz, r0, r1.x
    mul r0.w, r0.w, c0.w
    mov oC0, r0
)";

const char* const kClearShader = R"(
    ps_2_0
    def c5, 0, 0, 0, 1
    mov oC0, c5
)";

const char* const kMaskShader = R"(
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mov r1, r0.w
    mov oC0, r1
)";

// The sample points in the middle of a 16 x 16 grid over the disc's part of
// the target, all drawn into the one texel.
const char* const kVisibilityVertexShader = R"(
    vs_2_0
    def c5, 0, 0, 0.5, 1
    def c6, 4, 0.03125, 0, 0
    dcl_texcoord v0
    mov oPos, c5
    add r0.xy, v0, c6.y
    mul oT0.xy, r0, c0
    mov oPts, c6.x
)";

const char* const kVisibilityShader = R"(
    ps_2_0
    def c5, 0.00390625, 0, 0, 0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mul r0, r0.x, c5.x
    mov oC0, r0
)";

// A disc seen whole gives about 0.78 (the disc's share of its square).
const char* const kHaloShader = R"(
    ps_2_0
    def c5, 0.5, 0.5, 1.3, 0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    mov r2, c5
    texld r1, r2, s1
    mul_sat r1.x, r1.x, c5.z
    mul r0.xyz, r0, c0
    mul r0, r0, r1.x
    mov oC0, r0
)";

FxState Set(uint32_t operation, int32_t value) { return FxSetInt(operation, value); }

std::vector<FxState> DiscStates(int32_t destination)
{
    return {Set(FxOp::ZWriteEnable, 0), Set(FxOp::ZFunc, FxValue::CompareLessEqual),
            Set(FxOp::CullMode, FxValue::CullNone), Set(FxOp::AlphaTestEnable, 0), Set(FxOp::AlphaBlendEnable, 1),
            Set(FxOp::SrcBlend, FxValue::BlendSrcAlpha), Set(FxOp::DestBlend, destination)};
}

std::vector<FxState> With(std::vector<FxState> states, std::initializer_list<FxState> more)
{
    states.insert(states.end(), more);
    return states;
}

} // namespace

FxEffect BuildSunEffect(const DXMacroList& macros)
{
    std::vector<FxState> clamped = FilteredSamplerStates(macros, FxValue::AddressClamp);
    FxEffect fx;
    fx.parameters = {
        FxMatrix("Transform"),
        FxVector("SunColor", 4, {1, 1, 1, 0}),
        FxVector("MoonPhase", 4, {1, 0, 0, 1}),
        FxVector("PointScale", 4, {1, 1, 0, 0}),
        FxTextureParameter("Sun"),
        FxTextureParameter("Visibility"),
        FxSampler2D("sunSampler", "Sun", clamped),
        FxSampler2D("visibilitySampler", "Visibility",
                    {Set(FxOp::MinFilter, FxValue::FilterPoint), Set(FxOp::MagFilter, FxValue::FilterPoint),
                     Set(FxOp::AddressU, FxValue::AddressClamp), Set(FxOp::AddressV, FxValue::AddressClamp)}),
    };
    const FxState quad = FxShader(true, kQuadVertexShader, {{"Transform", 0}});

    FxPass sun;
    sun.states = With(DiscStates(FxValue::BlendOne),
                      {quad, FxShader(false, kSunShader, {{"SunColor", 0}, {"sunSampler", 0}})});
    FxPass moon;
    moon.states = With(DiscStates(FxValue::BlendOne),
                       {quad, FxShader(false, kMoonShader, {{"MoonPhase", 0}, {"sunSampler", 0}})});

    const std::vector<FxState> opaque = {Set(FxOp::ZWriteEnable, 0), Set(FxOp::CullMode, FxValue::CullNone),
                                         Set(FxOp::AlphaTestEnable, 0), Set(FxOp::AlphaBlendEnable, 0)};
    FxPass clear;
    clear.states = With(opaque, {Set(FxOp::ZEnable, 0), quad, FxShader(false, kClearShader)});
    FxPass mask;
    mask.states = With(opaque, {Set(FxOp::ZEnable, 1), Set(FxOp::ZFunc, FxValue::CompareLessEqual), quad,
                                FxShader(false, kMaskShader, {{"sunSampler", 0}})});

    FxPass visibility;
    visibility.states = {Set(FxOp::ZEnable, 0),
                         Set(FxOp::ZWriteEnable, 0),
                         Set(FxOp::CullMode, FxValue::CullNone),
                         Set(FxOp::AlphaTestEnable, 0),
                         Set(FxOp::AlphaBlendEnable, 1),
                         Set(FxOp::SrcBlend, FxValue::BlendOne),
                         Set(FxOp::DestBlend, FxValue::BlendOne),
                         FxShader(true, kVisibilityVertexShader, {{"PointScale", 0}}),
                         FxShader(false, kVisibilityShader, {{"sunSampler", 0}})};

    FxPass halo;
    halo.states = With(DiscStates(FxValue::BlendOne),
                       {quad, FxShader(false, kHaloShader,
                                       {{"SunColor", 0}, {"sunSampler", 0}, {"visibilitySampler", 1}})});

    fx.techniques = {{"RenderSun", {}, {sun}},
                     {"RenderMoon", {}, {moon}},
                     {"Mask", {}, {clear, mask}},
                     {"CalcVisibility", {}, {visibility}},
                     {"Halo", {}, {halo}}};
    return fx;
}
