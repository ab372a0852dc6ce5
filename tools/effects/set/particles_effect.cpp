// "Particles.fx" and "Effectflame.fx": the particle emitters' sprites. A
// vertex carries its slot of the batch: point sprites one float (the slot),
// billboards a corner (x, y) and the slot. The slot picks "positions" (x, y,
// z and the size) and "colors"; billboards are spread around the particle
// in view space, point sprites get the size in pixels from the projection
// and "ViewPort". Particles.fx tints "colorTexture" by the colour and blends
// with "srcBlendMode" and "destBlendMode"; Effectflame.fx animates a flame
// by its age (the colour's x): "noiseTexture" scrolling up bends the
// "colorTexture" lookup, "baseTexture" shapes it, blended additively.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"

#include <string>

namespace {

// c0 to c3 world-view, c4 to c7 projection, c8 on the positions, c108 on
// the colours, c208 the viewport. b (r0.x) is 1 for a billboard corner (its
// y is +-0.5) and 0 for a point (y 0); the slot is x or z by it.
const std::string kSlotVertexCode = R"(
    vs_2_0
    def c209, 2, 0.5, 1, 0
    dcl_position v0
    abs r0.x, v0.y
    mul r0.x, r0.x, c209.x
    add r0.y, v0.z, -v0.x
    mad r0.y, r0.x, r0.y, v0.x
    mova a0.x, r0.y
    mov r1, c[a0.x + 8]
    mov r2, c[a0.x + 108]
    mul r3, r1.x, c0
    mad r3, r1.y, c1, r3
    mad r3, r1.z, c2, r3
    add r3, r3, c3
    mul r4.xy, v0, r0.x
    mad r3.xy, r4, r1.w, r3
    mul r5, r3.x, c4
    mad r5, r3.y, c5, r5
    mad r5, r3.z, c6, r5
    mad r5, r3.w, c7, r5
    mov oPos, r5
    rcp r6.x, r5.w
    mul r6.x, r6.x, r1.w
    mul r6.x, r6.x, c5.y
    mul r6.x, r6.x, c208.y
    mul oPts, r6.x, c209.y
    add oT0.x, r4.x, c209.y
    add oT0.y, -r4.y, c209.y
)";

const std::string kParticleVertexShader = kSlotVertexCode + "mov oD0, r2\n";
// The flame's age rides in t1.x.
const std::string kFlameVertexShader = kSlotVertexCode + "mov oT1.x, r2.x\n";

const char* const kParticleShader = R"(
    ps_2_0
    dcl v0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mul r0, r0, v0
    mov oC0, r0
)";

const char* const kFlameShader = R"(
    ps_2_0
    def c0, 0.7, 0.5, 0.15, 0
    dcl t0.xy
    dcl t1.x
    dcl_2d s0
    dcl_2d s1
    dcl_2d s2
    mul r0.x, t1.x, c0.x
    frc r0.x, r0.x
    mov r1.xy, t0
    add r1.y, r1.y, r0.x
    texld r2, r1, s2
    add r3.x, r2.x, -c0.y
    mov r4.xy, t0
    mad r4.x, r3.x, c0.z, r4.x
    texld r5, r4, s0
    texld r6, t0, s1
    mul r5, r5, r6.w
    mov oC0, r5
)";

const std::vector<std::pair<std::string, uint32_t>> kSlotBindings = {
    {"worldView", 0}, {"projection", 4}, {"positions", 8}, {"colors", 108}, {"ViewPort", 208}};

std::vector<FxParameter> SlotParameters()
{
    return {
        FxMatrix("worldView", "WorldView"),
        FxMatrix("projection", "Projection"),
        FxVectorArray("positions", 4, 100),
        FxVectorArray("colors", 4, 100),
        FxVector("ViewPort", 4, {1024, 768}),
    };
}

std::vector<FxState> SpriteStates()
{
    return {FxSetInt(FxOp::ZWriteEnable, 0), FxSetInt(FxOp::CullMode, FxValue::CullNone),
            FxSetInt(FxOp::AlphaTestEnable, 0), FxSetInt(FxOp::AlphaBlendEnable, 1)};
}

} // namespace

FxEffect BuildParticlesEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = SlotParameters();
    fx.parameters.push_back(FxInt("srcBlendMode", FxValue::BlendSrcAlpha));
    fx.parameters.push_back(FxInt("destBlendMode", FxValue::BlendInvSrcAlpha));
    fx.parameters.push_back(FxTextureParameter("colorTexture"));
    fx.parameters.push_back(
        FxSampler2D("colorSampler", "colorTexture", FilteredSamplerStates(macros, FxValue::AddressClamp)));
    FxPass pass;
    pass.states = SpriteStates();
    pass.states.push_back(FxSetFromParameter(FxOp::SrcBlend, "srcBlendMode"));
    pass.states.push_back(FxSetFromParameter(FxOp::DestBlend, "destBlendMode"));
    pass.states.push_back(FxShader(true, kParticleVertexShader, kSlotBindings));
    pass.states.push_back(FxShader(false, kParticleShader, {{"colorSampler", 0}}));
    fx.techniques = {{"Particles", {}, {pass}}};
    return fx;
}

FxEffect BuildFlameEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = SlotParameters();
    for (const char* texture : {"colorTexture", "baseTexture", "noiseTexture"})
        fx.parameters.push_back(FxTextureParameter(texture));
    fx.parameters.push_back(
        FxSampler2D("colorSampler", "colorTexture", FilteredSamplerStates(macros, FxValue::AddressClamp)));
    fx.parameters.push_back(
        FxSampler2D("baseSampler", "baseTexture", FilteredSamplerStates(macros, FxValue::AddressClamp)));
    fx.parameters.push_back(
        FxSampler2D("noiseSampler", "noiseTexture", FilteredSamplerStates(macros, FxValue::AddressWrap)));
    FxPass pass;
    pass.states = SpriteStates();
    pass.states.push_back(FxSetInt(FxOp::SrcBlend, FxValue::BlendSrcAlpha));
    pass.states.push_back(FxSetInt(FxOp::DestBlend, FxValue::BlendOne));
    pass.states.push_back(FxShader(true, kFlameVertexShader, kSlotBindings));
    pass.states.push_back(
        FxShader(false, kFlameShader, {{"colorSampler", 0}, {"baseSampler", 1}, {"noiseSampler", 2}}));
    fx.techniques = {{"Flame", {}, {pass}}};
    return fx;
}
