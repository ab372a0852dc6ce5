// The tree effects "AR_Branch.fx", "AR_Frond.fx", "AR_LeafMesh.fx",
// "AR_Leaf.fx" (leaf cards) and "AR_Billboard.fx", opened by the forest
// manager with the tree macros. Every geometry effect places a model vertex
// by the instance's "g_vTreePosAndScale" and "g_vTreeRotation" (sine and
// cosine about up, then the level's fade and the level-of-detail value) and
// projects it with "g_mModelViewProj" (set transposed: one column a
// register); it lights the diffuse texture "g_tDiffuse" by "g_vLightDir".
// Its techniques are the colour pass ("Branches", "Fronds", ...), "Depth"
// (depth only: the colour blended away) and the shadow pass
// ("Branches_Depth", ...: depth as colour).
//
// Levels of detail: a level fades from its own shape (fade 1) to the next
// coarser one (fade 0). Mesh vertices move from their position to their
// level-of-detail position; leaf cards scale by the card's size factor at
// the level's end (its second value's first float): 0 for a card the next
// level drops, above 1 for one that stands in for those. Geometry fades out
// (alpha) while the level-of-detail value goes from 0 to -1; the billboards
// fade in over the same distances. Alpha reaches the alpha test when
// ARBOR_ALPHA_TESTING is "TRUE".
//
// Wind: each vertex's wind weight scales two motions made of waves of the
// model's four oscillator clocks ("g_vWindTimes"): the bend of the whole
// tree along "g_vWindDir" (clocks 0 and 1 by amplitudes 0 and 1 of
// "g_vWindDistances", plus the strength's lean "g_vWindGust" y), and a
// flutter along the vertex's own wind direction at its own phase (clock 2
// by amplitude 2, "g_vWindFrondRipple" x, for branches and fronds; clock 3
// by amplitude 3, "g_vWindLeaves" x, for leaves). Lengths are the model's,
// times the instance's scale.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"

#include <string>

namespace {

enum class TreeKind { Branch, Frond, LeafMesh };

// Registers of the geometry effects' vertex shaders.
const std::vector<std::pair<std::string, uint32_t>> kVertexBindings = {
    {"g_mModelViewProj", 0},    {"g_vTreePosAndScale", 4}, {"g_vTreeRotation", 5},
    {"g_vLightDir", 6},         {"g_vWindDir", 13},        {"g_vWindTimes", 14},
    {"g_vWindDistances", 15},   {"g_vWindLeaves", 16},     {"g_vWindFrondRipple", 17},
    {"g_vWindGust", 18}};

// The constants c8, c19 and c20, after the declarations.
const char* const kDefinitions = R"(
    def c8, 1, 0, 0.45, 0.55
    def c19, 0.15915494, 0.5, 4, -2
    def c20, 0.37, 0, 0, 0
)";

// c0-c3 g_mModelViewProj (columns), c4 g_vTreePosAndScale, c5
// g_vTreeRotation, c6 g_vLightDir, c13-c18 the wind. v6 holds the vertex's
// wind direction and phase. Into r9 the waves of the four clocks (u (2 -
// |u|), u the clock's place in its period from -2 to 2), each clock shifted
// by the instance's phase (from its place, so that neighbours do not sway
// together) and clocks 2 and 3 also by the vertex's; into r11.y the bend
// along the wind times the weight. r8 and r10 are taken.
std::string WindWavesAndBend(const char* weight)
{
    return std::string(R"(
    add r8.x, c4.x, c4.z
    mul r8.x, r8.x, c20.x
    add r9, c14, r8.x
    add r9.zw, r9, v6.w
    mad r9, r9, c19.x, c19.y
    frc r9, r9
    mad r9, r9, c19.z, c19.w
    abs r10, r9
    add r10, -c19.w, -r10
    mul r9, r9, r10
    mul r11.y, c15.x, r9.x
    mad r11.y, c15.y, r9.y, r11.y
    add r11.y, r11.y, c18.y
    mul r11.y, r11.y, )") + weight + "\n";
}

// The flutter: the model point in r7 moves along the vertex's wind
// direction by the amplitude times the wave times the weight.
std::string Flutter(const char* amplitude, const char* wave, const char* weight)
{
    return std::string("    mul r11.x, ") + amplitude + ", " + wave + "\n    mul r11.x, r11.x, " + weight +
           "\n    mad r7.xyz, v6, r11.x, r7\n";
}

// The model point in r7 turned about up (x c + z s, y, z c - x s), bent
// along the wind, scaled and placed into r0.
const char* const kPlace = R"(
    mul r0.x, r7.x, c5.y
    mad r0.x, r7.z, c5.x, r0.x
    mul r0.z, r7.z, c5.y
    mul r1.x, r7.x, c5.x
    add r0.z, r0.z, -r1.x
    mov r0.y, r7.y
    mad r0.xyz, c13, r11.y, r0
    mul r0.xyz, r0, c4.w
    add r0.xyz, r0, c4
    mov r0.w, c8.x
)";

// r0 projected into r6 (also oPos).
const char* const kProject = R"(
    dp4 r6.x, r0, c0
    dp4 r6.y, r0, c1
    dp4 r6.z, r0, c2
    dp4 r6.w, r0, c3
    mov oPos, r6
    mov oT1.xy, r6.zw
)";

// oD0: the light on the turned normal in v1, alpha 1 + the level-of-detail
// value (at most 1).
const char* const kLight = R"(
    mul r2.x, v1.x, c5.y
    mad r2.x, v1.z, c5.x, r2.x
    mul r2.z, v1.z, c5.y
    mul r3.x, v1.x, c5.x
    add r2.z, r2.z, -r3.x
    mov r2.y, v1.y
    dp3 r4.x, r2, c6
    max r4.x, r4.x, c8.y
    mad r4.x, r4.x, c8.w, c8.z
    add r5.x, c8.x, c5.w
    min r5.x, r5.x, c8.x
    mov oD0.xyz, r4.x
    mov oD0.w, r5.x
)";

// Branches, fronds and leaf meshes: diffuse u in v0.w, v in v2.w; the wind
// weight in the second texture set (v4.y, or v4.w for fronds, whose set
// starts with their second coordinates); the level-of-detail position in
// v5. The point fades from the level-of-detail position (fade 0) to the
// position (fade 1).
std::string MeshVertexShader(TreeKind kind)
{
    const char* weight = kind == TreeKind::Frond ? "v4.w" : "v4.y";
    const bool leaves = kind == TreeKind::LeafMesh;
    return std::string(R"(
    vs_2_0
    dcl_position v0
    dcl_normal v1
    dcl_texcoord0 v2
    dcl_texcoord2 v4
    dcl_texcoord3 v5
    dcl_texcoord4 v6
)") + kDefinitions + R"(
    add r1.xyz, v0, -v5
    mad r7.xyz, r1, c5.z, v5
)" + WindWavesAndBend(weight) +
           Flutter(leaves ? "c16.x" : "c17.x", leaves ? "r9.w" : "r9.z", weight) + kPlace + kProject + kLight + R"(
    mov oT0.x, v0.w
    mov oT0.y, v2.w
)";
}

// Leaf cards: the card's place fluttering with the leaves, then its corner
// offset (v3.xy) times the size factor (v2.z at fade 0, 1 at fade 1) along
// the camera-facing matrix's second and third rows (c9-c11 hold its
// columns), scaled by the instance. The wind weight is v5.w.
std::string LeafCardVertexShader()
{
    return std::string(R"(
    vs_2_0
    dcl_position v0
    dcl_normal v1
    dcl_texcoord0 v2
    dcl_texcoord1 v3
    dcl_texcoord3 v5
    dcl_texcoord4 v6
)") + kDefinitions + R"(
    mov r7.xyz, v0
)" + WindWavesAndBend("v5.w") + Flutter("c16.x", "r9.w", "v5.w") + kPlace + R"(
    add r1.x, c8.x, -v2.z
    mad r1.x, r1.x, c5.z, v2.z
    mov r7, c8.y
    mul r7.y, v3.x, r1.x
    mul r7.z, v3.y, r1.x
    dp3 r8.x, c9, r7
    dp3 r8.y, c10, r7
    dp3 r8.z, c11, r7
    mad r0.xyz, r8, c4.w, r0
)" + kProject + kLight + R"(
    mov oT0.xy, v2
)";
}

// The texture lit by oD0; alpha the texture's times the fade, or 1.
std::string ColourShader(bool alphaTesting)
{
    return std::string(R"(
    ps_2_0
    def c1, 1, 1, 1, 1
    dcl t0.xy
    dcl v0
    dcl_2d s0
    texld r0, t0, s0
    mul r1, r0, v0
)") + (alphaTesting ? "" : "    mov r1.w, c1.w\n") + "    mov oC0, r1\n";
}

// Depth z / w as colour, the texture's alpha kept for the alpha test.
std::string DepthColourShader(bool alphaTesting)
{
    return std::string(R"(
    ps_2_0
    def c1, 1, 1, 1, 1
    dcl t0.xy
    dcl t1.xy
    dcl v0
    dcl_2d s0
    texld r0, t0, s0
    rcp r1.w, t1.y
    mul r2, t1.x, r1.w
    mul r2.w, r0.w, v0.w
)") + (alphaTesting ? "" : "    mov r2.w, c1.w\n") + "    mov oC0, r2\n";
}

bool AlphaTesting(const DXMacroList& macros)
{
    for (const auto& m : macros) {
        if (m.first == "ARBOR_ALPHA_TESTING")
            return m.second == "TRUE";
    }
    return true;
}

std::vector<FxParameter> CommonParameters(const DXMacroList& macros)
{
    return {
        FxMatrix("g_mModelViewProj"),
        FxVector("g_vTreePosAndScale", 4, {0, 0, 0, 1}),
        FxVector("g_vTreeRotation", 4, {0, 1, 1, 1}),
        FxVector("g_vLightDir", 4, {0, 1, 0, -1}),
        FxMatrix("g_mMaterial"),
        FxVector("g_vMaterialTransmission", 4),
        FxVector("g_vMaterialExtras", 4),
        FxVector("g_vLodProfile", 4),
        FxVector("g_vWindDir", 4),
        FxVector("g_vWindTimes", 4),
        FxVector("g_vWindDistances", 4),
        FxVector("g_vWindLeaves", 4),
        FxVector("g_vWindFrondRipple", 4),
        FxVector("g_vWindGust", 4),
        FxVector("g_vWindGustHints", 4),
        FxVector("g_vCameraAngles", 4),
        FxVector("g_vCameraPosition", 4),
        FxVector("g_vCameraDirection", 4),
        FxVector("g_vLodRefPoint", 4),
        FxVector("g_vSectorShift", 4),
        FxFloat("g_fFarClip", 1000.0f),
        FxTextureParameter("g_tDiffuse"),
        FxSampler2D("diffuseSampler", "g_tDiffuse", FilteredSamplerStates(macros, FxValue::AddressWrap)),
    };
}

FxEffect GeometryEffect(const DXMacroList& macros, const char* colourTechnique, const std::string& vertexShader,
                        bool leafCards)
{
    FxEffect fx;
    fx.parameters = CommonParameters(macros);
    std::vector<std::pair<std::string, uint32_t>> vertexBindings = kVertexBindings;
    if (leafCards) {
        fx.parameters.push_back(FxMatrix("g_mCameraFacingMatrix"));
        vertexBindings.push_back({"g_mCameraFacingMatrix", 9});
    }
    const bool alphaTesting = AlphaTesting(macros);
    const FxState vs = FxShader(true, vertexShader, vertexBindings);
    FxPass colour;
    colour.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), vs,
                     FxShader(false, ColourShader(alphaTesting), {{"diffuseSampler", 0}})};
    // Depth only: the colour blended away (zero of the source, all of the
    // target), the alpha test still cutting the leaves.
    FxPass depth;
    depth.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), FxSetInt(FxOp::AlphaBlendEnable, 1),
                    FxSetInt(FxOp::SrcBlend, FxValue::BlendZero), FxSetInt(FxOp::DestBlend, FxValue::BlendOne), vs,
                    FxShader(false, ColourShader(alphaTesting), {{"diffuseSampler", 0}})};
    FxPass shadow;
    shadow.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), vs,
                     FxShader(false, DepthColourShader(alphaTesting), {{"diffuseSampler", 0}})};
    fx.techniques = {{colourTechnique, {}, {colour}},
                     {"Depth", {}, {depth}},
                     {std::string(colourTechnique) + "_Depth", {}, {shadow}}};
    return fx;
}

// Billboards: each faces the camera about the up axis: the instance
// position plus scale x (half width x the horizontal direction across the
// line from "g_vCameraPosition" + height x up); texture coordinates from the
// first of "g_av360TexCoords" (u, v, u extent, v extent); alpha rising from
// 0 at the billboard start to 1 at its end, by the squared distance. c15
// camera, c16 g_vLodProfile, c17 the first image.
const char* const kBillboardVertexShader = R"(
    vs_2_0
    def c8, 1, 0, 2, 0
    dcl_position v0
    dcl_texcoord0 v1
    add r5.xyz, v0, -c15
    mov r6.x, r5.z
    mov r6.y, c8.y
    mov r6.z, -r5.x
    dp3 r6.w, r6, r6
    rsq r6.w, r6.w
    mul r6.xyz, r6, r6.w
    mul r1.xyz, r6, v1.x
    add r1.y, r1.y, v1.y
    mul r1.xyz, r1, v1.z
    add r0.xyz, v0, r1
    mov r0.w, c8.x
    dp4 oPos.x, r0, c0
    dp4 oPos.y, r0, c1
    dp4 oPos.z, r0, c2
    dp4 oPos.w, r0, c3
    slt r2.x, c8.y, v1.x
    mad oT0.x, r2.x, c17.z, c17.x
    sge r2.y, v0.w, c8.z
    add r2.y, c8.x, -r2.y
    mad oT0.y, r2.y, c17.w, c17.y
    dp3 r3.x, r5, r5
    mul r4.x, c16.z, c16.z
    mul r4.y, c16.w, c16.w
    add r4.y, r4.y, -r4.x
    rcp r4.y, r4.y
    add r3.x, r3.x, -r4.x
    mul r3.x, r3.x, r4.y
    max r3.x, r3.x, c8.y
    min r3.x, r3.x, c8.x
    mov oD0.xyz, c8.x
    mov oD0.w, r3.x
)";

} // namespace

FxEffect BuildTreeBranchEffect(const DXMacroList& macros)
{
    return GeometryEffect(macros, "Branches", MeshVertexShader(TreeKind::Branch), false);
}

FxEffect BuildTreeFrondEffect(const DXMacroList& macros)
{
    return GeometryEffect(macros, "Fronds", MeshVertexShader(TreeKind::Frond), false);
}

FxEffect BuildTreeLeafMeshEffect(const DXMacroList& macros)
{
    return GeometryEffect(macros, "LeafMeshes", MeshVertexShader(TreeKind::LeafMesh), false);
}

FxEffect BuildTreeLeafCardEffect(const DXMacroList& macros)
{
    return GeometryEffect(macros, "LeafCards", LeafCardVertexShader(), true);
}

FxEffect BuildTreeBillboardEffect(const DXMacroList& macros)
{
    FxEffect fx;
    fx.parameters = CommonParameters(macros);
    fx.parameters.push_back(FxVectorArray("g_avBillboardTangents", 4, 3));
    fx.parameters.push_back(FxVectorArray("g_av360TexCoords", 4, 20));
    fx.parameters.push_back(FxVector("g_vCameraAzimuthTrig", 4));
    fx.parameters.push_back(FxFloat("g_fHorzBillboardFade"));
    fx.parameters.push_back(FxFloat("g_fVisibleTreeDistance", 1000.0f));
    fx.parameters.push_back(FxFloat("g_fNum360Images", 1.0f));
    FxPass pass;
    pass.states = {FxSetInt(FxOp::FillMode, FxValue::FillSolid), FxSetInt(FxOp::CullMode, FxValue::CullNone),
                   FxShader(true, kBillboardVertexShader,
                            {{"g_mModelViewProj", 0},
                             {"g_vCameraPosition", 15},
                             {"g_vLodProfile", 16},
                             {"g_av360TexCoords", 17}}),
                   FxShader(false, ColourShader(AlphaTesting(macros)), {{"diffuseSampler", 0}})};
    fx.techniques = {{"Billboards", {}, {pass}}};
    return fx;
}
