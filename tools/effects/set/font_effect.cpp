// "Font.fx": the bitmap font. Each vertex is a corner (x, y in 0..1) of the
// quad in slot z of the batch; the slot picks the quad's "charPosition"
// (left, bottom, width, height in clip space) and "charTexCoord" (left u,
// top v, width, height). "selection" holds the selected slots [x, y) and the
// caret's slot z: selected quads get "selectionColor" behind the glyph, the
// caret takes "cursorColor".
#include "effects/effect_set.h"
#include "effects/set/common_states.h"

namespace {

// Slots read through a0; glyph corner to clip space and texture space.
const char* const kVertexShader2D = R"(
    vs_2_0
    def c201, 0, 1, 0.5, 0
    dcl_position v0
    mova a0.x, v0.z
    mov r0, c[a0.x + 0]
    mov r1, c[a0.x + 100]
    mad oPos.xy, v0.xy, r0.zw, r0.xy
    mov oPos.zw, c201.xy
    add r2.y, c201.y, -v0.y
    mov r2.x, v0.x
    mad oT0.xy, r2.xy, r1.zw, r1.xy
    sge r3.x, v0.z, c200.x
    slt r3.y, v0.z, c200.y
    mul r3.x, r3.x, r3.y
    add r4.x, c200.z, c201.y
    sge r3.z, v0.z, c200.z
    slt r3.w, v0.z, r4.x
    mul r3.y, r3.z, r3.w
    mov r3.zw, c201.x
    mov oT1, r3
)";

// World units through worldViewProj, a row-major matrix (one register a
// row: the position is the sum of the rows weighted by its components);
// no selection or caret.
const char* const kVertexShader3D = R"(
    vs_2_0
    def c210, 0, 1, 0, 0
    dcl_position v0
    mova a0.x, v0.z
    mov r0, c[a0.x + 4]
    mov r1, c[a0.x + 104]
    mad r2.xy, v0.xy, r0.zw, r0.xy
    mov r2.zw, c210.xy
    mul r4, r2.x, c0
    mad r4, r2.y, c1, r4
    mad r4, r2.z, c2, r4
    mad oPos, r2.w, c3, r4
    add r3.y, c210.y, -v0.y
    mov r3.x, v0.x
    mad oT0.xy, r3.xy, r1.zw, r1.xy
    mov oT1, c210.x
)";

// Glyph coverage from the texture's alpha, over the selection colour.
const char* const kPixelShader = R"(
    ps_2_0
    dcl t0.xy
    dcl t1
    dcl_2d s0
    texld r0, t0, s0
    lrp r1, t1.y, c2, c0
    mul r2, c1, t1.x
    mul r1.w, r1.w, r0.w
    lrp r3.xyz, r0.w, r1, r2
    max r3.w, r1.w, r2.w
    mov oC0, r3
)";

} // namespace

FxEffect BuildFontEffect(const DXMacroList&)
{
    FxEffect fx;
    fx.parameters = {
        FxVectorArray("charPosition", 4, 100),
        FxVectorArray("charTexCoord", 4, 100),
        FxVector("color", 4, {1, 1, 1, 1}),
        FxVector("selection", 4, {-1, -1, -1, 0}),
        FxVector("selectionColor", 4, {0.02f, 0.02f, 0.02f, 0.3f}),
        FxVector("cursorColor", 4, {1, 1, 1, 1}),
        FxMatrix("worldViewProj"),
        FxInt("textureFilter", FxValue::FilterLinear),
        FxInt("cullMode", FxValue::CullNone),
        FxTextureParameter("fontTexture"),
        FxSampler2D("fontSampler", "fontTexture",
                    {FxSetFromParameter(FxOp::MinFilter, "textureFilter"),
                     FxSetFromParameter(FxOp::MagFilter, "textureFilter"),
                     FxSetInt(FxOp::MipFilter, 0),
                     FxSetInt(FxOp::AddressU, FxValue::AddressClamp),
                     FxSetInt(FxOp::AddressV, FxValue::AddressClamp)}),
    };
    FxState ps = FxShader(false, kPixelShader,
                          {{"color", 0}, {"selectionColor", 1}, {"cursorColor", 2}, {"fontSampler", 0}});
    std::vector<FxState> blending = {
        FxSetInt(FxOp::ZEnable, 0),
        FxSetInt(FxOp::AlphaBlendEnable, 1),
        FxSetInt(FxOp::SrcBlend, FxValue::BlendSrcAlpha),
        FxSetInt(FxOp::DestBlend, FxValue::BlendInvSrcAlpha),
    };

    FxPass pass2D;
    pass2D.states = blending;
    pass2D.states.push_back(FxSetInt(FxOp::CullMode, FxValue::CullNone));
    pass2D.states.push_back(FxShader(true, kVertexShader2D,
                                     {{"charPosition", 0}, {"charTexCoord", 100}, {"selection", 200}}));
    pass2D.states.push_back(ps);

    FxPass pass3D;
    pass3D.states = blending;
    pass3D.states[0] = FxSetInt(FxOp::ZEnable, 1);
    pass3D.states.push_back(FxSetFromParameter(FxOp::CullMode, "cullMode"));
    pass3D.states.push_back(FxShader(true, kVertexShader3D,
                                     {{"worldViewProj", 0}, {"charPosition", 4}, {"charTexCoord", 104}}));
    pass3D.states.push_back(ps);

    fx.techniques = {{"DrawText2D", {}, {pass2D}}, {"DrawText3D", {}, {pass3D}}};
    return fx;
}
