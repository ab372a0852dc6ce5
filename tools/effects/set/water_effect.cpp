// "Water.fx": the water surface of the sector meshes, the ripple simulation
// and the view from under the surface. Lit shades "deepWaterColor" moved by
// the bump layer and, with WATER_SIMULATION, by the ripple normals; Depth
// writes depth as colour; UnderwaterPlane fills screen quads with the deep
// colour; FlowSimulation, WaterNormals and RenderPoints step the ripples on
// their 512 x 512 targets.
#include "effects/effect_set.h"
#include "effects/set/common_states.h"

namespace {

// Grid vertex: column and row fractions, height; rows run along x and
// columns along z, as in the world's height grid. The patch place c4 is
// (corner x, corner z, side x, side z).
const char* const kSurfaceVertexShader = R"(
    vs_2_0
    def c7, 1, 0, 0.05, 0
    dcl_position0 v0
    dcl_position1 v1
    mad r1.x, v0.y, c4.z, c4.x
    mov r1.y, v1.x
    mad r1.z, v0.x, c4.w, c4.y
    mov r1.w, c7.x
    mul r0, r1.x, c0
    mad r0, r1.y, c1, r0
    mad r0, r1.z, c2, r0
    mad r0, r1.w, c3, r0
    mov oPos, r0
    mov r2, r1.xzyw
    mad oT0.xy, r2, c7.z, c5
    add r3, r2, c6
    mul oT1.xy, r3, c6.zwzw
    mov oT2.xy, r0.zw
)";

const char* const kLitShader = R"(
    ps_2_0
    def c2, 0.5, 0.15, 0.6, 1
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    sub r0, r0, c2.x
    mad r2, r0, c2.y, c0
    mov r2.w, c2.w
    mov oC0, r2
)";

const char* const kLitRippleShader = R"(
    ps_2_0
    def c2, 0.5, 0.15, 0.6, 1
    dcl t0.xy
    dcl t1.xy
    dcl_2d s0
    dcl_2d s1
    texld r0, t0, s0
    texld r1, t1, s1
    sub r0, r0, c2.x
    sub r1, r1, c2.x
    mad r2, r0, c2.y, c0
    mad r2, r1.x, c2.z, r2
    mad r2, r1.y, c2.z, r2
    mov r2.w, c2.w
    mov oC0, r2
)";

const char* const kDepthShader = R"(
    ps_2_0
    dcl t2.xy
    rcp r0.w, t2.y
    mul r0, t2.x, r0.w
    mov oC0, r0
)";

const char* const kPlaneVertexShader = R"(
    vs_2_0
    dcl_position v0
    mov oPos, v0
)";

const char* const kPlaneShader = R"(
    ps_2_0
    def c1, 1, 0, 0, 0
    mov r0, c0
    mov r0.w, c1.x
    mov oC0, r0
)";

// Verlet step of the height field: 1.99 h - 0.99 h' + k (mean of the four
// neighbours - h), k = wave speed squared x half dt squared.
const char* const kFlowShader = R"(
    ps_2_0
    def c8, 0.25, 0, 0, 0
    dcl t0.xy
    dcl_2d s0
    dcl_2d s1
    mov r0, c8.y
    add r0.xy, t0, c7
    add r1, r0, c0
    add r2, r0, c1
    add r3, r0, c2
    add r4, r0, c3
    texld r5, r0, s0
    texld r6, r0, s1
    texld r1, r1, s0
    texld r2, r2, s0
    texld r3, r3, s0
    texld r4, r4, s0
    add r1, r1, r2
    add r1, r1, r3
    add r1, r1, r4
    mul r1, r1, c8.x
    sub r1, r1, r5
    mul r7.x, c5.x, c6.x
    mul r1, r1, r7.x
    mul r5, r5, c4.x
    mul r6, r6, c4.y
    sub r5, r5, r6
    add r5, r5, r1
    mov oC0, r5
)";

// Slopes of the heights packed as colour: (10 dx + 0.5, 10 dz + 0.5, 1, 1).
const char* const kNormalsShader = R"(
    ps_2_0
    def c1, 10, 0.5, 1, 0
    dcl t0.xy
    dcl_2d s0
    mov r0, c1.w
    mov r0.xy, t0
    mov r5, c1.w
    mov r5.x, c0.x
    mov r6, c1.w
    mov r6.y, c0.y
    add r1, r0, r5
    sub r2, r0, r5
    add r3, r0, r6
    sub r4, r0, r6
    texld r1, r1, s0
    texld r2, r2, s0
    texld r3, r3, s0
    texld r4, r4, s0
    sub r7, r1, r2
    sub r8, r3, r4
    mov r9, c1.z
    mad r9.x, r7.x, c1.x, c1.y
    mad r9.y, r8.x, c1.x, c1.y
    mov oC0, r9
)";

// Point i of the point buffer takes drop i of "points": placed at its (x, y)
// in texture space, its amplitude as height (the draw sets the point size).
const char* const kPointsVertexShader = R"(
    vs_2_0
    def c200, 2, -1, 0, 1
    dcl_position v0
    mova a0.x, v0.z
    mov r0, c[a0.x + 0]
    mad r1.x, r0.x, c200.x, c200.y
    mul r2.y, r0.y, c200.x
    sub r1.y, c200.w, r2.y
    mov r1.z, c200.z
    mov r1.w, c200.w
    mov oPos, r1
    mov oD0, r0.z
)";

const char* const kPointsShader = R"(
    ps_2_0
    dcl v0
    mov oC0, v0
)";

// A pass that draws into a simulation target: no depth, no culling, no
// blending.
std::vector<FxState> TargetStates()
{
    return {FxSetInt(FxOp::ZEnable, 0), FxSetInt(FxOp::ZWriteEnable, 0), FxSetInt(FxOp::CullMode, FxValue::CullNone),
            FxSetInt(FxOp::AlphaBlendEnable, 0), FxSetInt(FxOp::AlphaTestEnable, 0)};
}

} // namespace

FxEffect BuildWaterEffect(const DXMacroList& macros)
{
    const bool ripples = MacroDefined(macros, "WATER_SIMULATION");
    const std::vector<FxState> pointClamp = FixedSamplerStates(FxValue::FilterPoint, 0, FxValue::AddressClamp);
    FxEffect fx;
    fx.parameters = {
        FxMatrix("worldViewProjection", "WorldViewProjection"),
        FxVector("absolutePatchPosition", 4, {0, 0, 128, 128}),
        FxVector("textureOffset", 4),
        FxVector("localCoords", 4, {0, 0, 0.05f, 0.05f}),
        FxVector("deepWaterColor", 4, {0.05f, 0.2f, 0.4f, 0}),
        FxVector("depthparameter", 4),
        FxVector("Eye", 4),
        FxFloat("facing", 1.0f),
        FxTextureParameter("bumpMap"),
        FxTextureParameter("reflection"),
        FxTextureParameter("backBuffer"),
        FxTextureParameter("sceneDepth"),
        FxTextureParameter("localNormals"),
        FxTextureParameter("heights"),
        FxTextureParameter("prevHeights"),
        FxSampler2D("bumpSampler", "bumpMap", FilteredSamplerStates(macros, FxValue::AddressWrap)),
        FxSampler2D("localNormalsSampler", "localNormals", FilteredSamplerStates(macros, FxValue::AddressClamp)),
        FxSampler2D("heightsSampler", "heights", pointClamp),
        FxSampler2D("prevHeightsSampler", "prevHeights", pointClamp),
        FxVector("psSimulationTexCoordDelta_x0y1", 4),
        FxVector("psSimulationTexCoordDelta_x2y1", 4),
        FxVector("psSimulationTexCoordDelta_x1y0", 4),
        FxVector("psSimulationTexCoordDelta_x1y2", 4),
        FxVector("psSimulationPositionWeighting", 4, {1.99f, 0.99f}),
        FxFloat("psSimulationWaveSpeedSquared", 10.0f),
        FxFloat("psSimulationOneHalfTimesDeltaTimeSquared", 0.1f),
        FxVector("heightsShift0", 4),
        FxVector("heightsShift1", 4),
        FxVector("heightTexelSize", 4, {1.0f / 512, 1.0f / 512}),
        FxVectorArray("points", 4, 200),
    };
    const FxState surface = FxShader(true, kSurfaceVertexShader,
                                     {{"worldViewProjection", 0}, {"absolutePatchPosition", 4},
                                      {"textureOffset", 5}, {"localCoords", 6}});
    FxPass lit;
    lit.states = {FxSetInt(FxOp::ZEnable, 1), FxSetInt(FxOp::FillMode, FxValue::FillSolid), surface};
    if (ripples) {
        lit.states.push_back(FxShader(false, kLitRippleShader,
                                      {{"deepWaterColor", 0}, {"bumpSampler", 0}, {"localNormalsSampler", 1}}));
    } else {
        lit.states.push_back(FxShader(false, kLitShader, {{"deepWaterColor", 0}, {"bumpSampler", 0}}));
    }
    FxPass depth;
    depth.states = {FxSetInt(FxOp::ZEnable, 1), surface, FxShader(false, kDepthShader)};
    FxPass plane;
    plane.states = {FxSetInt(FxOp::ZEnable, 0), FxSetInt(FxOp::CullMode, FxValue::CullNone),
                    FxShader(true, kPlaneVertexShader), FxShader(false, kPlaneShader, {{"deepWaterColor", 0}})};
    FxPass flow;
    flow.states = TargetStates();
    flow.states.push_back(FxShader(false, kFlowShader,
                                   {{"psSimulationTexCoordDelta_x0y1", 0},
                                    {"psSimulationTexCoordDelta_x2y1", 1},
                                    {"psSimulationTexCoordDelta_x1y0", 2},
                                    {"psSimulationTexCoordDelta_x1y2", 3},
                                    {"psSimulationPositionWeighting", 4},
                                    {"psSimulationWaveSpeedSquared", 5},
                                    {"psSimulationOneHalfTimesDeltaTimeSquared", 6},
                                    {"heightsShift0", 7},
                                    {"heightsSampler", 0},
                                    {"prevHeightsSampler", 1}}));
    FxPass normals;
    normals.states = TargetStates();
    normals.states.push_back(FxShader(false, kNormalsShader, {{"heightTexelSize", 0}, {"heightsSampler", 0}}));
    FxPass points;
    points.states = TargetStates();
    points.states.push_back(FxShader(true, kPointsVertexShader, {{"points", 0}}));
    points.states.push_back(FxShader(false, kPointsShader));

    fx.techniques = {{"Lit", {}, {lit}},
                     {"Depth", {}, {depth}},
                     {"UnderwaterPlane", {}, {plane}},
                     {"FlowSimulation", {}, {flow}},
                     {"WaterNormals", {}, {normals}},
                     {"RenderPoints", {}, {points}}};
    return fx;
}
