// State values the effect definitions share.
#pragma once

#include "effects/effect_definition.h"
#include "render/effects/shader_macros.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace FxValue {
constexpr int32_t CullNone = 1;
constexpr int32_t FillWireframe = 2;
constexpr int32_t FillSolid = 3;
constexpr int32_t BlendZero = 1;
constexpr int32_t BlendOne = 2;
constexpr int32_t BlendSrcAlpha = 5;
constexpr int32_t BlendInvSrcAlpha = 6;
constexpr int32_t AddressWrap = 1;
constexpr int32_t AddressClamp = 3;
constexpr int32_t FilterLinear = 2;
constexpr int32_t FilterPoint = 1;
constexpr int32_t CompareLessEqual = 4;
} // namespace FxValue

// The sampler states every filtered texture of ours takes from the filter
// macros.
std::vector<FxState> FilteredSamplerStates(const DXMacroList& macros, int32_t address);
// The sampler states of a texture with fixed filters: `filter` to shrink
// and enlarge, `mipFilter` between mip levels (0: none), `address` on u
// and v.
std::vector<FxState> FixedSamplerStates(int32_t filter, int32_t mipFilter, int32_t address);

// A parameter shared through the effect pool.
FxParameter SharedParameter(FxParameter parameter);
// `count` matrices (0: one, not an array) shared through the effect pool.
FxParameter SharedMatrices(const std::string& name, uint32_t count);

// Blending by the source alpha over what is drawn.
std::vector<FxState> AlphaBlendStates();
// A pass over a screen quad: no depth test or write, no culling, no alpha
// test.
std::vector<FxState> ScreenQuadStates();
// The state lists one after the other.
std::vector<FxState> JoinStates(std::initializer_list<std::vector<FxState>> parts);

// Vertex shader code adding up to four local lights at `point` (xyz) into
// `output` (oD0 unless named): each light's colour (register colours + i)
// times 1 - distance^2 x colour.w / 254 (at least 0), the light at register
// positions + i. `constants` is a register defined as (1, 0, 1 / 254, 0);
// `sum` and `scratch` are free temporaries.
std::string LocalLightsCode(uint32_t positions, uint32_t colours, uint32_t constants, const std::string& point,
                            const std::string& sum, const std::string& scratch, const std::string& output = "oD0");


// Pixel shader code for the sun's shadow on a pixel, with `factor`.x left at
// 1 where lit and 0.5 in a caster's shadow. Without `soft`: the four slices'
// map coordinates come in texcoords firstTexcoord to firstTexcoord + 3 and
// the view depth in texcoord firstTexcoord + 4 (x); the slice is the first
// whose far end ("splits", register `splits`) lies beyond that depth, none
// beyond the last (lit); `hardwareCompare` lets a depth texture answer the
// test, else the map's depth is compared with a small bias. With `soft`:
// the blurred mask at the projected texcoord firstTexcoord. The map or the
// mask is sampler `sampler`; `constants` is a register defined as
// (1, 0.5, 0.0006, 0); r(firstTemp) to r(firstTemp + 3) are free. The
// first string holds the declarations, the second the instructions.
std::pair<std::string, std::string> SunShadowPixelCode(bool soft, bool hardwareCompare, uint32_t firstTexcoord,
                                                       uint32_t sampler, uint32_t splits, uint32_t constants,
                                                       uint32_t firstTemp, const std::string& factor);
