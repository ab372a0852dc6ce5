/*
 * Supplies the building blocks that effect definitions put together: state lists for samplers and
 * passes, parameters marked as shared, and generated shader assembly for local lights and sun
 * shadows. Each function builds its result from its arguments alone and keeps no state between
 * calls. The code generators return text for the caller to place in a larger shader, so the caller
 * picks the register numbers and must keep them from colliding with its own.
 */
#include "effects/set/common_states.h"

#include "effects/effect_set.h"

// The same address mode serves U and V; W is not set.
std::vector<FxState> FilteredSamplerStates(const DXMacroList& macros, int32_t address)
{
    return {
        FxSetInt(FxOp::MinFilter, FilterFromMacro(macros, "DEF_MIN_FILTER", FxValue::FilterLinear)),
        FxSetInt(FxOp::MagFilter, FilterFromMacro(macros, "DEF_MAG_FILTER", FxValue::FilterLinear)),
        FxSetInt(FxOp::MipFilter, FilterFromMacro(macros, "DEF_MIP_FILTER", FxValue::FilterLinear)),
        FxSetInt(FxOp::MaxAnisotropy, IntFromMacro(macros, "DEF_ANISOTROPY", 1)),
        FxSetInt(FxOp::AddressU, address),
        FxSetInt(FxOp::AddressV, address),
    };
}

// Minifying and magnifying share one filter, and unlike the list above no anisotropy is set.
std::vector<FxState> FixedSamplerStates(int32_t filter, int32_t mipFilter, int32_t address)
{
    return {FxSetInt(FxOp::MinFilter, filter), FxSetInt(FxOp::MagFilter, filter), FxSetInt(FxOp::MipFilter, mipFilter),
            FxSetInt(FxOp::AddressU, address), FxSetInt(FxOp::AddressV, address)};
}

// Works on its own copy, so the argument the caller holds keeps its flag. The effect writer turns
// the mark into the parameter's flags word.
FxParameter SharedParameter(FxParameter parameter)
{
    parameter.shared = true;
    return parameter;
}

FxParameter SharedMatrices(const std::string& name, uint32_t count)
{
    FxParameter p = FxMatrix(name);
    // The count becomes the array size. The writer takes 0 as a single matrix, not as an empty
    // array.
    p.elements = count;
    return SharedParameter(p);
}

// Ordinary transparency: source * alpha + target * (1 - alpha), so an alpha of 0.25 keeps three
// quarters of the target. Depth states are left alone.
std::vector<FxState> AlphaBlendStates()
{
    return {FxSetInt(FxOp::AlphaBlendEnable, 1), FxSetInt(FxOp::SrcBlend, FxValue::BlendSrcAlpha),
            FxSetInt(FxOp::DestBlend, FxValue::BlendInvSrcAlpha)};
}

// Without culling the quad's winding does not matter, and without depth it neither tests nor
// changes the depth buffer. Blending is not set here; a pass that depends on it has to add that
// state.
std::vector<FxState> ScreenQuadStates()
{
    return {FxSetInt(FxOp::ZEnable, 0), FxSetInt(FxOp::ZWriteEnable, 0), FxSetInt(FxOp::CullMode, FxValue::CullNone),
            FxSetInt(FxOp::AlphaTestEnable, 0)};
}

// Keeps the order of the parts and does not merge duplicates. A state's position in the joined
// list is also the state index the writer stores.
std::vector<FxState> JoinStates(std::initializer_list<std::vector<FxState>> parts)
{
    std::vector<FxState> states;
    for (const std::vector<FxState>& part : parts)
        states.insert(states.end(), part.begin(), part.end());
    return states;
}

// Emits code that adds up four lights from consecutive registers. Each adds its colour times
// max(k.x - d * d * colour.w * k.z, k.y), where d is the distance to "point" and k the constants
// register. With k = (1, 0, 1), a squared distance of 4 and colour.w of 0.125 the weight is 0.5.
// "scratch" is overwritten, so it must differ from "sum" and "point".
std::string LocalLightsCode(uint32_t positions, uint32_t colours, uint32_t constants, const std::string& point,
                            const std::string& sum, const std::string& scratch, const std::string& output)
{
    const std::string k = "c" + std::to_string(constants);
    std::string code = "mov " + sum + ", " + k + ".y\n";
    for (uint32_t i = 0; i < 4; ++i) {
        const std::string position = "c" + std::to_string(positions + i);
        const std::string colour = "c" + std::to_string(colours + i);
        // dp3 reads only xyz, which leaves w of the same register free to carry the distance and
        // then the weight.
        code += "add " + scratch + ".xyz, " + position + ", -" + point + "\n" +
                "dp3 " + scratch + ".w, " + scratch + ", " + scratch + "\n" +
                "mul " + scratch + ".w, " + scratch + ".w, " + colour + ".w\n" +
                "mad " + scratch + ".w, " + scratch + ".w, -" + k + ".z, " + k + ".x\n" +
                "max " + scratch + ".w, " + scratch + ".w, " + k + ".y\n" +
                "mad " + sum + ".xyz, " + colour + ", " + scratch + ".w, " + sum + "\n";
    }
    // The loop adds to xyz only, so w is set once at the end. The output is written in a single
    // move, after all reading is done.
    code += "mov " + sum + ".w, " + k + ".x\n" +
            "mov " + output + ", " + sum + "\n";
    return code;
}

// Returns the declarations and the code separately, since they belong at different places in a
// shader. The result in factor.x ranges from k.y for shadow to k.x for light. The soft form uses
// one texture coordinate and one temporary; the others use five coordinates and three temporaries.
std::pair<std::string, std::string> SunShadowPixelCode(bool soft, bool hardwareCompare, uint32_t firstTexcoord,
                                                       uint32_t sampler, uint32_t splits, uint32_t constants,
                                                       uint32_t firstTemp, const std::string& factor)
{
    const auto t = [&](uint32_t i) { return "t" + std::to_string(firstTexcoord + i); };
    const auto r = [&](uint32_t i) { return "r" + std::to_string(firstTemp + i); };
    const std::string k = "c" + std::to_string(constants);
    const std::string s = "s" + std::to_string(sampler);
    std::string declarations = "dcl_2d " + s + "\n";
    std::string code;
    if (soft) {
        declarations += "dcl " + t(0) + "\n";
        // lrp blends from k.y at a sample of 0 to k.x at 1. This form returns early, so
        // hardwareCompare has no effect on it.
        code = "texldp " + r(0) + ", " + t(0) + ", " + s + "\n" + "lrp " + factor + ".x, " + r(0) + ".x, " + k +
               ".x, " + k + ".y\n";
        return {declarations, code};
    }
    for (uint32_t i = 0; i < 5; ++i)
        declarations += "dcl " + t(i) + "\n";
    // r0: splits - depth; r1: the chosen slice's coordinates.
    code = "sub " + r(0) + ", c" + std::to_string(splits) + ", " + t(4) + ".x\n" + "mov " + r(1) + ", " + t(0) + "\n";
    const char* channel = "xyz";
    // cmp keeps the current choice while split - depth is at least 0 and otherwise moves on to the
    // next slice. With splits 10, 30, 80 and depth 40 it picks the second, then the third set, and
    // keeps that. The splits must therefore ascend.
    for (uint32_t i = 0; i < 3; ++i)
        code += "cmp " + r(1) + ", " + r(0) + "." + channel[i] + ", " + r(1) + ", " + t(i + 1) + "\n";
    if (hardwareCompare) {
        // The bias k.z is taken off before the fetch, because here the fetch itself compares and
        // returns the lit share.
        code += "sub " + r(1) + ".z, " + r(1) + ".z, " + k + ".z\n" + "texldp " + r(2) + ", " + r(1) + ", " + s +
                "\n" + "lrp " + factor + ".x, " + r(2) + ".x, " + k + ".x, " + k + ".y\n";
    } else {
        // Compares by hand: stored depth + k.z - own depth. With 0.500 stored, a bias of 0.002 and
        // a depth of 0.501 the result is 0.001, so the pixel is lit; at 0.510 it is negative and
        // shadowed.
        code += "texld " + r(2) + ", " + r(1) + ", " + s + "\n" + "add " + factor + ".x, " + r(2) + ".x, " + k +
                ".z\n" + "sub " + factor + ".x, " + factor + ".x, " + r(1) + ".z\n" + "cmp " + factor + ".x, " +
                factor + ".x, " + k + ".x, " + k + ".y\n";
    }
    // Beyond the fourth split no slice applies, so the factor falls back to k.x, fully lit.
    code += "cmp " + factor + ".x, " + r(0) + ".w, " + factor + ".x, " + k + ".x\n";
    return {declarations, code};
}
