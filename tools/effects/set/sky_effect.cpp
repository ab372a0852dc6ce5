// "Sky.fx": the sky dome. Each pixel looks up its direction in two sky
// gradients (u around the horizon from the direction's turn plus "SunDir",
// v from the zenith at the top to the horizon at the bottom row), blends
// them by "Time" and fades toward "fog" by its weight. SkyWithStars adds
// "StarTexture" turned by "StarRotation" where the sky is dark; StarSprites
// draws the star points (through "StarsProj") as bright as the sky behind
// them is dark. Everything lands at the far end of the depth range (just
// inside it, so that no rounding clips it).
#include "effects/effect_set.h"
#include "effects/set/common_states.h"

#include <string>

namespace {

// The declarations of the sky's colour code and its constants: the
// direction in t0, further inputs, the gradients in s0 and s1, further
// samplers (inputs before samplers, as the library's assembler orders them).
std::string SkyDeclarations(const std::string& inputs = std::string(), const std::string& samplers = std::string())
{
    return R"(
    def c10, 0.159154943, 0.5, 1, 0.000001
    def c11, -0.0464964749, 0.15931422, -0.327622764, 1.57079633
    def c12, 3.14159265, 0, 0.3, 0.59
    def c13, 0.11, 3, 0, 0
    dcl t0.xyz
)" + inputs + R"(
    dcl_2d s0
    dcl_2d s1
)" + samplers;
}

// r7 = the sky's colour in the direction t0 ("Time" c0, "SunDir" c1, "fog"
// c2). atan2(x, z) by an odd polynomial of min / max on the first octant,
// then unfolded.
const std::string kSkyColour = R"(
    nrm r0.xyz, t0
    abs r1.xy, r0.xzzz
    min r1.z, r1.x, r1.y
    max r1.w, r1.x, r1.y
    add r1.w, r1.w, c10.w
    rcp r1.w, r1.w
    mul r2.x, r1.z, r1.w
    mul r2.y, r2.x, r2.x
    mad r2.z, r2.y, c11.x, c11.y
    mad r2.z, r2.z, r2.y, c11.z
    mul r2.z, r2.z, r2.y
    mad r2.z, r2.z, r2.x, r2.x
    add r2.w, c11.w, -r2.z
    add r3.x, r1.y, -r1.x
    cmp r2.z, r3.x, r2.z, r2.w
    add r2.w, c12.x, -r2.z
    cmp r2.z, r0.z, r2.z, r2.w
    cmp r2.z, r0.x, r2.z, -r2.z
    mad r4.x, r2.z, c10.x, c1.x
    add r4.x, r4.x, c10.y
    max r4.y, r0.y, c12.y
    add r4.y, c10.z, -r4.y
    texld r5, r4, s0
    texld r6, r4, s1
    lrp r7, c0.x, r6, r5
    lrp r7.xyz, c2.w, c2, r7
)";

// The dome: the direction to the pixel, the stars' turned direction in t1.
const char* const kDomeVertexShader = R"(
    vs_2_0
    def c8, 0.99999, 0, 0, 0
    dcl_position v0
    mul r0, v0.x, c0
    mad r0, v0.y, c1, r0
    mad r0, v0.z, c2, r0
    add r0, r0, c3
    mul r0.z, r0.w, c8.x
    mov oPos, r0
    mov oT0.xyz, v0
    mul r1, v0.x, c4
    mad r1, v0.y, c5, r1
    mad r1, v0.z, c6, r1
    mov oT1.xyz, r1
)";

const std::string kSkyShader = "ps_2_0\n" + SkyDeclarations() + kSkyColour + R"(
    mov r7.w, c10.z
    mov oC0, r7
)";

// Stars where the sky is dark: luminance l, stars x saturate(1 - 3 l).
const std::string kSkyWithStarsShader = "ps_2_0\n" + SkyDeclarations("dcl t1.xyz\n", "dcl_2d s2\n") + kSkyColour + R"(
    nrm r8.xyz, t1
    mad r8.xy, r8.xzzz, c10.y, c10.y
    texld r8, r8, s2
    mul r9.x, r7.x, c12.z
    mad r9.x, r7.y, c12.w, r9.x
    mad r9.x, r7.z, c13.x, r9.x
    mad_sat r9.x, r9.x, -c13.y, c10.z
    mad r7.xyz, r8, r9.x, r7
    mov r7.w, c10.z
    mov oC0, r7
)";

// A star: its direction in t0 (for the sky behind it) and its brightness
// s in t1.x; 1.5 + 2 s pixels wide.
const char* const kStarVertexShader = R"(
    vs_2_0
    def c8, 1.5, 2, 0.99999, 1
    dcl_position v0
    dcl_texcoord v1
    mul r0, v0.x, c0
    mad r0, v0.y, c1, r0
    mad r0, v0.z, c2, r0
    add r0, r0, c3
    mul r0.z, r0.w, c8.z
    mov oPos, r0
    mul r1, v0.x, c4
    mad r1, v0.y, c5, r1
    mad r1, v0.z, c6, r1
    mov oT0.xyz, r1
    mad oPts, v1.x, c8.y, c8.x
    mov oT1.x, v1.x
)";

const std::string kStarShader = "ps_2_0\n" + SkyDeclarations("dcl t1.x\n") + kSkyColour + R"(
    mul r9.x, r7.x, c12.z
    mad r9.x, r7.y, c12.w, r9.x
    mad r9.x, r7.z, c13.x, r9.x
    mad_sat r9.x, r9.x, -c13.y, c10.z
    mul r9, r9.x, t1.x
    mov oC0, r9
)";

std::vector<FxState> SkyStates()
{
    return {FxSetInt(FxOp::ZWriteEnable, 0), FxSetInt(FxOp::ZFunc, FxValue::CompareLessEqual), FxSetInt(FxOp::CullMode, FxValue::CullNone),
            FxSetInt(FxOp::AlphaBlendEnable, 0), FxSetInt(FxOp::AlphaTestEnable, 0)};
}

} // namespace

FxEffect BuildSkyEffect(const DXMacroList& macros)
{
    // Around the horizon the gradients wrap; from zenith to horizon they
    // stop at their edge rows.
    std::vector<FxState> gradient = FilteredSamplerStates(macros, FxValue::AddressWrap);
    gradient.back() = FxSetInt(FxOp::AddressV, FxValue::AddressClamp);
    FxEffect fx;
    fx.parameters = {
        FxMatrix("viewProjection", "ViewProjection"),
        FxMatrix("StarRotation"),
        FxMatrix("StarsProj"),
        FxFloat("Time"),
        FxFloat("SunDir"),
        FxVector("fog", 4),
        FxTextureParameter("SkyTexture1"),
        FxTextureParameter("SkyTexture2"),
        FxTextureParameter("StarTexture"),
        FxSampler2D("sky1Sampler", "SkyTexture1", gradient),
        FxSampler2D("sky2Sampler", "SkyTexture2", gradient),
        FxSampler2D("starSampler", "StarTexture", FilteredSamplerStates(macros, FxValue::AddressWrap)),
    };
    const std::vector<std::pair<std::string, uint32_t>> shaded = {
        {"Time", 0}, {"SunDir", 1}, {"fog", 2}, {"sky1Sampler", 0}, {"sky2Sampler", 1}};
    const FxState dome = FxShader(true, kDomeVertexShader, {{"viewProjection", 0}, {"StarRotation", 4}});

    FxPass sky;
    sky.states = SkyStates();
    sky.states.push_back(dome);
    sky.states.push_back(FxShader(false, kSkyShader, shaded));

    std::vector<std::pair<std::string, uint32_t>> withStars = shaded;
    withStars.emplace_back("starSampler", 2);
    FxPass starry;
    starry.states = SkyStates();
    starry.states.push_back(dome);
    starry.states.push_back(FxShader(false, kSkyWithStarsShader, withStars));

    FxPass points;
    points.states = SkyStates();
    points.states.push_back(FxSetInt(FxOp::AlphaBlendEnable, 1));
    points.states.push_back(FxSetInt(FxOp::SrcBlend, FxValue::BlendOne));
    points.states.push_back(FxSetInt(FxOp::DestBlend, FxValue::BlendOne));
    points.states.push_back(FxShader(true, kStarVertexShader, {{"StarsProj", 0}, {"StarRotation", 4}}));
    points.states.push_back(FxShader(false, kStarShader, shaded));

    fx.techniques = {{"Sky", {}, {sky}}, {"SkyWithStars", {}, {starry}}, {"StarSprites", {}, {points}}};
    return fx;
}
